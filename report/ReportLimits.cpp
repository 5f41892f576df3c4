// The standby power test's limits: normaliser, unit exponents, verdicts and limit texts.
#include "report/ReportLimits.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "measure/NumericValue.h"

namespace {

// The prefix letters by exponent, -3 to 24.
char PrefixLetter(int exponent)
{
    // Zero and exponents without a letter give '\0', which tells NormalizeLimit to write the base
    // unit alone.
    switch (exponent) {
    case -3:
        return 'm';
    case 3:
        return 'k';
    case 6:
        return 'M';
    case 9:
        return 'G';
    case 12:
        return 'T';
    case 15:
        return 'P';
    case 18:
        return 'E';
    case 21:
        return 'Z';
    case 24:
        return 'Y';
    default:
        return '\0';
    }
}

// The exponent of a unit's first letter; the base units and any other letter count 0.
int ExponentOfLetter(char letter)
{
    // Case matters: 'm' is -3 but 'M' is 6. The letters W, V and A are no prefixes and so fall
    // through to 0.
    switch (letter) {
    case 'm':
        return -3;
    case 'k':
        return 3;
    case 'M':
        return 6;
    case 'G':
        return 9;
    case 'T':
        return 12;
    case 'P':
        return 15;
    case 'E':
        return 18;
    case 'Z':
        return 21;
    case 'Y':
        return 24;
    default:
        return 0;
    }
}

// Meant for rows 1 to 3 only, since every other row would come out as 'A'; both callers check the
// row first.
char BaseUnitOf(int row) { return row == 1 ? 'W' : row == 2 ? 'V' : 'A'; }

// Stands in for a value too large for its unit. It lies below 1000, so it still gets rounded and
// shown with two decimals.
constexpr double kClampValue = 999.99;

// Keeps five digits in view from 1 up to 1000: 1.5000, 15.000, 150.00. Negative numbers count as
// below 10 and get four decimals.
int DecimalsFor(double value) { return value < 10 ? 4 : value < 100 ? 3 : 2; }

// The value a reading or a limit stands for.
long double Magnitude(const PrefixedValue& v)
{
    // Brings numbers with different prefixes to one scale: 500 with exponent -3 stands for 0.5 and
    // can be compared with a limit given in the base unit.
    return static_cast<long double>(v.Number) * std::pow(10.0L, static_cast<long double>(v.Exponent));
}

bool Below(const PrefixedValue& value, const PrefixedValue& limit)
{
    return Magnitude(value) < Magnitude(limit);
}

bool Above(const PrefixedValue& value, const PrefixedValue& limit)
{
    return Magnitude(value) > Magnitude(limit);
}

} // namespace

// Accepts the text only if all of it, apart from blanks and tabs at the ends, is one finite
// number. Otherwise Value is empty and Error quotes the text as it was passed in.
LimitNumber ReadLimitNumber(const std::string& text)
{
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    while (!view.empty() && (view.back() == ' ' || view.back() == '\t'))
        view.remove_suffix(1);
    std::string_view digits = view;
    // The reader takes one leading sign; from_chars takes only the minus.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // "+-5" would pass once its plus is removed, so the digits are emptied and the test below
        // refuses it.
        if (!digits.empty() && digits.front() == '-')
            digits = {};
    }
    double value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end test refuses trailing text as in "12abc"; the finite test refuses "inf" and "nan",
    // which from_chars reads without an error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value))
        return {std::nullopt, "'" + text + "' is not a valid floating point value"};
    return {value, {}};
}

// Scales a power, voltage or current limit to a fitting prefix, caps what is too large and rounds
// the rest. Decimals stays empty when the value was not rounded.
NormalizedLimit NormalizeLimit(int row, double value, const std::string& unit)
{
    NormalizedLimit result;
    result.Unit = unit;
    double v = value;
    if (row >= 1 && row <= 3) {
        int e = unit.empty() ? 0 : ExponentOfLetter(unit.front());
        // A "T" value never steps past "T".
        if (e == 12 && v > 1000)
            v = kClampValue;
        // Each band includes its lower end and excludes its upper one. The exponent is added to
        // the one the unit already had: 2e6 in kW becomes 2 with 3 + 6 = 9, so GW.
        static constexpr struct {
            double From;
            double To;
            int Exponent;
        } ladder[] = {{1e6, 1e9, 6},    {1e9, 1e12, 9},   {1e12, 1e15, 12}, {1e15, 1e18, 15},
                      {1e18, 1e21, 18}, {1e21, 1e24, 21}, {1e24, 1e27, 24}};
        // Exactly 1000 is not scaled and keeps its unit; 1500 becomes 1.5 with the next prefix.
        if (v > 1000 && v < 1e6) {
            v /= 1e3;
            e += 3;
        } else {
            for (const auto& band : ladder) {
                if (v >= band.From && v < band.To) {
                    v /= std::pow(10.0, band.Exponent);
                    e += band.Exponent;
                    break;
                }
            }
        }
        // There is no prefix above Y: 5000 in YW would need exponent 27 and is capped at 999.99
        // YW.
        if (e > 24) {
            v = kClampValue;
            e = 24;
        }
        // The unit is rebuilt from the exponent, so an empty or unknown unit ends as the row's
        // base unit.
        result.Unit.clear();
        if (char letter = PrefixLetter(e))
            result.Unit += letter;
        result.Unit += BaseUnitOf(row);
    }
    if (row == kIntervalRow && v > 1000)
        v = kClampValue;
    const bool rounded = row == kThdRow || v < 1000;
    if (rounded) {
        int decimals = row == kThdRow ? 2 : DecimalsFor(v);
        std::string text = FormatFixedSignificant(v, 6, decimals);
        // Reading the rounded text back makes the stored limit the same number that is shown. The
        // unrounded value stays if the text cannot be read.
        v = ReadLimitNumber(text).Value.value_or(v);
        result.Decimals = decimals;
    }
    result.Value = v;
    return result;
}

std::string FloatFormatOf(int decimals) { return "%." + std::to_string(decimals) + "f"; }

// Rows without prefixes give 0. In rows 1 to 3 an empty result means the unit does not belong to
// the row: for row 1, "W" gives 0, "kW" gives 3 and "kV" gives nothing.
std::optional<int> LimitUnitExponent(int row, std::string_view unit)
{
    if (row < 1 || row > 3)
        return 0;
    const char base = BaseUnitOf(row);
    if (unit.size() == 1 && unit.front() == base)
        return 0;
    if (unit.size() != 2 || unit[1] != base)
        return std::nullopt;
    // Volts have no milli prefix in the list.
    if (row == 2 && unit.front() == 'm')
        return std::nullopt;
    int e = ExponentOfLetter(unit.front());
    // A two-letter unit whose first letter is no prefix, such as "xW", is refused instead of being
    // read as the base unit.
    if (e == 0)
        return std::nullopt;
    return e;
}

std::string_view VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Pass:
        return "Pass";
    case Verdict::Fail:
        return "Fail";
    case Verdict::NotApplicable:
        break;
    }
    return kNoLimit;
}

// Both the reading and its extreme must lie strictly inside the limit. With a maximum of 0.5, a
// value of 0.45 fails if the highest reading was 0.52, and a reading equal to the limit fails too.
Verdict JudgeLimitRow(const LimitRowJudgement& row)
{
    if (!row.MaxLimit && !row.MinLimit)
        return Verdict::NotApplicable;
    bool pass = true;
    if (row.MaxLimit)
        pass = pass && Below(row.Value, *row.MaxLimit) && Below(row.Maximum, *row.MaxLimit);
    if (row.MinLimit)
        pass = pass && Above(row.Value, *row.MinLimit) && Above(row.Minimum, *row.MinLimit);
    return pass ? Verdict::Pass : Verdict::Fail;
}

// Rows without a limit count towards the total, so a test with no limits at all gives "Pass".
std::string_view TestStatusText(int passCount, int notApplicableCount)
{
    return passCount + notApplicableCount == kLimitRowCount ? "Pass" : "Fail";
}

// Rows 5 to 7 have no unit, so the value stands alone there and no trailing blank is added.
std::string LimitText(int row, const std::string& value, const std::string& unit)
{
    if (unit == kNoLimit || (row >= 5 && row <= 7))
        return value;
    return value + " " + unit;
}

// Limits of "0.1 W" and "0.5 W" give "0.1 W<Power<0.5 W". A side that is missing drops out with
// its sign, and two missing sides give an empty text.
std::string PowerLimitText(const std::string& maxText, const std::string& minText)
{
    const std::string max = maxText == kNoLimit ? std::string() : maxText;
    const std::string min = minText == kNoLimit ? std::string() : minText;
    if (!max.empty() && !min.empty())
        return min + "<Power<" + max;
    if (!max.empty())
        return "Power<" + max;
    if (!min.empty())
        return min + "<Power";
    return {};
}
