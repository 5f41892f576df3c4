// The element the charts show on classes 3-4, idle and while measuring, and the reset of every chart.
#include <string>

#include <gtest/gtest.h>

#include "charts/ChartFixture.h"
#include "platform/Charts.h"
#include "platform/Colors.h"

namespace {

// Adds two helpers to ChartFormTest, whose `form` and `Layout` the tests below drive. A test lays
// the form out for a model class, fills the stores by hand and then works the element chooser, so
// no instrument is involved and any chart content must come from the stores.
class ChartSelection : public ChartFormTest
{
protected:
    // Rows of the stores: element e holds 10 x (e + 1) V in its waveform and order 1 text.
    void FillStores()
    {
        // The waveforms are flat on purpose: any one sample tells which element was drawn. Element
        // index 2, for instance, gives 30 V throughout and -3 in the current, and the sign keeps
        // current and voltage apart.
        TQELForm& f = *form;
        for (size_t e = 0; e < 3; ++e) {
            f.WaveVolt[e].fill(10.0 * static_cast<double>(e + 1));
            f.WaveCurrent[e].fill(-static_cast<double>(e + 1));
            f.HarmVoltText[e][0] = std::to_string(10 * (e + 1));
            // Index 50 holds the total and index 0 holds order 1. The grid shows them the other
            // way round, with the total in row 1 and order 1 in row 2.
            f.HarmVoltText[e][50] = std::to_string(e + 1) + " total";
        }
        // A different unit per element lets the axis title prove which element's unit was used.
        f.WaveVoltUnit = {"V", "kV", "mV"};
    }

    // Converts to std::string so that the titles compare with literals and can be cut by character
    // position.
    static std::string Title(TChart* chart) { return chart->Title().toStdString(); }
};

} // namespace

// Works the chooser as a user would and checks everything that follows it: both chart pairs, the
// harmonics caption, the trend title and the visible trend series. The first pair shows the chosen
// element and the second its partner, so on class 3 choice 2 gives Voltage_3 with Voltage_1, while
// on class 4 choice 0 is paired with element 3.
TEST_F(ChartSelection, TitlesPairsAndTrendFollowTheChoice)
{
    struct Case {
        int ModelClass;
        int Choice;
        bool Measuring;
        const char* First;  // VoltChart title
        const char* Second; // VoltChart1 title
        const char* Caption;
        const char* Trend;
    } cases[] = {
        {3, 2, false, "Voltage_3", "Voltage_1", "Element:3", "Current_3"},
        {3, 1, false, "Voltage_2", "Voltage_3", "Element:2", "Current_2"},
        {4, 0, false, "Voltage_1", "Voltage_3", "Element:1", "Current_1"},
        {4, 2, false, "Voltage_3", "Voltage_1", "Element:3", "Current_3"},
        {3, 2, true, "Voltage_3", "Voltage_1", "Element:3", "Current_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ModelClass) + "/" + std::to_string(c.Choice) +
                     (c.Measuring ? " running" : ""));
        TQELForm& f = *form;
        Layout(c.ModelClass);
        FillStores();
        // Both graphs are wanted here, so an idle switch has to redraw the waveforms and the
        // harmonics.
        f.VoltCurrentGraph->SetChecked(true);
        f.THDGraph->SetChecked(true);
        // Trend type 1 is the current, hence the Current_ titles. The unit is stored for this type
        // and the chosen element only, so the axis title "(mA)" shows that both indexes were used.
        f.TrendType->SetItemIndex(1);
        f.TrendUnitText[1][c.Choice] = "(mA)";
        // A single known point in the waveform chart and an empty harmonics chart act as markers:
        // a redraw turns the one point into 600, and a chart left alone keeps its count.
        f.VoltChart->Series(0)->Clear();
        f.VoltChart->Series(0)->AddXY(0, 99.0);
        f.HarmonicsVChart->Series(0)->Clear();
        f.Measuring = c.Measuring ? 1 : 0;
        f.GraphElementGroupBox->UserSelect(c.Choice);
        ASSERT_EQ(f.GraphElementGroupBox->ItemIndex(), c.Choice);

        EXPECT_EQ(Title(f.VoltChart), c.First);
        EXPECT_EQ(Title(f.VoltChart1), c.Second);
        EXPECT_EQ(Title(f.HarmonicsIChart).substr(0, 18), "Harmonics Current_");
        // "Voltage_" is eight characters long, so index 8 is the element digit.
        EXPECT_EQ(Title(f.HarmonicsIChart).back(), c.First[8]);
        EXPECT_EQ(Title(f.HarmonicsVChart1).back(), c.Second[8]);
        EXPECT_EQ(f.HarmElementGroupBox->Caption().toStdString(), c.Caption);
        EXPECT_EQ(Title(f.TrendChart), c.Trend);
        EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(mA)");
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(f.TrendChart->Series(s)->Active(), s == c.Choice);

        // Turns the title's digit back into a store index: '3' - '1' is 2.
        const int first = c.First[8] - '1';
        const int second = c.Second[8] - '1';
        if (c.Measuring) {
            // The charts wait for the next replies.
            EXPECT_EQ(f.VoltChart->Series(0)->Count(), 1);
            EXPECT_EQ(f.HarmonicsVChart->Series(0)->Count(), 0);
            // The cases share one form, so the flag has to be cleared by hand before the next one.
            f.Measuring = 0;
            continue;
        }
        // Must hold before the reads below, which go up to sample 599.
        ASSERT_EQ(f.VoltChart->Series(0)->Count(), 600);
        EXPECT_DOUBLE_EQ(f.VoltChart->Series(0)->YValue(599), 10.0 * (first + 1));
        EXPECT_DOUBLE_EQ(f.VoltChart1->Series(0)->YValue(0), 10.0 * (second + 1));
        EXPECT_DOUBLE_EQ(f.CurrentChart1->Series(0)->YValue(0), -(second + 1));
        EXPECT_EQ(f.VoltChart1->Series(0)->PointColor(0), clBlue);
        EXPECT_EQ(f.CurrentChart->Series(0)->PointColor(0), clRed);
        const char* units[] = {"(V)", "(kV)", "(mV)"};
        EXPECT_EQ(f.VoltChart->LeftAxis()->Title().toStdString(), units[first]);
        EXPECT_EQ(f.VoltChart1->LeftAxis()->Title().toStdString(), units[second]);
        // For choice 2 on class 3 this cell reads "30" and the total above it "3 total".
        EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), std::to_string(10 * (first + 1)));
        EXPECT_EQ(f.HarmonicsGrid->Cells(1, 1).toStdString(), std::to_string(first + 1) + " total");
        EXPECT_DOUBLE_EQ(f.HarmonicsVChart1->Series(0)->YValue(0), 10.0 * (second + 1));
    }
}

// Class 4 has elements 1 and 3 only, so the middle item is disabled and picking it leaves the
// selection at index 0.
TEST_F(ChartSelection, ClassFourOffersNoElementTwo)
{
    TQELForm& f = *form;
    Layout(4);
    EXPECT_FALSE(f.GraphElementGroupBox->ItemEnabled(1));
    f.GraphElementGroupBox->UserSelect(1);
    EXPECT_EQ(f.GraphElementGroupBox->ItemIndex(), 0);
    // A later class 3 instrument offers every element again.
    Layout(3);
    EXPECT_TRUE(f.GraphElementGroupBox->ItemEnabled(1));
    EXPECT_EQ(f.GraphElementGroupBox->Items().Count(), 3);
    EXPECT_EQ(f.GraphElementGroupBox->Items().Strings(1).toStdString(), "2");
    EXPECT_EQ(f.GraphElementGroupBox->Caption().toStdString(), "Element");
}

// Checks the two graph check boxes separately: a switch while idle redraws the graph whose box is
// checked and leaves the other as it was.
TEST_F(ChartSelection, AnIdleSwitchRedrawsOnlyTheGraphsThatAreWanted)
{
    TQELForm& f = *form;
    Layout(3);
    FillStores();
    f.VoltCurrentGraph->SetChecked(false);
    f.THDGraph->SetChecked(true);
    f.GraphElementGroupBox->UserSelect(1);
    EXPECT_EQ(f.VoltChart->Series(0)->Count(), 0);
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), "20");

    f.VoltCurrentGraph->SetChecked(true);
    f.THDGraph->SetChecked(false);
    // A marker text that no store holds; a harmonics redraw for element 3 would replace it with
    // "30".
    f.HarmonicsGrid->SetCells(1, 2, "kept");
    f.GraphElementGroupBox->UserSelect(2);
    EXPECT_EQ(f.VoltChart->Series(0)->Count(), 600);
    EXPECT_EQ(f.HarmonicsGrid->Cells(1, 2).toStdString(), "kept");
}

// Puts leftovers into stores, charts and trend controls, resets, and checks what went back to its
// start value and what stayed. Classes 1-2 have no second pair to reset, and class 1 has no trend,
// so their marker titles must survive.
TEST_F(ChartSelection, ResetEmptiesEveryChartWithTheTitlesOfTheClass)
{
    struct Case {
        int ModelClass;
        const char* First;
        const char* Second;
        const char* Trend;
    } cases[] = {
        {1, "Voltage", "second pair", "trend left alone"},
        {2, "Voltage", "second pair", "Voltage"},
        {3, "Voltage_1", "Voltage_2", "Voltage_1"},
        {4, "Voltage_1", "Voltage_3", "Voltage_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ModelClass);
        TQELForm& f = *form;
        Layout(c.ModelClass);
        FillStores();
        // Values unlike the defaults, so that each restored scale and unit can be told from one
        // that was never touched.
        f.WaveVoltScale.fill(1000);
        f.WaveCurrentUnit.fill("mA");
        f.TrendUnitText[0][1] = "(kV)";
        for (TChart* chart : {f.VoltChart, f.CurrentChart1, f.HarmonicsVChart, f.HarmonicsIChart1}) {
            chart->Series(0)->Clear();
            chart->Series(0)->AddXY(1, 1);
            chart->LeftAxis()->SetTitle("(kX)");
        }
        f.VoltChart1->SetTitle("second pair");
        f.TrendChart->SetTitle("trend left alone");
        f.TrendChart->Series(0)->Clear();
        f.TrendChart->Series(0)->AddXY(1, 1);
        f.TrendType->SetItemIndex(2);
        f.TrendAutoManual->SetItemIndex(1);
        f.TrendUpperEdit->SetText("99");
        f.TrendPointCount = 5;
        // Starts classes 3-4 on element 3, so the return to index 0 is the work of the reset.
        if (c.ModelClass >= 3)
            f.GraphElementGroupBox->SetItemIndex(2);

        f.ResetCharts();
        EXPECT_EQ(f.GraphElementGroupBox->ItemIndex(), 0);
        EXPECT_EQ(Title(f.VoltChart), c.First);
        EXPECT_EQ(Title(f.VoltChart1), c.Second);
        EXPECT_EQ(Title(f.TrendChart), c.Trend);
        EXPECT_EQ(f.VoltChart->Series(0)->Count(), 0);
        EXPECT_EQ(f.HarmonicsVChart->Series(0)->Count(), 0);
        // On classes 1-2 the leftover point of the second pair stays, although the axis title
        // checked below goes back to the base unit on all four classes.
        EXPECT_EQ(f.CurrentChart1->Series(0)->Count(), c.ModelClass >= 3 ? 0 : 1);
        EXPECT_EQ(f.VoltChart->LeftAxis()->Title().toStdString(), "(V)");
        EXPECT_EQ(f.CurrentChart1->LeftAxis()->Title().toStdString(), "(A)");
        EXPECT_EQ(f.HarmonicsIChart1->LeftAxis()->Title().toStdString(), "(A)");
        EXPECT_DOUBLE_EQ(f.WaveVolt[2][599], 0.0);
        EXPECT_DOUBLE_EQ(f.WaveVoltScale[1], 0.0);
        EXPECT_EQ(f.WaveVoltUnit[1], "V");
        EXPECT_EQ(f.WaveCurrentUnit[2], "A");
        EXPECT_EQ(f.TrendUnitText[0][1], "(V)");
        // The harmonics store is the run's: a reset leaves it.
        EXPECT_EQ(f.HarmVoltText[1][0], "20");
        // From class 2 on the trend is cleared; on class 1 the planted count 5, the point and type
        // 2 must all remain.
        const bool trend = c.ModelClass >= 2;
        EXPECT_EQ(f.TrendPointCount, trend ? 0 : 5);
        EXPECT_EQ(f.TrendChart->Series(0)->Count(), trend ? 0 : 1);
        EXPECT_EQ(f.TrendType->ItemIndex(), trend ? 0 : 2);
        if (trend) {
            EXPECT_EQ(f.TrendAutoManual->ItemIndex(), 0);
            // The upper limit returns from 99 to 15 and its field is locked, in step with the
            // automatic axis. The backup must hold the same 15.
            EXPECT_EQ(f.TrendUpperEdit->Text().toStdString(), "15");
            EXPECT_FALSE(f.TrendUpperEdit->Enabled());
            EXPECT_TRUE(f.TrendChart->LeftAxis()->Automatic());
            EXPECT_EQ(f.TrendChart->LeftAxis()->Title().toStdString(), "(V)");
            EXPECT_TRUE(f.TrendChart->Series(0)->Active());
            EXPECT_FALSE(f.TrendChart->Series(1)->Active());
            EXPECT_DOUBLE_EQ(f.TrendSettingsBackup.Upper, 15.0);
        }
    }
}

// A reset leaves the charts empty but the waveform stores full of zeros, so the next switch draws
// 600 zero samples in both pairs instead of nothing.
TEST_F(ChartSelection, ASwitchAfterTheResetDrawsZeros)
{
    TQELForm& f = *form;
    Layout(3);
    FillStores();
    f.ResetCharts();
    f.VoltCurrentGraph->SetChecked(true);
    f.GraphElementGroupBox->UserSelect(1);
    for (TChart* chart : {f.VoltChart, f.CurrentChart, f.VoltChart1, f.CurrentChart1}) {
        ASSERT_EQ(chart->Series(0)->Count(), 600);
        EXPECT_DOUBLE_EQ(chart->Series(0)->YValue(300), 0.0);
    }
    // Element 2 had the unit kV before the reset, so "(V)" shows that the stored units were reset
    // along with the samples.
    EXPECT_EQ(f.VoltChart->LeftAxis()->Title().toStdString(), "(V)");
    EXPECT_EQ(f.CurrentChart1->LeftAxis()->Title().toStdString(), "(A)");
}
