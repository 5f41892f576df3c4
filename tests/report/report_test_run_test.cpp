// Test runs end to end against the simulator with a standby load, stepped tick by tick: Start's
// transcript, the exact texts after scripted readings, Average and Sampling, stop times, Stop, lost and
// late replies, and the Result Interval across a wrap of the tick count.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "link/Link.h"
#include "platform/Charts.h"
#include "platform/Indicators.h"
#include "platform/ThreadComponent.h"
#include "report/ReportFixture.h"

namespace {

// Parameter of the three TEST_P runs, each repeated for both models on RS232, LAN and GPIB. Model
// is the name handed to Connect, and also the part that keeps two cases on one link apart.
struct RunCase {
    TestLink Link;
    const char* Model;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. Without it a failing case would be printed as raw bytes, the pointer included.
void PrintTo(const RunCase& c, std::ostream* os) { *os << LinkName(c.Link) << " " << c.Model; }

// GoogleTest takes only letters, digits and underscores in a parameter name, and each name must be
// unique. The dash of a model is therefore replaced, "QEL-4102" giving "QEL_4102", and the link is
// put in front because every model appears once per link.
std::string CaseName(const testing::TestParamInfo<RunCase>& info)
{
    std::string name = std::string(LinkName(info.param.Link)) + "_" + info.param.Model;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

// The eleven report items in the instrument's order, the same keywords on both classes.
const std::vector<std::string> kItemSetUp = {
    ":NUMERIC:NUMBER 11",   ":NUMERIC:NUMBER?",    ":NUMERIC:ITEM1 U",    ":NUMERIC:ITEM2 I",
    ":NUMERIC:ITEM3 P",     ":NUMERIC:ITEM4 LAMB", ":NUMERIC:ITEM5 CFU",  ":NUMERIC:ITEM6 CFI",
    ":NUMERIC:ITEM7 FU",    ":NUMERIC:ITEM8 UTHD", ":NUMERIC:ITEM9 URAN", ":NUMERIC:ITEM10 IRAN",
    ":NUMERIC:ITEM11 WARN", ":NUMERIC:HEADER?"};

// Readings of every judged item, one list per reply.
void ScriptReadings(sim::Instrument& instrument)
{
    instrument.ScriptItemValueTexts("U", 0, {"230.00 V", "232.00 V", "231.00 V"});
    instrument.ScriptItemValueTexts("I", 0, {"1.0000 A", "3.0000 A", "2.0000 A"});
    instrument.ScriptItemValueTexts("P", 0, {"900.00 mW", "1.2000 W", "1.2000 W"});
    instrument.ScriptItemValueTexts("FU", 0, {"50.000 Hz"});
    instrument.ScriptItemValueTexts("LAMB", 0, {"0.4500"});
    instrument.ScriptItemValueTexts("CFU", 0, {"1.4142"});
    instrument.ScriptItemValueTexts("CFI", 0, {"3.2000"});
    instrument.ScriptItemValueTexts("UTHD", 0, {"2.5000 %", "2.7000 %"});
    // Only the second reply carries a raised flag, so the current range label has to turn red for
    // one tick and go back to lime at the third.
    instrument.ScriptItemFields("WARN", 0, {"0000", "0100", "0000"});
}

// Fills one row of the limit grid: Max in column 2 with its unit in 3, Min in column 4 with its
// unit in 5. "n/a" leaves that side unlimited. Items without a unit, such as row 5, get an empty
// unit text.
void SetLimit(TQELForm& f, int row, const char* max, const char* maxUnit, const char* min,
              const char* minUnit)
{
    f.ReportLimitGrid->SetCells(2, row, QString::fromLatin1(max));
    f.ReportLimitGrid->SetCells(3, row, QString::fromLatin1(maxUnit));
    f.ReportLimitGrid->SetCells(4, row, QString::fromLatin1(min));
    f.ReportLimitGrid->SetCells(5, row, QString::fromLatin1(minUnit));
}

class ReportRunTest : public ReportTest, public testing::WithParamInterface<RunCase>
{
};

} // namespace

// Follows one run from Start to judgement. Start sends the item set-up, three ticks each bring a
// scripted reply whose running mean goes to the grids, and the fourth tick completes the second,
// ends the run and judges the means. The texts are checked after each tick because maximum and
// minimum depend on the order in which the means came.
TEST_P(ReportRunTest, ScriptedReadingsToTheirMeansAndVerdicts)
{
    const RunCase c = GetParam();
    ASSERT_TRUE(Connect(c.Link, c.Model, ScriptReadings));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    SetStopTime("0", "0", "1");
    // Power Max 1 W: the mean of 1100 mW is above it by value, though its prefix is smaller.
    SetLimit(f, 1, "1.0000", "W", "n/a", "n/a");
    // The mean is judged, not the single readings: the second current reading of 3 A is above this
    // row's 2.5 A limit below, yet the mean of 2 A passes. The voltage mean of 231 V lies between
    // both of its limits.
    SetLimit(f, 2, "250.00", "V", "200.00", "V");
    SetLimit(f, 3, "2.5000", "A", "n/a", "n/a");
    SetLimit(f, 4, "n/a", "n/a", "n/a", "n/a");
    SetLimit(f, 5, "n/a", "n/a", "0.4000", "");
    SetLimit(f, 6, "1.4142", "", "n/a", "n/a"); // equal to the Max: fails
    SetLimit(f, 7, "n/a", "n/a", "n/a", "n/a");
    SetLimit(f, 8, "5.00", "%", "n/a", "n/a");
    SetLimit(f, 9, "n/a", "n/a", "n/a", "n/a");

    // The twins show what the connection recalled, so the validators send nothing: only the items go.
    EXPECT_EQ(PressStart(), kItemSetUp);
    ASSERT_TRUE(f.Measuring) << State();
    EXPECT_EQ(session->Instrument.NumericCount(), 11);
    // The run locks its set-up and stops WarnRangeTimer. The checks after the fourth tick expect
    // the Start button, the panel and that timer to be back.
    EXPECT_FALSE(f.TestReportStartBtn->isEnabled());
    EXPECT_TRUE(f.TestReportStopBtn->isEnabled());
    EXPECT_FALSE(f.TestReportToMainTestBtn->isEnabled());
    EXPECT_FALSE(f.TestReportConfigTestReportPanel->isEnabled());
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
    // Start puts value and unit into one cell of the result grid. With an empty unit no trailing
    // blank may remain, hence "0.4000" alone.
    EXPECT_EQ(Text(2, 1), "1.0000 W");
    EXPECT_EQ(Text(3, 5), "0.4000");

    ASSERT_TRUE(Tick());
    // Row gives the average, maximum and minimum columns. The first reply sets all three to its
    // own text.
    EXPECT_EQ(Row(3), (std::vector<std::string>{"1.0000 A", "1.0000 A", "1.0000 A"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"900.00 mW", "900.00 mW", "900.00 mW"}));
    EXPECT_EQ(Row(8), (std::vector<std::string>{"2.5000 %", "2.5000 %", "2.5000 %"}));
    ASSERT_TRUE(Tick());
    // The mean is now (1 + 3) / 2 = 2 A. The maximum is the larger of the means 1 and 2, so the
    // reading of 3 A never shows.
    EXPECT_EQ(Row(3), (std::vector<std::string>{"2.0000 A", "2.0000 A", "1.0000 A"}));
    // 1.2 W joins the sum held in mW as 1200 mW.
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1050.0 mW", "1050.0 mW", "900.00 mW"}));
    EXPECT_EQ(f.ReportMeasCurrentRangeLab->FontColor(), clRed);
    ASSERT_TRUE(Tick());
    // Maximum and minimum follow the mean, not the readings.
    EXPECT_EQ(Row(3), (std::vector<std::string>{"2.0000 A", "2.0000 A", "1.0000 A"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"1100.0 mW", "1100.0 mW", "900.00 mW"}));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"231.00 V", "231.00 V", "230.00 V"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"50.000 Hz", "50.000 Hz", "50.000 Hz"}));
    EXPECT_EQ(Row(5), (std::vector<std::string>{"0.4500", "0.4500", "0.4500"}));
    EXPECT_EQ(Row(6), (std::vector<std::string>{"1.4142", "1.4142", "1.4142"}));
    // THD shows the last reading with two decimals.
    EXPECT_EQ(Row(8), (std::vector<std::string>{"2.70 %", "2.70 %", "2.5000 %"}));
    EXPECT_EQ(f.ReportMeasCurrentRangeLab->FontColor(), clLime);
    // The ticks come when the test gives them, so only the form of the interval is known.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{4} S$")).match(Cell(4, 9)).hasMatch())
        << Text(4, 9);
    // The temp grid repeats the measured rows 29 rows further down, so row 2 is found in row 31.
    // The verdicts below use the same offset.
    for (int column = 4; column <= 6; ++column)
        EXPECT_EQ(f.TestReportTempGrid->Cells(column, 31), Cell(column, 2)) << column;

    // The fourth tick makes the stop time's second: the run ends and is judged.
    ASSERT_TRUE(Tick());
    EXPECT_FALSE(f.Measuring);
    EXPECT_FALSE(f.ReportTestTimer->Enabled());
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_TRUE(f.TestReportStartBtn->isEnabled());
    EXPECT_FALSE(f.TestReportStopBtn->isEnabled());
    EXPECT_TRUE(f.TestReportConfigTestReportPanel->isEnabled());
    // Row 1 fails as 1100 mW exceeds 1 W, and row 6 because a mean equal to its Max does not pass.
    // Rows 4, 7 and 9 have no limit on either side and so get no verdict. Row 5 passes on its Min
    // alone, 0.4500 against 0.4000.
    const std::vector<std::string> verdicts = {"Fail", "Pass", "Pass", "n/a", "Pass",
                                               "Fail", "n/a",  "Pass", "n/a"};
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(Text(7, row), verdicts[static_cast<size_t>(row - 1)]) << row;
        EXPECT_EQ(f.ReportResultMeasGrid1->Cells(7, row).toStdString(),
                  verdicts[static_cast<size_t>(row - 1)]);
        EXPECT_EQ(f.TestReportTempGrid->Cells(7, row + 29).toStdString(),
                  verdicts[static_cast<size_t>(row - 1)]);
    }
    // The summary must agree in all three grids. The overall result in row 22 is "Fail" although
    // four rows passed.
    for (TStringGrid* grid : {f.ReportResultConfigGrid, f.TestReportTempGrid, f.ReportResultConfigGrid1}) {
        EXPECT_EQ(grid->Cells(3, 22), "Fail");
        EXPECT_EQ(grid->Cells(3, 20), "0000:00:01");
        EXPECT_EQ(grid->Cells(3, 18), "1100.0 mW");
        EXPECT_EQ(grid->Cells(3, 19), "Power<1.0000 W");
    }
    EXPECT_EQ(f.ReportTestSS->Value(), 1);
    EXPECT_EQ(f.ReportTestSS->Text(), "01");
    // Four ticks but three replies: the tick that ends the run adds no reading to the means just
    // judged.
    EXPECT_EQ(session->Instrument.NumericReplies(), 3);
    // The run asked the numeric values and nothing else.
    for (const std::string& line : session->Instrument.Log())
        EXPECT_EQ(line, ":NUMERIC:VALUE?");
    EXPECT_EQ(Texts(), "");
}

// With a stop time of zero the tick never reports the stop, so the reply handler has to end the
// run. The order matters there: the reading must reach the grids before the judgement, or row 3
// would be judged without its 1 A against the 0.5 A limit.
TEST_P(ReportRunTest, ARunOfStopTimeZeroEndsAtItsFirstReplyAndIsJudgedOnIt)
{
    const RunCase c = GetParam();
    ASSERT_TRUE(Connect(c.Link, c.Model, ScriptReadings));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    SetStopTime("0", "0", "0");
    SetLimit(f, 3, "0.5000", "A", "n/a", "n/a");
    PressStart();
    ASSERT_TRUE(Tick());
    EXPECT_FALSE(f.Measuring);
    // The reply that ended the run is in the grids and in the judgement.
    EXPECT_EQ(Row(3), (std::vector<std::string>{"1.0000 A", "1.0000 A", "1.0000 A"}));
    EXPECT_EQ(Text(7, 3), "Fail");
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 22), "Fail");
    // "Stop" is the mark of a run broken off by hand. This run ended by itself, so no row may
    // carry it.
    for (int row = 1; row <= 9; ++row)
        EXPECT_NE(Text(7, row), "Stop") << row;
    EXPECT_EQ(f.ReportRun.ReportElapsedSeconds, 0u);
}

TEST_P(ReportRunTest, ARunOnItsOwnTimerEndsAtItsStopTime)
{
    const RunCase c = GetParam();
    ASSERT_TRUE(Connect(c.Link, c.Model));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    // Here the timer drives the tick handler itself, while the other runs are stepped by the test.
    f.ReportTestTimer->OnTimer = [&f] { f.ReportTestTimerTimer(); };
    SetStopTime("0", "0", "2");
    SetLimit(f, 1, "1500.0", "mW", "10.000", "mW");
    for (int row = 2; row <= 9; ++row)
        SetLimit(f, row, "n/a", "n/a", "n/a", "n/a");
    PressStart();
    // Going off line also ends the wait, so a lost link fails at the next check with its message
    // texts instead of waiting for a run that cannot end.
    ASSERT_TRUE(WaitUntil([&] { return !f.Measuring || f.OffLine; })) << State();
    EXPECT_EQ(f.OffLine, 0) << Texts();
    // Two seconds at four ticks each.
    EXPECT_EQ(f.ReportRun.ReportTickCount, 8u);
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 20), "0000:00:02");
    // The standby load stays inside the power limits.
    EXPECT_EQ(Text(7, 1), "Pass");
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 22), "Pass");
    // The power comes from the simulated load and not from a script, so only the form of the text
    // can be checked.
    EXPECT_TRUE(Text(4, 1).ends_with(" mW") || Text(4, 1).ends_with(" W")) << Text(4, 1);
    // A lower bound, since a tick that finds the last reply still out asks nothing; the number of
    // replies in eight ticks depends on timing.
    EXPECT_GE(session->Instrument.NumericReplies(), 2);
    EXPECT_EQ(Texts(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Links, ReportRunTest,
    testing::Values(RunCase{TestLink::RS232, "QEL-4102"}, RunCase{TestLink::RS232, "QEL-4201"},
                    RunCase{TestLink::LAN, "QEL-4102"}, RunCase{TestLink::LAN, "QEL-4201"},
                    RunCase{TestLink::GPIB, "QEL-4102"}, RunCase{TestLink::GPIB, "QEL-4201"}),
    CaseName);

using ReportRunOnce = ReportTest;

// Stop time 3 s puts the window start at 3 / 3 = 1 s, which is tick 4. Ticks 1 to 3 read 1, 3 and
// 5 A and show their mean of 3 A without extremes. Tick 4 drops that sum and starts from its own 2
// A, and tick 5 adds 4 A for a mean of 3 A again, now with 2 A as the minimum.
TEST_F(ReportRunOnce, SamplingShowsExtremesFromTheWindowOn)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201", [](sim::Instrument& instrument) {
        instrument.ScriptItemValueTexts(
            "I", 0, {"1.0000 A", "3.0000 A", "5.0000 A", "2.0000 A", "4.0000 A", "6.0000 A"});
    }));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    f.TestReportMethodGroup->UserSelect(1);
    SetStopTime("0", "0", "3"); // the window opens at second 1
    PressStart();
    EXPECT_EQ(f.ReportRun.SamplingMethod, 1);
    EXPECT_EQ(f.ReportRun.ReportWindowStart, 1u);
    ASSERT_TRUE(Ticks(3));
    // Before the window only the average column is written.
    EXPECT_EQ(Row(3), (std::vector<std::string>{"3.0000 A", "", ""}));
    EXPECT_EQ(Text(5, 9), "");
    ASSERT_TRUE(Tick());
    EXPECT_TRUE(f.ReportRun.ReportAveraging);
    // The window's first reply starts the statistics again from its own text.
    EXPECT_EQ(Row(3), (std::vector<std::string>{"2.0000 A", "2.0000 A", "2.0000 A"}));
    ASSERT_TRUE(Tick());
    EXPECT_EQ(Row(3), (std::vector<std::string>{"3.0000 A", "3.0000 A", "2.0000 A"}));
    EXPECT_FALSE(Text(5, 9).empty());
    // 3 + 1 + 1 + 7 = 12 ticks, the three seconds of the stop time.
    ASSERT_TRUE(Ticks(7));
    EXPECT_FALSE(f.Measuring);
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 20), "0000:00:03");
}

// The window start is at least 1 s, so with a stop time of 1 s both fall on tick 4. The window
// opens but no reply comes inside it: the extremes stay empty, and the mean (1 + 3 + 2) / 3 = 2 A
// from the ticks before it remains in the average column.
TEST_F(ReportRunOnce, SamplingForOneSecondOpensTheWindowAsTheRunEnds)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102", ScriptReadings));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    f.TestReportMethodGroup->UserSelect(1);
    SetStopTime("0", "0", "1");
    PressStart();
    ASSERT_TRUE(Ticks(4));
    EXPECT_FALSE(f.Measuring);
    EXPECT_TRUE(f.ReportRun.ReportAveraging);
    EXPECT_EQ(Row(3), (std::vector<std::string>{"2.0000 A", "", ""}));
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 22), "Fail");
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 21), "Sampling");
}

// Five ticks are one whole second and one tick over, and the elapsed text counts whole seconds
// only. Stopping short of the 1200 s writes "Stop" in place of every verdict, including rows that
// would otherwise show "n/a".
TEST_F(ReportRunOnce, AnEarlyStopMarksEveryStatusStop)
{
    ASSERT_TRUE(Connect(TestLink::RS232, "QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    PressStart();
    ASSERT_EQ(f.ReportRun.ReportStopSeconds, 1200u);
    ASSERT_TRUE(Ticks(5));
    f.TestReportStopBtn->Click();
    EXPECT_FALSE(f.Measuring);
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(Text(7, row), "Stop") << row;
        EXPECT_EQ(f.ReportResultMeasGrid1->Cells(7, row), "Stop") << row;
        EXPECT_EQ(f.TestReportTempGrid->Cells(7, row + 29), "Stop") << row;
    }
    for (TStringGrid* grid : {f.ReportResultConfigGrid, f.TestReportTempGrid, f.ReportResultConfigGrid1})
        EXPECT_EQ(grid->Cells(3, 22), "Stop");
    EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 20), "0000:00:01");
    // The readings stay for the result; a new Start begins afresh, the digits wait for its second.
    EXPECT_FALSE(Text(4, 1).empty());
    PressStart();
    EXPECT_TRUE(f.Measuring);
    EXPECT_EQ(Text(4, 1), "");
    EXPECT_EQ(Text(7, 1), "");
    // The digit still shows the 1 of the stopped run, since Start clears the grid but leaves the
    // digits until the new run's first whole second.
    EXPECT_EQ(f.ReportTestSS->Value(), 1);
    EXPECT_FALSE(f.ReportRun.ReportSecondTick);
    f.TestReportStopBtn->Click();
}

// On the serial link the ticks themselves time out a reply. Each round takes three: the first asks
// and gets nothing, the second finds the reply still out and counts it, and the third gives up
// without sending. The tick after that asks again, which begins the next round.
TEST_F(ReportRunOnce, ALostSerialReplyIsGivenUpAtTheSecondTickAndFourInARowGoOffLine)
{
    ASSERT_TRUE(Connect(TestLink::RS232, "QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    PressStart();
    ASSERT_TRUE(Tick());
    // Four lost replies, one for each round, as a query goes out only once per round.
    sim::Fault lost = sim::Fault::Make(sim::FaultKind::NoReply, ":NUMERIC:VALUE?", 4);
    session->Instrument.AddFault(lost);
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(TickWithoutReply());
        EXPECT_EQ(f.ExchangeState.ReplyHandled, 0);
        // Cleared after the query has gone out, so that the empty log below proves the two waiting
        // ticks sent nothing.
        session->Instrument.ClearLog();
        ASSERT_TRUE(Tick());
        EXPECT_EQ(f.ExchangeState.TimeoutCount, 1);
        EXPECT_EQ(f.ExchangeState.ReplyHandled, 0);
        ASSERT_TRUE(Tick());
        // Given up: the next tick asks again.
        if (round < 4) {
            EXPECT_EQ(f.ExchangeState.ReplyHandled, 1);
            EXPECT_EQ(f.ExchangeState.TimeoutRounds, round);
            EXPECT_TRUE(session->Instrument.Log().empty());
        }
    }
    // The fourth round goes off line instead of freeing the link for another query, and clears the
    // round count.
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_EQ(f.ExchangeState.TimeoutRounds, 0);
    EXPECT_FALSE(f.ReportTestTimer->Enabled());
    EXPECT_FALSE(f.TestReportStartBtn->isEnabled());
    EXPECT_TRUE(f.TestReportToMainTestBtn->isEnabled());
    EXPECT_EQ(f.TestReportMode, 1);
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    // No verdict after a lost link.
    EXPECT_EQ(Text(7, 1), "");
}

// On LAN and GPIB the reader gives up by itself, so no tick is needed between the lost query and
// ReplyHandled going back to 1. ReplyMode must still be 0 then, or the next tick would ask for
// something other than the numeric values.
TEST_F(ReportRunOnce, AReplyAReaderGivesUpIsAskedForAgainAsNumericValues)
{
    for (TestLink link : {TestLink::LAN, TestLink::GPIB}) {
        SCOPED_TRACE(LinkName(link));
        ASSERT_TRUE(Connect(link, "QEL-4201"));
        TQELForm& f = *form;
        // With harmonics and their graph on, a measuring run would move on to the harmonics query.
        f.THDSetup1->SetItemIndex(0);
        f.THDGraph->SetCheckedNoClick(true);
        f.VoltCurrentGraph->SetCheckedNoClick(true);
        ASSERT_TRUE(Enter());
        PressStart();
        ASSERT_TRUE(Tick());
        session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoReply, ":NUMERIC:VALUE?"));
        ASSERT_TRUE(TickWithoutReply());
        ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << State();
        EXPECT_EQ(f.ExchangeState.TimeoutRounds, 1);
        EXPECT_EQ(f.ExchangeState.ReplyMode, 0);
        session->Instrument.ClearLog();
        ASSERT_TRUE(Tick());
        EXPECT_EQ(session->Instrument.Log(), (std::vector<std::string>{":NUMERIC:VALUE?"}));
        // One good reply clears the count, so only rounds lost in a row add up.
        EXPECT_EQ(f.ExchangeState.TimeoutRounds, 0);
        f.TestReportStopBtn->Click();
        // Each link needs a fresh form and session. The closing SetUp pairs with the TearDown that
        // GoogleTest runs after the body, and f is taken anew in every pass because it refers to
        // the old form.
        TearDown();
        SetUp();
    }
}

// Between two ticks the reader sleeps until the tick hands it the turn: its waits end by the
// tick's wake, not by their time running out.
TEST_F(ReportRunOnce, EachTickWakesTheReaderForItsTurn)
{
    for (TestLink link : {TestLink::LAN, TestLink::GPIB}) {
        SCOPED_TRACE(LinkName(link));
        ASSERT_TRUE(Connect(link, "QEL-4201"));
        ASSERT_TRUE(Enter());
        // One hour, so that the twenty ticks, five seconds of run time, stay far from the stop
        // time.
        SetStopTime("1", "0", "0");
        PressStart();
        ASSERT_EQ(form->Measuring, 1) << State();
        // Slow enough that a wait that misses its wake runs out before the reply would come anyway.
        SetTimeScale(0.2);
        TIdThreadComponent* reader = form->ActiveLink->Reader();
        ASSERT_NE(reader, nullptr);
        constexpr int kTurns = 20;
        // The counter may already hold waits from before the run, so only its growth over the
        // twenty turns is compared.
        const unsigned long runOutBefore = reader->WaitsRunOut();
        for (int turn = 0; turn < kTurns; ++turn)
            ASSERT_NO_FATAL_FAILURE(Tick());
        EXPECT_LT(reader->WaitsRunOut() - runOutBefore, static_cast<unsigned long>(kTurns / 2));
        EXPECT_EQ(form->OffLine, 0) << State();
        EXPECT_EQ(form->ExchangeState.TimeoutRounds, 0) << State();
        form->TestReportStopBtn->Click();
        TearDown();
        SetUp();
    }
}

// The mean must be divided by the replies and not by the ticks. Six ticks bring three replies: 6 A
// / 3 = 2 A, while dividing by the ticks would show 1 A, and 550 mW instead of 1100 mW.
TEST_F(ReportRunOnce, OneReplyPerTwoTicksKeepsTheTrueMean)
{
    for (TestLink link : {TestLink::RS232, TestLink::LAN, TestLink::GPIB}) {
        SCOPED_TRACE(LinkName(link));
        ASSERT_TRUE(Connect(link, "QEL-4102", ScriptReadings));
        TQELForm& f = *form;
        ASSERT_TRUE(Enter());
        PressStart();
        sim::Fault late = sim::Fault::Make(sim::FaultKind::Delay, ":NUMERIC:VALUE?", -1);
        late.delayMs = 100;
        session->Instrument.AddFault(late);
        for (int reply = 1; reply <= 3; ++reply) {
            // Both ticks are called directly, with no events handled in between, so the second one
            // meets the query of the first still open.
            form->ReportTestTimerTimer();
            // The next tick finds the reply still out and asks nothing.
            form->ReportTestTimerTimer();
            ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << State();
        }
        EXPECT_EQ(f.ReportRun.ReportTickCount, 6u);
        EXPECT_EQ(Row(3), (std::vector<std::string>{"2.0000 A", "2.0000 A", "1.0000 A"}));
        EXPECT_EQ(Row(1), (std::vector<std::string>{"1100.0 mW", "1100.0 mW", "900.00 mW"}));
        f.TestReportStopBtn->Click();
        EXPECT_EQ(Texts(), "");
        TearDown();
        SetUp();
    }
}

TEST_F(ReportRunOnce, AReplyAfterTheEndOfTheRunIsDropped)
{
    for (TestLink link : {TestLink::RS232, TestLink::LAN}) {
        SCOPED_TRACE(LinkName(link));
        ASSERT_TRUE(Connect(link, "QEL-4102", ScriptReadings));
        TQELForm& f = *form;
        ASSERT_TRUE(Enter());
        SetStopTime("0", "0", "1");
        PressStart();
        ASSERT_TRUE(Ticks(2));
        sim::Fault late = sim::Fault::Make(sim::FaultKind::Delay, ":NUMERIC:VALUE?");
        late.delayMs = 200;
        session->Instrument.AddFault(late);
        // The third tick sends a query whose reply is held back. The fourth follows at once and
        // ends the run, so the judgement rests on 1 A and 3 A.
        form->ReportTestTimerTimer();
        form->ReportTestTimerTimer(); // the stop time's tick: judged on two replies
        EXPECT_FALSE(f.Measuring);
        const std::vector<std::string> judged = Row(3);
        EXPECT_EQ(judged, (std::vector<std::string>{"2.0000 A", "2.0000 A", "1.0000 A"}));
        // Pumps events well past the 200 ms delay, giving the late reply time to come in before
        // the grid is compared again.
        PumpEvents(ScaledMs(600));
        EXPECT_EQ(Row(3), judged);
        EXPECT_EQ(f.ReportResultConfigGrid->Cells(3, 22), "Fail");
        TearDown();
        SetUp();
    }
}

// Start has to read every limit before it changes anything. The marker text in the result grid and
// the single chart point show that neither was cleared, and the transcript that no item set-up was
// begun.
TEST_F(ReportRunOnce, ABadLimitLeavesEverythingAsItWas)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(f.WarnRangeTimer->Enabled());
    // A configuration file can put any text into a value cell.
    f.ReportLimitGrid->SetCells(4, 2, QStringLiteral("abc"));
    f.ReportResultMeasGrid->SetCells(4, 1, QStringLiteral("last run"));
    f.ReportChart->Series(0)->AddY(1.0);
    std::vector<std::string> transcript = PressStart();
    EXPECT_EQ(Texts(), "'abc' is not a valid floating point value\n");
    EXPECT_FALSE(f.Measuring);
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_EQ(f.ReportChart->Series(0)->Count(), 1);
    EXPECT_EQ(Text(4, 1), "last run");
    EXPECT_TRUE(std::none_of(transcript.begin(), transcript.end(),
                             [](const std::string& line) { return line.rfind(":NUMERIC", 0) == 0; }));
    EXPECT_TRUE(f.TestReportStartBtn->isEnabled());
}

// A validator whose command meets a lost link ends Start there: the last run's results and chart stay.
TEST_F(ReportRunOnce, AValidatorThatLosesTheLinkEndsStartAtOnce)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    f.ReportResultMeasGrid->SetCells(4, 1, QStringLiteral("last run"));
    f.ReportChart->Series(0)->AddY(1.0);
    // A changed value makes the validator send its command. With the recalled value it would send
    // nothing, and the fault would never be met.
    f.TestReportPTEdit->SetText(QStringLiteral("2.000"));
    session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, ":SCALING:PT:RATIO"));
    std::vector<std::string> transcript = PressStart();
    // The command that met the closed link is the last one sent: it is not repeated, and neither
    // another validator nor the item set-up follows.
    EXPECT_EQ(transcript, std::vector<std::string>{":SCALING:PT:RATIO 2.000"});
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_FALSE(f.Measuring);
    EXPECT_EQ(f.ReportChart->Series(0)->Count(), 1);
    EXPECT_EQ(Text(4, 1), "last run");
}

// Three refusals in turn. A pending InputInvalid is used up by the Start it blocks, an order of 51
// is stopped by the range check with its message, and an exhausted RetryCount sends the form off
// line. The first two send nothing.
TEST_F(ReportRunOnce, StartRefusesARejectedValueAndALinkThatGaveUp)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    f.InputInvalid = 1;
    EXPECT_TRUE(PressStart().empty());
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_FALSE(f.Measuring);
    f.TestReportHarmOrderSetupEdit->SetText("51");
    EXPECT_TRUE(PressStart().empty());
    EXPECT_EQ(Texts(), " ''Order'' over  range!  1 <= Order  <= 50 !\n");
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_FALSE(f.Measuring);
    // The valid order has to be back first, or Start would end at the range check again and never
    // get to the retry count.
    f.TestReportHarmOrderSetupEdit->SetText("50");
    MessageBoxes::Clear();
    f.ExchangeState.RetryCount = 3;
    PressStart();
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    EXPECT_EQ(f.OffLine, 1);
    EXPECT_FALSE(f.Measuring);
}

TEST_F(ReportRunOnce, TheResultIntervalAcrossAWrapOfTheTickCount)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    ASSERT_TRUE(Enter());
    PressStart();
    // The count wraps a fraction of a second after Start; Start's stamp moves with it.
    const uint32_t before = GetTickCount();
    // The count then reads 300 ms short of its wrap, 0xFFFFFED4. Start's stamp is moved by the
    // same amount, so the first interval is still the time that really passed.
    SetTickCountOffset(0u - (before + 300u));
    f.ReportRun.ReportTickStamps[kPreviousTick] -= before + 300u;
    const uint32_t start = f.ReportRun.ReportTickStamps[kPreviousTick];
    bool wrapped = false;
    for (int tick = 0; tick < 8; ++tick) {
        PumpEvents(ScaledMs(250));
        ASSERT_TRUE(Tick());
        // A stamp lower than Start's can only come after the wrap. Checked at the end, so the run
        // cannot pass without having crossed it.
        wrapped = wrapped || f.ReportRun.ReportTickStamps[kPresentTick] < start;
        const QString text = Cell(4, 9);
        // One digit before the point is enough to catch a wrong difference: an interval off by the
        // whole 32-bit range would read about 4294967 s.
        ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d\\.\\d{4} S$")).match(text).hasMatch())
            << text.toStdString();
        // The first six characters are the number, as in "0.2530 S".
        EXPECT_LT(text.left(6).toDouble(), 5.0);
    }
    // Put back so that whatever reads the tick count next gets it without the offset.
    SetTickCountOffset(0);
    EXPECT_TRUE(wrapped);
    f.TestReportStopBtn->Click();
}
