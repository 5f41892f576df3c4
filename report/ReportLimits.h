// The standby power test's limits: the normaliser of a typed limit, the unit exponents read at
// Start, the verdict of a limit row and the limit texts of the result grids.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The limit rows: 1 "Power" ... 8 "Voltage THD", 9 "Result Interval".
inline constexpr int kLimitRowCount = 9;
inline constexpr int kPowerRow = 1;
inline constexpr int kThdRow = 8;
inline constexpr int kIntervalRow = 9;
// An absent limit: its unit and value cells hold this text.
inline constexpr std::string_view kNoLimit = "n/a";

// A number read from a limit cell: the value, or the reader's message when the text is no number
// ("'1.2.3' is not a valid floating point value").
struct LimitNumber {
    std::optional<double> Value;
    std::string Error;
};
LimitNumber ReadLimitNumber(const std::string& text);

// What the normaliser makes of a limit typed into row `row` with the unit `unit`.
struct NormalizedLimit {
    double Value = 0;
    // The unit rewritten in the prefix the value now has (rows 1-3); the unit as it was otherwise.
    std::string Unit;
    // The decimals the grid's number format takes (4, 3 or 2); none when the value was not rounded
    // and the format stays as it was.
    std::optional<int> Decimals;
};
// `value` is the typed number (already read); the prefix ladder only climbs: 1500 "mW" becomes
// 1.5 "W", 0.5 "W" stays.
NormalizedLimit NormalizeLimit(int row, double value, const std::string& unit);

// The grid's float format for a number of decimals ("%.4f").
std::string FloatFormatOf(int decimals);

// The prefix exponent of a limit's whole unit text, rows 1-3 ("mW" -3, "kV" 3, ...); none for a
// text the row does not know. Rows 4-9 have exponent 0.
std::optional<int> LimitUnitExponent(int row, std::string_view unit);

// A reading or a limit as the number shown with the power of ten of its prefix.
struct PrefixedValue {
    double Number = 0;
    int Exponent = 0;
};

enum class Verdict { Pass, Fail, NotApplicable };
std::string_view VerdictText(Verdict verdict);

// One limit row: the result (value), its maximum and minimum against the limits present. A side
// passes when both the value and the extreme of that side lie strictly inside the limit; the
// comparison is by value (the number times its power of ten), so 0.4 W passes a Max of 500 mW.
struct LimitRowJudgement {
    PrefixedValue Value, Maximum, Minimum;
    std::optional<PrefixedValue> MaxLimit, MinLimit;
};
Verdict JudgeLimitRow(const LimitRowJudgement& row);

// The Test Status: "Pass" when every row passed or has no limit.
std::string_view TestStatusText(int passCount, int notApplicableCount);

// A limit as the result grids show it: the value and its unit, or the value alone when the unit is
// "n/a" or the row has none (rows 5-7).
std::string LimitText(int row, const std::string& value, const std::string& unit);

// The "Power Limit:" text from the Max and Min texts of the power row ("n/a" is no limit):
// "100.00 mW<Power<500.00 mW", "Power<2.0000 W", "100.00 mW<Power" or empty.
std::string PowerLimitText(const std::string& maxText, const std::string& minText);

// The limit cell last edited that still waits for the normaliser (`LimitEditPosition`): the Max or
// the Min mark (at most one set) and its row (0 none).
struct TLimitEditPosition {
    bool Max = false;
    bool Min = false;
    int Row = 0;
};
