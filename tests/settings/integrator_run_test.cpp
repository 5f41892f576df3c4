// The integrator's Start, Stop and Reset end to end against the simulated instrument,
// with and without a measuring run: when the commands go out, the poll they share with
// the measuring run, the Standard-mode time-out and its closing polls, the end of the
// poll at a reset, and the END mark of the integration log.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "logging/LogNames.h"
#include "measure/RunFixture.h"
#include "platform/Colors.h"
#include "platform/Gpib488.h"
#include "platform/Indicators.h"
#include "platform/ThreadComponent.h"

using sim::Fault;
using sim::FaultKind;

namespace {

const std::string kNumericPoll = ":NUMERIC:VALUE?";

class IntegratorRun : public RunTest
{
protected:
    [[nodiscard]] ::testing::AssertionResult ConnectTo(TestLink link, const std::string& model = "QEL-4203")
    {
        if (auto connected = Connect(link, model); !connected)
            return connected;
        TQELForm& f = *form;
        // Count the numeric polls sent while the integration was stopping.
        f.MeasTimer->OnTimer = [this] {
            TQELForm& f = *form;
            if (f.IntegState.IntegStopping && f.ExchangeState.ReplyHandled == 1 &&
                f.ExchangeState.ReplyMode == 0)
                ++closingPolls;
            ++ticks;
            f.MeasTimerTimer();
        };
        // Note where the transcript stood, and whether the poll was halted, when the one-shot
        // timer carried out an action.
        f.IntegBtnTimer->OnTimer = [this] {
            timerFired.push_back({session->Instrument.LogSize(), form->MeasTimer->Enabled()});
            form->IntegBtnTimerTimer();
        };
        return ::testing::AssertionSuccess();
    }

    void TearDown() override
    {
        if (form && form->MeasTimer->Enabled()) {
            form->MeasTimer->SetEnabled(false);
            form->StopReaderThread();
            form->WaitForReaderIdle();
        }
        RunTest::TearDown();
    }

    // A user's Start, answering the logging question (when it comes) with Cancel.
    void ClickStart()
    {
        MessageBoxes::QueueAnswer(IDCANCEL);
        form->IntegStartBtn->Click();
    }

    void SetTime(const char* hours, const char* minutes, const char* seconds)
    {
        form->IntegSetTimeHHEdit->SetText(hours);
        form->IntegSetTimeMMEdit->SetText(minutes);
        form->IntegSetTimeSSEdit->SetText(seconds);
    }

    std::vector<std::string> Log() const { return session->Instrument.Log(); }

    // Position of the first line equal to `command` from `from` on, or the log's size.
    size_t IndexOf(const std::string& command, size_t from = 0) const
    {
        std::vector<std::string> log = Log();
        auto it = std::find(log.begin() + static_cast<long>(std::min(from, log.size())), log.end(), command);
        return static_cast<size_t>(it - log.begin());
    }

    std::vector<bool> Buttons() const
    {
        return {form->IntegStartBtn->Enabled(), form->IntegStopBtn->Enabled(),
                form->IntegResetBtn->Enabled()};
    }

    TIdThreadComponent* Reader() const
    {
        return form->IOType == 4   ? form->GpibThread.get()
               : form->IOType == 3 ? form->LanThread.get()
                                   : nullptr;
    }

    // The integrator's state word and the run flags, for failure messages.
    std::string IntegState() const
    {
        TQELForm& f = *form;
        return State() + ", state " + f.IntegStateLab->Caption().toStdString() + ", integrating " +
               std::to_string(f.IntegState.Integrating) + ", stopping " +
               std::to_string(f.IntegState.IntegStopping) + ", pending " +
               std::to_string(f.IntegState.IntegActionPending) + ", closing polls " +
               std::to_string(closingPolls);
    }

    struct TimerFire {
        size_t LogSize;
        bool PollRunning;
    };
    std::vector<TimerFire> timerFired;
    int closingPolls = 0;
};

struct LinkCase {
    TestLink Link;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << LinkName(c.Link); }

class IntegratorRunOnLink : public IntegratorRun, public testing::WithParamInterface<LinkCase>
{
};

} // namespace

TEST_P(IntegratorRunOnLink, AStandardIntegrationTimesOutAfterItsSetTimeThenPollsTwiceAndResets)
{
    ASSERT_TRUE(ConnectTo(GetParam().Link));
    TQELForm& f = *form;
    f.IntegMode->UserSelect(1);
    SetTime("0", "0", "3");
    session->Instrument.ClearLog();
    ClickStart();
    ASSERT_EQ(f.OffLine, 0) << Texts();
    // The item set-up, the set time, then the start; the poll runs for the integration.
    const std::vector<std::string> started = Log();
    ASSERT_GE(started.size(), 4u);
    EXPECT_EQ(started.back(), ":INTEGRATE:START");
    const size_t timer = IndexOf(":INTEGRATE:TIMER 0,0,3");
    ASSERT_LT(timer, started.size()) << Texts();
    EXPECT_EQ(started[timer + 1], ":INTEGRATE:TIMER?");
    EXPECT_EQ(started[0].rfind(":NUMERIC:", 0), 0u) << started[0];
    EXPECT_EQ(timer + 3, started.size());
    EXPECT_EQ(f.IntegState.IntegSetSeconds, 3);
    EXPECT_EQ(f.IntegStateLab->Caption(), "Running");
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(f.MeasTimer->Enabled());
    EXPECT_FALSE(f.IntegMode->isEnabled());
    EXPECT_FALSE(f.IntegSetTimeBox->isEnabled());
    EXPECT_EQ(f.MeasIntegStatusLab2->FontColor(), clRed);

    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Timeout"; })) << IntegState();
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(f.IntegState.Integrating, 0);
    EXPECT_EQ(f.IntegState.IntegStopping, 1);
    EXPECT_EQ(f.IntegTestTimeSS->Text(), "03");
    // Two more numeric polls fetch the final values, then the poll comes to rest.
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled(); })) << IntegState();
    EXPECT_EQ(closingPolls, 2);
    EXPECT_EQ(f.IntegState.IntegStopPolls, 2);
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    if (TIdThreadComponent* reader = Reader()) {
        EXPECT_TRUE(reader->Stopped());
    }
    const size_t polls = CountOf(kNumericPoll);
    PumpEvents(300);
    EXPECT_EQ(CountOf(kNumericPoll), polls);
    EXPECT_TRUE(timerFired.empty()) << "nothing was deferred";

    // Reset goes out from the one-shot timer and brings the displays back to zero.
    const size_t asked = Log().size();
    f.IntegResetBtn->Click();
    EXPECT_EQ(Log().size(), asked) << "nothing from the click itself";
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Reset"; })) << IntegState();
    ASSERT_GT(Log().size(), asked);
    EXPECT_EQ(Log()[asked], ":INTEGRATE:RESET");
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(f.IntegTestTimeSS->Text(), "00");
    EXPECT_EQ(f.IntegMeas->Caption(), "0.0000");
    EXPECT_EQ(f.IntegMeasUnit->Caption(), "mWh");
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_TRUE(f.IntegMode->isEnabled());
    EXPECT_TRUE(f.IntegSetTimeBox->isEnabled());
    EXPECT_TRUE(f.MeasItemStartBtn->Enabled());
    EXPECT_EQ(f.MeasIntegStatusLab2->FontColor(), clGray);
    EXPECT_FALSE(session->Instrument.Integrating());
    EXPECT_EQ(f.OffLine, 0);
    EXPECT_EQ(Texts(), "Will the parameters be recorded ?\n");
}

TEST_P(IntegratorRunOnLink, DuringAMeasuringRunStartStopAndResetGoOutOnlyFromTheTimerAfterThePollHalts)
{
    ASSERT_TRUE(ConnectTo(GetParam().Link));
    TQELForm& f = *form;
    PressStart();
    ASSERT_TRUE(WaitUntil([&] { return CountOf(kNumericPoll) >= 2; })) << State();

    struct Step {
        TButton* Button;
        std::string Command;
        std::string StateWord;
    };
    const Step steps[] = {{f.IntegStartBtn, ":INTEGRATE:START", "Running"},
                          {f.IntegStopBtn, ":INTEGRATE:STOP", "Stop"},
                          {f.IntegResetBtn, ":INTEGRATE:RESET", "Reset"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Command);
        timerFired.clear();
        session->Instrument.ClearLog();
        MessageBoxes::QueueAnswer(IDCANCEL);
        step.Button->Click();
        EXPECT_TRUE(Log().empty()) << "nothing from the click itself";
        EXPECT_EQ(f.IntegState.IntegActionPending, 1);
        EXPECT_NE(f.IntegStateLab->Caption().toStdString(), step.StateWord);
        ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption().toStdString() == step.StateWord; }))
            << IntegState();
        ASSERT_EQ(timerFired.size(), 1u);
        EXPECT_FALSE(timerFired[0].PollRunning);
        // No poll between the click and the timer; the command after the timer's item set-up.
        const size_t command = IndexOf(step.Command);
        EXPECT_GE(command, timerFired[0].LogSize);
        EXPECT_GT(IndexOf(kNumericPoll), command);
        // The poll goes on.
        ASSERT_TRUE(WaitUntil([&] { return IndexOf(kNumericPoll, command) < Log().size(); })) << IntegState();
        EXPECT_TRUE(f.MeasTimer->Enabled());
        EXPECT_EQ(f.IntegState.IntegActionPending, 0);
        // The instrument's item list holds the integration time while the integration runs
        // (the multi-element families drop it again at the stop) and not after the reset.
        bool time = false;
        for (int position = 1; position <= session->Instrument.NumericCount(); ++position)
            time = time || session->Instrument.NumericItemAt(position).function == sim::FnTIME;
        if (step.StateWord != "Stop") {
            EXPECT_EQ(time, step.StateWord == "Running");
        }
    }
    EXPECT_EQ(f.Measuring, 1);
    EXPECT_FALSE(f.WarnRangeTimer->Enabled());
    EXPECT_FALSE(session->Instrument.Integrating());
    // The measuring run kept its list readings throughout.
    ASSERT_TRUE(WaitUntil([&] { return !f.ListMeasGrid1->Cells(3, 1).isEmpty(); })) << IntegState();
    f.MeasItemStopBtn->Click();
    EXPECT_EQ(f.OffLine, 0) << Texts();
}

TEST_P(IntegratorRunOnLink, AResetDuringTheClosingPollsBringsThePollToRestBeforeTheRangePoll)
{
    ASSERT_TRUE(ConnectTo(GetParam().Link));
    TQELForm& f = *form;
    ClickStart();
    ASSERT_TRUE(WaitUntil([&] {
        return f.IntegState.IntegPollCount >= 2 && f.ExchangeState.ReplyHandled == 1;
    })) << IntegState();
    session->Instrument.ClearLog();
    f.IntegStopBtn->Click();
    EXPECT_EQ(Log(), std::vector<std::string>{":INTEGRATE:STOP"}) << "the stop goes out at once";
    EXPECT_EQ(f.IntegStateLab->Caption(), "Stop");
    ASSERT_TRUE(f.MeasTimer->Enabled());

    // Reset before the closing polls have ended.
    f.IntegResetBtn->Click();
    EXPECT_FALSE(f.MeasTimer->Enabled());
    EXPECT_EQ(f.ExchangeState.ReplyHandled, 0);
    EXPECT_EQ(f.MeasStatusLed2->Color(), clRed);
    if (TIdThreadComponent* reader = Reader()) {
        EXPECT_TRUE(reader->Stopped());
    }
    EXPECT_FALSE(f.WarnRangeTimer->Enabled()) << "the range poll waits for the reset command";
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Reset"; })) << IntegState();
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0], ":INTEGRATE:STOP");
    EXPECT_EQ(Log()[1], ":INTEGRATE:RESET");
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_TRUE(f.IntegMode->isEnabled());
    EXPECT_TRUE(f.MeasItemStartBtn->Enabled());
    // Then the range poll alone uses the link.
    ASSERT_TRUE(WaitUntil([&] { return CountOf(":RECALL:WARN?") >= 2; })) << IntegState();
    EXPECT_EQ(CountOf(kNumericPoll), 0u) << "nothing more is polled";
    EXPECT_FALSE(session->Instrument.Integrating());
    EXPECT_EQ(f.OffLine, 0) << Texts();

    // A new integration starts its own poll again.
    ClickStart();
    ASSERT_TRUE(WaitUntil([&] { return CountOf(kNumericPoll) >= 2; })) << IntegState();
    EXPECT_EQ(f.IntegStateLab->Caption(), "Running");
    EXPECT_EQ(f.OffLine, 0) << Texts();
}

INSTANTIATE_TEST_SUITE_P(Links, IntegratorRunOnLink,
                         testing::Values(LinkCase{TestLink::RS232}, LinkCase{TestLink::LAN},
                                         LinkCase{TestLink::GPIB}),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return LinkName(info.param.Link);
                         });

class IntegratorReaderLink : public IntegratorRun, public testing::WithParamInterface<LinkCase>
{
};

// A reader thread reads the link while a poll reply is awaited: a Stop pressed then waits
// for the poll to halt, as one pressed during a measuring run does.
TEST_P(IntegratorReaderLink, AStopWhileAReplyIsAwaitedGoesOutFromTheTimerThenTwoPolls)
{
    ASSERT_TRUE(ConnectTo(GetParam().Link));
    TQELForm& f = *form;
    ClickStart();
    ASSERT_TRUE(WaitUntil([&] {
        return f.IntegState.IntegPollCount >= 2 && f.ExchangeState.ReplyHandled == 1;
    })) << IntegState();
    Fault late = Fault::Make(FaultKind::Delay, kNumericPoll, -1);
    late.exact = true;
    late.delayMs = 800;
    session->Instrument.AddFault(late);
    ASSERT_TRUE(WaitUntil([&] {
        return f.ExchangeState.ReplyHandled == 0 && f.ExchangeState.LastCommand == kNumericPoll;
    })) << IntegState();
    session->Instrument.ClearLog();
    f.IntegStopBtn->Click();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.IntegState.IntegActionPending, 1);
    EXPECT_EQ(f.IntegState.IntegStopping, 1);
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Stop"; })) << IntegState();
    ASSERT_EQ(timerFired.size(), 1u);
    EXPECT_FALSE(timerFired[0].PollRunning);
    EXPECT_GE(IndexOf(":INTEGRATE:STOP"), timerFired[0].LogSize);
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled(); })) << IntegState();
    EXPECT_EQ(closingPolls, 2);
    EXPECT_EQ(CountOf(kNumericPoll), 2u);
    EXPECT_EQ(f.OffLine, 0) << Texts();
}

TEST_P(IntegratorReaderLink, AResetReplacesARestartThatWaitsForTheClosingPollsExchange)
{
    ASSERT_TRUE(ConnectTo(GetParam().Link));
    TQELForm& f = *form;
    ClickStart();
    ASSERT_TRUE(WaitUntil([&] {
        return f.IntegState.IntegPollCount >= 2 && f.ExchangeState.ReplyHandled == 1;
    })) << IntegState();
    f.IntegStopBtn->Click();
    Fault late = Fault::Make(FaultKind::Delay, kNumericPoll, -1);
    late.exact = true;
    late.delayMs = 800;
    session->Instrument.AddFault(late);
    ASSERT_TRUE(WaitUntil([&] {
        return f.ExchangeState.ReplyHandled == 0 && f.ExchangeState.LastCommand == kNumericPoll;
    })) << IntegState();
    session->Instrument.ClearLog();
    ClickStart();
    EXPECT_EQ(f.IntegState.IntegActionPending, 1);
    EXPECT_EQ(f.IntegStateLab->Caption(), "Stop") << "the start waits";
    f.IntegResetBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Reset"; })) << IntegState();
    EXPECT_EQ(CountOf(":INTEGRATE:START"), 0u);
    EXPECT_EQ(CountOf(":INTEGRATE:RESET"), 1u);
    EXPECT_FALSE(f.MeasTimer->Enabled());
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    EXPECT_EQ(f.IntegState.IntegActionPending, 0);
    const size_t polls = CountOf(kNumericPoll);
    ASSERT_TRUE(WaitUntil([&] { return CountOf(":RECALL:WARN?") >= 2; })) << IntegState();
    EXPECT_EQ(CountOf(kNumericPoll), polls) << "nothing more is polled";
    EXPECT_FALSE(session->Instrument.Integrating());
    EXPECT_EQ(f.OffLine, 0) << Texts();
}

INSTANTIATE_TEST_SUITE_P(Links, IntegratorReaderLink,
                         testing::Values(LinkCase{TestLink::LAN}, LinkCase{TestLink::GPIB}),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return LinkName(info.param.Link);
                         });

// A command the one-shot timer sends that meets a lost link restarts no poll: neither the measuring
// poll (a Start deferred during a run) nor the range-warning poll (a Reset during the closing polls).
TEST_F(IntegratorRun, TheOneShotTimerStopsAtALostLink)
{
    for (const char* command : {":INTEGRATE:START", ":INTEGRATE:RESET"}) {
        SCOPED_TRACE(command);
        // A refused bus write is noticed by the send itself.
        ASSERT_TRUE(ConnectTo(TestLink::GPIB));
        TQELForm& f = *form;
        struct Timers {
            bool Poll;
            bool RangePoll;
        };
        std::vector<Timers> after;
        f.IntegBtnTimer->OnTimer = [&] {
            form->IntegBtnTimerTimer();
            after.push_back({form->MeasTimer->Enabled(), form->WarnRangeTimer->Enabled()});
        };
        const bool start = std::string(command) == ":INTEGRATE:START";
        if (start) {
            PressStart();
            ASSERT_TRUE(WaitUntil([&] { return CountOf(kNumericPoll) >= 2; })) << IntegState();
        } else {
            ClickStart();
            ASSERT_TRUE(WaitUntil([&] {
                return f.IntegState.IntegPollCount >= 2 && f.ExchangeState.ReplyHandled == 1;
            })) << IntegState();
            f.IntegStopBtn->Click();
        }
        const QString state = f.IntegStateLab->Caption();
        Fault lost = Fault::Make(FaultKind::GpibWriteError, command);
        lost.exact = true;
        lost.gpibError = GPIB_ENOL;
        session->Instrument.AddFault(lost);
        if (start)
            ClickStart();
        else
            f.IntegResetBtn->Click();
        // Only what follows the click's own question counts.
        MessageBoxes::Clear();
        ASSERT_TRUE(WaitUntil([&] { return !after.empty(); })) << IntegState();
        EXPECT_EQ(f.OffLine, 1);
        EXPECT_FALSE(after[0].Poll);
        EXPECT_FALSE(after[0].RangePoll);
        EXPECT_EQ(f.IntegStateLab->Caption(), state);
        PumpEvents(200);
        EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
        form.reset();
        session.reset();
    }
}

TEST_F(IntegratorRun, AStartIsRefusedWithoutASetTimeOrAfterARefusedEdit)
{
    ASSERT_TRUE(ConnectTo(TestLink::LAN));
    TQELForm& f = *form;
    f.IntegMode->SetItemIndex(1);
    SetTime("0", "0", "0");
    ClickStart();
    EXPECT_EQ(Texts(), " Setting time is not set !\n");
    EXPECT_EQ(f.IntegState.Integrating, 0);

    // A refused edit's mark is only acknowledged.
    MessageBoxes::Clear();
    f.InputInvalid = 1;
    SetTime("0", "0", "5");
    ClickStart();
    EXPECT_EQ(f.InputInvalid, 0);
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(f.IntegState.Integrating, 0);
    // So is an empty set-time edit, which takes the focus.
    SetTime("0", "", "5");
    ClickStart();
    EXPECT_EQ(Texts(), "");
    EXPECT_EQ(f.IntegState.Integrating, 0);
    EXPECT_TRUE(Log().empty());

    // A setting that gave up makes the next Start report the link lost.
    f.ExchangeState.RetryCount = 3;
    ClickStart();
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
    EXPECT_EQ(f.IntegState.Integrating, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(IntegratorRun, CancelStartsWithoutLogsAndResetWhileRunningDoesNothing)
{
    ASSERT_TRUE(ConnectTo(TestLink::LAN, "QEL-4102"));
    TQELForm& f = *form;
    ClickStart();
    EXPECT_EQ(Texts(), "Will the parameters be recorded ?\n");
    EXPECT_FALSE(f.LogCheck->Checked());
    EXPECT_FALSE(f.LogTimer->Enabled());
    EXPECT_EQ(f.IntegState.Integrating, 1);
    EXPECT_EQ(f.IntegState.IntegPollCount, 0);
    ASSERT_TRUE(WaitUntil([&] {
        return f.IntegState.IntegPollCount >= 2 && f.ExchangeState.ReplyHandled == 1;
    })) << IntegState();

    // Reset only acts on a stopped or timed-out integration, whatever the buttons.
    f.IntegResetBtn->setEnabled(true);
    f.IntegResetBtn->Click();
    PumpEvents(100);
    EXPECT_EQ(CountOf(":INTEGRATE:RESET"), 0u);
    EXPECT_EQ(f.IntegStateLab->Caption(), "Running");
    EXPECT_EQ(f.IntegState.Integrating, 1);

    // A start after a stop counts its polls on from the first.
    ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << IntegState();
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << IntegState();
    MessageBoxes::Clear();
    f.InputInvalid = 1; // the checks of a start from idle are skipped
    ClickStart();
    EXPECT_EQ(f.IntegState.IntegPollCount, 1);
    EXPECT_EQ(f.IntegStateLab->Caption(), "Running");
    EXPECT_EQ(f.InputInvalid, 1);
    ASSERT_TRUE(WaitUntil([&] { return f.ExchangeState.ReplyHandled == 1; })) << IntegState();
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled(); })) << IntegState();

    // On the basic family the reset leaves the instrument averaging over 2: the page follows
    // without a command.
    f.AVGSetup->SetItemIndex(3);
    f.SentSettings1[Settings1::SentAveraging] = 3;
    f.MeasAvgStatusLab->SetCaption("AVG-8");
    session->Instrument.ClearLog();
    f.IntegResetBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Reset"; })) << IntegState();
    EXPECT_EQ(f.AVGSetup->ItemIndex(), 1);
    EXPECT_EQ(f.SentSettings1[Settings1::SentAveraging], 1);
    EXPECT_EQ(f.MeasAvgStatusLab->Caption(), "AVG-2");
    EXPECT_EQ(f.ReportMeasAvgStatusLab->Caption(), "AVG-2");
    EXPECT_EQ(Log(), std::vector<std::string>{":INTEGRATE:RESET"});
    EXPECT_EQ(session->Instrument.Memory().AvgCount, 1);
    EXPECT_EQ(f.OffLine, 0) << Texts();
}

namespace {

class IntegratorLog : public IntegratorRun
{
protected:
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    static size_t EndMarks(const std::vector<std::string>& lines)
    {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), "**********END**********"));
    }

    QTemporaryDir measResult;
};

} // namespace

TEST_F(IntegratorLog, TheEndMarkIsWrittenOncePerIntegration)
{
    ASSERT_TRUE(ConnectTo(TestLink::LAN));
    TQELForm& f = *form;
    ASSERT_TRUE(measResult.isValid());
    f.MeasResultFolder = measResult.path().toStdString();
    f.LogCheck->SetChecked(true);

    // A Standard integration: the log timer ends the log at the time-out, the reset adds nothing.
    // Its time leaves a loaded machine room for the first record, which names the file.
    f.IntegMode->UserSelect(1);
    SetTime("0", "0", "10");
    ClickStart();
    EXPECT_EQ(Texts(), "") << "no question while logging is on";
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled() && !f.LogTimer->Enabled(); })) << IntegState();
    EXPECT_EQ(f.IntegStateLab->Caption(), "Timeout");
    const std::string first = f.LogFilePaths[kIntegMeasPathEntry];
    ASSERT_FALSE(first.empty());
    f.IntegResetBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Reset"; })) << IntegState();
    std::vector<std::string> lines = Lines(first);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[5], "Mode:Standard");
    EXPECT_EQ(lines.back(), "**********END**********");
    EXPECT_EQ(EndMarks(lines), 1u);

    // A Manual integration started anew, stopped and reset: its own file, ended by the reset.
    f.IntegMode->UserSelect(0);
    PumpEvents(100); // the next run's names are a second later
    ClickStart();
    ASSERT_TRUE(WaitUntil([&] {
        return f.LogState.IntegLogRecordNo >= 2 && f.ExchangeState.ReplyHandled == 1;
    })) << IntegState();
    f.IntegStopBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled() && !f.LogTimer->Enabled(); })) << IntegState();
    const std::string second = f.LogFilePaths[kIntegMeasPathEntry];
    ASSERT_NE(second, first);
    EXPECT_EQ(EndMarks(Lines(second)), 0u);
    f.IntegResetBtn->Click();
    ASSERT_TRUE(WaitUntil([&] { return f.IntegStateLab->Caption() == "Reset"; })) << IntegState();
    lines = Lines(second);
    EXPECT_EQ(lines[5], "Mode:  Manual");
    EXPECT_EQ(lines.back(), "**********END**********");
    EXPECT_EQ(EndMarks(lines), 1u);
    EXPECT_EQ(EndMarks(Lines(first)), 1u);
    EXPECT_EQ(f.LogState.IntegLogging, 0);
    EXPECT_EQ(f.OffLine, 0) << Texts();
}
