// The LAN link over the TCP client.
#pragma once

#include "link/Link.h"

// Implements the link interface over a TCP client and a reader thread that it borrows by
// reference, so both must outlive it. It holds no connection state of its own; the link tests ask
// the client each time.
class TLanLink : public TLink
{
public:
    TLanLink(TIdTCPClient& client, TIdThreadComponent& reader) : m_client(client), m_reader(reader) {}

    int IoType() const override;
    bool IsUp() override;
    bool IsUpToLeave() override;
    void ClearInput() override;
    bool WriteCommand(const std::string& line) override;
    void WriteRaw(const std::string& text) override;
    // The area is not used here; the text comes from the client's buffer.
    TLinkRead ReadOnce(std::span<std::uint8_t> area, int waitMs) override;
    std::string OffLineText() const override;
    void Release() override;
    void Close() override;
    TIdThreadComponent* Reader() const override;
    std::string SummaryPart(const TLinkPanel& panel) const override;
    TErrorQueuePauses ErrorQueuePauses() const override;

private:
    TIdTCPClient& m_client;
    TIdThreadComponent& m_reader;
};
