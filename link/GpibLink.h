// The GPIB link over the IEEE 488.2 driver binding.
#pragma once

#include "link/Link.h"

class TGpibLink : public TLink
{
public:
    TGpibLink(const int& device, TIdThreadComponent& reader) : m_device(device), m_reader(reader) {}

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
    // The descriptor the connection panel opened; it changes with each open.
    const int& m_device;
    TIdThreadComponent& m_reader;
};
