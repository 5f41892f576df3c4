// Poll queries, waveform block completeness per link and class, bounded assembly and text reply scans.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/IoType.h"
#include "measure/PollReply.h"

namespace {

// A data area holding a block of `length` bytes that ends in CR LF.
std::vector<std::uint8_t> Block(int length, std::size_t area = kReplyDataAreaSize)
{
    // Positions past `length` stay 0x41, so a check that looks for the end at another place finds
    // neither CR nor LF there. `length` must be at least 2 and no more than `area`, because the
    // two writes below are not bounds checked.
    std::vector<std::uint8_t> data(area, 0x41);
    data[length - 2] = '\r';
    data[length - 1] = '\n';
    return data;
}

} // namespace

TEST(PollReply, PollQueries)
{
    // Each text must match as a whole. The second loop takes two of these and adds a trailing
    // blank or an argument, or lowers the case, and each such change is enough to be refused.
    for (const char* q : {":RECALL:AD:ALL?", ":RECALL:AD:VOLTAGE?", ":RECALL:AD:CURRENT?",
                          ":RECALL:PROCESSOR:AD:ALL?", ":RECALL:PROCESSOR:AD:VOLTAGE?",
                          ":RECALL:PROCESSOR:AD:CURRENT?", ":NUMERIC:VALUE?", ":RECALL:THD:ALL?"})
        EXPECT_TRUE(IsPollQuery(q)) << q;
    for (const char* q :
         {":NUMERIC:VALUE? ", ":numeric:value?", ":RECALL:THD:ALL? 1", "", ":NUMERIC:HEADER?"})
        EXPECT_FALSE(IsPollQuery(q)) << q;

    // The index decides which argument passes: 2 accepts " 3" and refuses " 1", and 1 accepts "
    // 2". With 1 the text without an argument passes too, while 0 refuses both forms.
    EXPECT_TRUE(IsPollQueryMulti(":RECALL:THD:ALL? 3", 2));
    EXPECT_FALSE(IsPollQueryMulti(":RECALL:THD:ALL? 1", 2));
    EXPECT_TRUE(IsPollQueryMulti(":NUMERIC:VALUE?", 1));
    EXPECT_TRUE(IsPollQueryMulti(":RECALL:PROCESSOR:AD:CURRENT? 2", 1));
    EXPECT_FALSE(IsPollQueryMulti(":RECALL:AD:ALL? 1", 0));
    EXPECT_FALSE(IsPollQueryMulti(":RECALL:THD:ALL?", 0));
    // Here the class comes first and the index second. With the same index 0 the argument " 1" is
    // refused for class 2 but accepted for class 4, unlike IsPollQueryMulti, which refuses it at
    // 0.
    EXPECT_FALSE(IsPollQueryOfClass(":RECALL:THD:ALL? 1", 2, 0));
    EXPECT_TRUE(IsPollQueryOfClass(":RECALL:THD:ALL? 1", 4, 0));

    // The argument sent is the index plus one, so index 2 becomes " 3". Class 2 gets the same
    // index but sends its query without an argument.
    EXPECT_EQ(PollQueriesFor(3, 2).WaveVoltage, ":RECALL:PROCESSOR:AD:VOLTAGE? 3");
    EXPECT_EQ(PollQueriesFor(2, 2).Harmonics, ":RECALL:THD:ALL?");
    // A reply is only classified when its query fits both the class and the index: argument 1
    // belongs to index 0, so the same text at index 1 gives None.
    EXPECT_EQ(PollReplyKindOf(":RECALL:PROCESSOR:AD:CURRENT? 1", 3, 0), PollReplyKind::WaveCurrent);
    EXPECT_EQ(PollReplyKindOf(":RECALL:PROCESSOR:AD:CURRENT? 1", 3, 1), PollReplyKind::None);
    EXPECT_EQ(PollReplyKindOf(":RECALL:AD:ALL?", 1, 0), PollReplyKind::None)
        << "never a waveform of the class";
    EXPECT_EQ(PollReplyKindOf(":RECALL:THD:ALL?", 2, 0), PollReplyKind::Harmonics);
}

TEST(PollReply, WaveformLengthTable)
{
    struct Row {
        int Io, ModelClass, Half, Whole, Exact;
    };
    // The lengths hang together: a half is its data plus CR LF, and a whole block is two halves of
    // data plus one CR LF. USB class 1 has 970 = 968 + 2 and 1938 = 2 * 968 + 2; GPIB class 1 has
    // 1932 = 1930 + 2 and 3862 = 2 * 1930 + 2. A Half of 0 marks RS-232, which has no voltage
    // half. An Exact of 0 means that decoding asks for no exact length.
    const Row rows[] = {
        {kIoRs232, 1, 0, 1938, 0},   {kIoRs232, 2, 0, 2414, 0},   {kIoRs232, 3, 0, 2418, 2418},
        {kIoUsb, 1, 970, 1938, 0},   {kIoLan, 2, 1208, 2414, 0},  {kIoLan, 4, 1210, 2418, 2418},
        {kIoGpib, 1, 1932, 3862, 0}, {kIoGpib, 2, 2408, 4814, 0}, {kIoGpib, 3, 2410, 4818, 0},
    };
    for (const Row& r : rows) {
        // Only the two fields that have an exact or a whole length are shared by the class 3 and
        // class 4 rows: both use 2418 on their links, and GPIB class 3 uses 4818 with no exact
        // decode length.
        WaveformLengths l = WaveformLengthsFor(r.Io, r.ModelClass);
        EXPECT_EQ(l.VoltageHalf, r.Half) << r.Io << "/" << r.ModelClass;
        EXPECT_EQ(l.Whole, r.Whole) << r.Io << "/" << r.ModelClass;
        EXPECT_EQ(l.DecodeExactly, r.Exact) << r.Io << "/" << r.ModelClass;
    }
}

TEST(PollReply, WaveformCompleteness)
{
    // USB, class 2: the half must be exact, the whole block at least its length.
    auto half = Block(1208);
    // The last argument is the overrun flag. The third call repeats this one with the flag set,
    // and that alone turns a complete half into an incomplete one.
    EXPECT_TRUE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveVoltage, half, 1208, false));
    EXPECT_FALSE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveVoltage, half, 1209, false));
    EXPECT_FALSE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveVoltage, half, 1208, true));
    auto whole = Block(2414);
    EXPECT_TRUE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveCurrent, whole, 2414, false));
    // Two bytes more than the 2414 needed still decode, because class 2 has no exact decode length
    // and CR LF is looked for at the block's own end, not at the end of what is held.
    EXPECT_TRUE(IsWholeBlockDecodable(kIoUsb, 2, PollReplyKind::WaveCurrent, whole, 2416, false));
    // While the voltage half is awaited on LAN, 2414 bytes are not the 1208 expected, so a whole
    // block does not pass for a half.
    EXPECT_FALSE(IsWaveformBlockComplete(kIoLan, 2, PollReplyKind::WaveVoltage, whole, 2414, false));
    // The area does contain CR LF in the right place, but only 2413 bytes count as held. The held
    // count decides, not what happens to lie in the area.
    EXPECT_FALSE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveCurrent, whole, 2413, false));

    // RS-232, class 3: complete at 2420 with CR LF at 2417-2418, decoded only at exactly 2418.
    auto multi = Block(2418);
    // Block(2418) writes its CR LF at indexes 2416 and 2417, which are bytes 2417 and 2418 when
    // counted from one.
    EXPECT_TRUE(IsWaveformBlockComplete(kIoRs232, 3, PollReplyKind::WaveAll, multi, 2420, false));
    EXPECT_FALSE(IsWholeBlockDecodable(kIoRs232, 3, PollReplyKind::WaveAll, multi, 2420, false));
    EXPECT_TRUE(IsWholeBlockDecodable(kIoRs232, 3, PollReplyKind::WaveAll, multi, 2418, false));

    // GPIB: the whole block after the current half, at least its length.
    auto gpib = Block(3862);
    EXPECT_TRUE(IsWholeBlockDecodable(kIoGpib, 1, PollReplyKind::WaveCurrent, gpib, 3862, false));
    // With the voltage kind the block expected on GPIB class 1 is the half of 1932 bytes, so 3862
    // held bytes do not fit.
    EXPECT_FALSE(IsWholeBlockDecodable(kIoGpib, 1, PollReplyKind::WaveVoltage, gpib, 3862, false));
    EXPECT_FALSE(IsWaveformBlockComplete(kIoGpib, 1, PollReplyKind::WaveCurrent, gpib, 3861, false));
    // Numeric replies are text, so the length and ending of a waveform block do not make one
    // complete.
    EXPECT_FALSE(IsWaveformBlockComplete(kIoGpib, 1, PollReplyKind::Numeric, gpib, 3862, false));

    // CR LF elsewhere in the data does not complete a block.
    std::vector<std::uint8_t> early(kReplyDataAreaSize, '\n');
    // The only CR LF pair is at 100 and 101. The last byte of a 1938 byte block is LF here, but
    // the byte before it at index 1936 is LF too instead of CR, so the check fails.
    early[100] = '\r';
    EXPECT_FALSE(IsBlockAtLeast(early, 1938, 1938));
}

TEST(PollReply, AssemblyNeverWritesPastTheDataArea)
{
    std::vector<std::uint8_t> buffer(kReplyBufferSize, 0);
    // The area covers just the front of the buffer. Bytes behind it belong to the read window and
    // start at zero, so a write past the area would show up there.
    std::span<std::uint8_t> area(buffer.data(), kReplyDataAreaSize);
    int held = 0;
    bool overrun = false;
    // 1206 data bytes plus CR LF make the 1208 byte voltage half of class 2 on USB.
    std::vector<std::uint8_t> chunk(1206, 0x55);
    chunk.push_back('\r');
    chunk.push_back('\n');
    EXPECT_TRUE(AppendBounded(area, held, chunk, overrun));
    EXPECT_TRUE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveVoltage, area, held, overrun));
    std::vector<std::uint8_t> stray{0x00}; // one stray byte behind the half
    // The byte fits, so the append succeeds and no overrun is set. The half fails only because
    // 1209 bytes are now held where exactly 1208 are required.
    EXPECT_TRUE(AppendBounded(area, held, stray, overrun));
    EXPECT_FALSE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveVoltage, area, held, overrun));

    // The instrument keeps sending: the area fills, the rest is dropped and the block is overrun.
    std::vector<std::uint8_t> flood(6000, '\n');
    // 1209 bytes held plus 6000 more would be 7209, beyond the area. The append keeps what fits,
    // returns false and sets the flag.
    EXPECT_FALSE(AppendBounded(area, held, flood, overrun));
    EXPECT_EQ(held, static_cast<int>(kReplyDataAreaSize));
    EXPECT_TRUE(overrun);
    EXPECT_EQ(buffer[kReplyDataAreaSize], 0) << "the read window behind the area is untouched";
    // A CR LF is placed where a whole class 2 block of 2414 bytes ends, and enough bytes are held,
    // so the overrun flag is the only thing left that can refuse the block.
    area[2412] = '\r';
    area[2413] = '\n';
    EXPECT_FALSE(IsWaveformBlockComplete(kIoUsb, 2, PollReplyKind::WaveCurrent, area, held, overrun));
    EXPECT_FALSE(IsWholeBlockDecodable(kIoUsb, 2, PollReplyKind::WaveCurrent, area, held, overrun));
}

TEST(PollReply, ReadWindowAndGpibChunk)
{
    // A count from the driver is cut to the window size. A negative count must become 0 before it
    // turns unsigned, or it would be a huge read length.
    EXPECT_EQ(BoundedReadCount(38500), kReplyReadWindowSize);
    EXPECT_EQ(BoundedReadCount(12), 12u);
    EXPECT_EQ(BoundedReadCount(-1), 0u);

    std::vector<std::uint8_t> window(kReplyReadWindowSize, 'A');
    EXPECT_EQ(GpibChunk(window, 5120).size(), 5120u)
        << "a full window is taken whole, nothing written behind";
    // A count larger than the window must not read past its end, so 99999 gives the 5120 bytes
    // that exist.
    EXPECT_EQ(GpibChunk(window, 99999).size(), 5120u);
    EXPECT_EQ(GpibChunk(window, 0).size(), 0u);
    // The chunk stops before the zero, so bytes 0 to 9 remain, even though a count of 100 was
    // asked for.
    window[10] = 0;
    EXPECT_EQ(GpibChunk(window, 100).size(), 10u) << "the chunk ends at its first zero byte";
}

TEST(PollReply, TextAppendIsCapped)
{
    std::string text;
    bool overrun = false;
    // This leaves room for one more character. The next append brings four, so one is kept, three
    // are dropped and the flag is set.
    EXPECT_TRUE(AppendReplyText(text, std::string(kMaxTextReplyLength - 1, 'x'), overrun));
    EXPECT_FALSE(AppendReplyText(text, "yz\r\n", overrun));
    EXPECT_TRUE(overrun);
    EXPECT_EQ(text.size(), kMaxTextReplyLength);
}

// Read by read, as each receiver assembles it: when a reply is complete, and that an overrun one never is.
TEST(PollReply, AssemblyCompletesAsEachReceiverReads)
{
    // Reads and Complete are walked with one index, so a case needs as many results as reads.
    struct Case {
        const char* Name;
        PollReceiver Receiver;
        int IoType;
        // On the serial receiver 1 stands for CR, 2 for LF and 3 for CR LF. The LAN and GPIB cases
        // carry other codes on purpose: LAN still ends at LF with 1, and GPIB still ends at CR LF
        // with 2.
        int Terminator;
        bool Block;
        PollReplyKind Kind;
        std::vector<std::string> Reads;
        std::vector<bool> Complete; // after each read
    };
    const std::string half(968, 'v');   // the class 1 voltage half without its CR LF
    const std::string whole(1936, 'w'); // the class 1 whole block without its CR LF
    // Serial text is judged on all that has arrived, so a CR LF split over reads completes. GPIB
    // text needs CR LF within one read, so the split case never does. The LAN half has 968 + 1 + 2
    // = 971 bytes instead of 970. In the last case a good whole block arrives after the overrun
    // and still does not count, because the flag stays set.
    const Case cases[] = {
        {"serial CR LF",
         PollReceiver::Serial,
         kIoRs232,
         3,
         false,
         PollReplyKind::Numeric,
         {"1,2", ",3\r", "\n"},
         {false, false, true}},
        {"serial LF alone under CR LF",
         PollReceiver::Serial,
         kIoUsb,
         3,
         false,
         PollReplyKind::Numeric,
         {"1,2,3\n"},
         {false}},
        {"serial CR", PollReceiver::Serial, kIoRs232, 1, false, PollReplyKind::Numeric, {"1,2,3\r"}, {true}},
        {"serial LF",
         PollReceiver::Serial,
         kIoUsb,
         2,
         false,
         PollReplyKind::Harmonics,
         {"1\r", "\n"},
         {false, true}},
        {"LAN ends in LF",
         PollReceiver::Lan,
         kIoLan,
         1,
         false,
         PollReplyKind::Numeric,
         {"1,2\r", "\n"},
         {false, true}},
        {"GPIB read ends in CR LF",
         PollReceiver::Gpib,
         kIoGpib,
         2,
         false,
         PollReplyKind::Numeric,
         {"1,2", ",3\r\n"},
         {false, true}},
        {"GPIB terminator split over two reads",
         PollReceiver::Gpib,
         kIoGpib,
         3,
         false,
         PollReplyKind::Numeric,
         {"1,2,3\r", "\n"},
         {false, false}},
        {"USB voltage half",
         PollReceiver::Serial,
         kIoUsb,
         3,
         true,
         PollReplyKind::WaveVoltage,
         {half.substr(0, 500), half.substr(500) + "\r\n"},
         {false, true}},
        {"RS-232 whole block",
         PollReceiver::Serial,
         kIoRs232,
         3,
         true,
         PollReplyKind::WaveAll,
         {whole + "\r", "\n"},
         {false, true}},
        {"LAN voltage half too long",
         PollReceiver::Lan,
         kIoLan,
         3,
         true,
         PollReplyKind::WaveVoltage,
         {half + "x\r\n"},
         {false}},
        {"text past its bound",
         PollReceiver::Lan,
         kIoLan,
         3,
         false,
         PollReplyKind::Numeric,
         {std::string(kMaxTextReplyLength, '1'), "\r\n"},
         {false, false}},
        {"block past the data area",
         PollReceiver::Serial,
         kIoRs232,
         3,
         true,
         PollReplyKind::WaveAll,
         {std::string(kReplyDataAreaSize, 'w'), "\r\n", whole + "\r\n"},
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Context and buffers are new for each case but live across its reads, so held bytes and
        // an overrun carry from one read to the next and not into another case.
        PollReplyContext context;
        context.Receiver = c.Receiver;
        context.IoType = c.IoType;
        context.ModelClass = 1;
        context.ReplyTerminator = c.Terminator;
        context.Block = c.Block;
        context.Kind = c.Kind;
        std::string text;
        std::vector<std::uint8_t> area(kReplyDataAreaSize, 0);
        int held = 0;
        bool overrun = false;
        const PollReplyBuffer reply{text, area, held, overrun};
        for (size_t i = 0; i < c.Reads.size(); ++i)
            EXPECT_EQ(AssemblePollReply(context, reply, c.Reads[i]), c.Complete[i]) << "read " << i;
        // The bounds hold after every case, including the two that send more than fits.
        EXPECT_LE(static_cast<size_t>(held), kReplyDataAreaSize);
        EXPECT_LE(text.size(), kMaxTextReplyLength);
    }
}

TEST(PollReply, TextReplyScan)
{
    // Found and Malformed are independent. A stale line before a good reply sets both, while a
    // text without its terminator sets neither, since it may just be unfinished.
    struct Case {
        const char* Name;
        std::string Text;
        TextLink Link;
        int Terminator;
        // Counts fields when Fields is true, so "1,2,3" has 3. Otherwise it counts commas, as in
        // the harmonics case with 25.
        int Expected;
        bool Fields;
        bool Found;
        std::string Result;
        bool Malformed;
    };
    const std::string harmonics = std::string(25, ',') + "\r\n";
    // The terminator code matters on the serial link only: code 2 ends a line at LF and leaves a
    // CR before it in the result, while the GPIB and LAN link takes CR LF with code 1 as well. A
    // line that ends in LF where CR LF is due is malformed and not found.
    const Case cases[] = {
        {"three fields", "1,2,3\r\n", TextLink::Serial, 3, 3, true, true, "1,2,3", false},
        {"one short", "1,2\r\n", TextLink::Serial, 3, 3, true, false, "", true},
        {"LF without CR", "1,2,3\n", TextLink::Serial, 3, 3, true, false, "", true},
        {"LF terminator", "1,2,3\n", TextLink::Serial, 2, 3, true, true, "1,2,3", false},
        {"LF keeps a CR", "1,2,3\r\n", TextLink::Serial, 2, 3, true, true, "1,2,3\r", false},
        {"CR terminator", "1,2,3\r", TextLink::Serial, 1, 3, true, true, "1,2,3", false},
        {"LAN", "1,2,3\r\n", TextLink::GpibLan, 1, 3, true, true, "1,2,3", false},
        {"LAN without CR", "1,2,3\n", TextLink::GpibLan, 3, 3, true, false, "", true},
        {"harmonics commas", harmonics, TextLink::GpibLan, 3, 25, false, true, std::string(25, ','), false},
        {"stale line first", "9,9\r\n1,2,3\r\n", TextLink::Serial, 3, 3, true, true, "1,2,3", true},
        {"garbage after", "1,2,3\r\n4,5\r\n", TextLink::Serial, 3, 3, true, true, "1,2,3", true},
        {"one field", "42\r\n", TextLink::Serial, 3, 1, true, true, "42", false},
        {"no terminator", "1,2,3", TextLink::Serial, 3, 3, true, false, "", false},
    };
    for (const Case& c : cases) {
        TextReplyScan scan = ScanTextReply(c.Text, c.Link, c.Terminator, c.Expected, c.Fields);
        EXPECT_EQ(scan.Found, c.Found) << c.Name;
        EXPECT_EQ(scan.Text, c.Result) << c.Name;
        EXPECT_EQ(scan.Malformed, c.Malformed) << c.Name;
    }
    EXPECT_EQ(HarmonicsCommaCount(1), 25);
    EXPECT_EQ(HarmonicsCommaCount(4), 101);
}
