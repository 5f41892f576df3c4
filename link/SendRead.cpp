// The one path of every command to the instrument and of every reply read at
// once after a query, over whichever link is in use.
#include "app/Qel.h"

#include <exception>
#include <span>

#include <QThread>

#include "common/NumberText.h"
#include "link/ExchangeRules.h"
#include "link/Link.h"
#include "platform/Clock.h"

void TQELForm::SendCommand(const std::string& command)
{
    if (command.empty())
        return;
    // A line break inside the text would make it two commands on the instrument.
    if (command.find_first_of("\r\n") != std::string::npos)
        return;
    // A reader stopped a moment ago may still be finishing its read on the link.
    if (QThread::currentThread() == thread())
        WaitForReaderIdle();
    try {
        if (!ActiveLink || !ActiveLink->IsUp()) {
            ReportConnectionLost();
            return;
        }
        ExchangeState.LastCommand = UpperCase(command);
        if (!ActiveLink->WriteCommand(command + "\r\n")) {
            // The bus refused the command: the instrument is gone.
            ReportConnectionLost();
            return;
        }
        Sleep(CommandPause(BulkSend != 0, ExchangeState.LastCommand, ExchangeState.PollSending != 0,
                           TestReportMode != 0, Measuring != 0, ExchangeState.RetryCount));
    } catch (const std::exception&) {
        ReportConnectionLost();
    }
}

std::string TQELForm::ReadReply()
{
    ExchangeState.ReplyText.clear();
    std::string text;
    if (!ActiveLink)
        return text;
    try {
        // The synchronous GPIB reads use the first bytes of the reply buffer.
        std::span<std::uint8_t> area(
            ExchangeState.ReplyBuffer.data(),
            static_cast<size_t>(GpibReadSize(ExchangeState.LastCommand, ModelClass, WaveElement)));
        // One read on the link; false when the link failed (already reported).
        auto readOnce = [&](std::string& received) -> bool {
            TLinkRead read = ActiveLink->ReadOnce(area, kReplyWaitMs);
            if (read.Failed) {
                ReportConnectionLost();
                return false;
            }
            received = std::move(read.Text);
            return true;
        };

        if (!readOnce(text))
            return std::string();
        if (text.empty())
            return text;
        bool complete = FirstReadComplete(text, ReplyTerminator);
        for (int read = 0; read < kCompletionReads && !complete; ++read) {
            Sleep(kCompletionReadPauseMs);
            std::string more;
            if (!readOnce(more))
                return std::string();
            text += more;
            complete = EndsWithTerminator(text, ReplyTerminator);
        }
        if (!complete)
            return text;
        ExchangeState.ReplyText = StripTerminator(text, ReplyTerminator);
        return ExchangeState.ReplyText;
    } catch (const std::exception&) {
        ReportConnectionLost();
        ExchangeState.ReplyText.clear();
        return text;
    }
}

void TQELForm::WaitSerialTransmit(unsigned len) { Sleep(SerialTransmitWait(IOType, BaudRateIndex, len)); }
