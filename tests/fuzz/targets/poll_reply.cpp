// The poll reply reception: the bounded assembly of text replies and waveform blocks through the
// receivers' own assembly, read by read, the completion tests and the line scan of a complete text reply.
//
// Input: link (0-3: RS-232, USB, LAN, GPIB), model class (0-3 for 1-4), reply kind (0-4: numeric,
// harmonics, whole, voltage, current waveform), serial terminator (0-2 for CR, LF, CR LF), numeric
// field count (the count the item list holds), read size (0 all at once), then the bytes received.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "link/ExchangeRules.h"
#include "link/IoType.h"
#include "measure/NumericItemList.h"
#include "measure/PollReply.h"

namespace {

constexpr PollReplyKind kKinds[] = {PollReplyKind::Numeric, PollReplyKind::Harmonics, PollReplyKind::WaveAll,
                                    PollReplyKind::WaveVoltage, PollReplyKind::WaveCurrent};

std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

TESSIVAR_FUZZ_TARGET(poll_reply)
{
    FuzzInput in(data, size);
    const int ioType = kIoRs232 + in.Choice(4);
    const int modelClass = 1 + in.Choice(4);
    const PollReplyKind kind = kKinds[in.Choice(5)];
    const int terminator = kTerminatorCr + in.Choice(3);
    const int listCapacity = modelClass == 1 ? kNumericItemListSize : kNumericItemListSize2;
    const int fieldCount = 1 + in.Byte() % (listCapacity - 1);
    const std::size_t readSize = in.Byte();
    const std::span<const std::uint8_t> received = in.RestBytes();

    // The reply buffer: the data area of a block, then the read window.
    static std::array<std::uint8_t, kReplyBufferSize> buffer;
    std::span<std::uint8_t> area(buffer.data(), kReplyDataAreaSize);
    std::span<std::uint8_t> window(buffer.data() + kReplyDataAreaSize, kReplyReadWindowSize);
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});

    PollReplyContext context;
    context.Receiver = ioType == kIoGpib  ? PollReceiver::Gpib
                       : ioType == kIoLan ? PollReceiver::Lan
                                          : PollReceiver::Serial;
    context.IoType = ioType;
    context.ModelClass = modelClass;
    context.ReplyTerminator = terminator;
    context.Block = IsWaveformKind(kind);
    context.Kind = kind;
    int held = 0;
    bool overrun = false;
    std::string text;
    const PollReplyBuffer reply{text, area, held, overrun};
    bool complete = false;
    std::size_t offset = 0;
    do {
        std::size_t count =
            readSize == 0 ? received.size() - offset : std::min(readSize, received.size() - offset);
        std::span<const std::uint8_t> chunk = received.subspan(offset, count);
        offset += count;
        if (ioType == kIoGpib) {
            // A GPIB read lands in the read window and counts `ibcnt` bytes.
            std::size_t fit = std::min(chunk.size(), window.size());
            std::copy_n(chunk.begin(), fit, window.begin());
            chunk = GpibChunk(window, static_cast<long long>(chunk.size()));
        }
        complete = AssemblePollReply(context, reply, AsText(chunk));
    } while (!complete && offset < received.size());

    if (IsWaveformKind(kind)) {
        IsVoltageHalfComplete(ioType, modelClass, area, held, overrun);
        IsWholeBlockDecodable(ioType, modelClass, kind, area, held, overrun);
    } else if (complete) {
        const bool numeric = kind == PollReplyKind::Numeric;
        const bool serial = ioType == kIoRs232 || ioType == kIoUsb;
        ScanTextReply(text, serial ? TextLink::Serial : TextLink::GpibLan, terminator,
                      numeric ? fieldCount : HarmonicsCommaCount(modelClass), numeric);
    }
    // The bytes as the last command: the poll query tests take the program's own text, but a
    // reply echoed into it must not trip them either.
    PollReplyKindOf(AsText(received), modelClass, 0);
}
