// A window connected to a simulated instrument with a standby load, on the test report page, whose
// test runs a test steps tick by tick: the run's timer is left to the test.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/SimFixture.h"
#include "support/Wait.h"

class ReportTest : public SimFormTest
{
protected:
    // Connects (the instrument prepared by `prepare` first) and enters the report page.
    [[nodiscard]] ::testing::AssertionResult
    Connect(TestLink link, const std::string& model,
            const std::function<void(sim::Instrument&)>& prepare = {})
    {
        // A serial exchange reads what has come after fixed pauses: it needs more of them.
        if (link == TestLink::RS232 || link == TestLink::USB)
            SetTimeScale(0.2);
        // The test driver library scales its GPIB time-outs by the setting, as the program does.
        ExportTimeScale();
        Start(link, model);
        session->Instrument.SetStandbyLoad(true);
        if (prepare)
            prepare(session->Instrument);
        session->Connect(*form);
        if (form->Connected != 1)
            return ::testing::AssertionFailure()
                   << LinkName(link) << " " << model << " did not connect: " << Texts();
        // The ticks are the test's; the range-warning poll would put its queries between them.
        form->ReportTestTimer->OnTimer = [] {};
        form->WarnRangeTimer->OnTimer = [] {};
        MessageBoxes::Clear();
        return ::testing::AssertionSuccess();
    }

    [[nodiscard]] ::testing::AssertionResult Enter()
    {
        form->TestReportItem2->Click();
        if (form->TestReportMode != 1)
            return ::testing::AssertionFailure() << "the report page was not entered: " << Texts();
        return ::testing::AssertionSuccess();
    }

    void SetStopTime(const char* hh, const char* mm, const char* ss)
    {
        form->ReportStopHHEdit->SetText(QString::fromLatin1(hh));
        form->ReportStopMMEdit->SetText(QString::fromLatin1(mm));
        form->ReportStopSSEdit->SetText(QString::fromLatin1(ss));
    }

    // Start, with the instrument's transcript of it.
    std::vector<std::string> PressStart()
    {
        session->Instrument.ClearLog();
        form->TestReportStartBtn->Click();
        std::vector<std::string> log = session->Instrument.Log();
        session->Instrument.ClearLog();
        return log;
    }

    // One tick; when it asked the instrument, waits until the reply has been handled (or the run has
    // ended, or the link is lost).
    [[nodiscard]] ::testing::AssertionResult Tick()
    {
        const bool asks = form->ExchangeState.ReplyHandled == 1;
        form->ReportTestTimerTimer();
        if (asks && form->Measuring && !form->OffLine && !WaitUntil([&] {
                return form->ExchangeState.ReplyHandled == 1 || !form->Measuring || form->OffLine;
            }))
            return ::testing::AssertionFailure() << "the reply was never handled: " << State();
        return ::testing::AssertionSuccess();
    }

    // Ticks until `count` are done or one fails.
    [[nodiscard]] ::testing::AssertionResult Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            if (::testing::AssertionResult ticked = Tick(); !ticked)
                return ticked << " (tick " << i + 1 << " of " << count << ")";
        return ::testing::AssertionSuccess();
    }

    // A tick whose query is to find no reply: waits only until the instrument has received it.
    [[nodiscard]] ::testing::AssertionResult TickWithoutReply()
    {
        const size_t received = session->Instrument.LogSize();
        const bool asks = form->ExchangeState.ReplyHandled == 1;
        form->ReportTestTimerTimer();
        if (asks && !WaitUntil([&] { return session->Instrument.LogSize() > received; }))
            return ::testing::AssertionFailure() << "the query never reached the instrument: " << State();
        return ::testing::AssertionSuccess();
    }

    QString Cell(int column, int row) const { return form->ReportResultMeasGrid->Cells(column, row); }
    std::string Text(int column, int row) const { return Cell(column, row).toStdString(); }
    // Average, maximum and minimum of a result row.
    std::vector<std::string> Row(int row) const { return {Text(4, row), Text(5, row), Text(6, row)}; }

    static std::string Texts()
    {
        std::string all;
        for (const QString& text : MessageBoxes::Texts())
            all += text.toStdString() + "\n";
        return all;
    }

    std::string State() const
    {
        const TQELForm& f = *form;
        return "measuring " + std::to_string(f.Measuring) + ", handled " +
               std::to_string(f.ExchangeState.ReplyHandled) + ", off-line " + std::to_string(f.OffLine) +
               ", timeouts " + std::to_string(f.ExchangeState.TimeoutCount) + "/" +
               std::to_string(f.ExchangeState.TimeoutRounds) + ", ticks " +
               std::to_string(f.ReportRun.ReportTickCount) + ", last " + f.ExchangeState.LastCommand +
               ", boxes: " + Texts();
    }
};
