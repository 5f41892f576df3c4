// Range replies, kept-range lists, peak-over jump values and range readout labels.
#include "ranges/RangeReplies.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

#include "common/NumberText.h"

namespace {

// Decodes replies made of mantissa, "E" and exponent into texts with a unit, and checks whether
// such replies agree with what was sent. The exponent's size is not used: a minus sign selects the
// milli unit and the mantissa stays as it is. RangeListElement decodes one value for both
// KeptListConfirmed and PeakOverConfirmed, which compare texts, not numbers. ParseRangeReply fills
// the struct that LabelsOfConfirmedRange turns into readout labels.
double ValueOf(std::string_view mantissa)
{
    double value = 0;
    std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value);
    return value;
}

// "Integer": the decimal integer part; "number": up to 15 significant digits without trailing zeros.
// A reply's mantissa can be any length: one past the integer range is written as it stands rather
// than converted, which would be undefined.
std::string IntegerText(double value)
{
    // Lies just under the largest long long, about 9.22e18, so the cast below stays in range.
    constexpr double kIntegerLimit = 9.0e18;
    const double whole = std::trunc(value);
    // Written as a negated "less than" so that NaN, which fails every comparison, also takes this
    // branch and never reaches the cast.
    if (!(std::fabs(whole) < kIntegerLimit)) {
        // The largest double has 309 digits before the point, so 400 leaves room for the sign and
        // the terminator.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", whole);
        return buffer;
    }
    return std::to_string(static_cast<long long>(whole));
}

std::string NumberText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// Empty pieces are kept: an empty text gives one empty piece and "a,,b" gives three. The pieces
// are views into the text, which must outlive them.
std::vector<std::string_view> SplitList(std::string_view text)
{
    std::vector<std::string_view> values;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        values.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return values;
        start = comma + 1;
    }
}

// Only the reply is upper-cased, so the word must be passed in capitals.
bool IsWord(std::string_view reply, std::string_view word)
{
    return UpperCase(std::string(TrimBlanks(reply))) == word;
}

} // namespace

std::string_view RangeReplyUnit(RangeInput input, bool milli)
{
    switch (input) {
    case RangeInput::Voltage:
    case RangeInput::Ext1:
        return "V";
    case RangeInput::Current:
        return milli ? "mA" : "A";
    case RangeInput::Ext2:
        return milli ? "mV" : "V";
    }
    return "V";
}

RangeReplyText ParseRangeReply(std::string_view reply, RangeInput input)
{
    RangeReplyText out;
    std::string_view mantissa;
    size_t e = reply.rfind('E');
    if (e != std::string_view::npos)
        mantissa = reply.substr(0, e);
    out.Negative = reply.find('-') != std::string_view::npos;
    if (IsNumericText(2, mantissa) != 1) {
        out.Text = std::string(mantissa);
        return out;
    }
    // The value is the bare mantissa: "500.0E-03" gives 500, not 0.5. The label code relies on
    // this, as it shows the number next to "mA" or "mV".
    out.Value = ValueOf(mantissa);
    out.Text = std::string(mantissa) + std::string(RangeReplyUnit(input, out.Negative));
    return out;
}

std::optional<std::string> RangeListElement(std::string_view value, RangeInput input)
{
    size_t e = value.find('E');
    // Without an "E" the position is npos and the whole text becomes the mantissa, so "30.0" for
    // voltage still gives "30.0V".
    std::string_view mantissa = value.substr(0, e);
    if (IsNumericText(2, mantissa) != 1)
        return std::nullopt;
    // Looks only at the character right after the "E", unlike ParseRangeReply, which takes a "-"
    // anywhere; the size test covers a text that ends in "E".
    bool milli = e != std::string_view::npos && e + 1 < value.size() && value[e + 1] == '-';
    return std::string(mantissa) + std::string(RangeReplyUnit(input, milli));
}

std::string KeptListValue(const std::vector<std::string>& keptLabels, bool allKept)
{
    if (allKept)
        return "ALL";
    std::string value;
    for (const std::string& label : keptLabels) {
        if (!value.empty())
            value += ',';
        value += label;
    }
    return value;
}

bool KeptListConfirmed(std::string_view reply, std::string_view sentValue, RangeInput input)
{
    if (sentValue == "ALL")
        return IsWord(reply, "ALL");
    // Sets make order and repeats irrelevant: "60.0E+00,30.0E+00" for voltage confirms
    // "30.0V,60.0V".
    std::set<std::string> sent;
    for (std::string_view label : SplitList(sentValue))
        sent.insert(std::string(label));
    std::set<std::string> returned;
    for (std::string_view value : SplitList(reply)) {
        std::optional<std::string> element = RangeListElement(value, input);
        // Decoding ends at the first value that is not a plain decimal; the ranges gathered up to
        // there are still compared.
        if (!element)
            break;
        returned.insert(*element);
    }
    return returned == sent;
}

bool PeakOverConfirmed(std::string_view reply, std::string_view sentValue, RangeInput input)
{
    if (IsWord(reply, "OFF"))
        return sentValue == "OFF";
    std::optional<std::string> element = RangeListElement(reply, input);
    // The texts must be equal, so "30.0V" does not confirm "30V" although the numbers agree.
    return element && *element == sentValue;
}

ConfirmedRangeLabels LabelsOfConfirmedRange(RangeInput input, const RangeTableChoice& choice, int index,
                                            const RangeReplyText& reply)
{
    ConfirmedRangeLabels labels;
    const bool cf3 = !choice.CF6;
    std::string byCrestFactor = cf3 ? IntegerText(reply.Value) : NumberText(reply.Value);
    switch (input) {
    case RangeInput::Voltage:
        labels.Number = byCrestFactor;
        break;
    case RangeInput::Current: {
        std::string_view caption = RangeCaption(input, choice, index);
        // The caption is tested before the mantissa is used, because a reply of "500.0E-03" would
        // otherwise read "500" and "mA".
        if (caption == "0.5A") {
            labels.Number = "0.5";
            labels.Unit = "A";
        } else if (caption == "0.25A") {
            // Only the Measure page shows the quarter ampere.
            labels.Number = "0.25";
            labels.Unit = "A";
            labels.ReportToo = false;
        } else {
            labels.Number = byCrestFactor;
            labels.Unit = reply.Negative ? "mA" : "A";
        }
        break;
    }
    case RangeInput::Ext1:
    case RangeInput::Ext2:
        // Index 0 keeps its decimals under CF3: the lowest Ext1 range is 2.5 V, which IntegerText
        // would cut to "2".
        labels.Number = (cf3 && index != 0) ? IntegerText(reply.Value) : NumberText(reply.Value);
        labels.Unit = std::string(RangeReplyUnit(input, reply.Negative));
        break;
    }
    return labels;
}

std::optional<std::string> RangeWarningFlags(std::string_view reply, std::size_t count)
{
    if (IsNumericText(1, reply) != 1 || reply.size() < count)
        return std::nullopt;
    return std::string(reply.substr(0, count));
}
