// The integrator's part of the poll cycle: the deferred action carried out between two
// polls, the set-time check, the Standard-mode time-out and the elapsed time.
#include "app/Qel.h"

#include <algorithm>

#include "link/IoType.h"
#include "measure/NumericValue.h"
#include "platform/SerialPort.h"

void TQELForm::SendIntegControl(const std::string& word)
{
    RetryCount = 0;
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
    if (IntegActionPending == 1) {
        if (PendingIntegStart || PendingIntegStop || PendingIntegReset) {
            if (IOType == kIoRs232 || IOType == kIoUsb)
                QELCom->PurgeRead();
            std::fill_n(ReplyBuffer.begin(), 5120, 0);
            ConfigureNumericItems();
            if (OffLine)
                return;
            SendIntegControl(PendingIntegStart ? "Start" : (PendingIntegStop ? "Stop" : "Reset"));
            PendingIntegStart = PendingIntegStop = PendingIntegReset = 0;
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
        ReplyHandled = 1;
        TimeoutCount = 0;
        IntegActionPending = 0;
        IntegBtnTimerArmed = 0;
    } else if (PendingIntegReset) {
        SendIntegControl("Reset");
        PendingIntegStart = PendingIntegStop = PendingIntegReset = 0;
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
        bool number = false;
        int value = limit.edit->Text().toInt(&number);
        if (!number || value < 0 || value > limit.maximum) {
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
    if (static_cast<unsigned>(IntegElapsedSeconds) < static_cast<unsigned>(IntegSetSeconds))
        return;
    if (IntegStateLab->Caption() == QStringLiteral("Timeout"))
        return;
    IntegStateLab->SetCaption(QStringLiteral("Timeout"));
    SetIntegButtons("Timeout");
    Integrating = 0;
    IntegStopping = 1;
    if (!Measuring && ReplyHandled == 0)
        ReplyHandled = 1;
}

std::string TQELForm::FormatIntegElapsed()
{
    unsigned seconds = static_cast<unsigned>(IntegElapsedSeconds);
    if (Integrating || (IntegStopping && IntegStopPolls <= IntegStopPollLimit)) {
        IntegTestTimeHH->SetValue(static_cast<int>(seconds / 3600));
        IntegTestTimeMM->SetValue(static_cast<int>(seconds / 60 % 60));
        IntegTestTimeSS->SetValue(static_cast<int>(seconds % 60));
    }
    return FormatElapsedHms(seconds);
}
