// Reply and fault helpers.
#include "core/Exchange.h"

namespace sim {

std::string TerminatorText(Terminator terminator)
{
    switch (terminator) {
    case Terminator::CR:
        return "\r";
    case Terminator::LF:
        return "\n";
    case Terminator::CRLF:
    // A value outside the enumeration ends the reply like CRLF.
    default:
        return "\r\n";
    }
}

std::string Reply::Bytes() const
{
    std::string bytes;
    for (const ReplyPiece& piece : pieces)
        bytes += piece.bytes;
    return bytes;
}

// Sets just the kind, match and count. The other fields keep the defaults of Fault, such as two
// parts and no skipping, until the caller changes them.
Fault Fault::Make(FaultKind kind, std::string match, int count)
{
    Fault fault;
    fault.kind = kind;
    fault.match = std::move(match);
    fault.count = count;
    return fault;
}

} // namespace sim
