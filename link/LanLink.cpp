// The LAN link: reads wait for data on the socket, and a run's replies are read by
// the LAN reader thread.
#include "link/LanLink.h"

#include "link/IoType.h"
#include "platform/TcpClient.h"

// Exchanges text with the instrument through the TCP client's input buffer. WriteCommand empties
// that buffer before sending, so a later ReadOnce does not return leftovers ahead of the new
// reply. WriteRaw does not, so its callers use ClearInput where old input matters.
int TLanLink::IoType() const { return kIoLan; }

bool TLanLink::IsUp() { return m_client.Connected(); }

bool TLanLink::IsUpToLeave() { return m_client.Connected(); }

void TLanLink::ClearInput() { m_client.Io().InputBufferClear(); }

bool TLanLink::WriteCommand(const std::string& line)
{
    m_client.Io().InputBufferClear();
    m_client.Io().WriteLn(line);
    return true;
}

void TLanLink::WriteRaw(const std::string& text) { m_client.Io().Write(text); }

TLinkRead TLanLink::ReadOnce(std::span<std::uint8_t>, int waitMs)
{
    TTcpIo& io = m_client.Io();
    io.CheckForDataOnSource(waitMs);
    // Nothing within the wait gives an empty text with Failed still false, so silence is not
    // reported as a link error.
    if (io.InputBufferIsEmpty())
        return {};
    return {false, io.ReadString(io.InputBufferSize())};
}

std::string TLanLink::OffLineText() const { return " LAN Off-Line "; }

void TLanLink::Release() {}

void TLanLink::Close()
{
    TTcpIo& io = m_client.Io();
    // Unread input is dropped before the disconnect.
    if (!io.InputBufferIsEmpty()) {
        io.InputBufferClear();
        io.CloseGracefully();
    }
    m_client.Disconnect();
}

TIdThreadComponent* TLanLink::Reader() const { return &m_reader; }

std::string TLanLink::SummaryPart(const TLinkPanel& panel) const
{
    return "  /  LAN Address: " + panel.LanAddress + " Port: " + panel.LanPort;
}

TErrorQueuePauses TLanLink::ErrorQueuePauses() const { return {0, 0, 1000, true}; }
