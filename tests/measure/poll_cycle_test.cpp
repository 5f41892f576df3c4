// End to end over the four links and the model classes: the poll queries per tick, the
// readouts a run fills, Stop, and what a silent or faulty instrument does to the run.
#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/Link.h"
#include "measure/ItemCodes.h"
#include "measure/RunFixture.h"
#include "platform/Colors.h"
#include "platform/Indicators.h"
#include "platform/ThreadComponent.h"

namespace {

struct CycleCase {
    TestLink Link;
    const char* Model;
    int ModelClass;
};

// Printed into the test names: stable text rather than the bytes of the case.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << LinkName(c.Link) << " " << c.Model; }

std::string CaseName(const testing::TestParamInfo<CycleCase>& info)
{
    std::string name = std::string(LinkName(info.param.Link)) + "_" + info.param.Model;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

// The queries of one cycle with harmonics and waveform on: numeric, harmonics, waveform (RS-232
// the whole block, the other links the voltage half and then the current half).
std::vector<std::string> CycleQueries(TestLink link, int modelClass, int element)
{
    std::string n = modelClass >= 3 ? " " + std::to_string(element + 1) : std::string();
    std::vector<std::string> queries{":NUMERIC:VALUE?", ":RECALL:THD:ALL?" + n};
    if (link == TestLink::RS232) {
        queries.push_back(":RECALL:PROCESSOR:AD:ALL?" + n);
    } else {
        queries.push_back(":RECALL:PROCESSOR:AD:VOLTAGE?" + n);
        queries.push_back(":RECALL:PROCESSOR:AD:CURRENT?" + n);
    }
    return queries;
}

class PollCycle : public RunTest, public testing::WithParamInterface<CycleCase>
{
};

TEST_P(PollCycle, AsksNumericHarmonicsAndWaveformInTurnAndFillsTheReadouts)
{
    const CycleCase c = GetParam();
    ASSERT_TRUE(Connect(c.Link, c.Model));
    TQELForm& f = *form;
    ASSERT_EQ(f.ModelClass, c.ModelClass);
    const bool multi = c.ModelClass >= 3;
    session->Instrument.SetWarnFlags(multi ? "01100001" : "0110");
    (c.ModelClass == 1 ? f.THDSetup : f.THDSetup1)->SetItemIndex(0); // "IEC"
    f.THDGraph->SetChecked(true);
    f.VoltCurrentGraph->SetChecked(true);
    (c.ModelClass == 1 ? f.VoltAutoCheckBox : f.VoltAutoCheckBox1)->SetChecked(true);
    (c.ModelClass == 1 ? f.CurrentAutoCheckBox : f.CurrentAutoCheckBox1)->SetChecked(true);

    PressStart();
    ASSERT_TRUE(f.Measuring);
    EXPECT_FALSE(f.MeasItemStartBtn->isEnabled());
    EXPECT_TRUE(f.MeasItemStopBtn->isEnabled());
    session->Instrument.ClearLog();

    // Three cycles: on classes 3-4 the element runs 1, 2, 3 and is back at 1 after them.
    std::vector<std::string> expected;
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const std::string& q : CycleQueries(c.Link, c.ModelClass, multi ? cycle : 0))
            expected.push_back(q);
    expected.push_back(":NUMERIC:VALUE?");
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= expected.size(); }))
        << "polls so far: " << PollQueries().size() << "; " << State();
    std::vector<std::string> polls = PollQueries();
    polls.resize(expected.size());
    EXPECT_EQ(polls, expected);
    EXPECT_EQ(f.WaveElement, 0);

    // One query per tick at most: the ticks that passed cover every query but the current halves.
    size_t perTick = expected.size() - (c.Link == TestLink::RS232 ? 0 : 3);
    EXPECT_GE(static_cast<size_t>(ticks), perTick - 1);

    f.MeasItemStopBtn->Click();
    EXPECT_FALSE(f.Measuring);
    EXPECT_FALSE(f.MeasTimer->Enabled());
    EXPECT_TRUE(f.MeasItemStartBtn->isEnabled());
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    // Only the start's question was asked.
    EXPECT_EQ(Texts(), "Will the parameters be recorded ?\n");

    // The list grid: value, maximum and minimum with prefixes and units.
    TStringGrid* grid = multi ? f.ListMeasGrid1 : f.ListMeasGrid;
    const int first = multi ? 3 : 2;
    for (int column = first; column < first + 3; ++column) {
        QString text = grid->Cells(column, 1);
        EXPECT_TRUE(text.endsWith(" V")) << column << ": " << text.toStdString();
    }
    EXPECT_TRUE(grid->Cells(first, 2).endsWith("A")) << grid->Cells(first, 2).toStdString();
    // The enlarge box of row 1: the number and its unit apart.
    EXPECT_FALSE(f.ItemBoxes[1].MainLab->Caption().isEmpty());
    EXPECT_TRUE(f.ItemBoxes[1].MainUnitLab->Caption().endsWith("V"));
    // Range readout: labels and a scale factor for the waveform.
    EXPECT_FALSE(f.MeasVoltRangeLab->Caption().isEmpty());
    EXPECT_FALSE(f.MeasCurrentRangeLab->Caption().isEmpty());
    EXPECT_GT(f.RangeState.AdVoltScale, 0);
    // Lamps: current over range and the peak-over flags set by the instrument.
    EXPECT_EQ(f.MeasCurrentRangeLab->FontColor(), clRed);
    EXPECT_EQ(f.MeasVoltRangeLab->FontColor(), clLime);
    if (multi) {
        EXPECT_EQ(f.MeasPVnStatusLab[1]->FontColor(), clRed);
        EXPECT_EQ(f.MeasPVnStatusLab[2]->FontColor(), clGray);
        EXPECT_EQ(f.MeasPInStatusLab[3]->FontColor(), clRed);
        EXPECT_EQ(f.MeasPVStatusLab2->FontColor(), clRed);
        EXPECT_EQ(f.MeasPIStatusLab2->FontColor(), clRed);
    } else {
        TLabel* pv = c.ModelClass == 1 ? f.MeasPVStatusLab : f.MeasPVStatusLab1;
        TLabel* pi = c.ModelClass == 1 ? f.MeasPIStatusLab : f.MeasPIStatusLab1;
        EXPECT_EQ(pv->FontColor(), clRed);
        EXPECT_EQ(pi->FontColor(), clGray);
    }
    // Harmonics and waveform stores of element 1.
    EXPECT_FALSE(f.HarmVoltText[0][0].empty());
    bool anyPoint = false;
    for (double point : f.WaveVolt[0])
        anyPoint = anyPoint || point != 0.0;
    EXPECT_TRUE(anyPoint);
}

INSTANTIATE_TEST_SUITE_P(
    LinksAndClasses, PollCycle,
    testing::Values(CycleCase{TestLink::RS232, "QEL-4102", 1}, CycleCase{TestLink::USB, "QEL-4102", 1},
                    CycleCase{TestLink::LAN, "QEL-4102", 1}, CycleCase{TestLink::GPIB, "QEL-4102", 1},
                    CycleCase{TestLink::RS232, "QEL-4201", 2}, CycleCase{TestLink::USB, "QEL-4201", 2},
                    CycleCase{TestLink::LAN, "QEL-4201", 2}, CycleCase{TestLink::GPIB, "QEL-4201", 2},
                    CycleCase{TestLink::RS232, "QEL-4203", 3}, CycleCase{TestLink::USB, "QEL-4203-HC", 3},
                    CycleCase{TestLink::LAN, "QEL-4203", 3}, CycleCase{TestLink::GPIB, "QEL-4203", 3},
                    CycleCase{TestLink::RS232, "QEL-4202", 4}, CycleCase{TestLink::USB, "QEL-4202", 4},
                    CycleCase{TestLink::LAN, "QEL-4202-HC", 4}, CycleCase{TestLink::GPIB, "QEL-4202", 4}),
    CaseName);

using PollRun = RunTest;

TEST_F(PollRun, NumericOnlyWhenHarmonicsAreOffOrNoGraphIsTicked)
{
    ASSERT_TRUE(Connect(TestLink::RS232, "QEL-4102"));
    form->THDSetup->SetItemIndex(2); // "OFF"
    form->THDGraph->SetChecked(true);
    PressStart();
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 4; }));
    for (const std::string& query : PollQueries())
        EXPECT_EQ(query, ":NUMERIC:VALUE?");
}

TEST_F(PollRun, WrongFieldCountsAreDroppedAndAskedAgain)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    form->THDSetup1->SetItemIndex(0);
    form->THDGraph->SetChecked(true);
    sim::Fault numeric = sim::Fault::Make(sim::FaultKind::FieldCount, ":NUMERIC:VALUE?");
    numeric.amount = -1;
    session->Instrument.AddFault(numeric);
    sim::Fault harmonics = sim::Fault::Make(sim::FaultKind::FieldCount, ":RECALL:THD:ALL?");
    harmonics.amount = 1;
    session->Instrument.AddFault(harmonics);
    PressStart();
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 5; }));
    std::vector<std::string> polls = PollQueries();
    polls.resize(5);
    // The short numeric reply is asked again; so is the long harmonics reply.
    EXPECT_EQ(polls, (std::vector<std::string>{":NUMERIC:VALUE?", ":NUMERIC:VALUE?", ":RECALL:THD:ALL?",
                                               ":RECALL:THD:ALL?", ":NUMERIC:VALUE?"}));
    EXPECT_FALSE(form->ListMeasGrid->Cells(2, 1).isEmpty());
}

TEST_F(PollRun, ARejectedHarmonicsReplyIsAskedAgain)
{
    ASSERT_TRUE(Connect(TestLink::USB, "QEL-4102"));
    form->THDSetup->SetItemIndex(0);
    form->THDGraph->SetChecked(true);
    // The right count of fields, but a marker in the wrong case.
    std::string reply = "v_S1.0";
    for (int field = 2; field <= 26; ++field)
        reply += field == 13 ? ",1.0V_E" : field == 14 ? ",A_S1.0" : field == 26 ? ",1.0A_E" : ",1.0";
    sim::Fault garbled = sim::Fault::Make(sim::FaultKind::ReplaceReply, ":RECALL:THD:ALL?");
    garbled.text = reply;
    session->Instrument.AddFault(garbled);
    PressStart();
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 4; }));
    std::vector<std::string> polls = PollQueries();
    polls.resize(4);
    EXPECT_EQ(polls, (std::vector<std::string>{":NUMERIC:VALUE?", ":RECALL:THD:ALL?", ":RECALL:THD:ALL?",
                                               ":NUMERIC:VALUE?"}));
    ASSERT_TRUE(WaitUntil([&] { return !form->HarmVoltText[0][12].empty(); }));
}

TEST_F(PollRun, OverlongWaveformIsNeverDecodedAndIsAskedAgain)
{
    // RS-232, class 3: a whole block must be exactly 2418 bytes to decode; one far longer than the
    // data area must neither overrun it nor complete.
    ASSERT_TRUE(Connect(TestLink::RS232, "QEL-4203"));
    form->VoltCurrentGraph->SetChecked(true);
    form->VoltAutoCheckBox1->SetChecked(true);
    sim::Fault overlong = sim::Fault::Make(sim::FaultKind::WaveLength, ":RECALL:PROCESSOR:AD:ALL?");
    overlong.amount = 6000;
    session->Instrument.AddFault(overlong);
    PressStart();
    session->Instrument.ClearLog();
    // Numeric, the overlong block, 16 silent ticks, then the same waveform query again.
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 4; }));
    std::vector<std::string> polls = PollQueries();
    polls.resize(4);
    EXPECT_EQ(polls, (std::vector<std::string>{":NUMERIC:VALUE?", ":RECALL:PROCESSOR:AD:ALL? 1",
                                               ":RECALL:PROCESSOR:AD:ALL? 1", ":NUMERIC:VALUE?"}));
    EXPECT_GE(ticks, 18);
    // Only the good second block was decoded: the element moved on once.
    EXPECT_EQ(form->WaveElement, 1);
    EXPECT_EQ(form->OffLine, 0);
}

TEST_F(PollRun, OverlongVoltageHalfOverLanIsGivenUpAndTheCycleGoesOn)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4102"));
    form->VoltCurrentGraph->SetChecked(true);
    sim::Fault overlong = sim::Fault::Make(sim::FaultKind::WaveLength, ":RECALL:PROCESSOR:AD:VOLTAGE?");
    overlong.amount = 5000;
    session->Instrument.AddFault(overlong);
    PressStart();
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 5; }));
    std::vector<std::string> polls = PollQueries();
    polls.resize(5);
    // No current half is asked for the overlong voltage half; after the give-up the cycle goes on.
    EXPECT_EQ(polls,
              (std::vector<std::string>{":NUMERIC:VALUE?", ":RECALL:PROCESSOR:AD:VOLTAGE?", ":NUMERIC:VALUE?",
                                        ":RECALL:PROCESSOR:AD:VOLTAGE?", ":RECALL:PROCESSOR:AD:CURRENT?"}));
    EXPECT_EQ(form->ExchangeState.TimeoutRounds, 0);
}

struct SilentCase {
    TestLink Link;
    int QueriesBeforeLoss; // numeric queries sent before the link is reported lost
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << LinkName(c.Link); }

class SilentInstrument : public RunTest, public testing::WithParamInterface<SilentCase>
{
};

TEST_P(SilentInstrument, TakesTheProgramOffLine)
{
    const SilentCase c = GetParam();
    ASSERT_TRUE(Connect(c.Link, "QEL-4102"));
    PressStart();
    ASSERT_TRUE(form->Measuring);
    if (TimeScale() > 0.05) {
        // The silent phase counts poll ticks and reads nothing, so it runs at the small scale of
        // the other links; the run's timer starts again at that scale before its first tick.
        SetTimeScale(0.05);
        form->MeasTimer->SetInterval(form->MeasTimer->Interval());
    }
    MessageBoxes::Clear();
    session->Instrument.SetSilent(true);
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return form->OffLine != 0; }, 60000));
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    EXPECT_FALSE(form->MeasTimer->Enabled());
    EXPECT_EQ(CountOf(":NUMERIC:VALUE?"), static_cast<size_t>(c.QueriesBeforeLoss));
    if (c.Link == TestLink::RS232) {
        // The first query on tick 1; the fourth time-out in a row 67 ticks later.
        EXPECT_EQ(offLineTick, 68);
    }
    if (c.Link == TestLink::LAN || c.Link == TestLink::GPIB) {
        // Going off-line did not wait for the reader's read: it ends on its own, and the
        // exchange state goes once it has left the link.
        EXPECT_TRUE((c.Link == TestLink::LAN ? form->LanThread : form->GpibThread)->Stopped());
        EXPECT_TRUE(WaitUntil(
            [&] { return !form->ExchangeState.ReaderInPass && form->ExchangeState.LastCommand.empty(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, SilentInstrument,
                         testing::Values(SilentCase{TestLink::RS232, 4}, SilentCase{TestLink::USB, 4},
                                         SilentCase{TestLink::LAN, 5}, SilentCase{TestLink::GPIB, 5}),
                         [](const testing::TestParamInfo<SilentCase>& info) {
                             return LinkName(info.param.Link);
                         });

TEST_F(PollRun, StopEndsTheRunAndTheReaderThread)
{
    ASSERT_TRUE(Connect(TestLink::GPIB, "QEL-4201"));
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= 2; }));
    form->MeasItemStopBtn->Click();
    EXPECT_TRUE(form->GpibThread->Stopped());
    EXPECT_FALSE(form->MeasTimer->Enabled());
    EXPECT_EQ(form->MeasStatusLed1->Color(), clRed);
    size_t asked = PollQueries().size();
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(PollQueries().size(), asked);
    // A new run right after starts a fresh reader and polls again.
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return PollQueries().size() >= asked + 2; }));
    EXPECT_EQ(form->OffLine, 0);
}

TEST_F(PollRun, StartAndStopPutTheFocusOnTheMeasuringGroup)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    form->ListMeasGrid->setFocus();
    PressStart();
    ASSERT_TRUE(form->Measuring);
    EXPECT_EQ(form->focusWidget(), form->MeasGroupBox);
    form->ListMeasGrid->setFocus();
    form->MeasItemStopBtn->Click();
    EXPECT_EQ(form->focusWidget(), form->MeasGroupBox);
}

// The reader of a LAN or GPIB run, with the run's ticks given by the test.
class ReaderTurns : public RunTest, public testing::WithParamInterface<TestLink>
{
protected:
    void StartRun()
    {
        ASSERT_TRUE(Connect(GetParam(), "QEL-4201"));
        PressStart();
        ASSERT_EQ(form->Measuring, 1) << Texts();
        form->MeasTimer->OnTimer = [] {};
        reader = form->ActiveLink->Reader();
        ASSERT_NE(reader, nullptr);
    }

    // One tick that finds the turn: the query goes out and the reader brings its reply.
    void Turn(int round)
    {
        ASSERT_EQ(form->ExchangeState.ReplyHandled, 1) << round << ": " << State();
        form->MeasTimerTimer();
        ASSERT_EQ(form->ExchangeState.ReplyHandled, 0) << round << ": " << State();
        ASSERT_TRUE(WaitUntil([&] { return form->ExchangeState.ReplyHandled == 1 || form->OffLine; }))
            << round << ": " << State();
        // Handled, not given up: the line without its terminator is what the handler took.
        ASSERT_EQ(form->OffLine, 0) << round << ": " << State();
        ASSERT_EQ(form->ExchangeState.TimeoutRounds, 0) << round << ": " << State();
        ASSERT_FALSE(form->ExchangeState.ReplyText.empty()) << round << ": " << State();
        ASSERT_NE(form->ExchangeState.ReplyText.back(), '\n') << round << ": " << State();
    }

    TIdThreadComponent* reader = nullptr;
};

// Between two turns the reader sleeps until the tick hands it the turn: its waits end by the
// tick's wake, not by their time running out.
TEST_P(ReaderTurns, EachTickWakesTheReaderForItsTurn)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // Slow enough that a wait that misses its wake runs out before the reply would come anyway.
    SetTimeScale(0.2);
    constexpr int kTurns = 20;
    const unsigned long runOutBefore = reader->WaitsRunOut();
    for (int round = 0; round < kTurns; ++round)
        ASSERT_NO_FATAL_FAILURE(Turn(round));
    EXPECT_LT(reader->WaitsRunOut() - runOutBefore, static_cast<unsigned long>(kTurns / 2));
}

// The reader stopped and started again a thousand times in a row, one turn each time: every reply
// reaches its handler, and after each stop the window's own exchange finds the link free.
TEST_P(ReaderTurns, AThousandStartsAndStopsLoseNoReplyAndNeverHoldTheLinkAfterAStop)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    SetTimeScale(0.01);
    for (int round = 0; round < 1000; ++round) {
        ASSERT_NO_FATAL_FAILURE(Turn(round));
        form->StopReaderThread();
        form->SendCommand("*IDN?");
        ASSERT_FALSE(form->ExchangeState.ReaderInPass) << round;
        ASSERT_FALSE(reader->Running()) << round;
        const std::string identity = form->ReadReply();
        ASSERT_NE(identity.find("QEL-4201"), std::string::npos) << round << ": " << identity;
        reader->Start();
    }
    EXPECT_EQ(form->OffLine, 0);
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ReaderTurns, testing::Values(TestLink::LAN, TestLink::GPIB),
                         [](const testing::TestParamInfo<TestLink>& info) { return LinkName(info.param); });

// A GPIB run whose reader waits in a read that takes the whole device time-out, real time.
class BlockedReader : public RunTest
{
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        ASSERT_TRUE(Connect(TestLink::GPIB, "QEL-4201"));
        // The driver's time-out in real time: the unanswered poll keeps the reader in its read
        // for 3 s, far longer than anything the window does meanwhile.
        setenv("TESSIVAR_TIME_SCALE", "1", 1);
        session->Instrument.AddFault(sim::Fault::Make(sim::FaultKind::NoReply, ":NUMERIC:VALUE?"));
        PressStart();
        ASSERT_TRUE(
            WaitUntil([&] { return !PollQueries().empty() && form->ExchangeState.ReplyHandled == 0; }));
        PumpEvents(100);
        ASSERT_TRUE(form->ExchangeState.ReaderInPass);
        MessageBoxes::Clear();
    }
};

TEST_F(BlockedReader, StopReturnsAtOnceAndTheNextExchangeWaitsForTheRead)
{
    form->MeasItemStopBtn->Click();
    // Stop did not wait for the read: the reader is still in it.
    EXPECT_TRUE(form->ExchangeState.ReaderInPass);
    EXPECT_TRUE(form->GpibThread->Stopped());
    EXPECT_FALSE(form->MeasTimer->Enabled());
    // The next command waits until the reader has left the link.
    session->Instrument.ClearLog();
    form->SendCommand("*CLS");
    EXPECT_FALSE(form->ExchangeState.ReaderInPass);
    EXPECT_FALSE(form->GpibThread->Running());
    EXPECT_EQ(session->Log(), std::vector<std::string>{"*CLS"});
    EXPECT_EQ(form->OffLine, 0);
}

// A Start pressed while the stopped reader is still in its read: the new run's item set-up goes
// out only once the read has ended, so no answer of it lands in the old read.
TEST_F(BlockedReader, AStartRightAfterStopSetsUpItsItemsOnlyOnceTheReadHasEnded)
{
    form->MeasItemStopBtn->Click();
    ASSERT_TRUE(form->ExchangeState.ReaderInPass);
    std::atomic<int> commands{0};
    std::atomic<int> duringTheRead{0};
    session->Instrument.SetLogListener([&](const std::string&) {
        ++commands;
        if (form->ExchangeState.ReaderInPass)
            ++duringTheRead;
    });
    PressStart();
    session->Instrument.SetLogListener({});
    EXPECT_GT(commands.load(), 0);
    EXPECT_EQ(duringTheRead.load(), 0);
    EXPECT_EQ(form->OffLine, 0);
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
}

// Leaving after the link was lost while the reader was still in its read: the window waits for
// the read to end and gives the device back before it closes.
TEST_F(BlockedReader, LeavingAfterALostLinkWaitsForTheReadAndGivesTheDeviceBack)
{
    form->ReportConnectionLost();
    ASSERT_TRUE(form->ExchangeState.ReaderInPass);
    ASSERT_EQ(form->Connected, 0);
    MessageBoxes::QueueAnswer(IDOK);
    bool canClose = false;
    form->FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    // At once, with no event run since: the reader is off the link and the device given back.
    EXPECT_FALSE(form->ExchangeState.ReaderInPass);
    EXPECT_FALSE(form->GpibThread->Running());
    EXPECT_TRUE(form->ExchangeState.LastCommand.empty());
    std::vector<std::string> bus = session->Gpib->BusLog();
    ASSERT_FALSE(bus.empty());
    EXPECT_EQ(bus.back().rfind("ibonl", 0), 0u) << bus.back();
}

TEST_F(BlockedReader, GoingOffLineReturnsAtOnceAndReleasesTheDeviceOnceTheReadEnds)
{
    form->ReportConnectionLost();
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    EXPECT_EQ(form->StatusBar->SimpleText(), " GPIB Off-Line ");
    // The read is still under way: the exchange state and the device wait for its end.
    EXPECT_TRUE(form->ExchangeState.ReaderInPass);
    EXPECT_EQ(form->ExchangeState.LastCommand, ":NUMERIC:VALUE?");
    ASSERT_TRUE(WaitUntil(
        [&] { return !form->ExchangeState.ReaderInPass && form->ExchangeState.LastCommand.empty(); }));
    std::vector<std::string> bus = session->Gpib->BusLog();
    ASSERT_FALSE(bus.empty());
    EXPECT_EQ(bus.back().rfind("ibonl", 0), 0u) << bus.back();
}

} // namespace
