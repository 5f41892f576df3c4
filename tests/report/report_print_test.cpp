// Printing both reports to a PDF file: the title and the grid texts are in it, the chart's rectangle
// holds ink, and Cancel prints nothing.
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Charts.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "report/ReportFixture.h"

namespace {

// The chart's rectangle of the page in 1/600 inch, and the resolution the page is looked at.
const QRect kPictureRect(QPoint(400, 4700), QPoint(4400, 6700));
constexpr int kLookDpi = 60;

QString PdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QImage PdfPage(const QString& pdf, const QString& prefix)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kLookDpi),
                   QStringLiteral("-singlefile"), pdf, prefix});
    if (!process.waitForFinished(30000))
        return QImage();
    return QImage(prefix + ".png");
}

// Dark pixels inside the rectangle (1/600 inch), a little inside its edges.
int InkIn(const QImage& page, const QRect& rect)
{
    const double k = kLookDpi / 600.0;
    const QRect looked(
        QPoint(static_cast<int>(rect.left() * k) + 3, static_cast<int>(rect.top() * k) + 3),
        QPoint(static_cast<int>(rect.right() * k) - 3, static_cast<int>(rect.bottom() * k) - 3));
    int ink = 0;
    for (int y = looked.top(); y <= looked.bottom() && y < page.height(); ++y)
        for (int x = looked.left(); x <= looked.right() && x < page.width(); ++x)
            ink += qGray(page.pixel(x, y)) < 160;
    return ink;
}

class ReportPrintTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath(QStringLiteral("report.pdf"));
        Printer().setOutputFormat(QPrinter::PdfFormat);
        Printer().setOutputFileName(pdf);
        SetDialogResponder([this](TDialogRequest& request) {
            ++dialogs;
            return request.Kind == TDialogKind::Print && confirm;
        });
    }
    void TearDown() override
    {
        SetDialogResponder(nullptr);
        Printer().setOutputFileName(QString());
        ReportTest::TearDown();
    }

    QTemporaryDir folder;
    QString pdf;
    bool confirm = true;
    int dialogs = 0;
};

} // namespace

TEST_F(ReportPrintTest, TheTestReportPrintsTitleGridsAndChart)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102", [](sim::Instrument& instrument) {
        instrument.ScriptItemValueTexts("P", 0, {"123.46 mW"});
    }));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    SetStopTime("0", "0", "2");
    PressStart();
    for (int tick = 0; tick < 20 && f.Measuring; ++tick)
        ASSERT_TRUE(Tick());
    ASSERT_FALSE(f.Measuring) << State();

    confirm = false;
    f.TestReportPrintSetupbtn->Click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));

    confirm = true;
    f.TestReportPrintSetupbtn->Click();
    EXPECT_EQ(Texts(), "");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = PdfText(pdf);
    for (const char* expected :
         {"Standby Power Measurement", "Test Report No:", "Appliance Test Co", "Morvel,Kastria", "Max.Limit",
          "Voltage Crest Factor", "123.46 mW", "Test Status:"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
    const QImage page = PdfPage(pdf, folder.filePath(QStringLiteral("page")));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(InkIn(page, kPictureRect), 200);
    // Above the title nothing is drawn.
    EXPECT_EQ(InkIn(page, QRect(QPoint(400, 0), QPoint(4400, 90))), 0);
}

TEST_F(ReportPrintTest, TheHistoryReportPrintsItsPictureOrAnEmptyFrame)
{
    Start(TestLink::LAN, "QEL-4102");
    TQELForm& f = *form;
    f.HistoryReportResultConfigGrid->SetCells(1, 3, QStringLiteral("Loaded Customer"));
    f.HistoryReportResultMeasGrid->SetCells(4, 1, QStringLiteral("99.000 mW"));

    confirm = false;
    f.HistoryReportPrintBtn->Click();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    confirm = true;
    f.HistoryReportPrintBtn->Click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Standby Power Measurement"));
    EXPECT_TRUE(text.contains("Loaded Customer"));
    EXPECT_TRUE(text.contains("99.000 mW"));
    QImage page = PdfPage(pdf, folder.filePath(QStringLiteral("empty")));
    // No picture: only the frame's lines (the page's margin moves them into the looked-at part).
    const int frameInk = InkIn(page, kPictureRect);
    EXPECT_GT(frameInk, 0);
    EXPECT_LT(frameInk, 2000);

    QImage picture(988, 553, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString bitmap = folder.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(picture.save(bitmap, "BMP"));
    ASSERT_TRUE(f.HistoryGraphImage->LoadFromFile(bitmap));
    f.HistoryReportPrintBtn->Click();
    page = PdfPage(pdf, folder.filePath(QStringLiteral("picture")));
    EXPECT_GT(InkIn(page, kPictureRect), 10000);

    // A job the printer does not take is reported and leaves nothing.
    const QString unwritable = folder.filePath(QStringLiteral("missing/report.pdf"));
    Printer().setOutputFileName(unwritable);
    f.HistoryReportPrintBtn->Click();
    EXPECT_EQ(Texts(), " ''Printer'' Error! \n");
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

// A history picture of the size the program saves (the report chart's bitmap) prints on white paper:
// nothing dark beside or below it.
TEST_F(ReportPrintTest, AHistoryPictureOfTheSavedSizePrintsOnWhite)
{
    Start(TestLink::LAN, "QEL-4102");
    TQELForm& f = *form;
    ASSERT_EQ(f.ReportChart->size(), QSize(880, 490));
    QImage picture(880, 490, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // A dark block in the picture's bottom right corner.
    for (int y = 390; y < 490; ++y)
        for (int x = 780; x < 880; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const QString bitmap = folder.filePath(QStringLiteral("saved.bmp"));
    ASSERT_TRUE(picture.save(bitmap, "BMP"));
    ASSERT_TRUE(f.HistoryGraphImage->LoadFromFile(bitmap));
    f.HistoryReportPrintBtn->Click();
    EXPECT_EQ(Texts(), "");
    const QImage page = PdfPage(pdf, folder.filePath(QStringLiteral("saved")));
    ASSERT_FALSE(page.isNull());

    // The block alone is dark: about its 100 x 100 of the 988 x 553 picture points across the
    // picture's rectangle (the page's margin moves the print a little right and down, so the area
    // looked at reaches past the rectangle's right and bottom edges).
    const double k = kLookDpi / 600.0;
    const double block = (100.0 / 988 * kPictureRect.width() * k) * (100.0 / 553 * kPictureRect.height() * k);
    const int ink = InkIn(
        page, QRect(kPictureRect.topLeft() + QPoint(0, 200), kPictureRect.bottomRight() + QPoint(600, 600)));
    EXPECT_GT(ink, block * 0.7);
    EXPECT_LT(ink, block * 1.3);
}
