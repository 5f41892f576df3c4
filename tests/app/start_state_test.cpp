// The window's start state after construction, what the reset before each
// connection puts back and what it keeps, and the program's formats.
#include <cstdlib>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "common/Formats.h"
#include "link/IoType.h"
#include "platform/Charts.h"
#include "platform/Folders.h"
#include "support/FormFixture.h"

namespace {

using StartStateTest = FormTest;

// The test only reads the form and never acts on it, so the expected values are what construction
// leaves behind. Several of them (the 8 and 10 that head the item lists, the range marks, the zero
// codes, the button states) are expected again after ResetMeasurementState further down, so a
// changed default usually has to be changed in both tests.
TEST_F(StartStateTest, WindowComesUpDisconnectedWithTheClassOneLayout)
{
    TQELForm& f = *form;
    EXPECT_EQ(f.Caption(), "Tessivar");
    EXPECT_EQ(f.Width(), 1210);
    EXPECT_EQ(f.Height(), 730);
    EXPECT_EQ(f.MsgCaption, "Warning");
    EXPECT_EQ(f.ModelClass, 1);
    EXPECT_EQ(f.ReplyTerminator, 3);
    EXPECT_EQ(f.IOType, kIoRs232);
    EXPECT_EQ(f.Connected, 0);
    EXPECT_EQ(f.BaudRateIndex, 0);
    EXPECT_EQ(f.VersionText, "Version:1.20251126");
    EXPECT_EQ(f.StatusBar->SimpleText(), "PC Software Version:1.20251126");

    // The list type is spelled out because the widgets are of different classes and a bare braced
    // list could not settle on one pointer type. In Qt, isEnabled() is also false while a parent
    // is disabled, so this states what the user can operate, not which widget carries the flag.
    for (QWidget* panel : std::initializer_list<QWidget*>{
             f.EnlargePanel, f.ListMeasureDataPanel, f.MeasureIntegratorPanel, f.THDPanel, f.LogGroupBox,
             f.MeasItemStartBtn, f.GraphGroupBox, f.GraphVoltCurrentPanel, f.GraphTHDPanel, f.TrendPanel,
             f.SysConfigPanel, f.MeasItemStopBtn, f.TestReportStartBtn, f.TestReportConfigSysPanel})
        EXPECT_FALSE(panel->isEnabled()) << panel->objectName().toStdString();

    // All five timers stand still at the start; the intervals below are only the periods they will
    // use once something enables them.
    for (TTimer* timer : {f.MeasTimer, f.LogTimer, f.WarnRangeTimer, f.IntegBtnTimer, f.ReportTestTimer})
        EXPECT_FALSE(timer->Enabled()) << timer->objectName().toStdString();
    EXPECT_EQ(f.MeasTimer->Interval(), 1000);
    EXPECT_EQ(f.LogTimer->Interval(), 1000);
    EXPECT_EQ(f.WarnRangeTimer->Interval(), 2000);
    EXPECT_EQ(f.IntegBtnTimer->Interval(), 10);
    EXPECT_EQ(f.ReportTestTimer->Interval(), 250);

    EXPECT_EQ(f.QELPage->ActivePage(), f.MeasureTab);
    EXPECT_TRUE(f.SysConfigTab->TabVisible());
    // A hidden page still counts in the numbering: SysConfigTab1 is not visible, yet its index is
    // 3. Code that picks a page by index must count hidden pages too.
    EXPECT_EQ(f.SysConfigTab->PageIndex(), 1);
    EXPECT_FALSE(f.SysConfigTab1->TabVisible());
    EXPECT_EQ(f.SysConfigTab1->PageIndex(), 3);
    EXPECT_FALSE(f.TestReportTab->TabVisible());
    EXPECT_FALSE(f.TrendPage->TabVisible());
    EXPECT_FALSE(f.GraphVoltCurrentTab1->TabVisible());
    EXPECT_FALSE(f.TestReportTempTab->TabVisible());
    EXPECT_EQ(f.MeasResultPage->ActivePage(), f.ListMeasTab);
    EXPECT_EQ(f.GraphPage->ActivePage(), f.GraphVoltCurrentTab);

    // The connection panel's choices.
    EXPECT_FALSE(f.ConnectionPanel->Visible());
    EXPECT_EQ(f.IOType_RG->ItemIndex(), 0);
    EXPECT_EQ(f.SetComPort->Text(), "1");
    // The trailing space belongs to the expected text; a comparison with the trimmed number would
    // fail.
    EXPECT_EQ(f.BaudRate->Text(), "115200 ");
    EXPECT_EQ(f.GPIBAddress->Text(), "15");
    EXPECT_EQ(f.LANIPPortEdit->Text(), "23");
    EXPECT_EQ(f.RS232USB_GB->Caption(), "RS232");

    // The class 1 list rows, "Vrms" as the mode shows AC.
    EXPECT_EQ(f.ListItemCount, 8);
    // Row 0 is not an item row, so 8 items need 9 rows. The item rows start at 1 and show their
    // own number in column 0, while names starts at 0: row 1 takes names[0], "Vrms", and row 8
    // takes names[7], "IHz".
    EXPECT_EQ(f.ListMeasGrid->RowCount(), 9);
    const char* names[] = {"Vrms", "Irms", "P", "VA", "VHz", "PF", "VAR", "IHz"};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(f.ListMeasGrid->Cells(0, row), QString::number(row));
        EXPECT_EQ(f.ListMeasGrid->Cells(1, row), names[row - 1]);
    }

    EXPECT_EQ(f.NumericItemList[0], 8);
    EXPECT_EQ(f.NumericItemList2[0], 10);
    EXPECT_EQ(f.IntegState.IntegStopPollLimit, 2);
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
    EXPECT_EQ(f.LogName, "Temp_ListMeas");
    EXPECT_EQ(f.LogState.LogInterval, 1);
    EXPECT_EQ(f.LogState.ListLogPart, 1);
    EXPECT_EQ(f.LogState.IntegLogPart, 1);
    EXPECT_EQ(f.WaveVoltUnit[2], "V");
    EXPECT_EQ(f.WaveCurrentUnit[0], "A");
    // By type (V, I, P), then element.
    EXPECT_EQ(f.TrendUnitText[2][1], "(W)");
    EXPECT_EQ(f.TrendUnitText[1][2], "(A)");
    EXPECT_EQ(f.TrendUnitText[0][2], "(V)");
    // The neutral zero code is 0x8000, the middle of the 16-bit range, not 0. Clearing the
    // coefficients to zero would therefore not be the same as setting them to their defaults.
    EXPECT_EQ(f.CalCoefficients.Current[2][11].ZeroCode, 0x8000);
    EXPECT_DOUBLE_EQ(f.CalCoefficients.Volt[0][0].PositiveGain, 1.0);
    // The always-kept ranges, in the working blocks and their last-sent copies.
    for (int entry = 0; entry < 156; ++entry) {
        // These 16 entries must be 1 and the other 140 must be 0, so an extra mark fails just as a
        // missing one does. The entry number is streamed out because the loop would otherwise not
        // tell which of the 156 was wrong.
        bool marked = entry == 6 || entry == 12 || entry == 18 || entry == 25 || entry == 31 || entry == 37 ||
                      entry == 44 || entry == 51 || entry == 57 || entry == 76 || entry == 83 ||
                      entry == 89 || entry == 109 || entry == 116 || entry == 136 || entry == 143;
        EXPECT_EQ(f.RangeState.RangeSkipFlags[entry], marked ? 1 : 0) << entry;
    }
    // The check lists have to agree with the flags: item 5 is ticked here, and the reset test
    // finds the flag at VoltKeep + 5 set.
    EXPECT_TRUE(f.VoltRangeConfig->Checked(5));
    EXPECT_TRUE(f.CurrentRangeConfig->Checked(11));
    EXPECT_TRUE(f.VoltRangeConfig2->Checked(6));

    // The integrator buttons in the "Reset" state.
    EXPECT_TRUE(f.IntegStartBtn->Enabled());
    EXPECT_FALSE(f.IntegStopBtn->Enabled());
    EXPECT_FALSE(f.IntegResetBtn->Enabled());
    EXPECT_EQ(f.LogTimeEdit->Text(), "1");
    EXPECT_EQ(f.LogFormat->ItemIndex(), 0);
    EXPECT_EQ(f.HarmonicsGrid->RowCount(), 15);
    EXPECT_DOUBLE_EQ(f.HarmonicsVChart->BottomAxis()->Maximum(), 14);
    EXPECT_EQ(f.TrendChart->Title(), "Voltage");
    EXPECT_TRUE(f.TrendChart->Series(0)->Active());
    EXPECT_FALSE(f.TrendChart->Series(2)->Active());
    EXPECT_EQ(f.VoltChart->LeftAxis()->Title(), "(V)");
    EXPECT_EQ(f.CurrentChart1->LeftAxis()->Title(), "(A)");
    EXPECT_EQ(f.ReportChart->LeftAxis()->Title(), "(W)");
    EXPECT_EQ(f.TrendUpperEdit->Text(), "15");
    EXPECT_FALSE(f.TrendUpperEdit->Enabled());
}

// All four folders must already exist once the form is built. The pattern folder is checked by its
// path text only, which must contain the folder name and end in a slash.
TEST_F(StartStateTest, DataFoldersAreCreatedUnderTheDataRoot)
{
    for (const std::string& folder :
         {form->SysConfigFolder, form->MeasResultFolder, form->ReportConfigFolder, form->ReportDataFolder})
        EXPECT_TRUE(FolderExists(folder)) << folder;
    EXPECT_EQ(form->SysConfigFolder, JoinPath(DataRoot(), "SystemConfiguration"));
    EXPECT_EQ(form->ReportDataFolder, JoinPath(DataRoot(), "TestReportMeasResult"));
    EXPECT_EQ(form->PatternViewFolder.back(), '/');
    EXPECT_NE(form->PatternViewFolder.find("PatternView"), std::string::npos);
}

// Cells takes the column first and then the row, so Cells(2, 8) is column 2 of row 8.
TEST_F(StartStateTest, TestReportGridsHoldTheirTemplateAndDefaults)
{
    TQELForm& f = *form;
    EXPECT_EQ(f.TestReportTempGrid->Cells(0, 0), "Test Report No:");
    EXPECT_EQ(f.TestReportTempGrid->Cells(2, 8), "Reference Instrument");
    EXPECT_EQ(f.TestReportTempGrid->Cells(3, 10), "Power Analyzer");
    // The version text is expected here, in VersionText and in the status bar, so a new version
    // means changing all three expectations.
    EXPECT_EQ(f.TestReportTempGrid->Cells(3, 14), "Version:1.20251126");
    EXPECT_EQ(f.TestReportTempGrid->Cells(4, 29), "Average");
    EXPECT_EQ(f.TestReportTempGrid->Cells(1, 38), "Result Interval");
    EXPECT_EQ(f.ReportResultConfigGrid1->Cells(2, 27), "Full Name:");
    EXPECT_EQ(f.ReportLimitGrid->Cells(3, 1), "mW");
    EXPECT_EQ(f.ReportLimitGrid->Cells(5, 9), "S");
    EXPECT_EQ(f.ReportLimitGrid->Cells(3, 6), "");
    EXPECT_EQ(f.ReportLimitGrid->Cells(4, 7), "0.0000");
    EXPECT_EQ(f.HistoryReportResultMeasGrid->Cells(1, 5), "Power Factor");
    EXPECT_TRUE(f.TestReportNoEdit->Text().startsWith("Temp-"));
    // "Temp-" takes 5 of the 19 characters; of the other 14 only the number is checked, not the
    // content.
    EXPECT_EQ(f.TestReportNoEdit->Text().size(), 19);
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 16), "230V ");
    EXPECT_EQ(f.TestReportConfigGrid->Cells(1, 20), QString::fromUtf8("23\u00B0C \u00B13\u00B0C"));
    EXPECT_EQ(f.TestReportConfig1Grid->Cells(1, 5), "Average");
    EXPECT_EQ(f.ReportStopMMEdit->Text(), "20");
    EXPECT_EQ(f.TestReportMethodGroup->ItemIndex(), 0);
}

// The members get values that differ from the start state, apart from ListItemCount, so that one
// reset call shows both what survives and what goes back. A new member of the run state belongs in
// both halves: a set value before the call and an expectation after it.
TEST_F(StartStateTest, ResetPutsTheRunStateBackAndKeepsTheIdentification)
{
    TQELForm& f = *form;
    // What the reset keeps.
    f.ModelClass = 3;
    f.ReplyTerminator = 1;
    f.IOType = kIoGpib;
    f.ModelName = "QEL-4203";
    f.SerialNumber = "123";
    // This count decides how many display items the reset forgets, which the end of the test
    // relies on.
    f.ListItemCount = 8;
    f.TestReportMode = 1;
    f.LogName = "Run";
    f.TrendPointCount = 7;
    // The reset treats the sent-settings blocks differently: this one survives, while
    // SentSettings1 and SentSettings2 are cleared, even with ModelClass at 3.
    f.SentSettings34[Settings34::SentCurrentRange] = 9;
    // LastCommand is kept although RetryCount, ReplyHandled, ReplyBuffer and ReplyLength in the
    // same ExchangeState are cleared, so the block cannot simply be replaced by a fresh one.
    f.ExchangeState.LastCommand = ":NUMERIC:VALUE?";
    // What it puts back.
    f.HighCurrentModel = 1;
    f.ExchangeState.RetryCount = 3;
    f.OffLine = 1;
    f.Measuring = 1;
    f.ExchangeState.ReplyHandled = 1;
    f.BulkSend = 1;
    f.NumericItemList[0] = 20;
    f.NumericItemList2[3] = 40;
    f.ItemStore2.ItemValueText[7] = "1.0 V";
    f.ItemStore.ItemMax[3] = 5;
    f.SentSettings1[Settings1::SentVoltAuto] = 4;
    f.SentSettings2[Settings2::SentDisplayPage] = 8;
    // One marked flag is cleared and one unmarked flag is set, so the reset has to write both ones
    // and zeros; only adding the missing marks would leave the second flag wrong.
    f.RangeState.RangeSkipFlags[RangeSkip1::VoltKeep + 5] = 0;
    f.RangeState.RangeSkipFlags[RangeSkip1::VoltKeep] = 1;
    f.RangeState.RangeSettleTarget = 4;
    f.CalCoefficients.Ext2[1][3].ZeroCode = 17;
    // The byte at 100 is checked as well as the length: the reset must wipe the buffer itself, not
    // just declare it empty.
    f.ExchangeState.ReplyBuffer[100] = 7;
    f.ExchangeState.ReplyLength = 300;
    f.WaveVoltUnit[1] = "mV";
    f.IntegState.IntegStopPollLimit = 9;
    f.IntegState.Integrating = 1;
    f.LogState.LogInterval = 60;
    f.ReportStats2.ReportSum[4] = 2.5;
    f.ReportRun.ReportElapsedText = "1:2:3";
    for (int row = 1; row <= 10; ++row)
        f.SentDisplayItems[row] = 100 + row;
    // "Start" enables only Stop, the opposite of the state expected after the reset, so the button
    // checks below show a real change.
    f.SetIntegButtons("Start");

    f.ResetMeasurementState();

    EXPECT_EQ(f.ModelClass, 3);
    EXPECT_EQ(f.ReplyTerminator, 1);
    EXPECT_EQ(f.IOType, kIoGpib);
    EXPECT_EQ(f.ModelName, "QEL-4203");
    EXPECT_EQ(f.SerialNumber, "123");
    EXPECT_EQ(f.TestReportMode, 1);
    EXPECT_EQ(f.LogName, "Run");
    EXPECT_EQ(f.TrendPointCount, 7);
    EXPECT_EQ(f.SentSettings34[Settings34::SentCurrentRange], 9);
    EXPECT_EQ(f.ExchangeState.LastCommand, ":NUMERIC:VALUE?");

    EXPECT_EQ(f.HighCurrentModel, 0);
    EXPECT_EQ(f.ExchangeState.RetryCount, 0);
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_EQ(f.Measuring, 0);
    EXPECT_EQ(f.ExchangeState.ReplyHandled, 0);
    EXPECT_EQ(f.BulkSend, 0);
    EXPECT_EQ(f.NumericItemList[0], 8);
    // The sent copies must match the fresh working lists, 8 and 10 in entry 0, rather than be
    // zeroed.
    EXPECT_EQ(f.SentNumericItems[0], 8);
    EXPECT_EQ(f.NumericItemList2[3], 0);
    EXPECT_EQ(f.SentNumericItems2[0], 10);
    EXPECT_EQ(f.ItemStore2.ItemValueText[7], "");
    EXPECT_EQ(f.ItemStore.ItemMax[3], 0);
    EXPECT_EQ(f.SentSettings1[Settings1::SentVoltAuto], 0);
    EXPECT_EQ(f.SentSettings2[Settings2::SentDisplayPage], 0);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip1::VoltKeep + 5], 1);
    EXPECT_EQ(f.RangeState.RangeSkipFlags[RangeSkip1::VoltKeep], 0);
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
    EXPECT_EQ(f.CalCoefficients.Ext2[1][3].ZeroCode, 0x8000);
    EXPECT_EQ(f.ExchangeState.ReplyBuffer[100], 0);
    EXPECT_EQ(f.ExchangeState.ReplyLength, 0);
    EXPECT_EQ(f.WaveVoltUnit[1], "V");
    EXPECT_EQ(f.IntegState.IntegStopPollLimit, 2);
    EXPECT_EQ(f.IntegState.Integrating, 0);
    EXPECT_EQ(f.LogState.LogInterval, 1);
    EXPECT_EQ(f.ReportStats2.ReportSum[4], 0);
    EXPECT_EQ(f.ReportRun.ReportElapsedText, "");
    EXPECT_TRUE(f.IntegStartBtn->Enabled());
    EXPECT_FALSE(f.IntegStopBtn->Enabled());

    // Only the display items of the present rows are forgotten.
    for (int row = 1; row <= 8; ++row)
        EXPECT_EQ(f.SentDisplayItems[row], TQELForm::kDisplayItemUnknown) << row;
    // Rows 9 and 10 lie beyond ListItemCount, so they keep the 100 + row written above.
    EXPECT_EQ(f.SentDisplayItems[9], 109);
    EXPECT_EQ(f.SentDisplayItems[10], 110);
}

// All words are applied to one form in turn, so a word must also switch off what the one before it
// enabled: "Reset" has to disable the button that "Timeout" left on. A word that is not known
// gives the same state as "Reset".
TEST_F(StartStateTest, IntegrationButtonsFollowTheirStateWord)
{
    struct Case {
        const char* Word;
        bool Start, Stop, Reset;
    } cases[] = {{"Start", false, true, false},
                 {"Stop", true, false, true},
                 {"Timeout", false, false, true},
                 {"Reset", true, false, false},
                 {"anything", true, false, false}};
    for (const Case& c : cases) {
        form->SetIntegButtons(c.Word);
        EXPECT_EQ(form->IntegStartBtn->Enabled(), c.Start) << c.Word;
        EXPECT_EQ(form->IntegStopBtn->Enabled(), c.Stop) << c.Word;
        EXPECT_EQ(form->IntegResetBtn->Enabled(), c.Reset) << c.Word;
    }
}

// The file stamp puts the year first, DateToStr the month. The second time has a one-digit hour,
// minute and second, which shows that each part is padded to two digits.
TEST(Formats, FileStampUsesTheFixedPattern)
{
    QDateTime stamp(QDate(2025, 11, 26), QTime(14, 3, 59));
    EXPECT_EQ(FormatFileStamp(stamp), "2025/11/26-14:03:59");
    EXPECT_EQ(DateToStr(stamp), "11/26/2025");
    EXPECT_EQ(TimeToStr(QDateTime(QDate(2026, 1, 2), QTime(7, 5, 9))), "07:05:09");
}

TEST_F(StartStateTest, ProgramFileDateIsTheRunningProgramsOwn)
{
    struct stat info {
    };
    // The assertion ends the test if stat fails, because info would then hold no file time to
    // compare. Both sides go through FormatFileStamp, so they agree to the second.
    ASSERT_EQ(stat(ProgramFilePath().c_str(), &info), 0);
    EXPECT_EQ(form->ExeDateTime, FormatFileStamp(QDateTime::fromSecsSinceEpoch(info.st_mtime)));
}

// The locales are passed in as objects from Qt's own data, so the result does not depend on the
// locale of the machine running the test.
TEST(Formats, DecimalCommaLocales)
{
    EXPECT_TRUE(LocaleWritesDecimalComma(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_TRUE(LocaleWritesDecimalComma(QLocale(QLocale::French, QLocale::France)));
    EXPECT_FALSE(LocaleWritesDecimalComma(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_FALSE(LocaleWritesDecimalComma(QLocale::c()));
}

// Run in a child process with a decimal-comma locale: the flag is set while
// the program's own numbers keep the point.
TEST(Formats, CommaLocaleUserStillGetsPoints)
{
    // The same test plays both parts. The variable marks the child, which makes the checks and
    // returns; without that return the child would start a child of its own, and so on.
    if (std::getenv("TESSIVAR_LOCALE_CHILD") != nullptr) {
        TQELForm window;
        EXPECT_EQ(window.DecimalCommaLocale, 1);
        char text[32];
        // With German number formatting in force in the C library this would print "1,50", so the
        // check shows that the form or program start-up keeps the point there.
        std::snprintf(text, sizeof text, "%.2f", 1.5);
        EXPECT_STREQ(text, "1.50");
        EXPECT_EQ(QString::number(2.25), "2.25");
        // QLocale() is the program's default locale, which would write "2,5" if it followed the
        // user's. QString::number above uses the C locale in any case.
        EXPECT_EQ(QLocale().toString(2.5), "2.5");
        // Typed text may still hold a comma: it becomes a point, and the trailing space is
        // dropped.
        EXPECT_EQ(window.NormalizeDecimalText("1,5 "), "1.5");
        return;
    }
    QProcess child;
    // The child starts from the full parent environment, since an empty one would lose settings
    // the program may need to start. LC_ALL overrides LANG and the separate LC_ categories.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSIVAR_LOCALE_CHILD", "1");
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.insert("LANG", "de_DE.UTF-8");
    child.setProcessEnvironment(env);
    // The filter must stay equal to this test's name; one that matches nothing would run no check
    // in the child.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=Formats.CommaLocaleUserStillGetsPoints"});
    // The wait is limited to 60000 ms, one minute, and the assertion stops before an exit code is
    // read from a child that has not finished.
    ASSERT_TRUE(child.waitForFinished(60000));
    // Failures in the child reach this process only through the exit code, so its output is added
    // to the message to show which check failed.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

} // namespace
