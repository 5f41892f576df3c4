// The one path of every command to the instrument and of every reply read at
// once after a query, over whichever link is in use.
#include "app/Qel.h"

#include <cstring>
#include <exception>

#include <QThread>

#include "common/NumberText.h"
#include "link/ExchangeRules.h"
#include "platform/Clock.h"
#include "platform/GpibLibrary.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"

void TQELForm::SendCommand(const std::string& command)
{
    if (command.empty())
        return;
    // A line break inside the text would make it two commands on the instrument.
    if (command.find_first_of("\r\n") != std::string::npos)
        return;
    try {
        bool linkUp = false;
        switch (IOType) {
        case 1:
        case 2:
            linkUp = QELCom->Active();
            break;
        case 4:
            linkUp = Gpib.ibloc(GpibDevice) == GPIB_CMPL;
            break;
        case 3:
            linkUp = IdLAN->Connected();
            break;
        }
        if (!linkUp) {
            ReportConnectionLost();
            return;
        }
        LastCommand.clear();
        if (IOType == 1 || IOType == 2)
            QELCom->PurgeRead();
        std::string line = command + "\r\n";
        LastCommand = UpperCase(command);
        switch (IOType) {
        case 1:
        case 2:
            QELCom->WriteText(line);
            break;
        case 4:
            if (Gpib.ibwrt(GpibDevice, line.data(), static_cast<long>(line.size())) & GPIB_ERR) {
                // The bus refused the command: the instrument is gone.
                ReportConnectionLost();
                return;
            }
            break;
        case 3:
            IdLAN->IOHandler().InputBufferClear();
            IdLAN->IOHandler().WriteLn(line);
            break;
        }
        Sleep(CommandPause(BulkSend != 0, LastCommand, PollSending != 0, TestReportMode != 0, Measuring != 0,
                           RetryCount));
    } catch (const std::exception&) {
        ReportConnectionLost();
    }
}

std::string TQELForm::ReadReply()
{
    ReplyText.clear();
    std::string text;
    try {
        int readSize = GpibReadSize(LastCommand, ModelClass, WaveElement);
        // One read on the link; false when the link failed (already reported).
        auto readOnce = [&](std::string& received) -> bool {
            received.clear();
            switch (IOType) {
            case 1:
            case 2:
                received = QELCom->ReadText();
                return true;
            case 4: {
                std::memset(ReplyBuffer.data(), 0, static_cast<size_t>(readSize));
                int status = Gpib.ibrd(GpibDevice, ReplyBuffer.data(), readSize);
                if (status & GPIB_ERR) {
                    ReportConnectionLost();
                    return false;
                }
                int count = Gpib.Ibcnt();
                if (count < 0)
                    count = 0;
                if (count > readSize)
                    count = readSize;
                received.assign(reinterpret_cast<const char*>(ReplyBuffer.data()),
                                static_cast<size_t>(count));
                return true;
            }
            case 3:
                IdLAN->IOHandler().CheckForDataOnSource(2000);
                if (!IdLAN->IOHandler().InputBufferIsEmpty())
                    received = IdLAN->IOHandler().ReadString(IdLAN->IOHandler().InputBufferSize());
                return true;
            }
            return true;
        };

        if (!readOnce(text))
            return std::string();
        if (text.empty())
            return text;
        bool complete = FirstReadComplete(text, ReplyTerminator);
        for (int read = 0; read < 4 && !complete; ++read) {
            Sleep(50);
            std::string more;
            if (!readOnce(more))
                return std::string();
            text += more;
            complete = EndsWithTerminator(text, ReplyTerminator);
        }
        if (!complete)
            return text;
        ReplyText = StripTerminator(text, ReplyTerminator);
        return ReplyText;
    } catch (const std::exception&) {
        ReportConnectionLost();
        ReplyText.clear();
        return text;
    }
}

void TQELForm::WaitSerialTransmit(unsigned len) { Sleep(SerialTransmitWait(IOType, BaudRateIndex, len)); }
