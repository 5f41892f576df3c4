// The RS-232 and USB virtual COM links over the serial port.
#pragma once

#include "link/Link.h"

// Adapts one serial port to the link interface for RS-232 and USB alike; the flag changes only the
// reported type and the summary text. Reader returns null, so callers find no thread to wait for.
class TSerialLink : public TLink
{
public:
    TSerialLink(TVaComm& port, bool usb) : m_port(port), m_usb(usb) {}

    int IoType() const override;
    bool IsUp() override;
    bool IsUpToLeave() override;
    void ClearInput() override;
    bool WriteCommand(const std::string& line) override;
    void WriteRaw(const std::string& text) override;
    TLinkRead ReadOnce(std::span<std::uint8_t> area, int waitMs) override;
    std::string OffLineText() const override;
    void Release() override;
    void Close() override;
    TIdThreadComponent* Reader() const override;
    std::string SummaryPart(const TLinkPanel& panel) const override;
    TErrorQueuePauses ErrorQueuePauses() const override;

private:
    // Held by reference: the port must outlive this link.
    TVaComm& m_port;
    const bool m_usb;
};
