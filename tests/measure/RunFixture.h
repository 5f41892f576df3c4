// A connected window whose measuring run a test drives, with the poll queries the
// simulated instrument received and a count of the poll ticks.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>

#include "platform/Clock.h"
#include "support/SimFixture.h"
#include "support/Wait.h"

inline bool IsPollLine(const std::string& line)
{
    return line.rfind(":NUMERIC:VALUE?", 0) == 0 || line.rfind(":RECALL:THD:ALL?", 0) == 0 ||
           line.rfind(":RECALL:PROCESSOR:AD:", 0) == 0;
}

class RunTest : public SimFormTest
{
protected:
    // Connects, counts the poll ticks, and leaves logging off (the question is answered Cancel).
    // `prepare` sets the instrument up before the window connects.
    [[nodiscard]] ::testing::AssertionResult
    Connect(TestLink link, const std::string& model,
            const std::function<void(sim::Instrument&)>& prepare = {})
    {
        // A serial exchange reads what has come after fixed pauses, without waiting for more:
        // under a loaded machine it needs more of its real pauses than the other links do.
        if (link == TestLink::RS232 || link == TestLink::USB)
            SetTimeScale(0.2);
        // The test driver library scales its GPIB time-outs by the setting, as the program does.
        ExportTimeScale();
        Start(link, model);
        if (prepare)
            prepare(session->Instrument);
        session->Connect(*form);
        if (form->Connected != 1)
            return ::testing::AssertionFailure()
                   << LinkName(link) << " " << model << " did not connect: " << Texts();
        form->MeasTimer->OnTimer = [this] {
            ++ticks;
            form->MeasTimerTimer();
            if (form->OffLine && offLineTick == 0)
                offLineTick = ticks;
        };
        MessageBoxes::Clear();
        session->Instrument.ClearLog();
        return ::testing::AssertionSuccess();
    }

    void PressStart()
    {
        MessageBoxes::QueueAnswer(IDCANCEL);
        form->MeasItemStartBtn->Click();
    }

    // The poll queries received since the last ClearLog, in order.
    std::vector<std::string> PollQueries() const
    {
        std::vector<std::string> polls;
        for (const std::string& line : session->Instrument.Log())
            if (IsPollLine(line))
                polls.push_back(line);
        return polls;
    }

    size_t CountOf(const std::string& command) const
    {
        size_t n = 0;
        for (const std::string& line : session->Instrument.Log())
            n += line == command;
        return n;
    }

    // The message boxes shown, one per line.
    static std::string Texts()
    {
        std::string all;
        for (const QString& text : MessageBoxes::Texts())
            all += text.toStdString() + "\n";
        return all;
    }

    // The run's state, for failure messages.
    std::string State() const
    {
        TQELForm& f = *form;
        return "ticks " + std::to_string(ticks) + ", off-line " + std::to_string(f.OffLine) + ", timer " +
               std::to_string(f.MeasTimer->Enabled()) + ", handled " +
               std::to_string(f.ExchangeState.ReplyHandled) + ", mode " +
               std::to_string(f.ExchangeState.ReplyMode) + ", retries " +
               std::to_string(f.ExchangeState.RetryCount) + ", timeouts " +
               std::to_string(f.ExchangeState.TimeoutCount) + "/" +
               std::to_string(f.ExchangeState.TimeoutRounds) + ", last " + f.ExchangeState.LastCommand +
               ", text [" + f.ExchangeState.ReplyText.substr(0, 60) + "], boxes: " + Texts();
    }

    int ticks = 0;
    int offLineTick = 0;
};
