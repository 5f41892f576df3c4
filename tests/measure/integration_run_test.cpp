// The poll of an integration-only run: the error-queue drain after each reply, the end
// after the stop's last polls, and a measuring Start deferred until the poll pauses.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/Link.h"
#include "measure/RunFixture.h"
#include "platform/Colors.h"
#include "platform/Indicators.h"
#include "platform/ThreadComponent.h"
#include "support/FormFixture.h"

namespace {

class IntegrationRun : public RunTest
{
protected:
    // The integrator's Start without a measuring run (Manual mode, no logging).
    [[nodiscard]] ::testing::AssertionResult StartIntegrationOnly()
    {
        MessageBoxes::QueueAnswer(IDCANCEL);
        form->IntegStartBtn->Click();
        if (form->IntegState.Integrating != 1)
            return ::testing::AssertionFailure() << "the integration did not start: " << Texts();
        if (!form->MeasTimer->Enabled())
            return ::testing::AssertionFailure() << "the poll did not start";
        // Only the logging question was asked.
        if (Texts() != "Will the parameters be recorded ?\n")
            return ::testing::AssertionFailure() << "asked: " << Texts();
        MessageBoxes::Clear();
        session->Instrument.ClearLog();
        return ::testing::AssertionSuccess();
    }

    // The integrator's Stop without a measuring run, taken while the turn is the sender's.
    [[nodiscard]] ::testing::AssertionResult StopIntegration()
    {
        if (!WaitUntil([&] { return form->ExchangeState.ReplyHandled == 1; }))
            return ::testing::AssertionFailure() << "the turn never came back to the sender";
        form->IntegStopBtn->Click();
        if (form->IntegState.IntegStopping != 1)
            return ::testing::AssertionFailure() << "the integration is not stopping";
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> Log() const { return session->Instrument.Log(); }
};

struct LinkCase {
    TestLink Link;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << LinkName(c.Link); }

class IntegrationRunOnLink : public IntegrationRun, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(IntegrationRunOnLink, DrainsTheErrorQueueAfterEachReplyAndEndsAfterTheStopsLastPoll)
{
    ASSERT_TRUE(Connect(GetParam().Link, "QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] { return CountOf(":NUMERIC:VALUE?") >= 3; }));
    // Each reply is followed by the error-queue query before the next poll.
    std::vector<std::string> log = Log();
    auto firstPoll = std::find(log.begin(), log.end(), ":NUMERIC:VALUE?");
    ASSERT_NE(firstPoll, log.end());
    auto next = std::find(firstPoll + 1, log.end(), ":NUMERIC:VALUE?");
    ASSERT_NE(next, log.end());
    EXPECT_NE(std::find(firstPoll, next, ":STATUS:ERROR?"), next);
    EXPECT_EQ(f.ExchangeState.RetryCount, 0);
    EXPECT_GE(f.IntegState.IntegPollCount, 2);

    ASSERT_TRUE(StopIntegration());
    session->Instrument.ClearLog();
    ASSERT_TRUE(WaitUntil([&] { return !f.MeasTimer->Enabled(); }));
    EXPECT_EQ(CountOf(":NUMERIC:VALUE?"), 2u);
    EXPECT_EQ(f.IntegState.IntegFinished, 0);
    EXPECT_EQ(f.ExchangeState.ReplyHandled, 0);
    EXPECT_EQ(f.MeasStatusLed1->Color(), clRed);
    EXPECT_TRUE(f.WarnRangeTimer->Enabled());
    if (TIdThreadComponent* reader = f.ActiveLink->Reader()) {
        EXPECT_TRUE(reader->Stopped());
    }
    // The measuring poll asks nothing more; only the range poll goes on, with the range queries of
    // the auto ranges the connection recalled.
    size_t asked = Log().size();
    WaitUntil([] { return false; }, 300);
    std::vector<std::string> after = Log();
    for (size_t line = asked; line < after.size(); ++line)
        EXPECT_TRUE(after[line] == ":RECALL:WARN?" || after[line] == ":VOLTAGE:RANGE?" ||
                    after[line] == ":CURRENT:RANGE?")
            << after[line];
    EXPECT_EQ(f.OffLine, 0);
}

TEST_P(IntegrationRunOnLink, AMeasuringStartWaitsForThePollToPauseAndIsThenCarriedOut)
{
    ASSERT_TRUE(Connect(GetParam().Link, "QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] { return CountOf(":NUMERIC:VALUE?") >= 2; }));
    session->Instrument.ClearLog();
    PressStart();
    EXPECT_EQ(f.IntegState.IntegActionPending, 1);
    EXPECT_EQ(f.Measuring, 1);
    // The item set-up waits: nothing goes out from the click itself.
    EXPECT_EQ(CountOf(":NUMERIC:NUMBER 10"), 0u) << Texts();
    ASSERT_TRUE(
        WaitUntil([&] { return f.IntegState.IntegActionPending == 0 && CountOf(":NUMERIC:VALUE?") >= 2; }));
    std::vector<std::string> log = Log();
    auto setUp = std::find_if(log.begin(), log.end(),
                              [](const std::string& line) { return line.rfind(":NUMERIC:NUMBER ", 0) == 0; });
    ASSERT_NE(setUp, log.end());
    // No poll between the click and the set-up; the poll resumes after it.
    EXPECT_EQ(std::find(log.begin(), setUp, ":NUMERIC:VALUE?"), setUp);
    EXPECT_NE(std::find(setUp, log.end(), ":NUMERIC:VALUE?"), log.end());
    ASSERT_TRUE(WaitUntil([&] { return !f.ListMeasGrid->Cells(2, 1).isEmpty(); }));
    EXPECT_TRUE(f.MeasTimer->Enabled());
    EXPECT_EQ(f.OffLine, 0);
}

TEST_F(IntegrationRun, AMeasuringStartDuringTheStopsLastPollsWaitsToo)
{
    ASSERT_TRUE(Connect(TestLink::LAN, "QEL-4201"));
    TQELForm& f = *form;
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] { return CountOf(":NUMERIC:VALUE?") >= 2; }));
    ASSERT_TRUE(StopIntegration());
    session->Instrument.ClearLog();
    PressStart();
    // The stop's last polls still run: the item set-up waits for them to pause.
    EXPECT_EQ(f.IntegState.IntegActionPending, 1);
    std::vector<std::string> log = Log();
    EXPECT_EQ(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.rfind(":NUMERIC:NUMBER ", 0) == 0; }),
              log.end());
    ASSERT_TRUE(WaitUntil(
        [&] { return f.IntegState.IntegActionPending == 0 && !f.ListMeasGrid->Cells(2, 1).isEmpty(); }));
    EXPECT_TRUE(f.MeasTimer->Enabled());
    EXPECT_EQ(f.OffLine, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, IntegrationRunOnLink,
                         testing::Values(LinkCase{TestLink::RS232}, LinkCase{TestLink::LAN},
                                         LinkCase{TestLink::GPIB}),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             return LinkName(info.param.Link);
                         });

TEST_F(IntegrationRun, ClassOneErrorQueueMatchesWithACarriageReturnOnlyTerminator)
{
    ASSERT_TRUE(Connect(TestLink::RS232, "QEL-4102", [](sim::Instrument& instrument) {
        instrument.SetSerialTerminator(sim::Terminator::CR);
    }));
    ASSERT_EQ(form->ReplyTerminator, 1);
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] { return CountOf(":NUMERIC:VALUE?") >= 4; }));
    EXPECT_EQ(CountOf("*CLS"), 0u);
    EXPECT_EQ(form->ExchangeState.RetryCount, 0);
    EXPECT_EQ(form->OffLine, 0);
}

TEST_F(IntegrationRun, AnErrorQueueThatDoesNotClearIsALostLinkAtTheNextTick)
{
    ASSERT_TRUE(Connect(TestLink::RS232, "QEL-4201"));
    sim::Fault stuck = sim::Fault::Make(sim::FaultKind::ReplaceReply, ":STATUS:ERROR?", -1);
    stuck.text = "-113,\"Undefined header\"";
    session->Instrument.AddFault(stuck);
    ASSERT_TRUE(StartIntegrationOnly());
    ASSERT_TRUE(WaitUntil([&] { return form->OffLine != 0; }));
    // The first query and three resends, each after a clear.
    EXPECT_EQ(CountOf(":STATUS:ERROR?"), 4u);
    EXPECT_EQ(CountOf("*CLS"), 3u);
    EXPECT_EQ(Texts(), "''Tessivar'' Connection Off-Line !\n");
}

using DeferredAction = FormTest;

TEST_F(DeferredAction, WaitsWhileTheReaderIsStillOnTheLink)
{
    TQELForm& f = *form;
    f.MeasTimer->SetEnabled(true);
    f.IntegState.IntegActionPending = 1;
    f.ExchangeState.ReplyHandled = 0;
    f.ExchangeState.ReaderInPass = 1;
    f.MeasTimerTimer();
    EXPECT_FALSE(f.IntegBtnTimer->Enabled());
    EXPECT_TRUE(f.MeasTimer->Enabled());
    EXPECT_EQ(f.IntegState.IntegBtnTimerArmed, 0);
    // Once the reader has left the link the action is handed to its timer.
    f.ExchangeState.ReaderInPass = 0;
    f.MeasTimerTimer();
    EXPECT_TRUE(f.IntegBtnTimer->Enabled());
    EXPECT_FALSE(f.MeasTimer->Enabled());
    EXPECT_EQ(f.IntegState.IntegBtnTimerArmed, 1);
    f.IntegBtnTimer->SetEnabled(false);
    f.IntegState.IntegActionPending = 0;
}

} // namespace
