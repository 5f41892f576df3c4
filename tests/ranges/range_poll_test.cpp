// The range-warning poll against the simulated instrument: the flags of each tick to the
// lamps, unusable replies asked again and a give-up taken as a lost link on the next
// tick, the pause, the re-read of auto ranges; the range settle that counts ticks on the
// settings and test report pages only; and the page change that switches the poll.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ranges/RangeFixture.h"

namespace {

const std::string kWarn = ":RECALL:WARN?";
const QString kOffLine = QStringLiteral("''Tessivar'' Connection Off-Line !");

} // namespace

using RangePoll = RangeSimTest;

TEST_F(RangePoll, FourFlagsLightTheLampsOfClassesOneAndTwo)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    Instrument().QueueWarnFlags({"1001", "0110"});
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), std::vector<std::string>{kWarn});
    for (TLabel* label : {f.MeasVoltRangeLab, f.MeasVoltRangeUnitLab, f.ReportMeasVoltRangeLab})
        EXPECT_EQ(label->FontColor(), clRed) << label->objectName().toStdString();
    EXPECT_EQ(f.MeasCurrentRangeLab->FontColor(), clLime);
    EXPECT_EQ(f.MeasPVStatusLab1->FontColor(), clGray);
    EXPECT_EQ(f.MeasPIStatusLab1->FontColor(), clRed);
    EXPECT_EQ(f.ReportMeasPIStatusLab1->FontColor(), clRed);

    f.WarnRangeTimerTimer();
    EXPECT_EQ(f.MeasVoltRangeLab->FontColor(), clLime);
    EXPECT_EQ(f.ReportMeasCurrentRangeLab->FontColor(), clRed);
    EXPECT_EQ(f.MeasPVStatusLab1->FontColor(), clRed);
    EXPECT_EQ(f.MeasPIStatusLab1->FontColor(), clGray);
}

TEST_F(RangePoll, EightFlagsLightTheElementLampsAndALongerReplyIsCut)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    Instrument().SetWarnFlags("0100001101");
    f.WarnRangeTimerTimer();
    EXPECT_EQ(f.MeasVoltRangeLab->FontColor(), clLime);
    EXPECT_EQ(f.MeasCurrentRangeLab->FontColor(), clRed);
    for (int element = 1; element <= 3; ++element)
        EXPECT_EQ(f.MeasPVnStatusLab[element]->FontColor(), clGray) << element;
    EXPECT_EQ(f.MeasPInStatusLab[1]->FontColor(), clGray);
    EXPECT_EQ(f.MeasPInStatusLab[2]->FontColor(), clRed);
    EXPECT_EQ(f.MeasPInStatusLab[3]->FontColor(), clRed);
    EXPECT_EQ(f.MeasPVStatusLab2->FontColor(), clGray);
    EXPECT_EQ(f.MeasPIStatusLab2->FontColor(), clRed);

    // Class 1 takes the first four of eight.
    ASSERT_TRUE(Connect("QEL-4102"));
    Instrument().SetWarnFlags("00011111");
    form->WarnRangeTimerTimer();
    EXPECT_EQ(form->MeasVoltRangeLab->FontColor(), clLime);
    EXPECT_EQ(form->MeasPVStatusLab->FontColor(), clGray);
    EXPECT_EQ(form->MeasPIStatusLab->FontColor(), clRed);
}

TEST_F(RangePoll, UnusableRepliesAreAskedAgainThenTheNextTickTakesTheLinkAsLost)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // Commas between the flags, too short, not digits: one good reply among them is taken.
    Instrument().QueueWarnFlags({"1,0,0,1", "0110"});
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), (std::vector<std::string>{kWarn, kWarn}));
    EXPECT_EQ(f.MeasPVStatusLab1->FontColor(), clRed);
    EXPECT_EQ(f.ExchangeState.RetryCount, 1);

    Instrument().ClearLog();
    Instrument().QueueWarnFlags({"101", "10a1", "", "1 01"});
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), (std::vector<std::string>(4, kWarn)));
    EXPECT_EQ(f.ExchangeState.RetryCount, 3);
    EXPECT_EQ(f.MeasPVStatusLab1->FontColor(), clRed) << "the lamps keep their last state";
    EXPECT_TRUE(MessageBoxes::Texts().empty()) << "the give-up itself is silent";

    Instrument().ClearLog();
    f.WarnRangeTimerTimer();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(MessageBoxes::Texts(), std::vector<QString>{kOffLine});
}

TEST_F(RangePoll, APausedPollDoesNothingAtAll)
{
    ASSERT_TRUE(Connect("QEL-4203"));
    TQELForm& f = *form;
    f.RangePollPaused = 1;
    f.ExchangeState.RetryCount = 3;
    f.StartRangeSettle(1);
    f.QELPage->SetActivePage(f.SysConfigTab1);
    f.WarnRangeTimerTimer();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_TRUE(MessageBoxes::Texts().empty());
    EXPECT_EQ(f.RangeState.RangeSettling, 1) << "a paused tick is not counted";

    f.RangePollPaused = 0;
    f.ExchangeState.RetryCount = 0;
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), std::vector<std::string>{kWarn});
}

TEST_F(RangePoll, TheRangesOfAutoRangedInputsAreReadBeforeTheWarnings)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.CurrentAutoCheckBox1->SetCheckedNoClick(true);
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), (std::vector<std::string>{":CURRENT:RANGE?", kWarn}));

    // The instrument's panel chose 150 V.
    Instrument().Handle(":VOLTAGE:RANGE 150.0V", sim::Link::Tcp);
    Instrument().ClearLog();
    f.VoltAutoCheckBox1->SetCheckedNoClick(true);
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE?", ":CURRENT:RANGE?", kWarn}));
    EXPECT_EQ(f.RangeState.RangeIndex[0], 3);
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "150");

    // The test report page reads its own boxes.
    Instrument().ClearLog();
    f.TestReportMode = 1;
    f.TestReportVoltAutoCheckBox1->SetCheckedNoClick(true);
    f.WarnRangeTimerTimer();
    EXPECT_EQ(Log(), (std::vector<std::string>{":VOLTAGE:RANGE?", kWarn}));
}

TEST_F(RangePoll, ASettleCountsItsTicksOnTheSettingsPagesOnly)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    // Started while the Measure page shows: its ticks poll but do not count.
    f.QELPage->SetActivePage(f.MeasureTab);
    f.StartRangeSettle(2);
    EXPECT_EQ(f.WarnRangeTimer->Interval(), 1000);
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_FALSE(f.SysConfigPanel1->Enabled());
    for (int tick = 0; tick < 3; ++tick)
        f.WarnRangeTimer->Fire();
    EXPECT_EQ(f.RangeState.RangeSettleTicks, 0);
    EXPECT_EQ(f.RangeState.RangeSettling, 1);

    // On the settings page the second tick ends it.
    f.QELPage->SetActivePage(f.SysConfigTab1);
    f.WarnRangeTimer->Fire();
    EXPECT_EQ(f.RangeState.RangeSettleTicks, 1);
    EXPECT_FALSE(f.SysConfigPanel1->Enabled());
    f.WarnRangeTimer->Fire();
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
    EXPECT_EQ(f.WarnRangeTimer->Interval(), 2000);
    EXPECT_TRUE(f.SysConfigPanel1->Enabled());
    EXPECT_EQ(Log(), (std::vector<std::string>(5, kWarn)));
}

TEST_F(RangePoll, TheEndOfALoadsSettleHidesItsNotice)
{
    ASSERT_TRUE(Connect("QEL-4102"));
    TQELForm& f = *form;
    f.QELPage->SetActivePage(f.SysConfigTab);
    f.LoadParaPanel->SetVisible(true);
    f.QELPage->SetEnabled(false);
    f.StartRangeSettle(1);
    f.WarnRangeTimer->Fire();
    EXPECT_FALSE(f.LoadParaPanel->Visible());
    EXPECT_TRUE(f.QELPage->Enabled());
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
}

TEST_F(RangePoll, APageChangeCancelsASettleAndSwitchesThePoll)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.SysConfigTab1));
    EXPECT_FALSE(f.WarnRangeTimer->Enabled()) << "no poll on the settings page";
    f.VoltAutoCheckBox1->Click();
    ASSERT_EQ(f.RangeState.RangeSettling, 1);
    ASSERT_FALSE(f.SysConfigPanel1->Enabled());

    f.MeasTimer->SetEnabled(true);
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.MeasureTab));
    EXPECT_EQ(f.RangeState.RangeSettling, 0);
    EXPECT_EQ(f.RangeState.RangeSettleTicks, 0);
    EXPECT_EQ(f.RangeState.RangeSettleTarget, 1);
    EXPECT_TRUE(f.SysConfigPanel1->Enabled());
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_EQ(f.WarnRangeTimer->Interval(), 2000);
    EXPECT_FALSE(f.MeasTimer->Enabled()) << "nothing runs: the measuring poll is stopped";

    // A run keeps the range poll off.
    f.WarnRangeTimer->SetEnabled(false);
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.SysConfigTab1));
    f.Measuring = 1;
    f.MeasTimer->SetEnabled(true);
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.MeasureTab));
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
    EXPECT_TRUE(f.MeasTimer->Enabled());
    f.Measuring = 0;
    f.MeasTimer->SetEnabled(false);
}

TEST_F(RangePoll, APageChangeLeavesAnIntegrationsStopCountdownItsPoll)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.SysConfigTab1));
    // The countdown fetches the last values with the measuring poll; its end starts the range poll.
    f.IntegState.IntegStopping = 1;
    f.RangePollPaused = 1;
    f.MeasTimer->SetEnabled(true);
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.MeasureTab));
    EXPECT_TRUE(f.MeasTimer->Enabled());
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
    EXPECT_EQ(f.RangePollPaused, 1);
    f.MeasTimer->SetEnabled(false);
    f.IntegState.IntegStopping = 0;
}

TEST_F(RangePoll, ASettleOfTheTestReportPageGivesItsPanelBackOnAPageChange)
{
    ASSERT_TRUE(Connect("QEL-4201"));
    TQELForm& f = *form;
    f.TestReportTab->SetTabVisible(true);
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.TestReportTab));
    f.TestReportMode = 1;
    f.TestReportVoltAutoCheckBox1->Click();
    ASSERT_EQ(f.RangeState.RangeSettling, 1);
    ASSERT_FALSE(f.TestReportConfigSysPanel1->Enabled());
    ASSERT_TRUE(f.QELPage->UserSelectPage(f.MeasureTab));
    EXPECT_TRUE(f.TestReportConfigSysPanel1->Enabled());
    EXPECT_TRUE(f.SysConfigPanel1->Enabled());
}
