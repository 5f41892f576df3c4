// What passes between the instrument core and its front-ends: the link a command
// came over, the reply with how to deliver it, and the faults a test injects.
#pragma once

#include <string>
#include <vector>

namespace sim {

// The transport a command arrived on. Serial replies end in the chosen terminator,
// TCP and GPIB replies in CR LF; GPIB waveform blocks carry hexadecimal digits.
enum class Link { Serial, Tcp, Gpib };

// Reply terminator of the serial interface.
enum class Terminator { CR, LF, CRLF };
std::string TerminatorText(Terminator terminator);

// What the front-end does after (or instead of) writing the reply.
enum class ReplyAction {
    None,
    CloseConnection, // TCP: close the client socket; GPIB: the instrument leaves the bus; serial: hang up
    HangUp,          // serial: close the pseudo-terminal master; elsewhere as CloseConnection
    GpibTimeout,     // GPIB: the next read ends at once with TIMO|ERR and no data
    GpibReadError,   // GPIB: the next read ends with ERR and the given error code
    GpibWriteError,  // GPIB: this write ends with ERR and the given error code
};

// A part of a reply written on its own, after a pause in program milliseconds.
struct ReplyPiece {
    std::string bytes;
    int delayMs = 0;
};

struct Reply {
    std::vector<ReplyPiece> pieces; // empty when nothing is written
    ReplyAction action = ReplyAction::None;
    int gpibError = 0; // iberr for the GPIB error actions

    std::string Bytes() const; // all pieces joined
    bool HasBytes() const { return !pieces.empty(); }
};

enum class FaultKind {
    NoReply,          // a query gets no reply
    SplitReply,       // the reply goes out in `parts` pieces, `delayMs` apart
    NoTerminator,     // the reply lacks its terminator
    Delay,            // the reply goes out after `delayMs`
    CloseConnection,  // the link is closed instead of replying
    HangUp,           // the serial line hangs up instead of replying
    GpibTimeout,      // the GPIB read after this command times out at once
    GpibReadError,    // the GPIB read after this command fails with `gpibError`
    GpibWriteError,   // the GPIB write of this command fails with `gpibError`; the command is lost
    GpibBusStatus,    // the bus call named by `match` ("IBLOC", "IBONL", "IBCLR", "IBDEV",
                      // "IBWRT", "IBRD") returns `status` with `gpibError`
    Refuse,           // a setting command is not taken (its read-back keeps the old value)
    ReplaceReply,     // the reply text becomes `text` (a garbled read-back)
    DumpLength,       // the settings dump is `amount` characters longer (negative: shorter)
    HeaderName,       // name `position` (from 1) of ":NUMERIC:HEADER?" becomes `text`
    HeaderCount,      // ":NUMERIC:HEADER?" carries `amount` names more (negative: fewer)
    FieldCount,       // a numeric or harmonics reply carries `amount` fields more (negative: fewer)
    WaveLength,       // a waveform block is `amount` bytes longer (negative: shorter), CR LF kept
    HarmonicsMarkers, // a harmonics reply carries the markers of element `position` (1-3; 0 the
                      // markers without element), in lower case when `text` is "lower"
    Silence,          // from this command on the instrument answers nothing (until SetSilent(false))
};

// Faults apply in the order they were added, one of each kind per command; after one
// that ends the exchange (no reply, a link action, a GPIB read or write fault, silence)
// the others wait for the next matching command.
struct Fault {
    FaultKind kind = FaultKind::NoReply;
    // Command it applies to: upper-case, compared with the start of the upper-cased
    // command (":DISPLAY:ITEM3" matches ":DISPLAY:ITEM3 P,1" and ":DISPLAY:ITEM3?").
    // Empty: the command the kind concerns (the dump, the header, the numeric, harmonics
    // and waveform queries), or any command for the delivery faults.
    std::string match;
    bool exact = false; // match the whole command instead of its start
    int count = 1;      // matching commands it applies to; -1 for every one
    int skip = 0;       // matching commands passed by untouched before it applies (a given poll)
    int delayMs = 0;
    int parts = 2;
    int amount = 0;
    int position = 1;
    int status = 0; // for GpibBusStatus
    int gpibError = 0;
    std::string text;

    static Fault Make(FaultKind kind, std::string match = {}, int count = 1);
};

} // namespace sim
