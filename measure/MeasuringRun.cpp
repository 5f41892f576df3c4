// The measuring run: Start and Stop, the one-second poll tick, the poll query of
// each reply kind and their order, and the instrument error-queue drain.
#include "app/Qel.h"

#include <algorithm>
#include <exception>
#include <span>

#include "link/Link.h"
#include "measure/ErrorQueueAnswer.h"
#include "measure/PollReply.h"
#include "platform/Charts.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/ThreadComponent.h"

namespace {

void ClearFirstSeries(std::initializer_list<TChart*> charts)
{
    for (TChart* chart : charts)
        chart->Series(0)->Clear();
}

} // namespace

void TQELForm::ConnectPollEvents()
{
    MeasItemStartBtn->OnClick = [this] { MeasItemStartBtnClick(); };
    MeasItemStopBtn->OnClick = [this] { MeasItemStopBtnClick(); };
    MeasTimer->OnTimer = [this] { MeasTimerTimer(); };
    IntegBtnTimer->OnTimer = [this] { IntegBtnTimerTimer(); };
    QELCom->OnRxChar = [this](int count) { QELComRxChar(count); };
    GpibThread->OnRun = [this] { GpibThreadRun(); };
    LanThread->OnRun = [this] { LanThreadRun(); };
}

void TQELForm::StopReaderThread()
{
    if (TIdThreadComponent* reader = ReaderThread())
        reader->Stop();
}

void TQELForm::HandOverTurn()
{
    ExchangeState.ReplyHandled = 0;
    if (TIdThreadComponent* reader = ReaderThread())
        reader->Wake();
}

void TQELForm::StartPollTimer()
{
    if (MeasTimer->Enabled())
        return;
    ExchangeState.TimeoutRounds = 0;
    ExchangeState.ReplyInProgress = 0;
    ExchangeState.PendingWaitTicks = 0;
    if (TIdThreadComponent* reader = ReaderThread())
        reader->Start();
    LedPhase = 1;
    MeasTimer->SetEnabled(true);
    ExchangeState.PollSending = 0;
}

void TQELForm::WaitForReaderIdle()
{
    TIdThreadComponent* reader = ReaderThread();
    // A pass ends within one read time-out (3 s on GPIB, 1 s on LAN). Joining is safe: a
    // stopped reader's hand-overs are called off, so it never waits for the main thread; the
    // next Start makes a fresh thread.
    if (reader != nullptr && reader->Stopped())
        reader->WaitFor();
    FinishGoingOffline();
}

// Before a run starts, a refused edit, the log name and interval and the integrator's set time must
// pass; a refusal is cleared, so the next press checks again.
bool TQELForm::RunInputsAccepted()
{
    if (InputInvalid) {
        InputInvalid = 0;
        return false;
    }
    LogFileNameEditExit();
    if (InputInvalid) {
        InputInvalid = 0;
        return false;
    }
    LogTimeEditExit();
    if (InputInvalid) {
        InputInvalid = 0;
        return false;
    }
    return CheckIntegSetTime();
}

void TQELForm::MeasItemStartBtnClick()
{
    if (ExchangeState.RetryCount >= 3) {
        ReportConnectionLost();
        return;
    }
    if (!Measuring && !IntegState.Integrating && !IntegState.IntegStopping && !RunInputsAccepted())
        return;
    if (!LogCheck->Checked() &&
        MessageBox(QStringLiteral("Will the parameters be recorded ?"), MB_OKCANCEL) == IDOK)
        LogCheck->SetChecked(true);
    if (!Measuring && !IntegState.Integrating)
        TestReportItem2->SetEnabled(false);
    MeasGroupBox->SetFocus();
    WarnRangeTimer->SetEnabled(false);

    ClearFirstSeries({VoltChart, CurrentChart, HarmonicsVChart, HarmonicsIChart});
    if (ModelClass >= 3) {
        ClearFirstSeries({VoltChart1, CurrentChart1, HarmonicsVChart1, HarmonicsIChart1});
        if (VoltCurrentGraph->Checked())
            WaveElement = ChartElement();
    }
    if (ModelClass >= 2) {
        ApplyTrendSettings();
        TrendScaleBtn->SetEnabled(false);
    }
    HarmonicsRejections = 0;

    // A poll that runs for the integrator alone (also its closing polls after a stop) is
    // handed over between two polls, so the item set-up never meets a poll reply.
    if (!Measuring && (IntegState.Integrating || (IntegState.IntegStopping && MeasTimer->Enabled()))) {
        ExchangeState.ReplyHandled = 0;
        IntegState.IntegActionPending = 1;
        IntegState.IntegBtnTimerArmed = 0;
    }
    Measuring = 1;
    StoppedWhileIntegrating = 0;
    if (!IntegState.IntegActionPending) {
        // The item set-up's first command waits, in the send path, for a reader stopped a moment
        // ago to leave the link.
        ClearListMeasResults();
        UpdateItemBoxes(0);
        ConfigureNumericItems();
        if (OffLine)
            return;
        FirstReplyPending = 1;
        ExchangeState.ReplyHandled = 1;
        ExchangeState.TimeoutCount = 0;
    }
    ExchangeState.ReplyMode = 0;
    StartPollTimer();
    MeasItemStartBtn->SetEnabled(false);
    MeasItemStopBtn->SetEnabled(true);
    SetMeasureControlsEnabled();

    MeasStartLogArms();
}

void TQELForm::MeasItemStopBtnClick()
{
    if (IntegState.Integrating) {
        ExchangeState.ReplyHandled = 0;
        IntegState.IntegActionPending = 1;
        IntegState.IntegBtnTimerArmed = 0;
    }
    Measuring = 0;
    MeasGroupBox->SetFocus();
    if (!IntegState.Integrating) {
        // Stop returns at once; the reader's pass ends on its own, and the next exchange
        // (the range poll) waits for it rather than meet a read still under way.
        StopReaderThread();
        ExchangeState.ReplyInProgress = 0;
        ExchangeState.PendingWaitTicks = 0;
        IntegState.IntegActionPending = 0;
        IntegState.IntegBtnTimerArmed = 0;
        LedPhase = 0;
        MeasTimer->SetEnabled(false);
        SetMeasureLed("Red");
        ExchangeState.ReplyHandled = 0;
        ExchangeState.TimeoutCount = 0;
        ExchangeState.TimeoutRounds = 0;
    }
    MeasStopLogArms();
    if (IntegState.Integrating || IntegState.IntegStopping) {
        MeasItemStartBtn->SetEnabled(false);
        StoppedWhileIntegrating = 1;
    } else {
        TestReportItem2->SetEnabled(true);
        MeasItemStartBtn->SetEnabled(true);
    }
    MeasItemStopBtn->SetEnabled(false);
    if (ModelClass >= 2)
        TrendScaleBtn->SetEnabled(true);
    if (!IntegState.Integrating) {
        WarnRangeTimer->SetEnabled(true);
        RangePollPaused = 0;
    }
    if (IntegState.IntegStopping && IntegState.IntegItemSetSent)
        IntegState.IntegItemSetSent = 0;
    SetMeasureControlsEnabled();
}

void TQELForm::MeasTimerTimer()
{
    if (LedPhase == 1) {
        SetMeasureLed("Lime");
        LedPhase = 0;
    } else {
        SetMeasureLed("Red");
        LedPhase = 1;
    }

    if (ExchangeState.ReplyHandled == 1) {
        ExchangeState.TimeoutCount = 0;
        ExchangeState.PollSending = 1;
        SendPollQuery();
        ExchangeState.PollSending = 0;
        HandOverTurn();
        if (IntegState.Integrating && !IntegState.IntegStopping && IntegState.IntegPollCount < 3)
            ++IntegState.IntegPollCount;
    } else if (IntegState.IntegActionPending == 1) {
        // A deferred action waits for the reply in progress, at most 10 ticks.
        if (ExchangeState.ReplyInProgress == 1) {
            if (++ExchangeState.PendingWaitTicks > 10) {
                ExchangeState.PendingWaitTicks = 0;
                ExchangeState.ReplyInProgress = 0;
                NextReplyMode();
            }
        } else if (IntegState.IntegBtnTimerArmed == 1) {
        } else if (ExchangeState.ReaderInPass == 1) {
            // The reader still waits on the link (one read time-out at most): the action's
            // commands would meet its read.
        } else {
            Sleep(150);
            IntegBtnTimer->SetEnabled(true);
            MeasTimer->SetEnabled(false);
            IntegState.IntegBtnTimerArmed = 1;
        }
        return;
    } else if (ActiveLink && ActiveLink->Reader() == nullptr) {
        // The serial port's replies come as its events: the tick counts the time-out.
        if (ExchangeState.ReplyInProgress != 1)
            ++ExchangeState.TimeoutCount;
        if (ExchangeState.TimeoutCount > 15) {
            // The same kind of query goes out again on the next tick.
            ExchangeState.ReplyHandled = 1;
            ++ExchangeState.TimeoutRounds;
        }
    }
    if (ExchangeState.TimeoutRounds > 3) {
        ReportConnectionLost();
        ExchangeState.TimeoutRounds = 0;
    }
    if (ExchangeState.RetryCount > 2)
        ReportConnectionLost();
}

void TQELForm::SendPollQuery()
{
    ExchangeState.ReplyText.clear();
    ReplyRejected = 0;
    ExchangeState.ReplyOverrun = 0;
    PollQueries queries = PollQueriesFor(ModelClass, WaveElement);
    switch (ExchangeState.ReplyMode) {
    case 0:
        SendCommand(queries.Numeric);
        if (!OffLine && IntegState.IntegStopping &&
            IntegState.IntegStopPolls < IntegState.IntegStopPollLimit) {
            if (++IntegState.IntegStopPolls >= IntegState.IntegStopPollLimit)
                IntegState.IntegFinished = 1;
        }
        break;
    case 1:
        SendCommand(queries.Harmonics);
        break;
    case 2:
        ExchangeState.ReplyLength = 0;
        SendCommand(IOType == kIoRs232 ? queries.WaveAll : queries.WaveVoltage);
        break;
    default:
        break;
    }
}

void TQELForm::NextReplyMode(int zeroBytes)
{
    TRadioGroup* thd = ModelClass == 1 ? THDSetup : THDSetup1;
    bool harmonicsOn = thd->ItemIndex() != 2;
    auto toWaveform = [&] {
        ExchangeState.ReplyMode = 2;
        std::fill_n(ExchangeState.ReplyBuffer.begin(),
                    std::clamp(zeroBytes, 0, static_cast<int>(kReplyDataAreaSize)), 0);
    };
    switch (ExchangeState.ReplyMode) {
    case 0:
        if (harmonicsOn && THDGraph->Checked())
            ExchangeState.ReplyMode = 1;
        else if (VoltCurrentGraph->Checked())
            toWaveform();
        break;
    case 1:
        if (VoltCurrentGraph->Checked())
            toWaveform();
        else
            ExchangeState.ReplyMode = 0;
        break;
    case 2:
        ExchangeState.ReplyMode = 0;
        break;
    default:
        break;
    }
}

void TQELForm::ClearErrorQueue()
{
    static const std::string query = ":STATUS:ERROR?\r\n";
    static const std::string clear = "*CLS\r\n";
    if (!ActiveLink)
        return;
    TLink& link = *ActiveLink;
    const TErrorQueuePauses pauses = link.ErrorQueuePauses();
    // GPIB reads into the read window, the second half of the reply buffer.
    std::span<std::uint8_t> window(ExchangeState.ReplyBuffer.data() + kReplyDataAreaSize,
                                   kReplyReadWindowSize);
    // The answer is the text the read brought; a failed read brings none.
    auto answer = [&] {
        return CutErrorQueueAnswer(link.ReadOnce(window, pauses.AnswerWait).Text, ModelClass,
                                   ReplyTerminator);
    };
    try {
        ExchangeState.RetryCount = 0;
        link.ClearInput();
        link.WriteRaw(query);
        Sleep(pauses.AfterQuery);
        std::string text = answer();
        const std::string_view expected = EmptyErrorQueueAnswer(ModelClass);
        while (text != expected) {
            text.clear();
            if (ExchangeState.RetryCount >= 3)
                break; // left at 3: the next tick reports the lost link
            link.ClearInput();
            link.WriteRaw(clear);
            if (pauses.ClearAfterClear)
                link.ClearInput();
            Sleep(pauses.InResend);
            link.WriteRaw(query);
            Sleep(pauses.InResend);
            text = answer();
            ++ExchangeState.RetryCount;
        }
    } catch (const std::exception&) {
        ReportConnectionLost();
    }
}
