// The chart bitmaps of a logged run: which files each class writes, read back as bitmaps of the charts'
// size with their series' colours, the trend chart back on the chosen element, and a refused path.
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "charts/TrendValues.h"
#include "platform/Charts.h"

namespace {

const char* kNames[19] = {"",
                          "",
                          "",
                          "",
                          "T_Graph_V_1",
                          "T_Graph_A_1",
                          "T_Graph_V_2",
                          "T_Graph_A_2",
                          "T_Graph_V_3",
                          "T_Graph_A_3",
                          "T_GraphTHD_V_1",
                          "T_GraphTHD_A_1",
                          "T_GraphTHD_V_2",
                          "T_GraphTHD_A_2",
                          "T_GraphTHD_V_3",
                          "T_GraphTHD_A_3",
                          "T_GraphTrend_1",
                          "T_GraphTrend_2",
                          "T_GraphTrend_3"};

class ChartBitmaps : public ChartFormTest
{
protected:
    void SetUp() override
    {
        ChartFormTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // Every bitmap entry of the run's paths in the folder, and the stores drawn on every chart for
    // the chosen element (0-2) and its partner.
    void Prepare(int modelClass, int choice = 0, int trendType = 0)
    {
        TQELForm& f = *form;
        Layout(modelClass);
        for (size_t entry = 4; entry < 19; ++entry)
            f.LogFilePaths[entry] = folder.filePath(QString(kNames[entry]) + ".bmp").toStdString();
        for (size_t e = 0; e < 3; ++e) {
            for (size_t k = 0; k < 600; ++k) {
                f.WaveVolt[e][k] = (k % 100) * (e + 1.0);
                f.WaveCurrent[e][k] = -(k % 50) * (e + 1.0);
            }
            for (size_t k = 0; k < 50; ++k) {
                f.HarmVoltText[e][k] = std::to_string(50 - k);
                f.HarmCurrentText[e][k] = std::to_string(k + 1);
            }
        }
        f.VoltCurrentGraph->SetChecked(true);
        f.THDGraph->SetChecked(true);
        f.TrendType->SetItemIndex(trendType);
        f.ApplyTrendSettings();
        const int function = trendType == 0 ? 0 : trendType == 1 ? 8 : 16;
        for (int k = 0; k < 20; ++k) {
            for (int e = 0; e < 3; ++e)
                f.ItemStore2.ItemValue[static_cast<size_t>(50 * e + function) + 1] = 100.0 + k % 5 + e;
            f.AddTrendPoint();
        }
        if (modelClass >= 3) {
            // An idle choice redraws both pairs from the stores.
            f.GraphElementGroupBox->UserSelect(choice == 0 ? 2 : 0);
            f.GraphElementGroupBox->UserSelect(choice);
        } else {
            f.FillWaveCharts(f.VoltChart, f.CurrentChart, 0, 600, 600);
            f.ShowHarmonicsGrid(0, 50);
            f.FillHarmonicsCharts(f.HarmonicsVChart, f.HarmonicsIChart, 0, 50);
        }
    }

    std::set<std::string> Written() const
    {
        std::set<std::string> names;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            names.insert(name.toStdString());
        return names;
    }

    QImage Read(size_t entry) const
    {
        QImageReader reader(QString::fromStdString(form->LogFilePaths[entry]));
        EXPECT_EQ(reader.format().toStdString(), "bmp") << kNames[entry];
        return reader.read();
    }

    // A pixel of the colour is there (the lines and bars are drawn in it).
    static bool Shows(const QImage& image, QRgb color)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                    return true;
        return false;
    }

    // The two pictures hold the same pixels.
    static bool SamePicture(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    }

    // The chart as it shows once the window has handled its pending events, at `size`.
    static QImage Shown(TChart* chart, const QSize& size)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return chart->RenderImage(size);
    }

    static std::set<std::string> Files(std::initializer_list<size_t> entries)
    {
        std::set<std::string> names;
        for (size_t entry : entries)
            names.insert(std::string(kNames[entry]) + ".bmp");
        return names;
    }

    QTemporaryDir folder;
};

constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kYellow = 0xFFFF00;

} // namespace

TEST_F(ChartBitmaps, SingleElementClassesWriteFourOrFive)
{
    for (int modelClass : {1, 2}) {
        SCOPED_TRACE(modelClass);
        Prepare(modelClass);
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        EXPECT_TRUE(form->SaveGraphBitmaps().empty());
        EXPECT_EQ(Written(), modelClass == 1 ? Files({4, 5, 10, 11}) : Files({4, 5, 10, 11, 16}));

        QImage volt = Read(4);
        EXPECT_EQ(volt.size(), form->VoltChart->size());
        EXPECT_TRUE(Shows(volt, kBlue));
        EXPECT_FALSE(Shows(volt, kRed));
        QImage current = Read(5);
        EXPECT_TRUE(Shows(current, kRed));
        QImage bars = Read(10);
        EXPECT_EQ(bars.size(), form->HarmonicsVChart->size());
        EXPECT_TRUE(Shows(bars, kBlue));
        EXPECT_TRUE(Shows(Read(11), kRed));
        if (modelClass == 2) {
            QImage trend = Read(16);
            EXPECT_EQ(trend.size(), form->TrendChart->size());
            EXPECT_TRUE(Shows(trend, kYellow));
        }
    }
}

TEST_F(ChartBitmaps, ClassThreeWritesEveryElementAndComesBackToTheChosenOne)
{
    Prepare(3, 1, 2);
    TQELForm& f = *form;
    f.TrendUnitText[2][1] = "(kW)";
    f.TrendChart->LeftAxis()->SetTitle("(kW)");
    // Something exists already under one of the names: it is replaced.
    QFile old(QString::fromStdString(f.LogFilePaths[6]));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    EXPECT_TRUE(f.SaveGraphBitmaps().empty());
    EXPECT_EQ(Written(), Files({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    for (size_t entry = 4; entry < 19; ++entry) {
        SCOPED_TRACE(kNames[entry]);
        QImage image = Read(entry);
        ASSERT_FALSE(image.isNull());
        TChart* shown = entry >= 16 ? f.TrendChart : (entry % 2 == 0 ? f.VoltChart : f.CurrentChart);
        if (entry >= 10 && entry < 16)
            shown = entry % 2 == 0 ? f.HarmonicsVChart : f.HarmonicsIChart;
        // The second pair is drawn off screen at the size of the first.
        EXPECT_EQ(image.size(), shown->size());
        EXPECT_TRUE(Shows(image, entry >= 16 ? kYellow : (entry % 2 == 0 ? kBlue : kRed)));
    }
    // Each element's waveform is its own: the third element was drawn for its bitmap.
    EXPECT_NE(Read(4), Read(6));
    EXPECT_NE(Read(4), Read(8));
    EXPECT_NE(Read(6), Read(8));
    EXPECT_NE(Read(16), Read(17));

    // The trend shows the chosen element again; the second pairs stay on the third element.
    EXPECT_EQ(f.TrendChart->Title().toStdString(), "Power_2");
    EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(kW)");
    EXPECT_FALSE(f.TrendChart->Series(0)->Active());
    EXPECT_TRUE(f.TrendChart->Series(1)->Active());
    EXPECT_FALSE(f.TrendChart->Series(2)->Active());
    EXPECT_EQ(f.VoltChart1->Title().toStdString(), "Voltage_1");
    EXPECT_EQ(f.HarmonicsIChart1->Title().toStdString(), "Harmonics Current_1");
}

TEST_F(ChartBitmaps, ClassFourWritesElementsOneAndThreeOnly)
{
    Prepare(4, 2);
    TQELForm& f = *form;
    EXPECT_TRUE(f.SaveGraphBitmaps().empty());
    EXPECT_EQ(Written(), Files({4, 5, 8, 9, 10, 11, 14, 15, 16, 18}));
    EXPECT_EQ(f.TrendChart->Title().toStdString(), "Voltage_3");
    EXPECT_TRUE(f.TrendChart->Series(2)->Active());
    EXPECT_FALSE(f.TrendChart->Series(0)->Active());
}

TEST_F(ChartBitmaps, APathThatCannotBeWrittenFailsAlone)
{
    Prepare(2);
    TQELForm& f = *form;
    const std::string refused = folder.filePath("missing/T_Graph_A.bmp").toStdString();
    f.LogFilePaths[5] = refused;
    f.LogFilePaths[10].clear();
    std::vector<std::string> failed = f.SaveGraphBitmaps();
    EXPECT_EQ(failed, (std::vector<std::string>{refused, ""}));
    EXPECT_EQ(Written(), Files({4, 11, 16})) << "no temporary file is left behind";
}

// Each element's trend bitmap shows that element's title and left-axis title, as the chart shows them
// for that element, whether the chart is on screen or not.
TEST_F(ChartBitmaps, EachTrendBitmapShowsItsOwnElementsTitles)
{
    struct Case {
        int ModelClass;
        int Choice;
        std::vector<int> Elements; // the chosen one first
    };
    for (const Case& c : {Case{3, 0, {0, 1, 2}}, Case{3, 1, {1, 2, 0}}, Case{4, 0, {0, 2}}}) {
        SCOPED_TRACE("class " + std::to_string(c.ModelClass) + ", element " + std::to_string(c.Choice + 1));
        Prepare(c.ModelClass, c.Choice, 0);
        TQELForm& f = *form;
        const char* units[] = {"(V)", "(kV)", "(mV)"};
        for (size_t e = 0; e < 3; ++e)
            f.TrendUnitText[0][e] = units[e];
        f.TrendChart->LeftAxis()->SetTitle(units[c.Choice]);
        ASSERT_TRUE(f.SaveGraphBitmaps().empty());

        std::vector<QImage> saved;
        for (int element : c.Elements)
            saved.push_back(Read(16 + static_cast<size_t>(element)));
        for (size_t i = 0; i < c.Elements.size(); ++i) {
            const int element = c.Elements[i];
            SCOPED_TRACE(kNames[16 + element]);
            for (int e = 0; e < 3; ++e)
                f.TrendChart->Series(e)->SetActive(e == element);
            f.TrendChart->SetTitle(QString::fromStdString(TrendTitle(c.ModelClass, 0, element)));
            f.TrendChart->LeftAxis()->SetTitle(units[element]);
            EXPECT_TRUE(SamePicture(saved[i], Shown(f.TrendChart, f.TrendChart->size())));
        }
        for (size_t i = 1; i < saved.size(); ++i)
            EXPECT_FALSE(SamePicture(saved[0], saved[i]));
    }
}

// The third element, drawn on the second pair only for its bitmaps, shows its own titles there.
TEST_F(ChartBitmaps, TheThirdElementsBitmapsShowItsOwnTitles)
{
    Prepare(3, 0);
    TQELForm& f = *form;
    ASSERT_TRUE(f.SaveGraphBitmaps().empty());
    // The second pair stays on the third element after the save.
    ASSERT_EQ(f.VoltChart1->Title().toStdString(), "Voltage_3");
    const std::pair<size_t, std::pair<TChart*, TChart*>> charts[] = {
        {8, {f.VoltChart1, f.VoltChart}},
        {9, {f.CurrentChart1, f.CurrentChart}},
        {14, {f.HarmonicsVChart1, f.HarmonicsVChart}},
        {15, {f.HarmonicsIChart1, f.HarmonicsIChart}}};
    for (const auto& [entry, pair] : charts) {
        SCOPED_TRACE(kNames[entry]);
        EXPECT_TRUE(SamePicture(Read(entry), Shown(pair.first, pair.second->size())));
    }
}
