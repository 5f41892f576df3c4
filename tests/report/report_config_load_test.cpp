// Reading the test report configuration file: the reader's tables and refusals on the golden files,
// and the Load button against the simulator (a saved set-up comes back whole and goes out; a
// refused file changes and sends nothing).
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "config/ConfigText.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/ReportConfigFile.h"
#include "report/ReportFixture.h"

namespace {

namespace F = ConfigField;

// Built from this source file's own path, so the golden files are looked up in the source tree,
// not in the working directory, and must still be there when the tests run.
const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

std::string ReadAll(const std::filesystem::path& path)
{
    // Binary mode keeps the CRLF line ends as they stand in the file; the edits below search for
    // texts such as "Time:10:20:30\r\n" and would not find them otherwise. A file that cannot be
    // opened gives an empty string, not an error.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Golden(const std::string& model)
{
    return ReadAll(kGoldenDir / ("report_config_" + model + ".txt"));
}

void WriteAll(const QString& path, const std::string& text)
{
    // Binary again, so that CRLF and single Latin-1 bytes reach the disk unchanged. The stream is
    // a temporary: it closes at the end of this statement, so the file is complete before a Load
    // opens it.
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Changes the first occurrence only. A text that is not found fails the running test and comes
// back unchanged, so a case cannot pass unnoticed on an edit that was never made.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT does not stop the test, and replacing at npos would throw.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// What the reader must know of the connected instrument. QEL-4201 and QEL-4201E share class 2, so
// the layout is asked for by class and model name together.
SysConfigContext ContextOf(const std::string& model)
{
    SysConfigContext context;
    context.ModelClass = model == "QEL-4102" ? 1 : 2;
    context.Layout = ReportConfigLayoutOf(context.ModelClass, model);
    context.ModelName = model;
    return context;
}

// Reads the text as if a QEL-4201 were connected unless a model is given; the damaged-file cases
// rely on that default to make the other two golden files foreign.
ReportConfigParse Parse(const std::string& text, const std::string& model = "QEL-4201")
{
    return ParseReportConfigText(text, ContextOf(model));
}

// The line between the limit rows and the settings. Tests cut the text at it, or put an extra row
// just before it to lengthen the limit table.
const std::string kSettingsMarker = "**********SystemConfiguration**********";

} // namespace

// One set of expected values serves the three golden files, so a value changed in one of them has
// to be changed in the others too.
TEST(ReportConfigReader, ReadsTheGoldenFileOfEachEdition)
{
    for (const char* model : {"QEL-4102", "QEL-4201", "QEL-4201E"}) {
        SCOPED_TRACE(model);
        const ReportConfigParse parse = Parse(Golden(model), model);
        // Stops here on a refusal: a refused file gives empty content, and the checks below would
        // only repeat the failure.
        ASSERT_EQ(parse.Refusal, ReportConfigRefusal::None);
        const ReportConfigContent& c = parse.Content;
        // An empty cell is written as "(null)" and read back as an empty string:
        // "TestReportNo:(null)" gives "".
        EXPECT_EQ(c.ReportNumber, "");
        EXPECT_EQ((std::array<int, 3>{c.StopHours, c.StopMinutes, c.StopSeconds}),
                  (std::array<int, 3>{12, 5, 7}));
        EXPECT_EQ(c.Customer, (std::array<std::string, 3>{"Appliance Test Co", "Morvel,Kastria", ""}));
        EXPECT_EQ(c.UnitUnderTest[6], "");
        // Blanks inside a value stay, those at its end go.
        EXPECT_EQ(c.TestConditions[1], "230V");
        EXPECT_EQ(c.TestConditions[4], "1.39 < Vcf < 1.49");
        EXPECT_EQ(c.TestConditions[5], "23°C ±3°C");
        EXPECT_EQ(c.Issuer[4], "Average");
        EXPECT_EQ(c.TestOfficer, "Vesko");
        // "n/a" is an entry of its own and stays as text, unlike "(null)", which becomes empty.
        // The four strings are the maximum, its unit, the minimum and its unit.
        EXPECT_EQ(c.Limits[0], (std::array<std::string, 4>{"0.5000", "W", "n/a", "n/a"}));
        EXPECT_EQ(c.Limits[4], (std::array<std::string, 4>{"0.0000", "", "0.0000", ""}));
        EXPECT_EQ(c.Limits[8], (std::array<std::string, 4>{"0.0000", "S", "0.0000", "S"}));
        // A choice is held as an index, not as the word in the file.
        EXPECT_EQ(c.Settings.Value[F::MeasMode], 2);
        EXPECT_EQ(c.Settings.Value[F::CrestFactor], 0);
        EXPECT_EQ(c.Settings.Value[F::VoltAuto], 1);
        EXPECT_EQ(c.Settings.Kept[static_cast<size_t>(RangeInput::Current)], std::vector<bool>(12, true));
    }
}

// Each case makes one edit to a good file that the reader must still accept, then checks only the
// value the edit touches. The cases mark how far the reader bends: what it replaces by a default,
// what it skips and what it takes literally.
TEST(ReportConfigReader, SectionsStopTimesAndWords)
{
    const std::string good = Golden("QEL-4201");
    struct Case {
        const char* What;
        std::string From, To;
        std::function<void(const ReportConfigContent&)> Check;
    };
    // Far longer than the 50-character limit word and the 70-character settings word that are
    // refused in the next test: those lengths are bounded, a labelled line's is not.
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"a stop time of no digits takes 0, 15 and 0", "StopTime:0012:05:07", "StopTime:00x1:ab:00",
         [](const ReportConfigContent& c) {
             EXPECT_EQ((std::array<int, 3>{c.StopHours, c.StopMinutes, c.StopSeconds}),
                       (std::array<int, 3>{0, 15, 0}));
         }},
        {"twenty minutes", "StopTime:0012:05:07", "StopTime:0000:20:00",
         [](const ReportConfigContent& c) {
             // Twenty differs from the fallback of fifteen minutes, so this shows that zero hours
             // and zero seconds are accepted as read and do not set off the fallback.
             EXPECT_EQ((std::array<int, 3>{c.StopHours, c.StopMinutes, c.StopSeconds}),
                       (std::array<int, 3>{0, 20, 0}));
         }},
        {"Sampling", "TestMethod:Average", "TestMethod:Sampling",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.Issuer[4], "Sampling"); }},
        {"a label is cut by its length, whatever it says", "Name:Appliance Test Co", "Xxxx:Appliance",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.Customer[0], "Appliance"); }},
        {"a line of any length is read whole", "Name:Vesko", "Name:" + longName,
         [&](const ReportConfigContent& c) { EXPECT_EQ(c.Issuer[0], longName); }},
        {"a report number", "TestReportNo:(null)", "TestReportNo: R-17 b ",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.ReportNumber, "R-17 b"); }},
        {"empty lines are passed over", "=====Issuer=====\r\n", "=====Issuer=====\r\n\r\n\n",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.Issuer[0], "Vesko"); }},
        {"a line of blanks is an empty cell", "Address:Morvel,Kastria\r\n(null)\r\n",
         "Address:Morvel,Kastria\r\n \t \r\n",
         [](const ReportConfigContent& c) {
             // Unlike an empty line, a line holding only blanks counts. It fills the customer's
             // third cell with "", and the next section still starts at "Temp"; were it skipped,
             // the section would be one line short.
             EXPECT_EQ(c.Customer, (std::array<std::string, 3>{"Appliance Test Co", "Morvel,Kastria", ""}));
             EXPECT_EQ(c.UnitUnderTest[0], "Temp");
         }},
        {"LF line ends", "\r\n", "\n",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.TestOfficer, "Vesko"); }},
        {"a limit row's tokens by place", "    1                Power    0.5000      W       n/a    n/a",
         "1 x 2.5 mW (null) kW",
         [](const ReportConfigContent& c) {
             // The tokens are the row number, the name and the four cells. Spacing and the name's
             // wording do not matter, and "(null)" holds its place, so "kW" still lands in the
             // last cell.
             EXPECT_EQ(c.Limits[0], (std::array<std::string, 4>{"2.5", "mW", "", "kW"}));
         }},
        {"an update rate it does not know is 0.25 s", "       0.25s       1s", "          7s       1s",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.Settings.Value[F::UpdateRate], 1); }},
        {"a ratio of no number is 1", "Off    1.000      Off", "Off      abc      Off",
         [](const ReportConfigContent& c) { EXPECT_EQ(c.Settings.Text[F::VTRatio], "1.000"); }},
        {"a first word longer than a mode ends the settings", "\r\n**********END**********",
         "\r\nAC-AND-DC-TOO CF6 rest\r\n**********END**********",
         [](const ReportConfigContent& c) {
             // The added line stands after the real values. Had it been taken as settings, its
             // "CF6" could have changed the crest factor; both values are still those of the line
             // before it.
             EXPECT_EQ(c.Settings.Value[F::MeasMode], 2);
             EXPECT_EQ(c.Settings.Value[F::CrestFactor], 0);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.What);
        std::string text = good;
        // "\r\n" as the text to find marks the one case that changes all line ends. Replaced()
        // would change only the first and leave a file of mixed ends.
        if (each.From == "\r\n") {
            // Searching on from the same position ends, because the "\n" just written cannot match
            // "\r\n" again.
            for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
                text.replace(at, 2, "\n");
        } else {
            text = Replaced(text, each.From, each.To);
        }
        const ReportConfigParse parse = Parse(text);
        ASSERT_EQ(parse.Refusal, ReportConfigRefusal::None);
        each.Check(parse.Content);
    }
    EXPECT_EQ(ReportStopTimeOf("9999:59:59"), (std::array<int, 3>{9999, 59, 59}));
    // A time with a part missing is dropped whole: the 12 is not kept as hours, and the result is
    // the default of 0 hours, 15 minutes, 0 seconds.
    EXPECT_EQ(ReportStopTimeOf("12:5"), (std::array<int, 3>{0, 15, 0}));
    EXPECT_EQ(ReportStopTimeOf(""), (std::array<int, 3>{0, 15, 0}));
}

// The reader tells two refusals apart: a file made for another model, and one whose structure is
// broken. The Load button shows a different message for each, so a case must name the right one
// and not just any refusal.
TEST(ReportConfigReader, RefusesDamagedAndForeignFiles)
{
    const std::string good = Golden("QEL-4201");
    // Keeps the ninth row and adds a well-formed tenth, so the number of rows is the only thing
    // wrong.
    const std::string tenthRow = "    9       ResultInterval    0.0000      S    0.0000      S\r\n"
                                 "   10                Extra    1.0000      W    1.0000      W\r\n";
    struct Case {
        const char* What;
        std::string Text;
        ReportConfigRefusal Refusal;
    };
    // Apart from the foreign files and the empty one, each text breaks the layout in one place: a
    // count of lines or rows, a marker, the length of a word, or the end of the file. "QEL-4201X"
    // shows that the model name is compared whole, not by its beginning.
    const Case cases[] = {
        {"another model's file", Golden("QEL-4102"), ReportConfigRefusal::OtherModel},
        {"the E edition's file", Golden("QEL-4201E"), ReportConfigRefusal::OtherModel},
        {"another model named", Replaced(good, "Model:QEL-4201\r\n", "Model:QEL-4201X\r\n"),
         ReportConfigRefusal::OtherModel},
        {"a tenth limit row",
         Replaced(good, "    9       ResultInterval    0.0000      S    0.0000      S\r\n", tenthRow),
         ReportConfigRefusal::Damaged},
        {"no limit row",
         good.substr(0, good.find("    1                Power")) + good.substr(good.find(kSettingsMarker)),
         ReportConfigRefusal::Damaged},
        {"a header line missing", Replaced(good, "Time:10:20:30\r\n", ""), ReportConfigRefusal::Damaged},
        {"a header line too many", Replaced(good, "Time:10:20:30\r\n", "Time:10:20:30\r\nmore\r\n"),
         ReportConfigRefusal::Damaged},
        {"a customer line missing",
         Replaced(good, "Address:Morvel,Kastria\r\n(null)\r\n", "Address:Morvel,Kastria\r\n"),
         ReportConfigRefusal::Damaged},
        {"a section's marker missing", Replaced(good, "=====Issuer=====\r\n", ""),
         ReportConfigRefusal::Damaged},
        {"a section of no lines",
         good.substr(0, good.find("FullName:")) + good.substr(good.find("=====Limit=====")),
         ReportConfigRefusal::Damaged},
        {"a limit word too long", Replaced(good, "0.5000      W", std::string(50, '5') + " W"),
         ReportConfigRefusal::Damaged},
        {"a limit row cut short", Replaced(good, "    0.0000      S\r\n*", "\r\n*"),
         ReportConfigRefusal::Damaged},
        {"a settings word too long", Replaced(good, "Measurement ", std::string(70, 'M') + " "),
         ReportConfigRefusal::Damaged},
        {"no END", Replaced(good, "**********END**********", ""), ReportConfigRefusal::Damaged},
        {"no settings values",
         good.substr(0, good.find("\r\n       AC+DC")) + "\r\n**********END**********\r\n",
         ReportConfigRefusal::Damaged},
        {"cut in half", good.substr(0, good.size() / 2), ReportConfigRefusal::Damaged},
        {"a system configuration file",
         ReadAll(kGoldenDir / ".." / ".." / "config" / "golden" / "class2_SysConfig.txt"),
         ReportConfigRefusal::Damaged},
        {"nothing", "", ReportConfigRefusal::Damaged},
    };
    for (const Case& each : cases) {
        const ReportConfigParse parse = Parse(each.Text);
        EXPECT_EQ(parse.Refusal, each.Refusal) << each.What;
        // Content must be empty even where the damage comes long after the customer section, as
        // with the missing END. A caller can therefore never pick up half a set-up from a refused
        // file.
        EXPECT_TRUE(parse.Content.Customer[0].empty()) << each.What;
    }
}

// The name has to end in "ReportConfig" and an extension; a folder in front does no harm. Both
// .txt and .dat pass, the four-letter .text does not, and "Config.txt" is shorter than the ending
// looked for.
TEST(ReportConfigReader, NameCheck)
{
    EXPECT_TRUE(IsReportConfigFileName("/data/abc_ReportConfig.txt"));
    EXPECT_TRUE(IsReportConfigFileName("x_ReportConfig.dat"));
    EXPECT_FALSE(IsReportConfigFileName("/data/abc.txt"));
    EXPECT_FALSE(IsReportConfigFileName("abc_ReportConfig.text"));
    EXPECT_FALSE(IsReportConfigFileName("Config.txt"));
}

// The Load button against the simulator: the file is chosen in the open dialog.
class ReportConfigLoad : public ReportTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Answers the program's file dialogs in place of a user. The request is recorded before
        // the file name is filled in, so `dialogs` shows what the program asked for. An empty
        // `chosen` acts as Cancel.
        SetDialogResponder([this](TDialogRequest& request) {
            dialogs.push_back(request);
            if (chosen.isEmpty())
                return false;
            request.FileName = chosen;
            return true;
        });
        // With the clock held, the date and time a save writes do not depend on when or how slowly
        // the test runs.
        HoldWallClock(QDateTime(QDate(2025, 11, 26), QTime(10, 20, 30)));
    }
    void TearDown() override
    {
        // The responder captures this fixture, and both it and the held clock are set outside the
        // fixture. Left in place, they would reach into the next test, the responder with a
        // dangling pointer.
        SetDialogResponder(nullptr);
        ReleaseWallClock();
        ReportTest::TearDown();
    }

    // Saves through the button and returns the text written. The program completes the chosen
    // name, "a.txt" becoming "a_ReportConfig.txt", so the text is read from the completed path.
    std::string Save(const QString& name)
    {
        chosen = folder.filePath(name);
        form->TestReportConfigSaveBtn->Click();
        const QString written = QString::fromStdString(CompleteReportConfigName(chosen.toStdString()));
        std::string text = ReadAll(written.toStdString());
        const std::string path = written.toStdString();
        // The temporary folder differs from run to run; a fixed word in place of the path keeps it
        // out of the returned text.
        if (text.find(path) != std::string::npos)
            text.replace(text.find(path), path.size(), "<path>");
        return text;
    }

    // Loads through the button and returns only the commands that this load sent. The message
    // boxes are cleared first and not afterwards, so Texts() then tells what the load reported.
    std::vector<std::string> Load(const QString& path)
    {
        chosen = path;
        session->Instrument.ClearLog();
        MessageBoxes::Clear();
        form->TestReportConfigLoadBtn->Click();
        std::vector<std::string> log = session->Instrument.Log();
        session->Instrument.ClearLog();
        return log;
    }

    // The header, the limits and the twins as the page shows them.
    std::vector<std::string> Page() const
    {
        const TQELForm& f = *form;
        // These five entries come first, so row r of the first grid is at index 5 + r; the test
        // with the blank cells counts on that when it looks up page[5 + 6]. A new entry here moves
        // that index.
        std::vector<std::string> page{
            f.TestReportNoEdit->Text().toStdString(), f.ReportStopHHEdit->Text().toStdString(),
            f.ReportStopMMEdit->Text().toStdString(), f.ReportStopSSEdit->Text().toStdString(),
            std::to_string(f.TestReportMethodGroup->ItemIndex())};
        for (int row = 0; row <= 21; ++row)
            page.push_back(f.TestReportConfigGrid->Cells(1, row).toStdString());
        for (int row = 0; row <= 8; ++row)
            page.push_back(f.TestReportConfig1Grid->Cells(1, row).toStdString());
        for (int row = 1; row <= 9; ++row)
            for (int column = 2; column <= 5; ++column)
                page.push_back(f.ReportLimitGrid->Cells(column, row).toStdString());
        // The reader drops blanks at the ends of values. Trimming here lets a page taken before a
        // save equal the page after the load.
        for (std::string& text : page)
            text = std::string(TrimConfigText(text));
        return page;
    }

    // Class 1 has its own set of controls; the other two editions use those whose names end in 1.
    // Touching the wrong set would change nothing that is saved.
    bool Class1() const { return std::string(GetParam()) == "QEL-4102"; }

    // A set-up unlike the defaults: crest factor 6, a fixed voltage range, other words in most columns.
    void ChangeTwins()
    {
        TQELForm& f = *form;
        f.TestReportNoEdit->SetText(QStringLiteral("R-17"));
        SetStopTime("1", "2", "3");
        f.TestReportConfigGrid->SetCells(1, 1, QStringLiteral("Appliance Test Co"));
        // Row 3 is the free line under the address, saved without a label. The refusal test
        // deletes exactly this text from the file to make the customer section one line short.
        f.TestReportConfigGrid->SetCells(1, 3, QStringLiteral("Second line"));
        f.TestReportConfig1Grid->SetCells(1, 5, QStringLiteral("Sampling"));
        f.TestReportMethodGroup->SetItemIndex(1);
        f.ReportLimitGrid->SetCells(2, 1, QStringLiteral("0.5000"));
        f.ReportLimitGrid->SetCells(3, 1, QStringLiteral("W"));
        f.ReportLimitGrid->SetCells(4, 9, QStringLiteral("n/a"));
        if (Class1()) {
            f.TestReportCFSetup->SetItemIndex(1);
            f.TestReportMeasMode->SetItemIndex(0);
            f.TestReportVoltAutoCheckBox->SetChecked(false);
            // Item 3 is the range the load test later expects in the range cache. The automatic
            // range is switched off first so that the set-up holds a fixed range.
            f.TestReportVoltRange->SetItemIndex(3);
            f.TestReportAVGSetup->SetItemIndex(5);
            f.TestReportPTCheck->SetChecked(true);
            f.TestReportPTEdit->SetText(QStringLiteral("2.5"));
            f.TestReportDisplayPage->SetItemIndex(2);
            // One range unticked makes the list differ from one that is all ticked, so a load that
            // ignored the ticks would show.
            f.CurrentRangeConfig->SetChecked(0, false);
        } else {
            f.TestReportCFSetup1->SetItemIndex(1);
            f.TestReportMeasMode1->SetItemIndex(1);
            f.TestReportVoltAutoCheckBox1->SetChecked(false);
            f.TestReportVoltRange1->SetItemIndex(3);
            f.TestReportUpdateSetup->SetItemIndex(4);
            f.TestReportAvgCount->SetItemIndex(2);
            f.TestReportHarmOrderSetupEdit->SetText(QStringLiteral("40"));
            f.TestReportDisplayPage1->SetItemIndex(5);
            f.CurrentRangeConfig1->SetChecked(0, false);
            // The VT ratio and the TestReportExtState choice are changed on the QEL-4201 alone;
            // the E edition runs the same comparisons without them.
            if (std::string(GetParam()) != "QEL-4201E") {
                f.TestReportRatioVTCheck->SetChecked(true);
                f.TestReportRatioVTEdit->SetText(QStringLiteral("2.500"));
                f.TestReportExtState->SetItemIndex(1);
            }
            // Goes out after a load as ":VOLT:POJ 75.0V", which the load test looks for in the
            // transcript.
            f.VoltPeakOver->SetText(QStringLiteral("75V"));
        }
    }

    QTemporaryDir folder;
    QString chosen;
    std::vector<TDialogRequest> dialogs;
};

// The round trip: change the page, save, go back to the defaults, load, then compare the page, the
// settings, the commands sent and the range caches with what stood there before. A second save at
// the end must hold the same content as the first.
TEST_P(ReportConfigLoad, ASavedSetUpComesBackWholeAndGoesOut)
{
    ASSERT_TRUE(Connect(TestLink::LAN, GetParam()));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    ChangeTwins();
    const std::string saved = Save(QStringLiteral("a.txt"));
    ASSERT_EQ(Texts(), "");
    const std::vector<std::string> page = Page();
    const ConfigValues twins = f.ReportSettingsSnapshot();

    // The default set-up on the page and in the range caches, then the file.
    f.TestReportConfigDefaultBtn->Click();
    // The fixture has emptied the range timer's handler, so nothing else would take down a loading
    // notice. The page has to be enabled again before the Load button is clicked.
    f.LoadParaPanel->Hide();
    f.QELPage->SetEnabled(true);
    // Makes sure the defaults really differ from the saved page; otherwise a load that did nothing
    // would pass.
    ASSERT_NE(Page(), page);
    // Read after the defaults and before the load, because the load is expected to keep this value
    // as the range from before it.
    const int before = *f.RangeCacheOf(RangeInput::Voltage);
    const std::vector<std::string> log = Load(folder.filePath(QStringLiteral("a_ReportConfig.txt")));
    EXPECT_EQ(Texts(), "");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().Title, "Open Test Report Configuration Data");

    // Values are read without the blanks at their ends.
    EXPECT_EQ(Page(), page);
    // The range groups are left to the bulk apply, which selects the range read.
    auto withoutRanges = [](ConfigValues values) {
        // The same mark on both sides takes the two range indices out of the comparison while the
        // other values stay in it.
        values.Value[F::VoltRange] = values.Value[F::CurrentRange] = kKeepValue;
        return values;
    };
    const ConfigValues loaded = withoutRanges(f.ReportSettingsSnapshot());
    EXPECT_EQ(loaded.Value, withoutRanges(twins).Value);
    EXPECT_EQ(loaded.Text, twins.Text);
    EXPECT_EQ(loaded.Kept, twins.Kept);

    // Reading sends the crest factor alone (the bulk apply sends the rest); the twins then stand on
    // the settings pages too.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], ":CFACTOR 6");
    EXPECT_EQ(log[1], ":CFACTOR?");
    // The file's peak-over choice is what the bulk apply sends.
    if (!Class1()) {
        EXPECT_NE(std::find(log.begin(), log.end(), ":VOLT:POJ 75.0V"), log.end());
    }
    EXPECT_EQ((Class1() ? f.CFSetup : f.CFSetup1)->ItemIndex(), 1);
    EXPECT_EQ((Class1() ? f.VoltAutoCheckBox : f.VoltAutoCheckBox1)->Checked(), false);
    EXPECT_EQ(f.LoadingConfig, 0);
    // The saved item 3 becomes the configured and the cached range, while the range that was
    // cached before the load is kept beside them.
    EXPECT_EQ(f.RangeState.ConfigVoltRange, 3);
    EXPECT_EQ(f.RangeState.PreLoadVoltRange, before);
    EXPECT_EQ(*f.RangeCacheOf(RangeInput::Voltage), 3);

    // The loading notice stays up until the range settle after the bulk apply ends.
    EXPECT_TRUE(f.LoadParaPanel->Visible());
    EXPECT_EQ(f.LoadParaPanel->Caption(), "Loading parameter ..........");
    EXPECT_FALSE(f.QELPage->Enabled());
    // Puts the settle by hand into a state that one call of the handler ends. The handler is
    // called directly because the fixture has disconnected the timer.
    f.RangeState.RangeSettling = 1;
    f.RangeState.RangeSettleTicks = 0;
    f.RangeState.RangeSettleTarget = 1;
    f.WarnRangeTimerTimer();
    EXPECT_FALSE(f.LoadParaPanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());

    // Saved again, the file holds the same set-up.
    ReportConfigParse again = ParseReportConfigText(Save(QStringLiteral("b.txt")), ContextOf(GetParam()));
    ReportConfigParse first = ParseReportConfigText(saved, ContextOf(GetParam()));
    ASSERT_EQ(again.Refusal, ReportConfigRefusal::None);
    ASSERT_EQ(first.Refusal, ReportConfigRefusal::None);
    EXPECT_EQ(again.Content.Customer, first.Content.Customer);
    EXPECT_EQ(again.Content.TestConditions, first.Content.TestConditions);
    EXPECT_EQ(again.Content.Issuer, first.Content.Issuer);
    EXPECT_EQ(again.Content.Limits, first.Content.Limits);
    EXPECT_EQ(withoutRanges(again.Content.Settings).Value, withoutRanges(first.Content.Settings).Value);
    EXPECT_EQ(again.Content.Settings.Text, first.Content.Settings.Text);
    EXPECT_EQ(again.Content.Settings.Kept, first.Content.Settings.Kept);
}

// What the page can hold loads back from the file it saved: cells of blanks alone, a folder as deep
// as a project tree; and an earlier file written in an 8-bit code page keeps its characters.
TEST_P(ReportConfigLoad, CellsOfBlanksDeepFoldersAndEightBitTextLoadBack)
{
    ASSERT_TRUE(Connect(TestLink::LAN, GetParam()));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    ChangeTwins();
    struct Cell {
        TStringGrid* Grid;
        int Row;
    };
    // The free lines under both addresses (written without a label), then cells with labels.
    const Cell blanks[] = {{f.TestReportConfigGrid, 3},
                           {f.TestReportConfig1Grid, 3},
                           {f.TestReportConfigGrid, 2},
                           {f.TestReportConfigGrid, 12},
                           {f.TestReportConfig1Grid, 8}};
    // Blanks, not an empty cell. If the unlabelled lines got lost between save and load, their
    // sections would be a line short and the file refused.
    for (const Cell& cell : blanks)
        cell.Grid->SetCells(1, cell.Row, QStringLiteral("   "));
    QString deep = folder.path();
    // Five folders, 'a' to 'e', of 60 characters each add 5 x 61 = 305 characters with their
    // slashes. That takes the path over 300 whatever the temporary folder is called, while each
    // single name stays short.
    for (char level = 'a'; level < 'f'; ++level)
        deep += QStringLiteral("/") + QString(60, QLatin1Char(level));
    ASSERT_TRUE(QDir().mkpath(deep));
    chosen = deep + QStringLiteral("/bench.txt");
    f.TestReportConfigSaveBtn->Click();
    const QString written = deep + QStringLiteral("/bench_ReportConfig.txt");
    ASSERT_TRUE(QFileInfo::exists(written));
    ASSERT_GT(written.size(), 300);
    const std::string saved = ReadAll(written.toStdString());
    ASSERT_EQ(Texts(), "");
    const std::vector<std::string> page = Page();

    // Changes the page again, so that the texts compared after the load must have come from the
    // file.
    f.TestReportConfigNewBtn->Click();
    ASSERT_NE(Page(), page);
    Load(written);
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(Page(), page);
    for (const Cell& cell : blanks)
        EXPECT_EQ(cell.Grid->Cells(1, cell.Row), "") << cell.Row;
    // A row of a later section, to show that no line slipped up or down because of the blank cells
    // above it.
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 6).toStdString(), page[5 + 6])
        << "the section after the blanks";
    f.LoadParaPanel->Hide();
    f.QELPage->SetEnabled(true);

    // "Müller" and "23°C ±3°C" in Latin-1 bytes: each byte is read as its character, and a Save
    // writes it again.
    const QString old = folder.filePath(QStringLiteral("old_ReportConfig.txt"));
    // The literal is split because a hex escape takes in all hex digits that follow: "\xB0C" and
    // "\xB13" would each be read as one number. The new text goes in front of the old humidity
    // value, which is why only the beginning of that cell is compared below.
    WriteAll(old, Replaced(Replaced(saved, "Name:Appliance Test Co", "Name:M\xFCller"), "Humidity:",
                           "Humidity:23\xB0"
                           "C \xB1"
                           "3\xB0"
                           "C"));
    Load(old);
    EXPECT_EQ(Texts(), "");
    const QString name = QString::fromUtf8("M\xC3\xBCller");
    const QString humidity = QString::fromUtf8("23\xC2\xB0"
                                               "C \xC2\xB1"
                                               "3\xC2\xB0"
                                               "C");
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 1), name);
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 21).left(humidity.size()), humidity);
    f.LoadParaPanel->Hide();
    f.QELPage->SetEnabled(true);
    const std::string again = Save(QStringLiteral("again.txt"));
    // toStdString() gives UTF-8, so the name read from the single byte FC is now expected as C3
    // BC: a save does not return to the old 8-bit form.
    EXPECT_NE(again.find("Name:" + name.toStdString() + "\r\n"), std::string::npos);
}

// A refusal has to leave no trace: the page, the settings, the range cache, the loading notice and
// the instrument's log are checked after each bad file.
TEST_P(ReportConfigLoad, ARefusedFileChangesAndSendsNothing)
{
    ASSERT_TRUE(Connect(TestLink::LAN, GetParam()));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    ChangeTwins();
    const std::string saved = Save(QStringLiteral("a.txt"));
    const std::vector<std::string> page = Page();
    const ConfigValues twins = f.ReportSettingsSnapshot();
    const int cache = *f.RangeCacheOf(RangeInput::Voltage);
    const std::string other = Class1() ? "QEL-4201" : "QEL-4102";

    struct Case {
        const char* What;
        std::string Text;
        std::string Message;
    };
    const std::string model = GetParam();
    // The last two start from a file this page has just saved and change one line of it, so
    // nothing but that line can be the cause of the refusal.
    const Case cases[] = {
        {"another model's file", Golden(other), "The file is not in ''" + model + "'' format !\n"},
        {"a tenth limit row",
         Replaced(saved, kSettingsMarker, "10 Extra 1.0000 W 1.0000 W\r\n" + kSettingsMarker),
         "File content Error !\n"},
        {"a customer line missing", Replaced(saved, "Second line\r\n", ""), "File content Error !\n"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.What);
        // A name that passes the name check, so that the refusal comes from the content.
        const QString path = folder.filePath(QStringLiteral("x_ReportConfig.dat"));
        WriteAll(path, each.Text);
        EXPECT_TRUE(Load(path).empty());
        EXPECT_EQ(Texts(), each.Message);
        EXPECT_EQ(Page(), page);
        const ConfigValues now = f.ReportSettingsSnapshot();
        EXPECT_EQ(now.Value, twins.Value);
        EXPECT_EQ(now.Text, twins.Text);
        EXPECT_EQ(*f.RangeCacheOf(RangeInput::Voltage), cache);
        EXPECT_FALSE(f.LoadParaPanel->Visible());
        EXPECT_TRUE(f.QELPage->Enabled());
        EXPECT_EQ(f.SysConfigLoadFailed, 0);
    }

    // A name without "ReportConfig" before its extension is not read at all; a file that is not
    // there is refused.
    WriteAll(folder.filePath(QStringLiteral("abc.txt")), saved);
    // The content is the good saved file, so only the name can be at fault here. The next load is
    // the reverse: a proper name with no file behind it, which has its own message.
    EXPECT_TRUE(Load(folder.filePath(QStringLiteral("abc.txt"))).empty());
    EXPECT_EQ(Texts(), "File name format Error !\n");
    EXPECT_TRUE(Load(folder.filePath(QStringLiteral("gone_ReportConfig.txt"))).empty());
    EXPECT_EQ(Texts(), "File read Error !\n");
    EXPECT_EQ(Page(), page);
}

INSTANTIATE_TEST_SUITE_P(Editions, ReportConfigLoad, testing::Values("QEL-4102", "QEL-4201", "QEL-4201E"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "QEL-4201E" becomes "QEL_4201E".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
