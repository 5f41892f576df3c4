// Poll replies: recognising poll queries, waveform block lengths, bounded assembly and text reply checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "link/IoType.h"

// `ReplyBuffer`: the first half is the data area of a waveform block, the second the read window.
inline constexpr std::size_t kReplyBufferSize = 10240;
inline constexpr std::size_t kReplyDataAreaSize = 5120;
inline constexpr std::size_t kReplyReadWindowSize = 5120;
// Longest text reply kept; a text past it can never complete (the longest real reply is far shorter).
inline constexpr std::size_t kMaxTextReplyLength = 10240;

// `IsPollQuery`: `LastCommand` is a poll query of model classes 1-2.
bool IsPollQuery(std::string_view lastCommand);
// `IsPollQueryMulti`: the same for classes 3-4, with n = `WaveElement` + 1 after one blank.
bool IsPollQueryMulti(std::string_view lastCommand, int waveElement);
// The one the model class uses.
bool IsPollQueryOfClass(std::string_view lastCommand, int modelClass, int waveElement);

// The poll queries of the present model class and element.
struct PollQueries {
    std::string Numeric;   // ":NUMERIC:VALUE?"
    std::string Harmonics; // ":RECALL:THD:ALL?"[ n]
    std::string WaveAll;   // ":RECALL:PROCESSOR:AD:ALL?"[ n]
    std::string WaveVoltage;
    std::string WaveCurrent;
};
PollQueries PollQueriesFor(int modelClass, int waveElement);

enum class PollReplyKind { None, Numeric, Harmonics, WaveAll, WaveVoltage, WaveCurrent };
// The kind of reply `LastCommand` asks for (waveform queries of the present class only).
PollReplyKind PollReplyKindOf(std::string_view lastCommand, int modelClass, int waveElement);
inline bool IsWaveformKind(PollReplyKind kind)
{
    return kind == PollReplyKind::WaveAll || kind == PollReplyKind::WaveVoltage ||
           kind == PollReplyKind::WaveCurrent;
}

// --- Waveform blocks
// ------------------------------------------------------------------------------------------- Lengths in
// bytes, CR LF included. `VoltageHalf` 0 where the link asks for the whole block at once (RS-232);
// `DecodeExactly` 0 where a complete whole block decodes at any length.
struct WaveformLengths {
    int VoltageHalf = 0; // exactly
    int Whole = 0;       // at least
    int DecodeExactly = 0;
};
WaveformLengths WaveformLengthsFor(int ioType, int modelClass);

// A block of at least `length` bytes: `held` >= length and bytes length-1, length (from 1) are CR LF.
bool IsBlockAtLeast(std::span<const std::uint8_t> area, int held, int length);
// A block of exactly `length` bytes.
bool IsBlockExactly(std::span<const std::uint8_t> area, int held, int length);

// Completeness of the block held in the data area for the waveform query `kind`; an overrun block never
// completes. `IsWaveformBlockComplete` is the receivers' test: RS-232 the whole block for any waveform
// query; USB, LAN and GPIB the voltage half after VOLTAGE?, the whole block after CURRENT?.
bool IsWaveformBlockComplete(int ioType, int modelClass, PollReplyKind kind,
                             std::span<const std::uint8_t> area, int held, bool overrun);
bool IsVoltageHalfComplete(int ioType, int modelClass, std::span<const std::uint8_t> area, int held,
                           bool overrun);
bool IsWholeBlockComplete(int ioType, int modelClass, PollReplyKind kind, std::span<const std::uint8_t> area,
                          int held, bool overrun);
// A complete whole block that the link's decoder takes (classes 3-4 serial and LAN: exactly 2418 bytes).
bool IsWholeBlockDecodable(int ioType, int modelClass, PollReplyKind kind, std::span<const std::uint8_t> area,
                           int held, bool overrun);

// Appends bytes behind `held` bytes of `area`; never writes past its end. Bytes that do not fit are
// dropped and `overrun` is set (and stays set until the caller restarts the block). Returns false
// when anything was dropped.
bool AppendBounded(std::span<std::uint8_t> area, int& held, std::span<const std::uint8_t> bytes,
                   bool& overrun);

// Bytes a receiver may read into the read window at once.
std::size_t BoundedReadCount(long long requested, std::size_t capacity = kReplyReadWindowSize);

// The GPIB chunk of one read: the `ibcnt` bytes received, up to the first zero byte, never past the window
// (a full window is not terminated behind its end).
std::span<const std::uint8_t> GpibChunk(std::span<const std::uint8_t> window, long long ibcnt);

// --- Assembly
// --------------------------------------------------------------------------------------------------
// The receivers of poll replies: the serial received-characters event, and the LAN and GPIB readers.
enum class PollReceiver { Serial, Lan, Gpib };

// What a receiver knows of the reply it assembles.
struct PollReplyContext {
    PollReceiver Receiver = PollReceiver::Serial;
    int IoType = 0;
    int ModelClass = 1;
    int ReplyTerminator = 3;                  // the serial receiver's terminator
    bool Block = false;                       // a waveform block (`ReplyMode` 2), else a text reply
    PollReplyKind Kind = PollReplyKind::None; // of `LastCommand`
};

// The reply in assembly: a text reply in `Text`; a waveform block in `Area` with `Held` bytes of it;
// `Overrun` once bytes were dropped at a bound (the reply can then no longer complete).
struct PollReplyBuffer {
    std::string& Text;
    std::span<std::uint8_t> Area;
    int& Held;
    bool& Overrun;
};

// Appends one chunk a receiver has read to the reply and tells whether the reply is now complete. A text
// reply completes by the receiver's terminator (serial `ReplyTerminator`, LAN a final LF, GPIB a chunk that
// ends in CR LF); a block by `IsWaveformBlockComplete`. Every append is bounded.
bool AssemblePollReply(const PollReplyContext& context, const PollReplyBuffer& reply, std::string_view chunk);

// --- Text replies
// ---------------------------------------------------------------------------------------------- Appends a
// chunk to `ReplyText` up to `kMaxTextReplyLength`; a longer text is cut and `overrun` set.
bool AppendReplyText(std::string& text, std::string_view chunk, bool& overrun);

// Reply terminator rules of the receivers' line scan. The receivers judge a text reply complete
// with `EndsWithTerminator` (link/ExchangeRules.h): serial by `ReplyTerminator`, LAN by a final LF,
// GPIB by a chunk that ends in CR LF.
enum class TextLink { Serial, GpibLan };

// Expected count of a text reply: numeric the field count (`NumericItemList`[0]), harmonics the commas.
int HarmonicsCommaCount(int modelClass);

struct TextReplyScan {
    bool Found = false;     // a whole line with the right count
    std::string Text;       // that line without its terminator
    bool Malformed = false; // a line with the wrong count or a broken terminator was seen
};
// The scan of a complete text reply: each line (ended by the terminator character of the link) is judged
// on its own; a line counts when its terminator is whole and its count equals `expected` (fields when
// `countFields`, else commas). The last such line wins.
TextReplyScan ScanTextReply(std::string_view text, TextLink link, int replyTerminator, int expected,
                            bool countFields);
