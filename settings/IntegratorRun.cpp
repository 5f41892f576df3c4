// The integrator's run control: Start, Stop and Reset, the deferred action carried out
// between two polls, the set-time check, the Standard-mode time-out and the elapsed time.
#include "app/Qel.h"

#include <algorithm>

#include "link/Link.h"
#include "measure/NumericValue.h"
#include "platform/Clock.h"
#include "platform/Indicators.h"
#include "platform/SerialPort.h"
#include "platform/ThreadComponent.h"
#include "settings/RatioText.h"

namespace {

constexpr int kModeManual = 0;
constexpr int kFuncAmpere = 1;
// The item "2" of the basic family's averaging group.
constexpr int kAveragingTwoItem = 1;
// The item set-up settles on the instrument before the set time follows it.
constexpr int kItemSetUpSettleMs = 100;
// The data area of the poll replies, zeroed before a deferred action.
constexpr int kReplyAreaZeroBytes = 5120;

enum class IntegAction { Start, Stop, Reset };

// A button pressed while the poll holds the link: the poll halts and hands the action over
// between two polls (the integrator's button timer runs it then).
void DeferIntegAction(TQELForm& f, IntegAction action)
{
    f.ExchangeState.ReplyHandled = 0;
    f.IntegState.IntegActionPending = 1;
    f.IntegState.IntegBtnTimerArmed = 0;
    f.IntegState.PendingIntegStart = action == IntegAction::Start;
    f.IntegState.PendingIntegStop = action == IntegAction::Stop;
    f.IntegState.PendingIntegReset = action == IntegAction::Reset;
}

} // namespace

bool TQELForm::IntegPollAwaitsReply() const
{
    // A reader thread reads the link and the last command while the turn is the receiver's.
    return ReaderThread() != nullptr && MeasTimer->Enabled() && ExchangeState.ReplyHandled == 0;
}

void TQELForm::EndIntegrationPoll()
{
    if (LogCheck->Checked())
        LogState.LogStopRequested = 1;
    MeasTimer->SetEnabled(false);
    StopReaderThread();
    LedPhase = 0;
    SetMeasureLed("Red");
    ExchangeState.ReplyHandled = 0;
    ExchangeState.TimeoutCount = 0;
    ExchangeState.TimeoutRounds = 0;
    ExchangeState.ReplyInProgress = 0;
    ExchangeState.PendingWaitTicks = 0;
}

void TQELForm::IntegStartBtnClick()
{
    if (ExchangeState.RetryCount >= 3) {
        ReportConnectionLost();
        return;
    }
    if (!IntegState.Integrating && !IntegState.IntegStopping && !Measuring && !RunInputsAccepted())
        return;
    if (IntegMode->ItemIndex() != kModeManual && IntegSetTimeHHEdit->IntValue() == 0 &&
        IntegSetTimeMMEdit->IntValue() == 0 && IntegSetTimeSSEdit->IntValue() == 0) {
        ShowWarning(QStringLiteral(" Setting time is not set !"));
        MeasureIntegratorPanel->SetFocus();
        return;
    }
    if (!LogCheck->Checked() &&
        MessageBox(QStringLiteral("Will the parameters be recorded ?"), MB_OKCANCEL) == IDOK)
        LogCheck->SetChecked(true);

    // A restart during the closing polls also waits while a reader thread is in the exchange.
    if (Measuring || IntegPollAwaitsReply()) {
        DeferIntegAction(*this, IntegAction::Start);
    } else {
        TestReportItem2->SetEnabled(false);
        WarnRangeTimer->SetEnabled(false);
        if (ListMeasItemScreenSync->Checked())
            ListMeasItemScreenSync->SetChecked(false);
        if (!IntegState.Integrating && !IntegState.IntegStopping && !IntegState.IntegItemSetSent) {
            ConfigureNumericItems();
            if (OffLine)
                return;
            Sleep(kItemSetUpSettleMs);
            if (IntegMode->ItemIndex() != kModeManual) {
                SetIntegTimer();
                if (OffLine)
                    return;
            }
        } else if (IntegState.IntegStopping && !IntegState.IntegItemSetSent) {
            ConfigureNumericItems();
            if (OffLine)
                return;
        }
    }

    // The arms read the run state before the start changes it.
    IntegStartLogArms();
    if (!IntegState.IntegActionPending) {
        SendIntegControl("Start");
        if (OffLine)
            return;
    }
    IntegState.IntegPollCount = (IntegState.Integrating || IntegState.IntegStopping) ? 1 : 0;
    IntegState.IntegStopPolls = 0;
    IntegState.IntegFinished = 0;
    IntegState.Integrating = 1;
    IntegState.IntegStopping = 0;
    if (!IntegState.IntegActionPending) {
        ExchangeState.ReplyHandled = 1;
        ExchangeState.TimeoutCount = 0;
    }
    StartPollTimer();
    SetMeasureControlsEnabled();
    ColorIntegStatus();
}

void TQELForm::IntegStopBtnClick()
{
    if (Measuring || IntegPollAwaitsReply()) {
        DeferIntegAction(*this, IntegAction::Stop);
    }
    if (!IntegState.IntegActionPending) {
        SendIntegControl("Stop");
        if (OffLine)
            return;
        ExchangeState.ReplyHandled = 1;
    }
    // The poll asks twice more, so that the final values are read, shown and logged.
    IntegState.Integrating = 0;
    IntegState.IntegStopping = 1;
    IntegState.IntegStopPolls = 0;
    IntegState.IntegFinished = 0;
}

void TQELForm::IntegResetBtnClick()
{
    const QString state = IntegStateLab->Caption();
    if (state != QStringLiteral("Stop") && state != QStringLiteral("Timeout"))
        return;
    if (WarnRangeTimer->Enabled())
        WarnRangeTimer->SetEnabled(false);
    // A start still waiting for the poll to halt is replaced by the reset.
    if (Measuring || IntegState.IntegActionPending) {
        DeferIntegAction(*this, IntegAction::Reset);
    }
    // Clearing the stop ends the closing polls' countdown: without a measuring run the poll
    // comes to rest here, before the range poll starts again.
    const bool closingPolls =
        !Measuring && !IntegState.IntegActionPending && IntegState.IntegStopping && MeasTimer->Enabled();
    IntegState.Integrating = 0;
    IntegState.IntegStopping = 0;
    IntegState.IntegItemSetSent = 0;
    IntegResetLogArms();
    if (!Measuring) {
        if (closingPolls)
            EndIntegrationPoll();
        MeasItemStartBtn->SetEnabled(true);
        TestReportItem2->SetEnabled(true);
        RangePollPaused = 0;
        StoppedWhileIntegrating = 0;
    }
    // The reset command always goes out from the timer.
    if (!IntegState.IntegActionPending) {
        IntegState.PendingIntegReset = 1;
        IntegBtnTimer->SetEnabled(true);
    }
    // The instrument's reset sets the averaging of the single-element basic family to 2;
    // nothing is sent for it.
    if (ModelClass == 1 && AVGSetup->ItemIndex() != kAveragingTwoItem) {
        AVGSetup->SetItemIndex(kAveragingTwoItem);
        SentSettings1[Settings1::SentAveraging] = kAveragingTwoItem;
        MeasAvgStatusLab->SetCaption(QStringLiteral("AVG-2"));
        ReportMeasAvgStatusLab->SetCaption(QStringLiteral("AVG-2"));
    }

    IntegState.IntegPollCount = 0;
    IntegState.IntegStopPolls = 0;
    IntegState.IntegFinished = 0;
    IntegState.IntegElapsedSeconds = 0;
    for (TDigitReadout* digits : {IntegTestTimeHH, IntegTestTimeMM, IntegTestTimeSS})
        digits->SetValue(0);
    for (TLabel* value : {IntegMeas, IntegMeas1, IntegMeas2})
        value->SetCaption(QStringLiteral("0.0000"));
    IntegElemAllMeasGrid->ClearCells(1, 4, 1, 3);
    const bool ampere = IntegFunc->ItemIndex() == kFuncAmpere;
    for (TLabel* unit : {IntegMeasUnit, IntegMeasUnit1, IntegMeasUnit2})
        unit->SetCaption(ampere ? QStringLiteral("mAh") : QStringLiteral("mWh"));
    if (!Measuring)
        RangePollPaused = 0;
    SetMeasureControlsEnabled();
    ColorIntegStatus();
}

void TQELForm::SendIntegControl(const std::string& word)
{
    ExchangeState.RetryCount = 0;
    const char* command = ":INTEGRATE:RESET";
    QString state = QStringLiteral("Reset");
    if (word == "Start") {
        command = ":INTEGRATE:START";
        state = QStringLiteral("Running");
    } else if (word == "Stop") {
        command = ":INTEGRATE:STOP";
        state = QStringLiteral("Stop");
    }
    SendCommand(command);
    if (OffLine)
        return;
    IntegStateLab->SetCaption(state);
    SetIntegButtons(word);
}

void TQELForm::IntegBtnTimerTimer()
{
    IntegBtnTimer->SetEnabled(false);
    if (IntegState.IntegActionPending == 1) {
        if (IntegState.PendingIntegStart || IntegState.PendingIntegStop || IntegState.PendingIntegReset) {
            if (ActiveLink)
                ActiveLink->ClearInput();
            std::fill_n(ExchangeState.ReplyBuffer.begin(), kReplyAreaZeroBytes, 0);
            ConfigureNumericItems();
            if (OffLine)
                return;
            SendIntegControl(IntegState.PendingIntegStart ? "Start"
                                                          : (IntegState.PendingIntegStop ? "Stop" : "Reset"));
            IntegState.PendingIntegStart = IntegState.PendingIntegStop = IntegState.PendingIntegReset = 0;
            if (OffLine)
                return;
            if (!Measuring && !IntegState.Integrating && !IntegState.IntegStopping) {
                // A reset that replaced a waiting start leaves nothing to poll for.
                IntegState.IntegActionPending = 0;
                IntegState.IntegBtnTimerArmed = 0;
                EndIntegrationPoll();
                WarnRangeTimer->SetEnabled(true);
                return;
            }
        } else if (Measuring) {
            // A measuring Start pressed while the integrator polled.
            ClearListMeasResults();
            UpdateItemBoxes(0);
            ConfigureNumericItems();
            if (OffLine)
                return;
            FirstReplyPending = 1;
        } else {
            // A measuring Stop pressed while integrating: the integration item set goes back.
            ConfigureNumericItems();
            if (OffLine)
                return;
        }
        // The turn goes back before the action is cleared: the reader then never sees both clear.
        MeasTimer->SetEnabled(true);
        ExchangeState.ReplyHandled = 1;
        ExchangeState.TimeoutCount = 0;
        IntegState.IntegActionPending = 0;
        IntegState.IntegBtnTimerArmed = 0;
    } else if (IntegState.PendingIntegReset) {
        SendIntegControl("Reset");
        IntegState.PendingIntegStart = IntegState.PendingIntegStop = IntegState.PendingIntegReset = 0;
        if (OffLine)
            return;
        WarnRangeTimer->SetEnabled(true);
    }
}

bool TQELForm::CheckIntegSetTime()
{
    struct Limit {
        TEdit* edit;
        int maximum;
        const char* message;
    };
    const Limit limits[] = {
        {IntegSetTimeHHEdit, 9999, " ''HH'' over  range!  0 <= HH  < 10000 !"},
        {IntegSetTimeMMEdit, 59, " ''MM'' over  range!  0 <= MM  < 60 !"},
        {IntegSetTimeSSEdit, 59, " ''SS'' over  range!  0 <= SS  < 60 !"},
    };
    for (const Limit& limit : limits) {
        if (limit.edit->Text().isEmpty()) {
            limit.edit->SetFocus();
            return false;
        }
    }
    for (const Limit& limit : limits) {
        // Plain digits within the bound, as the set time command carries them.
        if (CheckCountText(limit.edit->Text().toStdString(), limit.maximum) != EditCheck::Accepted) {
            ShowWarning(QString::fromLatin1(limit.message));
            limit.edit->SetFocus();
            return false;
        }
    }
    return true;
}

void TQELForm::CheckIntegTimeout()
{
    if (IntegMode->ItemIndex() != 1)
        return;
    if (static_cast<unsigned>(IntegState.IntegElapsedSeconds) <
        static_cast<unsigned>(IntegState.IntegSetSeconds))
        return;
    if (IntegStateLab->Caption() == QStringLiteral("Timeout"))
        return;
    IntegStateLab->SetCaption(QStringLiteral("Timeout"));
    SetIntegButtons("Timeout");
    IntegState.Integrating = 0;
    IntegState.IntegStopping = 1;
    if (!Measuring && ExchangeState.ReplyHandled == 0)
        ExchangeState.ReplyHandled = 1;
}

std::string TQELForm::FormatIntegElapsed()
{
    unsigned seconds = static_cast<unsigned>(IntegState.IntegElapsedSeconds);
    if (IntegState.Integrating ||
        (IntegState.IntegStopping && IntegState.IntegStopPolls <= IntegState.IntegStopPollLimit)) {
        IntegTestTimeHH->SetValue(static_cast<int>(seconds / 3600));
        IntegTestTimeMM->SetValue(static_cast<int>(seconds / 60 % 60));
        IntegTestTimeSS->SetValue(static_cast<int>(seconds % 60));
    }
    return FormatElapsedHms(seconds);
}
