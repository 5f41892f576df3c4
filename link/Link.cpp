// The one place that turns an `IOType` into its link.
#include "link/Link.h"

#include "link/GpibLink.h"
#include "link/IoType.h"
#include "link/LanLink.h"
#include "link/SerialLink.h"

// Builds the link for the chosen type, handing over references from the transports, so these must
// outlive the result. RS-232 and USB share the serial class, told apart by a flag.
std::unique_ptr<TLink> MakeLink(int ioType, const TLinkTransports& transports)
{
    switch (ioType) {
    case kIoRs232:
    case kIoUsb:
        return std::make_unique<TSerialLink>(transports.Serial, ioType == kIoUsb);
    case kIoLan:
        return std::make_unique<TLanLink>(transports.Tcp, transports.LanReader);
    case kIoGpib:
        return std::make_unique<TGpibLink>(transports.GpibDevice, transports.GpibReader);
    default:
        return nullptr;
    }
}
