// Test result files and the History page: the field rules, names and name checks, a golden result
// file of a scripted run read back into the history grids, the bitmap beside it, and the refusals.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Beep.h"
#include "platform/Charts.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/ReportFixture.h"
#include "report/ReportResultFile.h"

namespace {

// Checks the result file format at two levels. The plain tests call the line writer, the name
// functions and the history reader directly on texts built in memory. The fixture tests drive the
// form: a scripted run is saved through the panel, then its file is loaded back through the file
// dialog, which a responder answers. The wall clock is held from the first save until TearDown, so
// folder and file names are predictable. Saved text is compared with a file in the golden folder
// beside this source.
const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

// Binary mode keeps the \r\n line ends as they are in the file, so comparisons are byte for byte.
// A file that cannot be opened gives an empty string, so a missing golden file shows up as a
// mismatch.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Fills the columns from the left; cells not listed stay empty. A result line has eight fields, so
// pass at most eight texts.
ResultRow Row(std::initializer_list<const char*> cells)
{
    ResultRow row;
    int column = 0;
    for (const char* cell : cells)
        row[static_cast<std::size_t>(column++)] = QString::fromUtf8(cell);
    return row;
}

} // namespace

TEST(ResultFileRules, FieldsByTheirCells)
{
    // Row is the line's position in the report and selects the rule for its cells. The same empty
    // cell becomes (null) in column 1 of row 5 but "" in column 1 of row 2. The quoting of commas
    // belongs to the value cells of the header: in row 38 the text 1.2,3 is written without
    // quotes.
    struct Case {
        int Row;
        ResultRow Cells;
        const char* Line;
    };
    const Case cases[] = {
        // A value cell: quoted when it holds a comma, "(null)" when empty; trimmed first.
        {4, Row({"Address:", "Morvel,Kastria", "Address:", " Morvel,Kastria "}),
         "Address:,\"Morvel,Kastria\",Address:,\"Morvel,Kastria\",\"\",\"\",\"\",\"\","},
        {5, Row({"", "", "", ""}), "\"\",(null),\"\",(null),\"\",\"\",\"\",\"\","},
        // Cells beside the captions that take no value: empty when they hold text, "" when empty.
        {2, Row({"Customer", "stray", "Issuer", ""}), "Customer,,Issuer,\"\",\"\",\"\",\"\",\"\","},
        {29, Row({"Item", "Function", "Max.Limit", "Min.Limit", "Average", "Maximum", "Minimum", "Status"}),
         "Item,Function,Max.Limit,Min.Limit,Average,Maximum,Minimum,Status,"},
        {28, Row({}), "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","},
        {30, Row({"1", "Power", "0.5000 W", "n/a", "", "", "", ""}),
         "1,Power,0.5000 W,n/a,(null),(null),(null),(null),"},
        {38, Row({"9", "", "1.2,3"}), "9,\"\",1.2,3,(null),(null),(null),(null),(null),"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultFileLine(c.Row, c.Cells), c.Line) << c.Row;
}

TEST(ResultFileRules, NamesAndNameChecks)
{
    // The single and double dot are refused as whole names because they stand for directories;
    // dots inside a name, or three of them, are ordinary characters.
    for (const char* bad : {"a/b", "a:b", "a\\b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", ".", ".."})
        EXPECT_FALSE(ResultNameAcceptable(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"TestReport", "a.b", "...", "Unit 7"})
        EXPECT_TRUE(ResultNameAcceptable(QString::fromLatin1(good))) << good;

    // The single-digit hour, minute and second show the zero padding: 09:05:07 on 2025-11-26 gives
    // 251126 followed by 090507.
    const QDateTime now(QDate(2025, 11, 26), QTime(9, 5, 7));
    EXPECT_EQ(ResultStamp(now), "251126090507");
    // The set stands in for folders on disk. The plain name and the one ending in -2 are taken, so
    // the search settles on -3. The suffix goes on the folder only, and the file names keep the
    // bare stamp.
    std::set<QString> present = {"/d/R-251126090507", "/d/R-251126090507-2"};
    const ResultNames names = MakeResultNames(
        "/d", "R", ResultStamp(now), [&](const QString& folder) { return present.count(folder) > 0; });
    EXPECT_EQ(names.Folder, "/d/R-251126090507-3");
    EXPECT_EQ(names.TextFile, "/d/R-251126090507-3/R_TestReportMeas-251126090507.txt");
    EXPECT_EQ(names.Bitmap, "/d/R-251126090507-3/R_TestReportMeas-251126090507.bmp");

    EXPECT_TRUE(HistoryFileNameValid("/d/R-1/R_TestReportMeas-251126090507.txt"));
    EXPECT_FALSE(HistoryFileNameValid("/d/results.txt"));
    // The stamp here has thirteen digits where the form has twelve, so a stamp that merely starts
    // correctly is not enough.
    EXPECT_FALSE(HistoryFileNameValid("/d/R_TestReportMeas-2511260905070.txt"));
}

TEST(ResultFileRules, HistoryReaderTakesQuotedFieldsWholeAndSkipsTheLineEnd)
{
    // Report rows are counted from the line after the marker, so the T-1 line is row 0. The line
    // with too few fields still uses up row 1 and leaves it empty; if it were skipped, Name: would
    // land in row 2 instead of row 3.
    std::string file = "Date:2025/11/26\r\n**********Standby_Power_Measurement**********\r\n";
    file += "Test Report No:,T-1,\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    file += "short,line\r\n";
    file += "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    file += "Name:,\"A,B,C\",Name:,(null),\"\",\"\",\"\",\"\",\r\n";
    // 80 times three characters is 240, enough to push this field past the 199 characters kept of
    // a line.
    std::string commas;
    for (int i = 0; i < 80; ++i)
        commas += "ab,";
    file += "Address:,y,Address:,\"" + commas + "\",\"\",\"\",\"\",\"\",\r\n";
    // Rows 5 to 29 are filler that brings the next line to row 30, the first limit row.
    for (int row = 5; row < 30; ++row)
        file += "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    file += "1,Power,0.5000 W,n/a,123.46 mW,(null),100.00 mW,Pass,\r\n";
    file += "**********END**********\r\n";
    file += "2,Voltage,a,b,c,d,e,f,\r\n";
    const std::optional<HistoryReport> report = ReadHistoryReport(file);
    ASSERT_TRUE(report);
    // Header keeps only the two value fields of a line: index 0 is field 1 and index 1 is field 3,
    // counting from 0.
    EXPECT_EQ(report->Header[0][0], "T-1");
    EXPECT_EQ(report->Header[1][0], "");
    EXPECT_EQ(report->Header[3][0], "A,B,C");
    EXPECT_EQ(report->Header[3][1], "");
    // A line keeps 199 characters: the end of this one is cut off, with the quote that closed field 3.
    EXPECT_EQ(report->Header[4][0], "y");
    // Address:,y,Address:, and the opening quote take 21 characters, which leaves 178 of the 199
    // for the text. With no closing quote left, the opening one stays as part of the value.
    EXPECT_EQ(report->Header[4][1], QString::fromStdString("\"" + commas.substr(0, 199 - 21)));
    // Limits drops the number and the item name, so index 0 is field 2 and index 5 is field 7, the
    // status. The (null) in field 5 comes back as an empty text at index 3.
    EXPECT_EQ(report->Limits[0][0], "0.5000 W");
    EXPECT_EQ(report->Limits[0][2], "123.46 mW");
    EXPECT_EQ(report->Limits[0][3], "");
    EXPECT_EQ(report->Limits[0][5], "Pass");
    // The Voltage line stands after the END marker and must not fill the next limit row.
    EXPECT_EQ(report->Limits[1][0], "");
    EXPECT_FALSE(ReadHistoryReport("no marker here\r\n1,2,3,4,5,6,7,8,\r\n"));
}

// Adds a temporary data folder and a scripted answer for dialogs to the form's fixture. A test
// sets chosen to the file that the next load should pick; while it is empty, the dialog counts as
// cancelled.
class ReportResultsTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The responder captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        SetDialogResponder([this](TDialogRequest& request) {
            if (chosen.isEmpty())
                return false;
            request.FileName = chosen;
            return true;
        });
    }
    void TearDown() override
    {
        SetDialogResponder(nullptr);
        // RunAndSave leaves the clock held on return, so it is released here for the tests that
        // follow.
        ReleaseWallClock();
        ReportTest::TearDown();
    }

    // A scripted one-second run, its result saved under `name` at a fixed clock.
    [[nodiscard]] ::testing::AssertionResult RunAndSave(const QString& name)
    {
        auto connected = Connect(TestLink::LAN, "QEL-4102", [](sim::Instrument& instrument) {
            instrument.ScriptItemValueTexts("P", 0, {"123.46 mW"});
            instrument.ScriptItemValueTexts("U", 0, {"230.00 V"});
        });
        if (!connected)
            return connected;
        TQELForm& f = *form;
        f.ReportDataFolder = folder.path().toStdString();
        // Pinned texts keep the result independent of the build that is being tested.
        f.VersionText = "Tessivar V1.0";
        f.ExeDateTime = "2025/11/01-08:00:00";
        if (auto entered = Enter(); !entered)
            return entered;
        SetStopTime("0", "0", "1");
        PressStart();
        // The tick limit turns a run that never stops into a failure with the form's state instead
        // of an endless loop.
        for (int tick = 0; tick < 12 && f.Measuring; ++tick)
            if (auto ticked = Tick(); !ticked)
                return ticked;
        if (f.Measuring)
            return ::testing::AssertionFailure() << "the run did not end: " << State();
        // The Result Interval row holds real tick timing: fixed texts in its place.
        for (int column = 4; column <= 6; ++column)
            f.TestReportTempGrid->SetCells(column, 38, QStringLiteral("0.2500 S"));
        f.TestReportSaveBtn->Click();
        EXPECT_TRUE(f.ReportTestSavePanel->Visible());
        EXPECT_FALSE(f.QELPage->Enabled());
        f.ReportTestSaveFileNameEdit->SetText(name);
        // The stamp is taken when Ok is clicked, so the clock must be held before that; 10:20:30
        // gives 251126102030.
        HoldWallClock(QDateTime(QDate(2025, 11, 26), QTime(10, 20, 30)));
        f.ReportTestSaveOkBtn->Click();
        // Success means that the run ended and Ok was clicked, not that a file was written.
        // Callers check the messages and the panel for that.
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir folder;
    QString chosen;
};

TEST_F(ReportResultsTest, AResultFileLoadsBackIntoTheHistoryGrids)
{
    ASSERT_TRUE(RunAndSave(QString()));
    TQELForm& f = *form;
    EXPECT_EQ(Texts(), "");
    EXPECT_FALSE(f.ReportTestSavePanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    // An empty name is the default one, written back into the edit.
    EXPECT_EQ(f.ReportTestSaveFileNameEdit->Text(), "TestReport");
    const QString base = folder.path() + "/TestReport-251126102030/TestReport_TestReportMeas-251126102030";
    const std::filesystem::path text = (base + ".txt").toStdString();
    ASSERT_TRUE(std::filesystem::exists(text));

    // The file with its path and the run's changing texts made fixed.
    std::string content = ReadAll(text);
    const std::string path = text.string();
    // The path and the report number are replaced once each, at their first occurrence. If either
    // is absent, find returns npos and replace throws, which fails the test.
    content.replace(content.find(path), path.size(), "<path>");
    const std::filesystem::path golden = kGoldenDir / "result_QEL-4102.txt";
    const std::string number = f.TestReportNoEdit->Text().toStdString();
    content.replace(content.find(number), number.size(), "<number>");
    // The time and the date below are replaced wherever they occur. Each pass removes one
    // occurrence, so the loop ends only if the cell holds text that its placeholder does not
    // contain.
    for (std::size_t at;
         (at = content.find(f.TestReportConfigGrid->Cells(1, 15).toStdString())) != std::string::npos;)
        content.replace(at, f.TestReportConfigGrid->Cells(1, 15).size(), "<time of test>");
    for (std::size_t at;
         (at = content.find(f.TestReportConfig1Grid->Cells(1, 4).toStdString())) != std::string::npos;)
        content.replace(at, f.TestReportConfig1Grid->Cells(1, 4).size(), "<date of issue>");
    // With this variable set, the golden file is rewritten from the current run and the comparison
    // below then reads that same text back. The temporary stream closes at the end of the
    // statement, before the file is read.
    if (std::getenv("TESSIVAR_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << content;
    EXPECT_EQ(content, ReadAll(golden));

    // The bitmap is the chart at its size.
    const QImage bitmap(base + ".bmp");
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), f.ReportChart->size());

    chosen = QString::fromStdString(path);
    f.HistoryReportLoadBtn->Click();
    EXPECT_EQ(Texts(), "");
    // Both sides are trimmed because the writer trims value cells before it writes them.
    for (int row = 0; row < kResultHeaderRows; ++row)
        for (int column : {1, 3})
            EXPECT_EQ(f.HistoryReportResultConfigGrid->Cells(column, row).trimmed(),
                      f.ReportResultConfigGrid1->Cells(column, row).trimmed())
                << row << "," << column;
    // Columns 2 to 7 are the six limit fields of the file; the offset maps a history row to its
    // row in the full report grid.
    for (int row = 1; row <= 9; ++row)
        for (int column = 2; column <= 7; ++column)
            EXPECT_EQ(f.HistoryReportResultMeasGrid->Cells(column, row),
                      f.TestReportTempGrid->Cells(column, row + kResultLimitOffset))
                << row << "," << column;
    // The comma makes this value depend on the quotes: without them it would be split into two
    // fields.
    EXPECT_EQ(f.HistoryReportResultConfigGrid->Cells(1, 4), "Morvel,Kastria");
    EXPECT_FALSE(f.HistoryGraphImage->Empty());

    f.HistoryReportClearBtn->Click();
    EXPECT_EQ(f.HistoryReportResultConfigGrid->Cells(1, 4), "");
    EXPECT_EQ(f.HistoryReportResultMeasGrid->Cells(4, 1), "");
    EXPECT_TRUE(f.HistoryGraphImage->Empty());

    // An earlier file written in an 8-bit code page: each byte is read as its Latin-1 character.
    const std::filesystem::path eightBit =
        std::filesystem::path(folder.path().toStdString()) / "old" / text.filename();
    std::filesystem::create_directories(eightBit.parent_path());
    std::string old = ReadAll(text);
    // 14 is the length of Morvel,Kastria, and the quotes around it stay. The byte FC followed by n
    // is not valid UTF-8; as Latin-1 it is the letter that UTF-8 writes as C3 BC, which the check
    // below expects.
    old.replace(old.find("Morvel,Kastria"), 14, "M\xFCnchen");
    std::ofstream(eightBit, std::ios::binary) << old;
    chosen = QString::fromStdString(eightBit.string());
    f.HistoryReportLoadBtn->Click();
    // Only the text file was put into this folder, so a missing bitmap raises no message.
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(f.HistoryReportResultConfigGrid->Cells(1, 4), QString::fromUtf8("M\xC3\xBCnchen"));

    // A file without the name's form is refused.
    chosen = folder.path() + "/results.txt";
    f.HistoryReportLoadBtn->Click();
    EXPECT_EQ(Texts(), "File name format Error !\n");
}

TEST_F(ReportResultsTest, BadNamesAreRefusedAndASecondSaveGetsItsOwnFolder)
{
    ASSERT_TRUE(RunAndSave(QStringLiteral("Unit")));
    TQELForm& f = *form;
    ASSERT_FALSE(f.ReportTestSavePanel->Visible());

    // Typed forbidden characters are dropped with a beep; pasted ones are refused at Ok.
    f.TestReportSaveBtn->Click();
    // The counter may already be above zero, so only its increase is checked.
    const int beeps = WarningBeepCount();
    char key = '/';
    // The handler takes the key by reference and sets it to 0 to drop the character. SetText in
    // the loop below bypasses this handler, as pasting does, so the check at Ok has to catch those
    // names.
    f.ReportTestSaveFileNameEdit->OnKeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
    for (const char* bad : {"../escape", "..", "a:b"}) {
        MessageBoxes::Clear();
        f.ReportTestSaveFileNameEdit->SetText(QString::fromLatin1(bad));
        f.ReportTestSaveOkBtn->Click();
        EXPECT_EQ(Texts(), " ''File Name'' Error! \n") << bad;
        EXPECT_TRUE(f.ReportTestSavePanel->Visible());
    }
    // The refused names have left no folder here; only the one from the first save exists.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Unit-251126102030"});

    // The same name in the same second: a folder of its own, the file names keep their form.
    MessageBoxes::Clear();
    f.ReportTestSaveFileNameEdit->SetText(QStringLiteral("Unit"));
    // The clock is still held from RunAndSave, so the stamp repeats and only the folder name can
    // differ.
    f.ReportTestSaveOkBtn->Click();
    EXPECT_EQ(Texts(), "");
    EXPECT_TRUE(
        QFileInfo::exists(folder.path() + "/Unit-251126102030-2/Unit_TestReportMeas-251126102030.txt"));

    // A folder that cannot be made keeps the panel open with a message.
    f.ReportDataFolder = (folder.path() + "/missing/deeper").toStdString();
    f.TestReportSaveBtn->Click();
    f.ReportTestSaveOkBtn->Click();
    EXPECT_NE(Texts().find("could not be written"), std::string::npos) << Texts();
    EXPECT_TRUE(f.ReportTestSavePanel->Visible());
    // Cancel also has to enable the page again after a failed save, or the form would stay
    // blocked.
    f.ReportTestSaveCancelBtn->Click();
    EXPECT_FALSE(f.ReportTestSavePanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
}
