// Poll replies: recognising poll queries, waveform block lengths, bounded assembly and text reply checks.
#include "measure/PollReply.h"

#include <algorithm>
#include <array>

#include "link/ExchangeRules.h"

namespace {

// Recognises poll queries, gathers their replies chunk by chunk and checks the finished result.
// The last command is compared with query strings built for the model class, which gives a reply
// kind; that kind and the link choose the block length to wait for. AssemblePollReply appends each
// chunk within a bound and then tests for completeness, after which IsWholeBlockDecodable and
// ScanTextReply can judge the finished reply. Text, held count and overrun flag belong to the
// caller, and nothing here clears them between replies.
constexpr std::array<std::string_view, 8> kPollQueries{
    ":RECALL:AD:ALL?",
    ":RECALL:AD:VOLTAGE?",
    ":RECALL:AD:CURRENT?",
    ":RECALL:PROCESSOR:AD:ALL?",
    ":RECALL:PROCESSOR:AD:VOLTAGE?",
    ":RECALL:PROCESSOR:AD:CURRENT?",
    ":NUMERIC:VALUE?",
    ":RECALL:THD:ALL?",
};

int ClassColumn(int modelClass) { return modelClass <= 1 ? 0 : modelClass == 2 ? 1 : 2; }

} // namespace

bool IsPollQuery(std::string_view lastCommand)
{
    return std::find(kPollQueries.begin(), kPollQueries.end(), lastCommand) != kPollQueries.end();
}

bool IsPollQueryMulti(std::string_view lastCommand, int waveElement)
{
    // Any class from 3 up gives the numbered queries, so a fixed 3 serves classes 3 and 4 alike.
    PollQueries q = PollQueriesFor(3, waveElement);
    return lastCommand == q.WaveAll || lastCommand == q.WaveVoltage || lastCommand == q.WaveCurrent ||
           lastCommand == q.Numeric || lastCommand == q.Harmonics;
}

bool IsPollQueryOfClass(std::string_view lastCommand, int modelClass, int waveElement)
{
    return modelClass >= 3 ? IsPollQueryMulti(lastCommand, waveElement) : IsPollQuery(lastCommand);
}

PollQueries PollQueriesFor(int modelClass, int waveElement)
{
    // `waveElement` counts from 0 but the query from 1: element 0 on class 3 gives
    // ":RECALL:THD:ALL? 1". Commands are compared for exact equality, so the single blank matters.
    std::string n = modelClass >= 3 ? " " + std::to_string(waveElement + 1) : std::string();
    return {":NUMERIC:VALUE?", ":RECALL:THD:ALL?" + n, ":RECALL:PROCESSOR:AD:ALL?" + n,
            ":RECALL:PROCESSOR:AD:VOLTAGE?" + n, ":RECALL:PROCESSOR:AD:CURRENT?" + n};
}

// Narrower than IsPollQuery: the ":RECALL:AD:" forms without PROCESSOR are poll queries there but
// give None here.
PollReplyKind PollReplyKindOf(std::string_view lastCommand, int modelClass, int waveElement)
{
    PollQueries q = PollQueriesFor(modelClass, waveElement);
    if (lastCommand == q.WaveAll)
        return PollReplyKind::WaveAll;
    if (lastCommand == q.WaveVoltage)
        return PollReplyKind::WaveVoltage;
    if (lastCommand == q.WaveCurrent)
        return PollReplyKind::WaveCurrent;
    if (lastCommand == q.Numeric)
        return PollReplyKind::Numeric;
    if (lastCommand == q.Harmonics)
        return PollReplyKind::Harmonics;
    return PollReplyKind::None;
}

WaveformLengths WaveformLengthsFor(int ioType, int modelClass)
{
    // An unknown link gets all zero lengths, which IsBlockAtLeast rejects, so no block completes
    // on it.
    if (ioType < kIoRs232 || ioType > kIoGpib)
        return {};
    int column = ClassColumn(modelClass);
    constexpr std::array<int, 3> kSerialWhole{1938, 2414, 2418};
    constexpr std::array<int, 3> kSerialHalf{970, 1208, 1210};
    constexpr std::array<int, 3> kGpibWhole{3862, 4814, 4818};
    constexpr std::array<int, 3> kGpibHalf{1932, 2408, 2410};
    // GPIB carries each sample as hexadecimal digits, so its blocks are twice as long and
    // decode at any length; RS-232 asks for the whole block at once.
    if (ioType == kIoGpib)
        return {kGpibHalf[column], kGpibWhole[column], 0};
    int exact = column == 2 ? 2418 : 0;
    return {ioType == kIoRs232 ? 0 : kSerialHalf[column], kSerialWhole[column], exact};
}

bool IsBlockAtLeast(std::span<const std::uint8_t> area, int held, int length)
{
    // These tests must come before the indexing below: a length under 2 would give a negative
    // index, and one beyond the area would read past its end.
    if (length < 2 || held < length || static_cast<std::size_t>(length) > area.size())
        return false;
    // CR LF is looked for at the fixed block length, not behind the last held byte. For length
    // 1208 that is area[1206] and area[1207].
    return area[length - 2] == '\r' && area[length - 1] == '\n';
}

bool IsBlockExactly(std::span<const std::uint8_t> area, int held, int length)
{
    return held == length && IsBlockAtLeast(area, held, length);
}

bool IsVoltageHalfComplete(int ioType, int modelClass, std::span<const std::uint8_t> area, int held,
                           bool overrun)
{
    WaveformLengths lengths = WaveformLengthsFor(ioType, modelClass);
    return !overrun && lengths.VoltageHalf > 0 && IsBlockExactly(area, held, lengths.VoltageHalf);
}

bool IsWholeBlockComplete(int ioType, int modelClass, PollReplyKind kind, std::span<const std::uint8_t> area,
                          int held, bool overrun)
{
    if (overrun || !IsWaveformKind(kind))
        return false;
    // Off RS-232 only CURRENT? can finish a whole block, so WaveAll never completes there. The
    // length counts from the start of the area, so bytes kept from the voltage half count towards
    // it.
    if (ioType != kIoRs232 && kind != PollReplyKind::WaveCurrent)
        return false;
    return IsBlockAtLeast(area, held, WaveformLengthsFor(ioType, modelClass).Whole);
}

bool IsWaveformBlockComplete(int ioType, int modelClass, PollReplyKind kind,
                             std::span<const std::uint8_t> area, int held, bool overrun)
{
    if (ioType != kIoRs232 && kind == PollReplyKind::WaveVoltage)
        return IsVoltageHalfComplete(ioType, modelClass, area, held, overrun);
    return IsWholeBlockComplete(ioType, modelClass, kind, area, held, overrun);
}

bool IsWholeBlockDecodable(int ioType, int modelClass, PollReplyKind kind, std::span<const std::uint8_t> area,
                           int held, bool overrun)
{
    if (!IsWholeBlockComplete(ioType, modelClass, kind, area, held, overrun))
        return false;
    WaveformLengths lengths = WaveformLengthsFor(ioType, modelClass);
    // On class 3 over RS-232, 2420 held bytes can be complete yet not decodable, as exactly 2418
    // are required; on class 1 the value is 0 and surplus bytes do not matter.
    return lengths.DecodeExactly == 0 || held == lengths.DecodeExactly;
}

bool AppendBounded(std::span<std::uint8_t> area, int& held, std::span<const std::uint8_t> bytes,
                   bool& overrun)
{
    // Must precede the unsigned cast, where a negative count would turn huge and leave no room.
    if (held < 0)
        held = 0;
    std::size_t start = std::min(static_cast<std::size_t>(held), area.size());
    std::size_t room = area.size() - start;
    // With a 5120-byte area, 5100 held and 30 arriving, 20 are copied, `held` becomes 5120 and the
    // overrun is flagged.
    std::size_t count = std::min(room, bytes.size());
    std::copy_n(bytes.begin(), count, area.begin() + start);
    held = static_cast<int>(start + count);
    if (count < bytes.size()) {
        overrun = true;
        return false;
    }
    return true;
}

std::size_t BoundedReadCount(long long requested, std::size_t capacity)
{
    // A negative count cast to unsigned would come out as the full capacity instead of 0.
    if (requested <= 0)
        return 0;
    return std::min(static_cast<std::size_t>(requested), capacity);
}

std::span<const std::uint8_t> GpibChunk(std::span<const std::uint8_t> window, long long ibcnt)
{
    std::size_t count = BoundedReadCount(ibcnt, window.size());
    // With no zero byte the search stops at `count`, so all received bytes are kept; with 10
    // received and a zero at index 4, four are.
    auto zero = std::find(window.begin(), window.begin() + count, std::uint8_t{0});
    return window.first(static_cast<std::size_t>(zero - window.begin()));
}

bool AssemblePollReply(const PollReplyContext& context, const PollReplyBuffer& reply, std::string_view chunk)
{
    if (context.Block) {
        std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
        // The result can be ignored because the completeness test below receives the overrun flag.
        AppendBounded(reply.Area, reply.Held, data, reply.Overrun);
        return IsWaveformBlockComplete(context.IoType, context.ModelClass, context.Kind, reply.Area,
                                       reply.Held, reply.Overrun);
    }
    AppendReplyText(reply.Text, chunk, reply.Overrun);
    // The flag may stem from an earlier chunk, so a cut text cannot complete even if a terminator
    // follows.
    if (reply.Overrun)
        return false;
    switch (context.Receiver) {
    case PollReceiver::Serial:
        return EndsWithTerminator(reply.Text, context.ReplyTerminator);
    case PollReceiver::Lan:
        return EndsWithTerminator(reply.Text, kTerminatorLf);
    case PollReceiver::Gpib:
        // Each GPIB read ends with the instrument's whole terminator.
        return EndsWithTerminator(chunk, kTerminatorCrLf);
    }
    return false;
}

bool AppendReplyText(std::string& text, std::string_view chunk, bool& overrun)
{
    // The comparison keeps the unsigned subtraction from wrapping when the text is already over
    // the limit.
    std::size_t room = text.size() < kMaxTextReplyLength ? kMaxTextReplyLength - text.size() : 0;
    text.append(chunk.substr(0, std::min(room, chunk.size())));
    if (chunk.size() > room) {
        overrun = true;
        return false;
    }
    return true;
}

int HarmonicsCommaCount(int modelClass) { return modelClass == 1 ? 25 : 101; }

TextReplyScan ScanTextReply(std::string_view text, TextLink link, int replyTerminator, int expected,
                            bool countFields)
{
    TextReplyScan scan;
    char terminator = (link == TextLink::Serial && replyTerminator == 1) ? '\r' : '\n';
    bool needCr = link == TextLink::GpibLan || replyTerminator == 3;
    std::size_t lineStart = 0;
    int commas = 0;
    for (std::size_t p = 0; p < text.size(); ++p) {
        char c = text[p];
        if (c == ',') {
            ++commas;
            continue;
        }
        if (c != terminator)
            continue;
        // "1,2,3" has two commas and three fields; an empty line counts as one field.
        int count = countFields ? commas + 1 : commas;
        // `p > lineStart` keeps the look back inside the current line and off index -1.
        bool whole = !needCr || (p > lineStart && text[p - 1] == '\r');
        if (whole && count == expected) {
            std::size_t end = needCr ? p - 1 : p;
            scan.Found = true;
            // Overwrites an earlier match, so the last good line wins. For "1,2,3\r\n" `p` is 6
            // and `end` 5, leaving "1,2,3".
            scan.Text.assign(text.substr(lineStart, end - lineStart));
        } else {
            scan.Malformed = true;
        }
        // Each line is judged on its own; a stale line before the reply does not spoil it.
        lineStart = p + 1;
        commas = 0;
    }
    // Text behind the last terminator is not judged and sets neither flag. Found and Malformed can
    // both be true.
    return scan;
}
