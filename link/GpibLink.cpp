// The GPIB link: each read waits up to the device time-out, and a run's replies are
// read by the GPIB reader thread.
#include "link/GpibLink.h"

#include <algorithm>

#include "link/IoType.h"
#include "platform/GpibLibrary.h"

// Carries commands and replies through driver calls on one device descriptor, held by reference so
// that each call uses its present value. Writes and reads are judged by the GPIB_ERR bit alone,
// whereas the two link tests want the status to equal GPIB_CMPL exactly. Closing does the same as
// releasing.
int TGpibLink::IoType() const { return kIoGpib; }

bool TGpibLink::IsUp() { return Gpib.ibloc(m_device) == GPIB_CMPL; }

bool TGpibLink::IsUpToLeave() { return Gpib.ibonl(m_device, 1) == GPIB_CMPL; }

void TGpibLink::ClearInput() {}

bool TGpibLink::WriteCommand(const std::string& line)
{
    return (Gpib.ibwrt(m_device, line.data(), static_cast<long>(line.size())) & GPIB_ERR) == 0;
}

void TGpibLink::WriteRaw(const std::string& text)
{
    Gpib.ibwrt(m_device, text.data(), static_cast<long>(text.size()));
}

TLinkRead TGpibLink::ReadOnce(std::span<std::uint8_t> area, int)
{
    std::fill(area.begin(), area.end(), 0);
    int status = Gpib.ibrd(m_device, area.data(), static_cast<long>(area.size()));
    // The driver's count is held within the area, so the text never reaches past the buffer. Bytes
    // that came before an error are still returned.
    long count = std::clamp<long>(Gpib.Ibcnt(), 0, static_cast<long>(area.size()));
    return {(status & GPIB_ERR) != 0,
            std::string(reinterpret_cast<const char*>(area.data()), static_cast<size_t>(count))};
}

std::string TGpibLink::OffLineText() const { return " GPIB Off-Line "; }

void TGpibLink::Release()
{
    // Clear and local come first, as both need the device on-line.
    Gpib.ibclr(m_device);
    Gpib.ibloc(m_device);
    Gpib.ibonl(m_device, 0);
}

void TGpibLink::Close() { Release(); }

TIdThreadComponent* TGpibLink::Reader() const { return &m_reader; }

std::string TGpibLink::SummaryPart(const TLinkPanel& panel) const
{
    return "  /  GPIB Address: " + panel.GpibAddress;
}

TErrorQueuePauses TGpibLink::ErrorQueuePauses() const { return {100, 200, 0, false}; }
