// The simulated instrument's settings memory dumps (":RECALL:FRAM?" and the two parts of classes 3-4).
#include "dump/FramDump.h"

#include <cctype>
#include <vector>

namespace sim {

namespace {

// The settings memory as bytes. Bytes the program does not read carry a fixed pattern rather than zeros, so
// a read at the wrong place shows up as a wrong value.
class Memory
{
public:
    // Byte n starts as (n * 37 + 101) % 256, so bytes 0, 1 and 5 hold 101, 138 and 30 (286 - 256).
    // As 37 is odd, no two bytes fewer than 256 places apart share a value, which makes a read
    // shifted by a few bytes visible.
    explicit Memory(std::size_t bytes) : m_bytes(bytes)
    {
        for (std::size_t n = 0; n < bytes; ++n)
            m_bytes[n] = static_cast<int>((n * 37 + 101) % 256);
    }
    // Writes outside the memory are dropped and values are cut to their low eight bits.
    // MultiSettingsDump depends on the bounds check when it writes byte 310 into a memory of 310
    // bytes.
    void Byte(int n, int value)
    {
        if (n >= 0 && static_cast<std::size_t>(n) < m_bytes.size())
            m_bytes[static_cast<std::size_t>(n)] = value & 0xFF;
    }
    // Turns a list index counting from 0 into an item number counting from 1, so index 0 is stored
    // as 1.
    void Item(int n, int index) { Byte(n, index + 1); }
    void Bool(int n, bool on) { Byte(n, on ? 1 : 0); }
    // The "On"/"Off" choices are stored as their item numbers: 1 On, 2 Off.
    void OnOffItem(int n, bool on) { Byte(n, on ? 1 : 2); }
    // High byte first: 1500 is stored as 5 and 220 (5 * 256 + 220).
    void Word(int n, int value)
    {
        Byte(n, (value >> 8) & 0xFF);
        Byte(n + 1, value & 0xFF);
    }
    // Takes four bytes, the whole part and then the thousandths, each as a word: 1500 becomes
    // words 1 and 500, bytes 0, 1, 1, 244. The next setting can start at n + 4 at the earliest.
    void Ratio(int n, int milli)
    {
        Word(n, milli / 1000);
        Word(n + 2, milli % 1000);
    }
    // Takes four bytes, because the hours are a word while minutes and seconds have one byte each.
    void Time(int n, const HmsTime& t)
    {
        Word(n, t.Hours);
        Byte(n + 2, t.Minutes);
        Byte(n + 3, t.Seconds);
    }
    // 0 is reserved for automatic, so a fixed range is stored one higher than its index: index 3
    // becomes 4.
    void Range(int n, bool automatic, int index) { Byte(n, automatic ? 0 : index + 1); }
    // Each byte becomes exactly three digits with leading zeros, 7 as "007", so byte n starts at
    // character 3 * n. PatchDumpField and the lengths in DumpLength rest on this.
    std::string Text() const
    {
        std::string text;
        text.reserve(m_bytes.size() * 3);
        for (int value : m_bytes) {
            text += static_cast<char>('0' + value / 100 % 10);
            text += static_cast<char>('0' + value / 10 % 10);
            text += static_cast<char>('0' + value % 10);
        }
        return text;
    }

private:
    std::vector<int> m_bytes;
};

// The byte of the active current input is 0 while its range is automatic; the other inputs keep their
// range numbers.
void CurrentRanges(Memory& m, int first, const SettingsState& s)
{
    // The order must match the numbering of CurrentInput (0 internal shunt, 1 Ext1, 2 Ext2), since
    // k is compared with it. With CurrentInput 1 and automatic ranging, the middle byte is 0 and
    // the outer two hold index + 1.
    const int ranges[3] = {s.CurrentRange, s.Ext1Range, s.Ext2Range};
    for (int k = 0; k < 3; ++k)
        m.Range(first + k, s.CurrentAuto && s.CurrentInput == k, ranges[k]);
}

std::string ClassOneDump(const SettingsState& s)
{
    // 199 bytes give the 597 characters DumpLength states for class 1. DumpText does not pass the
    // length on here, so the two numbers have to be changed together.
    Memory m(199);
    m.Item(40, s.SyncSource);
    m.OnOffItem(41, s.Filter);
    m.Item(42, s.CrestFactor);
    m.OnOffItem(43, s.AutoZero);
    m.Item(44, s.AvgCount);
    m.Item(45, s.ThdMode);
    m.Bool(46, s.PtOn);
    m.Ratio(47, s.PtRatio);
    m.Bool(51, s.CtOn);
    m.Ratio(52, s.CtRatio);
    m.Item(60, s.IntegMode);
    m.Item(61, s.IntegFunction);
    m.Time(62, s.IntegTime);
    m.Range(70, s.VoltAuto, s.VoltRange);
    m.Range(71, s.CurrentAuto, s.CurrentRange);
    m.Item(72, s.MeasureMode);
    // The display items are already the instrument's own item numbers, so they go in without the +
    // 1 of Item.
    for (int r = 0; r < 8; ++r)
        m.Byte(73 + r, s.DisplayItems[0][r]);
    m.Bool(81, s.MaxHold);
    m.Bool(180, s.RangeSkip);
    for (int k = 0; k < 6; ++k)
        m.Bool(181 + k, s.VoltKept[k]);
    // The twelve flags fill bytes 187 to 198, the last ones of this memory; a thirteenth would be
    // dropped by Byte.
    for (int k = 0; k < 12; ++k)
        m.Bool(187 + k, s.CurrentKept[k]);
    return m.Text();
}

std::string ClassTwoDump(const SettingsState& s)
{
    // 396 bytes give the 1188 characters of DumpLength's class 2 entry, which must change along
    // with this number.
    Memory m(396);
    m.Item(40, s.SyncSource);
    m.OnOffItem(41, s.LineFilter);
    m.OnOffItem(42, s.FreqFilter);
    m.Item(43, s.CrestFactor);
    m.OnOffItem(44, s.AutoZero);
    m.Item(45, s.ThdMode);
    m.Byte(46, s.HarmOrder);
    m.Item(47, s.UpdateRate);
    m.Item(48, s.RateTimeout);
    m.Range(53, s.VoltAuto, s.VoltRange);
    CurrentRanges(m, 54, s);
    m.OnOffItem(57, s.AvgState);
    m.Item(58, s.AvgType);
    m.Item(59, s.AvgCount);
    m.Bool(61, s.RangeSkip);
    for (int k = 0; k < 6; ++k)
        m.Bool(62 + k, s.VoltKept[k]);
    // Written as it stands, because 0 already means Off and n the n-th range; Item would shift it
    // by one. The other peak-over bytes follow the same rule.
    m.Byte(68, s.VoltPeakOver);
    for (int k = 0; k < 12; ++k)
        m.Bool(69 + k, s.CurrentKept[k]);
    m.Byte(81, s.CurrentPeakOver);
    for (int k = 0; k < 3; ++k)
        m.Bool(82 + k, s.Ext1Kept[k]);
    m.Byte(85, s.Ext1PeakOver);
    for (int k = 0; k < 6; ++k)
        m.Bool(86 + k, s.Ext2Kept[k]);
    m.Byte(92, s.Ext2PeakOver);
    const ScalingState& sc = s.Scaling[0];
    m.Bool(93, sc.VtOn);
    m.Ratio(94, sc.VtRatio);
    m.Bool(98, sc.CtOn);
    m.Ratio(99, sc.CtRatio);
    m.Bool(103, sc.SfOn);
    m.Ratio(104, sc.SfRatio);
    m.Item(108, s.CurrentInput);
    m.Ratio(109, s.ExtRatio[0][0]);
    m.Ratio(113, s.ExtRatio[0][1]);
    m.Item(119, s.DAFormat);
    m.Time(120, s.DAIntegTime);
    for (int n = 0; n < 4; ++n)
        m.Item(125 + n, s.DAChannelItem[n]);
    m.Item(141, s.IntegMode);
    m.Item(142, s.IntegFunction);
    m.Time(143, s.IntegTime);
    m.Item(151, s.MeasureMode);
    m.Bool(152, s.MaxHold);
    for (int r = 0; r < 10; ++r)
        m.Byte(155 + r, s.DisplayItems[0][r]);
    return m.Text();
}

// The size comes from DumpLength divided by three, 310 or 311 bytes depending on the firmware, so
// the writes below are the same for both lengths.
std::string MultiSettingsDump(const SettingsState& s, const ModelInfo& model, std::size_t bytes)
{
    Memory m(bytes);
    m.Item(41, s.SyncSource);
    m.OnOffItem(42, s.LineFilter);
    m.OnOffItem(43, s.FreqFilter);
    m.Item(44, s.CrestFactor);
    m.OnOffItem(45, s.AutoZero);
    m.Item(46, s.ThdMode);
    m.Byte(47, s.HarmOrder);
    m.Item(48, s.UpdateRate);
    m.Item(49, s.RateTimeout);
    m.Range(54, s.VoltAuto, s.VoltRange);
    CurrentRanges(m, 55, s);
    m.Item(58, s.RateTimeoutSync);
    m.OnOffItem(59, s.AvgState);
    m.Item(60, s.AvgType);
    m.Item(61, s.AvgCount);
    m.Bool(63, s.RangeSkip);
    for (int k = 0; k < 7; ++k)
        m.Bool(64 + k, s.VoltKept[k]);
    m.Byte(71, s.VoltPeakOver);
    if (model.HighCurrent) {
        // The high-current memory moved the current flags one byte on and keeps the sixth at the end,
        // which only the longer dump of newer firmware carries.
        for (int k = 0; k < 5; ++k)
            m.Bool(73 + k, s.CurrentKept[k]);
        // With 310 bytes the last index is 309 and Byte drops this write; with 311 it fills the
        // last byte. Carrying on from byte 73 would have put the sixth flag at 78, which holds the
        // current peak-over setting.
        m.Bool(310, s.CurrentKept[5]);
    } else {
        for (int k = 0; k < 6; ++k)
            m.Bool(72 + k, s.CurrentKept[k]);
    }
    m.Byte(78, s.CurrentPeakOver);
    for (int k = 0; k < 3; ++k)
        m.Bool(79 + k, s.Ext1Kept[k]);
    m.Byte(82, s.Ext1PeakOver);
    for (int k = 0; k < 6; ++k)
        m.Bool(83 + k, s.Ext2Kept[k]);
    m.Byte(89, s.Ext2PeakOver);
    m.Item(90, s.ScalingElement);
    for (int e = 0; e < 4; ++e) {
        // Scaling states of these classes are kept as their item numbers, 1 on and 2 off.
        const ScalingState& sc = s.Scaling[e];
        // Each block is 15 bytes, three groups of a switch and a four-byte ratio. The blocks start
        // at 91, 106, 121 and 136, and the last ends at byte 150, just before the current input.
        int first = 91 + 15 * e;
        m.OnOffItem(first, sc.VtOn);
        m.Ratio(first + 1, sc.VtRatio);
        m.OnOffItem(first + 5, sc.CtOn);
        m.Ratio(first + 6, sc.CtRatio);
        m.OnOffItem(first + 10, sc.SfOn);
        m.Ratio(first + 11, sc.SfRatio);
    }
    m.Item(151, s.CurrentInput);
    m.Item(152, s.ExtRatioElement);
    for (int e = 0; e < 4; ++e) {
        // Two four-byte ratios make a stride of 8: entry 0 has Ext1 at 153 and Ext2 at 157, entry
        // 3 has them at 177 and 181.
        m.Ratio(153 + 8 * e, s.ExtRatio[e][0]);
        m.Ratio(157 + 8 * e, s.ExtRatio[e][1]);
    }
    m.Item(187, s.DAFormat);
    m.Time(188, s.DAIntegTime);
    for (int n = 0; n < 12; ++n) {
        m.Item(192 + n, s.DAChannelItem[n]);
        m.Item(204 + n, s.DAChannelElement[n]);
    }
    m.Item(223, s.IntegMode);
    m.Item(224, s.IntegFunction);
    m.Time(225, s.IntegTime);
    m.Item(235, s.IntegElement);
    m.Item(237, s.MeasureMode);
    m.Bool(238, s.MaxHold);
    m.Item(304, s.HarmPllSource);
    return m.Text();
}

std::string DisplayListDump(const SettingsState& s)
{
    Memory m(211);
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < 10; ++i) {
            // Items fill bytes 0 to 39 and their elements 40 to 79, ten per group: group index 2,
            // row 3 has its item in byte 23 and its element in byte 63.
            m.Byte(10 * g + i, s.DisplayItems[g][i]);
            m.Byte(40 + 10 * g + i, s.DisplayElements[g][i]);
        }
    }
    // DisplayGroup counts from 1 already, so it is written without an increment.
    m.Byte(208, s.DisplayGroup);
    return m.Text();
}

std::string Trimmed(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The cast matters because isspace is undefined for negative char values. For text of blanks
    // alone, begin reaches end and the result is empty.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

// Skips to the first digit, reads the whole number, then up to two decimals. "V1.12" gives 1 * 100
// + 12 = 112.
int FirmwareHundredths(const ModelInfo& model)
{
    const std::string& text = model.Firmware;
    std::size_t k = 0;
    while (k < text.size() && !std::isdigit(static_cast<unsigned char>(text[k])))
        ++k;
    int whole = 0;
    bool any = false;
    for (; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k) {
        whole = whole * 10 + (text[k] - '0');
        any = true;
    }
    int hundredths = 0;
    if (k < text.size() && text[k] == '.') {
        ++k;
        // Runs twice even when digits are missing, so a single decimal counts as tenths: "1.2"
        // gives 120, not 102. Further decimals are ignored, and "1.125" gives 112.
        for (int digit = 0; digit < 2; ++digit, ++k) {
            hundredths *= 10;
            if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
                hundredths += text[k] - '0';
        }
    }
    return any ? whole * 100 + hundredths : 0;
}

std::size_t DumpLength(const ModelInfo& model, int part)
{
    switch (model.ModelClass) {
    case 1:
        return part == 1 ? 597 : 0;
    case 2:
        return part == 1 ? 1188 : 0;
    case 3:
    case 4:
        // The extra three characters are the one additional byte, number 310, of the longer
        // memory.
        if (part == 1)
            return FirmwareHundredths(model) >= 112 ? 933 : 930;
        return part == 2 ? 633 : 0;
    default:
        return 0;
    }
}

std::string DumpText(const SettingsState& state, const ModelInfo& model, int part)
{
    std::size_t length = DumpLength(model, part);
    // This filters out unknown classes and parts, which is why the default branch below can take
    // the model to be class 3 or 4 and a part other than 1 to be part 2.
    if (length == 0)
        return "";
    switch (model.ModelClass) {
    case 1:
        return ClassOneDump(state);
    case 2:
        return ClassTwoDump(state);
    default:
        return part == 1 ? MultiSettingsDump(state, model, length / 3) : DisplayListDump(state);
    }
}

std::string DumpReply(const SettingsState& state, const ModelInfo& model, const std::string& upperQuery)
{
    static const std::string head = ":RECALL:FRAM?";
    std::string query = Trimmed(upperQuery);
    // A query shorter than the head compares unequal here rather than throwing, so substr below
    // starts within the text.
    if (query.compare(0, head.size(), head) != 0)
        return "";
    std::string rest = query.substr(head.size());
    bool multi = model.ModelClass == 3 || model.ModelClass == 4;
    if (rest.empty())
        return multi ? "" : DumpText(state, model, 1);
    // A part number needs a blank before it, as in ":RECALL:FRAM? 2".
    if (!multi || !std::isspace(static_cast<unsigned char>(rest[0])))
        return "";
    // The comparison is with the text, not its numeric value, so "01" is answered with an empty
    // string.
    std::string number = Trimmed(rest);
    if (number == "1")
        return DumpText(state, model, 1);
    if (number == "2")
        return DumpText(state, model, 2);
    return "";
}

std::string ResizedDump(const std::string& dump, std::size_t length)
{
    // substr stops at the end of a shorter dump, and resize then pads it; for a longer dump the
    // cut has already given the right length.
    std::string resized = dump.substr(0, length);
    resized.resize(length, '0');
    return resized;
}

void PatchDumpByte(std::string& dump, int n, int value)
{
    if (value < 0 || value > 999)
        return;
    // The value is not cut to eight bits as in Memory::Byte, so 407 is written as "407" although
    // no byte can hold it.
    std::string digits = {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10)};
    PatchDumpField(dump, n, digits);
}

void PatchDumpField(std::string& dump, int n, const std::string& threeCharacters)
{
    // The check uses the dump's present size, so it also holds for one cut by ResizedDump. In 633
    // characters the last field is n = 210, ending exactly at 633.
    if (n < 0 || threeCharacters.size() != 3 || static_cast<std::size_t>(3 * n + 3) > dump.size())
        return;
    dump.replace(static_cast<std::size_t>(3 * n), 3, threeCharacters);
}

} // namespace sim
