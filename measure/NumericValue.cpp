// Numeric reply fields to display texts, and the per-item value store with maximum, minimum and test
// averages.
#include "measure/NumericValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "measure/ItemCodes.h"
#include "common/NumberScan.h"

namespace {

// Turns the comma-separated fields of a numeric reply into display texts and, while measuring,
// keeps each item's value, maximum, minimum and test average. StoreNumericReply splits the reply
// and pairs the fields with the item list. Each field passes through ReadNumericField, which
// touches no store, and then StoreAndFormat, which updates the tables the caller supplied as
// views. All tables of an item share one index, its slot plus 1. Numbers stay in the unit of their
// prefix with the exponent beside them, and are scaled to base units only to compare them.
constexpr std::string_view kError = "Error";

bool AllDigits(std::string_view text) { return (IsNumericText(1, text) == 1); }

// The function an item's special rules test: class 1 the code, classes 2-4 the function index.
struct ItemKind {
    bool Warn = false;
    bool Time = false;
    bool Thd = false;
    bool Phi = false;
    bool Range = false;
    int Function = -1; // classes 2-4
};

ItemKind KindOf(int modelClass, int code)
{
    ItemKind kind;
    if (modelClass == 1) {
        kind.Warn = code == kCodeWarn;
        kind.Time = code == kCodeTime;
        kind.Thd = code == kCodeUThd || code == kCodeIThd;
        kind.Phi = code == kCodePhi;
        kind.Range = code == kCodeURan || code == kCodeIRan;
        return kind;
    }
    // Class 2 codes already are function indexes; later classes need the index taken out of the
    // code. On class 1 Function stays -1, so it matches no quantity.
    int f = modelClass == 2 ? code : ItemFunctionIndex(code);
    kind.Function = f;
    kind.Warn = f == kFuncWarn;
    kind.Time = f == kFuncTime;
    kind.Thd = f == kFuncUThd || f == kFuncIThd;
    kind.Phi = f == kFuncPhi;
    kind.Range = f == kFuncURan || f == kFuncIRan;
    return kind;
}

// Value in base units for comparing readings of different prefixes.
double Scaled(double value, int exponent)
{
    // Exponents up to 9999 are accepted, and there the power overflows to infinity. Zero times
    // infinity is not a number and would fail every comparison, so zero is answered directly.
    if (value == 0.0)
        return 0.0;
    return value * std::pow(10.0, exponent);
}

std::string JoinDisplay(std::string_view number, std::string_view unitText)
{
    // An empty number still gets the blank and the unit.
    std::string text(number);
    if (!unitText.empty()) {
        text += ' ';
        text += unitText;
    }
    return text;
}

// Reads back a text written by FormatFixedSignificant (fixed or scientific).
double ReadBack(const std::string& text)
{
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

bool IsGenuine(std::string_view numberText) { return !numberText.empty() && numberText != kError; }

std::string StoreAndFormat(const NumericValueState& state, NumericValueTargets& targets, int code,
                           std::string_view field)
{
    NumericReading reading = ReadNumericField(state, code, field);
    // Passed on before the measuring test below, so the elapsed time is updated outside a
    // measurement too.
    if (reading.IsTime && targets.IntegElapsedSeconds)
        *targets.IntegElapsedSeconds = reading.ElapsedSeconds;

    ItemKind kind = KindOf(state.ModelClass, code);
    // WARN is a row of flags, not a quantity, so it never enters the store. Outside a measurement
    // the store stays untouched.
    if (kind.Warn || !state.Measuring)
        return reading.DisplayText;

    int modelClass = state.ModelClass;
    int slot = ItemSlot(modelClass, code);

    // Trend axis units follow U, I and P of elements 1-3 while the trend scales itself.
    if (modelClass >= 2 && slot >= 0 && slot < 150 && state.TrendAuto) {
        int quantity = kind.Function == kFuncU   ? 0
                       : kind.Function == kFuncI ? 1
                       : kind.Function == kFuncP ? 2
                                                 : -1;
        // Each element takes 50 slots: slot 120 gives part 2, the third element.
        int part = slot / 50;
        if (quantity >= 0 && targets.TrendUnitText[quantity].size() > static_cast<std::size_t>(part))
            targets.TrendUnitText[quantity][part] = "(" + reading.UnitText + ")";
    }

    ItemStoreView& s = targets.Store;
    // Slot 0 is entry 1; a code without a slot stays at -1 and is only displayed.
    int c = slot < 0 ? -1 : slot + 1;
    if (c < 0 || !s.Holds(c))
        return reading.DisplayText;

    double value = reading.Value;
    int exponent = reading.Exponent;
    std::string number = reading.NumberText;
    std::string unitText = reading.UnitText;
    std::string display = reading.DisplayText;

    bool reportMode = state.TestReportMode && modelClass <= 2;
    ReportSumView& r = targets.Report;
    // Without a sum entry, the average below is made from the present reading alone.
    bool haveSum = reportMode && r.Holds(c);

    // A restart only on a cleared store, a new run or a new averaging window; a genuine reading of 0
    // keeps the maximum and minimum.
    bool restart = (reading.Valid && !s.HasValue[c]) || state.FirstReplyPending ||
                   (reportMode && state.ReportAveraging && !state.ReportFirstSample);
    // Whether the present value takes part in the maximum and minimum: a genuine reading, or in the
    // test report the average that replaces it.
    bool genuine = reading.Valid;

    if (restart) {
        // An invalid reading can land here as 0, but HasValue then stays 0. If "Error" comes first
        // and -3 next, -3 restarts the entry, and the maximum becomes -3 instead of staying at 0.
        s.Max[c] = s.Min[c] = value;
        s.MaxExp[c] = s.MinExp[c] = exponent;
        s.MaxText[c] = s.MinText[c] = display;
        s.HasValue[c] = 0; // set again below when this reading is genuine
        if (haveSum) {
            r.Sum[c] = value;
            r.SumExp[c] = exponent;
            r.Count[c] = 1;
        }
        s.Value[c] = value;
    } else if (reportMode && kind.Range) {
        // Range items show the value as received, not a mean.
        s.Value[c] = value;
        if (haveSum) {
            r.Sum[c] += value;
            r.SumExp[c] = exponent;
            ++r.Count[c];
        }
    } else if (reportMode) {
        int sumExp = haveSum && r.Count[c] > 0 ? r.SumExp[c] : exponent;
        // The sum keeps one exponent, so a reading with another prefix is converted before it is
        // added. With a sum at exponent 0, a reading of 1.2 at exponent 3 becomes 1200, and the
        // unit text loses its "k".
        if (exponent != sumExp) {
            value *= std::pow(10.0, exponent - sumExp);
            exponent = sumExp;
            unitText = std::string(NumericPrefix(sumExp, modelClass)) +
                       std::string(ItemUnit(modelClass, code, state.CurrentInput));
        }
        // The mean of the readings the sum holds with this one: a late or lost reply, which the
        // tick count would still count, leaves it right.
        double sum = haveSum && r.Count[c] > 0 ? r.Sum[c] : 0.0;
        unsigned n = (haveSum ? r.Count[c] : 0) + 1;
        double average = (sum + value) / n;

        double shown = average;
        int decimals = 4;
        // Phase and THD items show the present reading, although their sums are still kept up
        // below.
        if (kind.Phi) {
            shown = value;
            decimals = 1;
        } else if (kind.Thd) {
            shown = value;
            decimals = 2;
        } else {
            double magnitude = std::fabs(average);
            // Keeps five significant digits from 1 up to 9999: 12.3456 gets three decimals and
            // becomes 12.346.
            decimals = magnitude < 10 ? 4 : magnitude < 100 ? 3 : magnitude < 1000 ? 2 : 1;
        }
        number = FormatFixedSignificant(shown, shown >= 0 ? 6 : 7, decimals);
        // The rounded number is stored, so maximum and minimum agree with the text shown. The sum
        // takes the unrounded value.
        s.Value[c] = ReadBack(number);
        if (haveSum) {
            r.Sum[c] = sum + value;
            r.SumExp[c] = exponent;
            r.Count[c] = n;
        }
        display = JoinDisplay(number, unitText);
        genuine = IsGenuine(number);
    } else {
        s.Value[c] = value;
    }
    s.Exp[c] = exponent;
    // The flag is only set here, not cleared, so an "Error" between two readings does not restart
    // maximum and minimum.
    if (reading.Valid)
        s.HasValue[c] = 1;

    // Sampling without averaging leaves maximum and minimum as the restart set them.
    if (reportMode && state.SamplingMethod == 1 && !state.ReportAveraging)
        return display;

    // Maximum and minimum compare the values themselves, so -5 kW ranks below 3 W.
    if (genuine) {
        // In the test report this compares the rounded average, since that is what was stored.
        // Equal values keep the earlier text.
        double present = Scaled(s.Value[c], s.Exp[c]);
        if (present > Scaled(s.Max[c], s.MaxExp[c])) {
            s.Max[c] = s.Value[c];
            s.MaxExp[c] = s.Exp[c];
            s.MaxText[c] = display;
        }
        if (present < Scaled(s.Min[c], s.MinExp[c])) {
            s.Min[c] = s.Value[c];
            s.MinExp[c] = s.Exp[c];
            s.MinText[c] = display;
        }
    }
    return display;
}

} // namespace

bool ItemStoreView::Holds(int index) const
{
    if (index < 0)
        return false;
    auto i = static_cast<std::size_t>(index);
    // True only when all ten tables reach the index, so the formatter can use any of them without
    // another test. A view with empty spans holds nothing.
    return i < ValueText.size() && i < MaxText.size() && i < MinText.size() && i < Value.size() &&
           i < Max.size() && i < Min.size() && i < Exp.size() && i < MaxExp.size() && i < MinExp.size() &&
           i < HasValue.size();
}

bool ReportSumView::Holds(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < Sum.size() &&
           static_cast<std::size_t>(index) < SumExp.size() && static_cast<std::size_t>(index) < Count.size();
}

std::string_view NumericPrefix(int exponent, int modelClass)
{
    switch (exponent) {
    case -12:
        return "p";
    case -9:
        return "n";
    case -6:
        return "u";
    case -3:
        return "m";
    case 3:
        return "k";
    case 6:
        return "M";
    case 9:
        return "G";
    case 12:
        return "T";
    default:
        break;
    }
    if (modelClass >= 2) {
        switch (exponent) {
        case 15:
            return "P";
        case 18:
            return "E";
        case 21:
            return "Z";
        case 24:
            return "Y";
        default:
            break;
        }
    }
    // An exponent such as 4 has no prefix. The reading still keeps it in Exponent, so comparisons
    // scale by it although the text does not show it.
    return {};
}

std::string FormatElapsedHms(unsigned seconds)
{
    // Hours do not wrap at a day: 90000 seconds give "25:0:0".
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

std::string FormatFixedSignificant(double value, int precision, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    char buffer[64];
    auto wholeDigits = [](double v) {
        double a = std::fabs(v);
        // Values below 1 count as one whole digit, the leading zero, which also keeps the
        // logarithm away from 0.
        return a < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
    };
    int effective = decimals;
    if (value != 0.0) {
        int leading = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // Limits the decimals to the significant digits left. For 12345.6 with precision 6 and 4
        // decimals, leading is 4, so one decimal remains.
        effective = std::min(decimals, precision - 1 - leading);
    }
    double rounded = value;
    if (effective < 0) {
        // A negative count rounds to the left of the point: 1234567 with precision 6 gives -1 and
        // is rounded to tens, 1234570.
        double step = std::pow(10.0, -effective);
        rounded = std::round(value / step) * step;
    }
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(effective, 0), rounded);
    // The digits are counted on the printed text because rounding can add one. 999999.96 with
    // precision 6 prints as 1000000, seven digits, and so becomes 1.00000E+06.
    if (wholeDigits(ReadBack(buffer)) > precision) {
        std::snprintf(buffer, sizeof buffer, "%.*E", precision - 1, value);
        return buffer;
    }
    std::string text(buffer);
    int have = std::max(effective, 0);
    // Fills up with zeros to a constant number of decimals, so 12345.6 becomes 12345.6000. Text
    // printed without decimals has no point yet and gets one first.
    if (have < decimals) {
        if (have == 0)
            text += '.';
        text.append(static_cast<std::size_t>(decimals - have), '0');
    }
    return text;
}

NumericReading ReadNumericField(const NumericValueState& state, int code, std::string_view field)
{
    NumericReading reading;
    int modelClass = state.ModelClass;
    ItemKind kind = KindOf(modelClass, code);

    int magnitude = 0;
    bool negative = false;
    // WARN digits have no exponent, and fields of up to three characters are handled further down.
    // A longer field without an "E" leaves the number text empty and so does not count as a
    // reading.
    if (field.size() > 3 && !kind.Warn) {
        for (std::size_t p = 0; p < field.size(); ++p) {
            if (field[p] != 'E')
                continue;
            // The character right after "E" is taken as the sign and the digits are read from the
            // one behind it. "1.2345E+03" gives the number 1.2345, exponent 3 and prefix "k".
            char sign = p + 1 < field.size() ? field[p + 1] : '\0';
            std::string_view mantissa = TrimBlanks(field.substr(0, p));
            if ((IsNumericText(3, mantissa) == 1) && ParseDecimal(mantissa))
                reading.NumberText.assign(mantissa);
            else
                reading.NumberText.clear();
            if (p + 2 < field.size()) {
                std::string_view digits = field.substr(p + 2);
                int parsed = 0;
                if (AllDigits(digits)) {
                    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
                    // An exponent that cannot be read or exceeds 9999 leaves the magnitude at 0,
                    // so the number is shown without a prefix.
                    if (error == std::errc() && parsed <= 9999)
                        magnitude = parsed;
                }
            }
            if (sign == '-')
                negative = true;
        }
    }
    // The sign is kept for every magnitude ("E-06" is micro, never mega).
    reading.Exponent = negative ? -magnitude : magnitude;
    reading.Prefix = std::string(NumericPrefix(reading.Exponent, modelClass));

    if (field.size() <= 3) {
        reading.NumberText.clear();
        reading.Prefix.clear();
        reading.Exponent = 0;
        // "NAN" reads as an error on every class, "INF" only from class 2 on. Any other short
        // field gives an empty number.
        if (field == "NAN" || (modelClass >= 2 && field == "INF"))
            reading.NumberText = kError;
    }

    // With THD off, whatever the field held is replaced, so it cannot count as a genuine reading.
    if (kind.Thd && state.SentThdMode == 2)
        reading.NumberText = kError;

    if (kind.Warn) {
        // The flags are accepted only at their full length, 8 digits from class 3 on and 4 before;
        // otherwise the text is empty.
        std::size_t length = modelClass >= 3 ? 8 : 4;
        if (field.size() == length && AllDigits(field))
            reading.NumberText.assign(field);
        else
            reading.NumberText.clear();
    }

    if (kind.Time) {
        reading.IsTime = true;
        // Parsed wider than the result, so a count above 0xFFFFFFFF is noticed before it is
        // narrowed. It then shows as 0:0:0 and is not valid.
        unsigned long long seconds = 0;
        bool digits = AllDigits(field);
        if (digits) {
            auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), seconds);
            if (error != std::errc() || seconds > 0xFFFFFFFFull) {
                seconds = 0;
                digits = false;
            }
        }
        reading.ElapsedSeconds = static_cast<unsigned>(seconds);
        reading.NumberText = FormatElapsedHms(reading.ElapsedSeconds);
        reading.Value = static_cast<double>(reading.ElapsedSeconds);
        reading.Valid = digits;
    }

    reading.UnitText = reading.Prefix + std::string(ItemUnit(modelClass, code, state.CurrentInput));
    reading.DisplayText = JoinDisplay(reading.NumberText, reading.UnitText);

    // TIME has already set its value and validity, and WARN digits would otherwise pass as a
    // number.
    if (!kind.Time && !kind.Warn && IsGenuine(reading.NumberText)) {
        if (std::optional<double> value = ParseDecimal(reading.NumberText)) {
            reading.Value = *value;
            reading.Valid = true;
        }
    }
    return reading;
}

std::string FormatNumericValue(const NumericValueState& state, NumericValueTargets& targets, int code,
                               std::string_view field)
{
    // The class comes from the state, not from which of the two entry points is called.
    return StoreAndFormat(state, targets, code, field);
}

std::string FormatNumericValue2(const NumericValueState& state, NumericValueTargets& targets, int code,
                                std::string_view field)
{
    return StoreAndFormat(state, targets, code, field);
}

std::vector<std::string_view> SplitNumericReply(std::string_view reply)
{
    // The fields are views into the reply, so its text must outlive them. Empty fields are kept so
    // that later ones stay in position, and an empty reply gives one empty field.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = reply.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(reply.substr(start));
            return fields;
        }
        fields.push_back(reply.substr(start, comma - start));
        start = comma + 1;
    }
}

void StoreNumericReply(const NumericValueState& state, NumericValueTargets& targets,
                       std::span<const int> list, std::string_view reply)
{
    std::vector<std::string_view> fields = SplitNumericReply(reply);
    // List entry 0 is not an item, so the first field belongs to entry 1. The loop ends with the
    // shorter of reply and list.
    for (std::size_t i = 1; i <= fields.size() && i < list.size(); ++i) {
        int code = list[i];
        std::string text = state.ModelClass == 1 ? FormatNumericValue(state, targets, code, fields[i - 1])
                                                 : FormatNumericValue2(state, targets, code, fields[i - 1]);
        int index = ItemStoreIndex(state.ModelClass, code);
        // The value text is written even outside a measurement, when the numeric tables are left
        // alone.
        if (index >= 0 && static_cast<std::size_t>(index) < targets.Store.ValueText.size())
            targets.Store.ValueText[index] = std::move(text);
    }
}

void ClearItemStore(ItemStoreView store)
{
    std::fill(store.ValueText.begin(), store.ValueText.end(), std::string());
    std::fill(store.MaxText.begin(), store.MaxText.end(), std::string());
    std::fill(store.MinText.begin(), store.MinText.end(), std::string());
    std::fill(store.Value.begin(), store.Value.end(), 0.0);
    std::fill(store.Max.begin(), store.Max.end(), 0.0);
    std::fill(store.Min.begin(), store.Min.end(), 0.0);
    std::fill(store.Exp.begin(), store.Exp.end(), 0);
    std::fill(store.MaxExp.begin(), store.MaxExp.end(), 0);
    std::fill(store.MinExp.begin(), store.MinExp.end(), 0);
    // With the flags at 0, the next genuine reading starts maximum and minimum afresh instead of
    // comparing with the zeros written above.
    std::fill(store.HasValue.begin(), store.HasValue.end(), std::uint8_t{0});
}
