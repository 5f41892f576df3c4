// Reader of the instrument's settings memory dump: lengths, byte access and one value struct per model class.
#include "recall/SettingsDump.h"

#include <cstddef>

namespace {

// Firmware versions come from a decimal text; a small margin keeps 1.12 from failing as 1.1199...
bool FirmwareAtLeast(double firmwareVersion, double limit) { return firmwareVersion >= limit - 1e-9; }

// Reads the fields of one dump and remembers whether every field read was well formed, so a decoder can
// read its bytes in a row and reject the whole dump at the end.
class DumpFields
{
public:
    // Holds a reference, so the dump text must outlive the reader.
    explicit DumpFields(const std::string& dump) : m_dump(dump) {}

    // A bad field reads as 0 and clears m_good, so values built from it mean nothing until Good()
    // has been checked.
    int Byte(int n)
    {
        std::optional<int> value = DumpByte(m_dump, n);
        if (!value) {
            m_good = false;
            return 0;
        }
        return *value;
    }
    // Byte n fills characters 3n to 3n + 2, so byte 310 needs 933 characters. This tests the
    // length alone and leaves m_good untouched, which lets a decoder ask about an optional byte
    // without rejecting the dump.
    bool Has(int n) const { return static_cast<std::size_t>(3 * n + 3) <= m_dump.size(); }
    // Dump items count from 1 and control items from 0; byte 0 becomes -1, which RadioItemIndex
    // passes on as no item.
    int Item(int n) { return Byte(n) - 1; }
    int OnOff(int n) { return Byte(n) == 1 ? 1 : 0; }
    // High byte first: bytes 1 and 44 give 300.
    int Word(int n) { return 256 * Byte(n) + Byte(n + 1); }
    DumpRatio Ratio(int n) { return DumpRatio{Word(n), Word(n + 2)}; }
    // The hours take two bytes, so a time covers four bytes, n to n + 3.
    DumpTime Time(int n) { return DumpTime{Word(n), Byte(n + 2), Byte(n + 3)}; }
    // Byte 0 is auto range; otherwise the byte is one above the index, so 3 gives index 2.
    DumpRange Range(int n)
    {
        int value = Byte(n);
        return value == 0 ? DumpRange{true, 0} : DumpRange{false, value - 1};
    }
    // Maximum hold of model classes 2 to 4: byte 1 is "On" (item 0), any other byte gives item byte + 1.
    int MaxHoldMulti(int n)
    {
        int value = Byte(n);
        return value == 1 ? 0 : value + 1;
    }
    // The array size sets how many bytes are read, so resizing a flag array in a dump struct also
    // changes which dump bytes it covers.
    template <std::size_t N>
    void Flags(std::array<int, N>& flags, int first)
    {
        for (std::size_t k = 0; k < N; ++k)
            flags[k] = OnOff(first + static_cast<int>(k));
    }
    // Covers 15 bytes: three groups of one state byte and a four-byte ratio, at offsets 0, 5 and
    // 10. DecodeSettingsDump34 steps through its elements by this size.
    DumpScaling Scaling(int first)
    {
        DumpScaling s;
        s.VtState = OnOff(first);
        s.VtRatio = Ratio(first + 1);
        s.CtState = OnOff(first + 5);
        s.CtRatio = Ratio(first + 6);
        s.SfState = OnOff(first + 10);
        s.SfRatio = Ratio(first + 11);
        return s;
    }
    bool Good() const { return m_good; }

private:
    const std::string& m_dump;
    // Once false it stays false, so one check after the last read covers every field.
    bool m_good = true;
};

// The crest factor slot of model classes 2 to 4 follows the item CFSetup1 ends up showing.
int MultiCrestFactorSetting(int crestFactorItem)
{
    // No item and item 0 both give setting 0, and any item from 2 up gives 2.
    int shown = RadioItemIndex(crestFactorItem, 3);
    return shown < 1 ? 0 : (shown == 1 ? 1 : 2);
}

// The active input is the item ExtState ends up showing; "no item" falls to the Ext2 case as every other
// item does. An edition without sensor inputs always measures through the internal shunt.
DumpCurrentRanges CurrentRangesFrom(DumpFields& fields, int first, int currentInput, bool shuntOnly)
{
    // All three bytes are read even when only the shunt is in use, so a malformed sensor byte
    // still rejects the dump.
    DumpCurrentRanges ranges;
    for (int k = 0; k < 3; ++k)
        ranges.Bytes[k] = fields.Byte(first + k);
    int shown = RadioItemIndex(currentInput, 3);
    ranges.ActiveInput = shuntOnly ? 0 : ((shown == 0 || shown == 1) ? shown : 2);
    // Auto follows the active input's byte alone. With bytes 3, 0, 2 and input 1 active, Auto is
    // true while the indexes come out as 2, 0 and 1.
    ranges.Auto = ranges.Bytes[ranges.ActiveInput] == 0;
    // Auto and the first range both give index 0, so an index has to be read together with Auto or
    // the raw byte.
    auto index = [](int byte) { return byte == 0 ? 0 : byte - 1; };
    ranges.CurrentRange = index(ranges.Bytes[0]);
    ranges.Ext1Range = index(ranges.Bytes[1]);
    ranges.Ext2Range = index(ranges.Bytes[2]);
    return ranges;
}

// InstrumentItem keeps the dump's own number because the mapping cannot be undone: several
// instrument items share one code.
DumpListRow ListRowFrom(int modelClass, int instrumentItem, bool dcMode)
{
    DumpListRow row;
    row.InstrumentItem = instrumentItem;
    row.ItemCode = MapListItemCode(modelClass, instrumentItem);
    row.Name = ListItemName(modelClass, row.ItemCode, dcMode);
    row.ListItemCode = row.ItemCode;
    return row;
}

// Class 3 stands for class 4 too, as both map and name items alike. Instrument item 8 on element
// byte 2 becomes code 16, named "P", with ListItemCode 1016.
DumpListRow MultiListRowFrom(int instrumentItem, int elementByte)
{
    DumpListRow row = ListRowFrom(3, instrumentItem, false);
    row.ElementByte = elementByte;
    row.ElementText = ListElementText(elementByte);
    row.ListItemElement = elementByte - 1;
    row.ListItemCode = row.ItemCode + ListElementPart(elementByte);
    return row;
}

} // namespace

int ExpectedDumpLength(int modelClass, double firmwareVersion, int part)
{
    switch (modelClass) {
    case 1:
        return part == 1 ? 597 : 0;
    case 2:
        return part == 1 ? 1188 : 0;
    case 3:
    case 4:
        if (part == 1)
            return FirmwareAtLeast(firmwareVersion, 1.12) ? 933 : 930;
        return part == 2 ? 633 : 0;
    default:
        return 0;
    }
}

// The empty query marks the same class and part pairs for which ExpectedDumpLength gives 0.
std::string DumpQuery(int modelClass, int part)
{
    if (modelClass == 1 || modelClass == 2)
        return part == 1 ? ":RECALL:FRAM?" : "";
    if (modelClass == 3 || modelClass == 4) {
        if (part == 1)
            return ":RECALL:FRAM? 1";
        if (part == 2)
            return ":RECALL:FRAM? 2";
    }
    return "";
}

// Accepts exactly three decimal digits, so the result lies between 0 and 999; a sign, a space or a
// cut-off field gives no value.
std::optional<int> DumpByte(const std::string& dump, int n)
{
    // The negative test must come first, since the cast would turn a negative position into a huge
    // unsigned one.
    if (n < 0 || static_cast<std::size_t>(3 * n + 3) > dump.size())
        return std::nullopt;
    int value = 0;
    for (int k = 0; k < 3; ++k) {
        char c = dump[static_cast<std::size_t>(3 * n + k)];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The result lies between -1 and itemCount - 1. With three items, 7 gives 2 and -5 gives -1; with
// an empty group everything gives -1.
int RadioItemIndex(int item, int itemCount)
{
    if (item < -1)
        return -1;
    return item > itemCount - 1 ? itemCount - 1 : item;
}

int MapListItemCode(int modelClass, int c)
{
    if (modelClass == 1) {
        if (c >= 2 && c <= 4)
            return c - 1;
        // These items move down by two as a block: 8 becomes 6, "P", and 18 becomes 16, "IHz".
        if (c >= 6 && c <= 18)
            return c - 2;
        // Two instrument items fold into one code here and in the next test, so both are shown
        // under the same name.
        if (c == 19 || c == 21)
            return 17;
        if (c == 20 || c == 22)
            return 18;
        return c;
    }
    bool multi = modelClass == 3 || modelClass == 4;
    if (c == 2 || c == 3)
        return c - 1;
    if (c == 4)
        return 8;
    if (c == 6 || c == 7)
        return c + 3;
    // A block move again, now up by eight: 8 becomes 16, "P", and 18 becomes 26, "IHz".
    if (c >= 8 && c <= 18)
        return c + 8;
    if (c == 19 || c == 21)
        return 27;
    if (c == 20 || c == 22)
        return 28;
    if (c == 41 || c == 42)
        return c - 12;
    // Item 43 becomes "EFFi" on classes 3 and 4 only; class 2 keeps 43, which ListItemName answers
    // with an empty name.
    if (c == 43 && multi)
        return 41;
    return multi ? 0 : c;
}

// Takes a code from MapListItemCode, not an instrument item. dcMode matters on class 1 only, for
// codes 0 and 3.
std::string ListItemName(int modelClass, int code, bool dcMode)
{
    if (modelClass == 1) {
        static const char* const names[] = {"",     "V+pk", "V-pk", "",     "I+pk", "I-pk", "P",
                                            "P+pk", "P-pk", "VA",   "VAR",  "PF",   "CFV",  "CFI",
                                            "DEG",  "VHz",  "IHz",  "THDV", "THDI"};
        if (code == 0)
            return dcMode ? "Vdc" : "Vrms";
        if (code == 3)
            return dcMode ? "Idc" : "Irms";
        // Keeps the index inside the 19 entries of the table; its empty places 0 and 3 have been
        // answered above.
        if (code < 0 || code > 18)
            return "";
        return names[code];
    }
    switch (code) {
    case 0:
        return "V";
    case 1:
        return "V+pk";
    case 2:
        return "V-pk";
    case 8:
        return "I";
    case 9:
        return "I+pk";
    case 10:
        return "I-pk";
    case 16:
        return "P";
    case 17:
        return "P+pk";
    case 18:
        return "P-pk";
    case 19:
        return "VA";
    case 20:
        return "VAR";
    case 21:
        return "PF";
    case 22:
        return "CFV";
    case 23:
        return "CFI";
    case 24:
        return "DEG";
    case 25:
        return "VHz";
    case 26:
        return "IHz";
    case 27:
        return "THDV";
    case 28:
        return "THDI";
    case 29:
        return "MCR";
    case 30:
        return "MATH";
    case 41:
        return "EFFi";
    default:
        return "";
    }
}

std::string ListElementText(int elementByte)
{
    switch (elementByte) {
    case 1:
        return "1";
    case 2:
        return "2";
    case 3:
        return "3";
    case 4:
        return "SIGMA";
    default:
        return "";
    }
}

// Puts the element in the thousands: byte 1 adds nothing and byte 4 adds 3000. The codes mapped
// for classes 3 and 4 stay below 1000, so the two parts never run together.
int ListElementPart(int elementByte)
{
    return (elementByte >= 1 && elementByte <= 4) ? 1000 * (elementByte - 1) : 0;
}

std::optional<SettingsDump1> DecodeSettingsDump1(const std::string& dump)
{
    // Field numbers are fixed positions, so a dump of any other length is refused before a field
    // is read.
    if (static_cast<int>(dump.size()) != ExpectedDumpLength(1, 0.0))
        return std::nullopt;
    DumpFields f(dump);
    SettingsDump1 d;
    d.RangeSkipping = f.OnOff(180);
    f.Flags(d.VoltRangeKept, 181);
    f.Flags(d.CurrentRangeKept, 187);
    d.CrestFactor = f.Item(42);
    d.CrestFactorSetting = RadioItemIndex(d.CrestFactor, 2) == 1 ? 1 : 0;
    d.MeasureMode = f.Item(72);
    d.VoltRange = f.Range(70);
    d.CurrentRange = f.Range(71);
    d.SyncSource = f.Item(40);
    d.Filter = f.Item(41);
    d.AutoZero = f.Item(43);
    d.ThdMode = f.Item(45);
    d.AvgCount = f.Item(44);
    d.PtCtState[0] = f.OnOff(46);
    d.PtCtRatio[0] = f.Ratio(47);
    d.PtCtState[1] = f.OnOff(51);
    d.PtCtRatio[1] = f.Ratio(52);
    // The names of codes 0 and 3 follow the measurement mode that MeasMode shows: DC is item 0.
    bool dcMode = RadioItemIndex(d.MeasureMode, 3) == 0;
    // Rows 0 to 7 come from bytes 73 to 80, directly before the maximum hold byte 81.
    for (int r = 0; r < 8; ++r)
        d.ListRows[r] = ListRowFrom(1, f.Byte(73 + r), dcMode);
    d.IntegMode = f.Item(60);
    d.IntegFunction = f.Item(61);
    d.IntegTime = f.Time(62);
    d.MaxHold = f.Byte(81) == 1 ? 0 : 1;
    if (!f.Good())
        return std::nullopt;
    return d;
}

std::optional<SettingsDump2> DecodeSettingsDump2(const std::string& dump, const std::string& modelName)
{
    if (static_cast<int>(dump.size()) != ExpectedDumpLength(2, 0.0))
        return std::nullopt;
    bool eEdition = modelName == "QEL-4201E";
    DumpFields f(dump);
    SettingsDump2 d;
    int input = f.Byte(108);
    // On this edition an input byte above 1 is taken as 1, so CurrentInput becomes 0, in line with
    // the shunt-only reading of the current ranges below.
    if (eEdition && input > 1)
        input = 1;
    d.CurrentInput = input - 1;
    d.RangeSkipping = f.OnOff(61);
    f.Flags(d.VoltRangeKept, 62);
    // Peak-over bytes are kept raw, without the shift to a zero-based item; the harmonics order
    // below is kept raw as well.
    d.VoltPeakOver = f.Byte(68);
    f.Flags(d.CurrentRangeKept, 69);
    d.CurrentPeakOver = f.Byte(81);
    d.CrestFactor = f.Item(43);
    d.CrestFactorSetting = MultiCrestFactorSetting(d.CrestFactor);
    d.MeasureMode = f.Item(151);
    d.VoltRange = f.Range(53);
    d.CurrentRanges = CurrentRangesFrom(f, 54, d.CurrentInput, eEdition);
    d.SyncSource = f.Item(40);
    d.LineFilter = f.Item(41);
    d.FreqFilter = f.Item(42);
    d.AutoZero = f.Item(44);
    d.ThdMode = f.Item(45);
    d.HarmOrder = f.Byte(46);
    d.UpdateRate = f.Item(47);
    d.RateTimeout = f.Item(48);
    d.AvgState = f.Item(57);
    d.AvgType = f.Item(58);
    d.AvgCount = f.Item(59);
    d.MaxHold = f.MaxHoldMulti(152);
    // On the E edition these bytes are not read, so malformed ones among them cannot reject the
    // dump, and ExtInputs stays without a value.
    if (!eEdition) {
        Class2ExtInputs x;
        f.Flags(x.Ext1RangeKept, 82);
        x.Ext1PeakOver = f.Byte(85);
        f.Flags(x.Ext2RangeKept, 86);
        x.Ext2PeakOver = f.Byte(92);
        x.Scaling = f.Scaling(93);
        x.ExtRatio[0] = f.Ratio(109);
        x.ExtRatio[1] = f.Ratio(113);
        x.DAFormat = f.Item(119);
        x.DAIntegTime = f.Time(120);
        for (int n = 0; n < 4; ++n)
            x.DAChannel[n] = f.Item(125 + n);
        d.ExtInputs = x;
    }
    for (int r = 0; r < 10; ++r)
        d.ListRows[r] = ListRowFrom(2, f.Byte(155 + r), false);
    d.IntegMode = f.Item(141);
    d.IntegFunction = f.Item(142);
    d.IntegTime = f.Time(143);
    if (!f.Good())
        return std::nullopt;
    return d;
}

std::optional<SettingsDump34> DecodeSettingsDump34(const std::string& dump, double firmwareVersion,
                                                   bool highCurrentModel)
{
    // Class 3 is passed for both classes, as their lengths are the same.
    if (static_cast<int>(dump.size()) != ExpectedDumpLength(3, firmwareVersion, 1))
        return std::nullopt;
    DumpFields f(dump);
    SettingsDump34 d;
    d.CurrentInput = f.Item(151);
    d.RangeSkipping = f.OnOff(63);
    f.Flags(d.VoltRangeKept, 64);
    d.VoltPeakOver = f.Byte(71);
    if (highCurrentModel) {
        // The high-current editions keep ranges 1 to 5 one byte later and range 6 at the end of the dump.
        for (int k = 0; k < 5; ++k)
            d.CurrentRangeKept[k] = f.OnOff(73 + k);
        // Only the 933-character dump holds byte 310. With the shorter one the flag is 0, and
        // CurrentRange6Known tells "not reported" from "not kept".
        d.CurrentRange6Known = f.Has(310);
        d.CurrentRangeKept[5] = d.CurrentRange6Known ? f.OnOff(310) : 0;
    } else {
        f.Flags(d.CurrentRangeKept, 72);
    }
    d.CurrentPeakOver = f.Byte(78);
    f.Flags(d.Ext1RangeKept, 79);
    d.Ext1PeakOver = f.Byte(82);
    f.Flags(d.Ext2RangeKept, 83);
    d.Ext2PeakOver = f.Byte(89);
    d.CrestFactor = f.Item(44);
    d.CrestFactorSetting = MultiCrestFactorSetting(d.CrestFactor);
    d.MeasureMode = f.Item(237);
    d.VoltRange = f.Range(54);
    d.CurrentRanges = CurrentRangesFrom(f, 55, d.CurrentInput, false);
    d.SyncSource = f.Item(41);
    d.LineFilter = f.Item(42);
    d.FreqFilter = f.Item(43);
    d.AutoZero = f.Item(45);
    d.ThdMode = f.Item(46);
    d.HarmOrder = f.Byte(47);
    d.HarmPllSource = f.Item(304);
    d.UpdateRate = f.Item(48);
    d.RateTimeout = f.Item(49);
    d.RateTimeoutSync = f.Item(58);
    d.AvgState = f.Item(59);
    d.AvgType = f.Item(60);
    d.AvgCount = f.Item(61);
    d.MaxHold = f.MaxHoldMulti(238);
    d.ScalingElement = f.Item(90);
    // The four blocks start at bytes 91, 106, 121 and 136; the last ends at 150, right before the
    // current input byte 151.
    for (int e = 0; e < 4; ++e)
        d.Scaling[e] = f.Scaling(91 + 15 * e);
    d.ExtRatioElement = f.Item(152);
    // Each element has two four-byte ratios, hence the step of 8: element 3 reads from bytes 177
    // and 181.
    for (int e = 0; e < 4; ++e) {
        d.ExtRatio[e][0] = f.Ratio(153 + 8 * e);
        d.ExtRatio[e][1] = f.Ratio(157 + 8 * e);
    }
    d.DAFormat = f.Item(187);
    d.DAIntegTime = f.Time(188);
    // Items and elements lie in two parallel runs of twelve: channel index 2 pairs byte 194 with
    // byte 206.
    for (int n = 0; n < 12; ++n) {
        d.DAChannelItem[n] = f.Item(192 + n);
        d.DAChannelElement[n] = f.Item(204 + n);
    }
    d.IntegMode = f.Item(223);
    d.IntegFunction = f.Item(224);
    d.IntegTime = f.Time(225);
    d.IntegElement = f.Item(235);
    if (!f.Good())
        return std::nullopt;
    return d;
}

// Expects the zero-based item, such as IntegElement; -1 from a zero byte gives no files.
std::optional<std::pair<std::string, std::string>> IntegDisplayPictureFiles(int item)
{
    static const char* const suffix[] = {"1", "2", "3", "Sigma"};
    if (item < 0 || item > 3)
        return std::nullopt;
    return std::make_pair(std::string("IntegDisplayElem") + suffix[item] + ".bmp",
                          std::string("IntegDisplay1Elem") + suffix[item] + ".bmp");
}

std::optional<DisplayListDump> DecodeDisplayListDump(const std::string& dump, double firmwareVersion)
{
    if (static_cast<int>(dump.size()) != ExpectedDumpLength(3, firmwareVersion, 2))
        return std::nullopt;
    DumpFields f(dump);
    DisplayListDump d;
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < 10; ++i) {
            // Codes fill bytes 0 to 39 and elements 40 to 79, ten for each group: group index 2,
            // entry 5 uses bytes 25 and 65.
            int c = f.Byte(10 * g + i);
            // From firmware 1.0 on, a code above 43 in the second or third entry of the first
            // group is replaced by 4 or 8, which map to "I" and "P".
            if (FirmwareAtLeast(firmwareVersion, 1.0) && g == 0 && (i == 1 || i == 2) && c > 43)
                c = i == 1 ? 4 : 8;
            d.DisplayListCodes[g][i] = c;
            d.DisplayListElements[g][i] = f.Byte(40 + 10 * g + i);
        }
    }
    d.DisplayListGroup = f.Byte(208);
    if (!f.Good())
        return std::nullopt;
    // A group number outside 1 to 4 does not reject the dump: the codes and elements are still
    // returned, and ListRows is left without a value.
    if (d.DisplayListGroup >= 1 && d.DisplayListGroup <= 4) {
        std::array<DumpListRow, 10> rows{};
        int g = d.DisplayListGroup - 1;
        for (int i = 0; i < 10; ++i)
            rows[i] = MultiListRowFrom(d.DisplayListCodes[g][i], d.DisplayListElements[g][i]);
        d.ListRows = rows;
    }
    return d;
}
