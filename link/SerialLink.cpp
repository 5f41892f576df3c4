// The serial links: reads never wait (the send path's pauses give the reply its
// time), and the replies of a run arrive as the port's events.
#include "link/SerialLink.h"

#include "link/IoType.h"
#include "platform/SerialPort.h"

int TSerialLink::IoType() const { return m_usb ? kIoUsb : kIoRs232; }

bool TSerialLink::IsUp() { return m_port.Active(); }

bool TSerialLink::IsUpToLeave() { return m_port.Active(); }

void TSerialLink::ClearInput() { m_port.PurgeRead(); }

bool TSerialLink::WriteCommand(const std::string& line)
{
    // A stale reply must not be taken for the answer to this command.
    m_port.PurgeRead();
    m_port.WriteText(line);
    return true;
}

void TSerialLink::WriteRaw(const std::string& text) { m_port.WriteText(text); }

TLinkRead TSerialLink::ReadOnce(std::span<std::uint8_t>, int) { return {false, m_port.ReadText()}; }

std::string TSerialLink::OffLineText() const { return " ComPort Off-Line "; }

void TSerialLink::Release() {}

void TSerialLink::Close() { m_port.Close(); }

TIdThreadComponent* TSerialLink::Reader() const { return nullptr; }

std::string TSerialLink::SummaryPart(const TLinkPanel& panel) const
{
    std::string part = "  /  Com Port: " + std::to_string(m_port.PortNum());
    if (m_usb)
        return part;
    static const char* const rates[] = {"9600", "19200", "38400", "57600", "115200"};
    bool known = panel.BaudRateIndex >= 0 && panel.BaudRateIndex <= 4;
    return part + "  /  Baud Rate: " + (known ? rates[panel.BaudRateIndex] : "");
}

TErrorQueuePauses TSerialLink::ErrorQueuePauses() const { return {200, 300, 0, false}; }
