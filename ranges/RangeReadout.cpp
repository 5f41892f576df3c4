// Range texts the instrument reports (URAN, IRAN) back to range indexes and range labels.
#include "ranges/RangeReadout.h"

#include <array>
#include <charconv>
#include <cmath>

#include "common/NumberScan.h"

namespace {

// Turns a range text such as "15.000 V" into a range index, a number label and a unit label.
// ReadAutoRange picks the input, cuts the number out of the text and hands the whole text to
// MatchRangeText, which walks a table of exact texts inside a window set by input, model class and
// current model. The index found there decides the unit of the current and Ext2 labels. No state
// is kept between calls: the returned struct tells the caller what to change.
constexpr std::array<std::string_view, 7> kVoltCF3{"15.000 V", "30.000 V", "60.000 V", "150.00 V",
                                                   "300.00 V", "600.00 V", "1000.0 V"};
constexpr std::array<std::string_view, 7> kVoltCF6{"7.5000 V", "15.000 V", "30.000 V", "75.000 V",
                                                   "150.00 V", "300.00 V", "500.00 V"};
constexpr std::array<std::string_view, 13> kCurrentCF3{
    "5.0000 mA", "10.000 mA", "20.000 mA", "50.000 mA", "100.00 mA", "200.00 mA", "500.00 mA",
    "1.0000 A",  "2.0000 A",  "5.0000 A",  "10.000 A",  "20.000 A",  "60.000 A"};
// Entries are compared character for character, so the count of decimals and the blank before the
// unit are part of the key.
constexpr std::array<std::string_view, 13> kCurrentCF6{
    "2.5000 mA", "5.0000 mA", "10.000 mA", "25.000 mA", "50.000 mA", "100.00 mA", "250.00 mA",
    "500.00 mA", "1.0000 A",  "2.5000 A",  "5.0000 A",  "10.0000 A", "30.0000 A"};
constexpr std::array<std::string_view, 3> kExt1CF3{"2.5000 V", "5.0000 V", "10.000 V"};
constexpr std::array<std::string_view, 3> kExt1CF6{"1.2500 V", "2.5000 V", "5.0000 V"};
constexpr std::array<std::string_view, 6> kExt2CF3{"50.000 mV", "100.00 mV", "200.00 mV",
                                                   "500.00 mV", "1.0000 V",  "2.0000 V"};
constexpr std::array<std::string_view, 6> kExt2CF6{"25.000 mV", "50.000 mV", "100.00 mV",
                                                   "250.00 mV", "0.5000 V",  "1.0000 V"};

std::string WholeText(double value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

std::string ShortestText(double value)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The 500 mA range shows as "0.5" "A" on the current labels.
bool IsHalfAmpereRange(const RangeReadoutQuery& q, int index)
{
    bool classes12 = q.ModelClass <= 2;
    if (q.CF == CrestFactor::CF3) {
        // The index is relative to the search window, so the same 500.00 mA entry has several
        // indexes. For CF3 it is table entry 6: index 6 on classes 1 and 2, and index 0 where the
        // window starts at 6. The high current window starts at entry 7, past it.
        if (classes12)
            return index == 6;
        return !q.TestReportMode && !q.HighCurrentModel && index == 0;
    }
    if (q.CF == CrestFactor::CF6) {
        if (classes12)
            return !q.HighCurrentModel && index == 7;
        // For CF6 the 500.00 mA text is entry 7, which is index 0 with offset 7 (high current) and
        // index 1 with offset 6.
        return !q.TestReportMode && index == (q.HighCurrentModel ? 0 : 1);
    }
    return false;
}

} // namespace

std::span<const std::string_view> RangeTextTable(RangeInput input, CrestFactor crestFactor)
{
    if (crestFactor == CrestFactor::None)
        return {};
    bool cf3 = crestFactor == CrestFactor::CF3;
    switch (input) {
    case RangeInput::Voltage:
        return cf3 ? std::span<const std::string_view>(kVoltCF3) : kVoltCF6;
    case RangeInput::Current:
        return cf3 ? std::span<const std::string_view>(kCurrentCF3) : kCurrentCF6;
    case RangeInput::Ext1:
        return cf3 ? std::span<const std::string_view>(kExt1CF3) : kExt1CF6;
    case RangeInput::Ext2:
        return cf3 ? std::span<const std::string_view>(kExt2CF3) : kExt2CF6;
    }
    return {};
}

// The tables hold the ranges of several models, and the window cuts out those of one. Classes 1
// and 2 stop one entry short of the end for voltage and current. From class 3 on, current uses six
// entries starting at 6 or 7, and the offset makes the first of them index 0: CF3 "5.0000 A" is
// entry 9, so index 3, or index 2 on a high current model.
RangeSearchWindow RangeSearchWindowOf(RangeInput input, int modelClass, bool highCurrentModel)
{
    bool multi = modelClass >= 3;
    switch (input) {
    case RangeInput::Voltage:
        return {0, multi ? 6 : 5, 0};
    case RangeInput::Current:
        if (!multi)
            return {0, 11, 0};
        return highCurrentModel ? RangeSearchWindow{7, 12, 7} : RangeSearchWindow{6, 11, 6};
    case RangeInput::Ext1:
        return {0, 2, 0};
    case RangeInput::Ext2:
        return {0, 5, 0};
    }
    return {};
}

std::optional<int> MatchRangeText(std::string_view text, RangeInput input, CrestFactor crestFactor,
                                  int modelClass, bool highCurrentModel)
{
    std::span<const std::string_view> table = RangeTextTable(input, crestFactor);
    RangeSearchWindow window = RangeSearchWindowOf(input, modelClass, highCurrentModel);
    // The size test matters for CrestFactor::None, whose table is empty while the window is not.
    for (int entry = window.First; entry <= window.Last && entry < static_cast<int>(table.size()); ++entry)
        if (table[entry] == text)
            return entry - window.IndexOffset;
    return std::nullopt;
}

RangeReadout ReadAutoRange(const RangeReadoutQuery& q)
{
    RangeReadout out;
    out.Input = RangeInputOf(q.ModelClass, q.CurrentKind, q.CurrentInput);
    // Returning here leaves Ended true and the labels unset; Input is already filled in.
    if (q.SourceText.empty())
        return out;
    out.Ended = false;
    // The scale of the input just read is renewed (a voltage range change renews the voltage scale
    // whatever the current input is).
    out.ScaleKind = std::string(RangeKindText(out.Input));

    std::size_t blank = q.SourceText.rfind(' ');
    std::string_view numberPart =
        blank == std::string_view::npos ? std::string_view{} : q.SourceText.substr(0, blank);
    // Stays 0 when the part before the last blank is not numeric. The number label is then "0",
    // since it does not depend on a table match.
    double value = 0.0;
    if ((IsNumericText(2, numberPart) == 1))
        value = ParseDecimal(numberPart).value_or(0.0);

    // The search takes the text with its unit, so "5.0000 mA" and "5.0000 A" stay apart.
    out.RangeIndex = MatchRangeText(q.SourceText, out.Input, q.CF, q.ModelClass, q.HighCurrentModel);

    std::optional<std::string> number;
    if (q.CF == CrestFactor::CF3)
        number = WholeText(value);
    else if (q.CF == CrestFactor::CF6)
        number = ShortestText(value);

    switch (out.Input) {
    case RangeInput::Voltage:
        out.NumberLabel = number;
        break;
    case RangeInput::Current:
        // Has to come before the general case: on class 1 with CF3, "500.00 mA" is index 6, and
        // the code below would pair "500" with "A".
        if (out.RangeIndex && IsHalfAmpereRange(q, *out.RangeIndex)) {
            out.NumberLabel = "0.5";
            out.UnitLabel = "A";
            break;
        }
        out.NumberLabel = number;
        if (out.RangeIndex) {
            int index = *out.RangeIndex;
            // On classes 1 and 2 the index equals the table entry, so these limits cover 5 to 200
            // mA for CF3 and 2.5 to 250 mA for CF6.
            bool milli = q.ModelClass <= 2 &&
                         ((q.CF == CrestFactor::CF3 && index < 6) || (q.CF == CrestFactor::CF6 && index < 7));
            out.UnitLabel = milli ? "mA" : "A";
        }
        break;
    case RangeInput::Ext1:
        out.NumberLabel = number;
        out.UnitLabel = "V";
        break;
    case RangeInput::Ext2:
        out.NumberLabel = number;
        // Entries 0 to 3 are in mV in both Ext2 tables; entry 4 is the first in V (1.0000 V for
        // CF3, 0.5000 V for CF6).
        if (out.RangeIndex)
            out.UnitLabel = *out.RangeIndex <= 3 ? "mV" : "V";
        break;
    }
    return out;
}
