// The test report configuration file: the name rule and stop time, golden files of each layout
// written from the header, limits and twins, and the New button.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/ReportConfigFile.h"
#include "report/ReportFixture.h"

namespace {

// Built from this source file's own path, so the tests find the golden folder whatever directory
// they are started from, as long as the source tree is still there at run time.
const std::filesystem::path kGoldenDir = std::filesystem::path(__FILE__).parent_path() / "golden";

// Binary mode keeps line endings as they are on disk, so they count in the comparison. A file that
// can't be opened comes back as an empty string, not as an error; callers check that it exists
// first.
std::string ReadAll(const QString& path)
{
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(ReportConfigRules, NamesAndStopTimes)
{
    // A trailing ".txt" makes way for the suffix, while another extension stays in front of it:
    // "abc.dat" becomes "abc.dat_ReportConfig.txt". A name that already carries "ReportConfig"
    // comes back unchanged, even without an extension.
    EXPECT_EQ(CompleteReportConfigName("abc.txt"), "abc_ReportConfig.txt");
    EXPECT_EQ(CompleteReportConfigName("abc_ReportConfig.txt"), "abc_ReportConfig.txt");
    EXPECT_EQ(CompleteReportConfigName("abc.dat"), "abc.dat_ReportConfig.txt");
    EXPECT_EQ(CompleteReportConfigName("abcReportConfig"), "abcReportConfig");
    // Hours are padded to four digits, minutes and seconds to two, so 9999:59:59 is the widest
    // value that still fits the pattern.
    EXPECT_EQ(ReportStopTimeText(0, 20, 0), "0000:20:00");
    EXPECT_EQ(ReportStopTimeText(12, 5, 7), "0012:05:07");
    EXPECT_EQ(ReportStopTimeText(9999, 59, 59), "9999:59:59");
    EXPECT_EQ(ReportConfigColumns(SysConfigLayout::Class1).size(), 19u);
    EXPECT_EQ(ReportConfigColumns(SysConfigLayout::Class2).size(), 36u);
    EXPECT_EQ(ReportConfigColumns(SysConfigLayout::Class2E).size(), 23u);
}

// The parameter is the model name handed to Connect; it also picks the golden file.
class ReportConfigTest : public ReportTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Stands in for the file dialog. Each request is recorded before it is answered, so a
        // cancelled dialog counts as shown too. An empty chosen means Cancel; otherwise it becomes
        // the picked file name.
        SetDialogResponder([this](TDialogRequest& request) {
            dialogs.push_back(request);
            if (chosen.isEmpty())
                return false;
            request.FileName = chosen;
            return true;
        });
    }
    void TearDown() override
    {
        // The responder captures this fixture, so it has to go before the fixture does. The clock
        // is released here as well, so that a test ending early on a failed assertion can't leave
        // it held for the next one.
        SetDialogResponder(nullptr);
        ReleaseWallClock();
        ReportTest::TearDown();
    }

    QTemporaryDir folder;
    QString chosen;
    std::vector<TDialogRequest> dialogs;
};

TEST_P(ReportConfigTest, SaveWritesTheHeaderLimitsAndTwins)
{
    ASSERT_TRUE(Connect(TestLink::LAN, GetParam()));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    // The version, the program date, the dates in the cells and the clock are all pinned, so that
    // the text can be compared byte for byte with a stored file.
    f.VersionText = "Tessivar V1.0";
    f.ExeDateTime = "2025/11/01-08:00:00";
    f.TestReportNoEdit->SetText(QString());
    SetStopTime("12", "5", "7");
    f.TestReportConfigGrid->SetCells(1, 15, QStringLiteral("2025/11/26-10:20:30"));
    f.TestReportConfig1Grid->SetCells(1, 4, QStringLiteral("2025/11/26"));
    f.TestReportConfigGrid->SetCells(1, 1, QStringLiteral("Appliance Test Co"));
    f.ReportLimitGrid->SetCells(2, 1, QStringLiteral("0.5000"));
    f.ReportLimitGrid->SetCells(3, 1, QStringLiteral("W"));
    f.ReportLimitGrid->SetCells(4, 1, QStringLiteral("n/a"));
    f.ReportLimitGrid->SetCells(5, 1, QStringLiteral("n/a"));
    chosen = folder.filePath(QStringLiteral("abc.txt"));
    HoldWallClock(QDateTime(QDate(2025, 11, 26), QTime(10, 20, 30)));
    f.TestReportConfigSaveBtn->Click();
    ASSERT_EQ(Texts(), "");
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().Title, "Save Test Report Configuration Data");
    const QString written = folder.filePath(QStringLiteral("abc_ReportConfig.txt"));
    ASSERT_TRUE(QFileInfo::exists(written));
    // Save must write only under the completed name: picking abc.txt creates abc_ReportConfig.txt
    // and no abc.txt.
    EXPECT_FALSE(QFileInfo::exists(chosen));

    std::string content = ReadAll(written);
    const std::string path = written.toStdString();
    // The temporary folder differs on each run, so its path gives way to a fixed mark. This check
    // comes first because replace throws when find returns npos. Only the first occurrence is
    // replaced; a second one would fail the comparison.
    ASSERT_NE(content.find(path), std::string::npos);
    content.replace(content.find(path), path.size(), "<path>");
    const std::filesystem::path golden = kGoldenDir / ("report_config_" + std::string(GetParam()) + ".txt");
    // With the variable set, the new text becomes the golden file before it is read back below, so
    // such a run records the result and does not test it. The temporary stream closes at the end
    // of the statement, which puts the text on disk in time.
    if (std::getenv("TESSIVAR_WRITE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << content;
    // A missing golden file reads as empty and fails the comparison, as the content holds at least
    // the path mark.
    std::ifstream goldenFile(golden, std::ios::binary);
    std::stringstream expected;
    expected << goldenFile.rdbuf();
    EXPECT_EQ(content, expected.str());

    // Once more onto the same name: one question, Cancel keeps the file as it is.
    chosen = written;
    // Queued before the click, because the question is asked and answered while Click runs.
    MessageBoxes::QueueAnswer(IDCANCEL);
    f.TestReportNoEdit->SetText(QStringLiteral("changed"));
    f.TestReportConfigSaveBtn->Click();
    EXPECT_EQ(Texts(), "Overwrite the exists file !\n");
    // The new report number serves as a marker: finding it in the file would mean that Save wrote
    // despite Cancel.
    EXPECT_EQ(ReadAll(written).find("changed"), std::string::npos);
}

// Whenever the dialog was shown, saved or not, the focus ends on the report group.
TEST_P(ReportConfigTest, SaveEndsOnTheReportGroupWhateverTheAnswers)
{
    ASSERT_TRUE(Connect(TestLink::LAN, GetParam()));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    f.show();
    f.activateWindow();
    QApplication::processEvents();
    const QString written = folder.filePath(QStringLiteral("abc_ReportConfig.txt"));
    struct Case {
        const char* What;
        QString Chosen; // empty: the dialog is cancelled
        int Answer;     // to the overwrite question (0: none comes)
    };
    // The order matters: the second case creates the file that the third needs in order to meet
    // the overwrite question.
    const Case cases[] = {{"the dialog cancelled", QString(), 0},
                          {"saved", written, 0},
                          {"the overwrite question cancelled", written, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        chosen = c.Chosen;
        if (c.Answer != 0)
            MessageBoxes::QueueAnswer(c.Answer);
        // Every round starts from the same control, so the focus left by the round before can't
        // make this one pass.
        f.TestReportNoEdit->setFocus();
        ASSERT_EQ(f.focusWidget(), f.TestReportNoEdit);
        const size_t shown = dialogs.size();
        f.TestReportConfigSaveBtn->Click();
        EXPECT_EQ(dialogs.size(), shown + 1);
        // The group hands the focus to the first of its controls that takes it.
        QWidget* focused = f.focusWidget();
        EXPECT_TRUE(focused == f.TestReportGroupBox || f.TestReportGroupBox->isAncestorOf(focused))
            << (focused != nullptr ? focused->objectName().toStdString() : "none");
        MessageBoxes::Clear();
    }
    EXPECT_TRUE(QFileInfo::exists(written));
}

// Save checks the twins' typed values and the stop time first: a refused one, or one whose command
// meets a lost link, ends Save before the dialog.
TEST_P(ReportConfigTest, SaveChecksTheTypedValuesFirst)
{
    ASSERT_TRUE(Connect(TestLink::LAN, GetParam()));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    chosen = folder.filePath(QStringLiteral("abc.txt"));
    const QString written = folder.filePath(QStringLiteral("abc_ReportConfig.txt"));
    // 99 seconds is out of range, so this Save ends with one message and no dialog.
    SetStopTime("0", "20", "99");
    f.TestReportConfigSaveBtn->Click();
    EXPECT_EQ(MessageBoxes::Texts().size(), 1u);
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(QFileInfo::exists(written));

    MessageBoxes::Clear();
    SetStopTime("0", "20", "0");
    // The twin that is changed depends on the class, and with it the command at which the link
    // will drop.
    const bool class1 = f.ModelClass == 1;
    (class1 ? f.TestReportPTEdit : f.TestReportHarmOrderSetupEdit)->SetText(QStringLiteral("2"));
    const std::string header = class1 ? ":SCALING:PT:RATIO" : ":HARMONICS:ORDER";
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, header));
    session->Instrument.ClearLog();
    f.TestReportConfigSaveBtn->Click();
    const std::vector<std::string> log = session->Instrument.Log();
    // A single entry shows that nothing more was sent after the lost command. The rfind at
    // position 0 is a prefix test, since the value follows the header.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind(header, 0), 0u) << log[0];
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(QFileInfo::exists(written));
}

INSTANTIATE_TEST_SUITE_P(Editions, ReportConfigTest, testing::Values("QEL-4102", "QEL-4201", "QEL-4201E"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // GoogleTest allows no '-' in test names, so "QEL-4102" runs as
                             // "QEL_4102".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

using ReportConfigNew = ReportTest;

TEST_F(ReportConfigNew, NewEmptiesTheHeaderAndSetsTheLimitsToZero)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    // Moved off 0 so that the check for 0 below proves a reset.
    f.TestReportMethodGroup->SetItemIndex(1);
    session->Instrument.ClearLog();
    f.TestReportConfigNewBtn->Click();
    // New works on the page alone and sends the instrument nothing.
    EXPECT_TRUE(session->Instrument.Log().empty());
    EXPECT_EQ(f.TestReportNoEdit->Text(), "");
    // Only the minutes get a value; hours and seconds are left empty, not "0".
    EXPECT_EQ(f.ReportStopHHEdit->Text(), "");
    EXPECT_EQ(f.ReportStopMMEdit->Text(), "20");
    EXPECT_EQ(f.ReportStopSSEdit->Text(), "");
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 1), "");
    EXPECT_EQ(f.TestReportConfig1Grid->Cells(1, 5), "Average");
    EXPECT_EQ(f.TestReportMethodGroup->ItemIndex(), 0);
    EXPECT_EQ(f.ReportLimitGrid->Cells(3, 1), "mW");
    EXPECT_EQ(f.ReportLimitGrid->Cells(5, 9), "S");
    // Not every row has a unit: this one stays blank, while the numeric limits start at 0.0000.
    EXPECT_EQ(f.ReportLimitGrid->Cells(3, 6), "");
    EXPECT_EQ(f.ReportLimitGrid->Cells(2, 7), "0.0000");
}
