// Numeric reply fields to display texts, and the per-item value store with maximum, minimum and test
// averages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A view over the nine tables of one class's value store plus its "has a value" flags.
// Entry c + 1 (class 1) or slot + 1 (classes 2-4); every span has the same size (35 or 201).
struct ItemStoreView {
    std::span<std::string> ValueText, MaxText, MinText;
    std::span<double> Value, Max, Min;
    std::span<int> Exp, MaxExp, MinExp;
    // 1 once the entry holds a genuine reading since the last restart of the store.
    std::span<std::uint8_t> HasValue;

    bool Holds(int index) const;
};

// One class's value store: entry code + 1 on class 1 (`kItemStoreSize`), slot + 1 on classes 2-4
// (`kItemStoreSize2`). The window holds one of each, `ItemStore` and `ItemStore2`.
template <std::size_t N>
struct TItemStore {
    std::array<std::string, N> ItemValueText, ItemMaxText, ItemMinText;
    std::array<double, N> ItemValue{}, ItemMax{}, ItemMin{};
    std::array<int, N> ItemExp{}, ItemMaxExp{}, ItemMinExp{};
    // An item has had a genuine reading since the last restart (a reading of 0 counts).
    std::array<std::uint8_t, N> ItemHasValue{};

    ItemStoreView View()
    {
        return {ItemValueText, ItemMaxText, ItemMinText, ItemValue,  ItemMax,
                ItemMin,       ItemExp,     ItemMaxExp,  ItemMinExp, ItemHasValue};
    }
    void Clear() { *this = TItemStore{}; }
};

// Entries of class 2's test report sums, by function index + 1 (class 1's sums have the entries of
// its value store).
inline constexpr int kReportSumSize2 = 51;

// The running sums of the test report average (`ReportSum`/`ReportSumExp`, or the ...2 twins) and
// the number of readings each sum holds, by which its mean divides.
struct ReportSumView {
    std::span<double> Sum;
    std::span<int> SumExp;
    std::span<unsigned> Count;

    bool Holds(int index) const;
};

// The state the formatting reads.
struct NumericValueState {
    int ModelClass = 1;
    bool Measuring = false;
    bool FirstReplyPending = false;
    bool TestReportMode = false;
    int SentThdMode = 0;    // 2 = OFF
    int CurrentInput = 0;   // 0 shunt, 1 Ext1, 2 Ext2
    bool TrendAuto = true;  // `TrendAutoManual` on "Auto"
    int SamplingMethod = 0; // 1 = Sampling
    bool ReportAveraging = false;
    bool ReportFirstSample = false;
};

// What the formatting writes besides the value text (which the caller stores).
struct NumericValueTargets {
    ItemStoreView Store;
    ReportSumView Report; // classes 1-2 in test report mode; may be empty otherwise
    unsigned* IntegElapsedSeconds = nullptr;
    std::span<std::string> TrendUnitText[3]; // quantity U, I, P; each 3 entries by element part
};

// One field read on its own (no store): the steps up to the numeric value.
struct NumericReading {
    std::string NumberText;  // "Error", a number, "h:m:s", the WARN flags, or empty
    int Exponent = 0;        // power of ten of the prefix
    std::string Prefix;      // "m", "k", ...; "u", "n", "p" for -6, -9, -12
    std::string UnitText;    // prefix + unit
    std::string DisplayText; // number, blank, unit text (the number alone without unit text)
    double Value = 0.0;      // in the prefix; TIME the seconds
    bool Valid = false;      // a genuine reading (not "Error", not empty, not unconvertible)
    bool IsTime = false;
    unsigned ElapsedSeconds = 0; // TIME only
};

// Prefix of an exponent: -12 "p", -9 "n", -6 "u", -3 "m", 3 "k" ... 12 "T"; 15-24 "P" "E" "Z" "Y" on
// classes 2-4 only; empty for 0 and any other exponent.
std::string_view NumericPrefix(int exponent, int modelClass);

// Elapsed seconds as hours ":" minutes ":" seconds without leading zeros ("1:2:5").
std::string FormatElapsedHms(unsigned seconds);

// The fixed-point text of the test average: rounded to `precision` significant digits, then written
// with `decimals` decimals; scientific when the whole part has more digits than `precision`.
std::string FormatFixedSignificant(double value, int precision, int decimals);

// Steps of the formatting that depend on the field alone (code of the model class, see `ItemSlot`).
NumericReading ReadNumericField(const NumericValueState& state, int code, std::string_view field);

// `FormatNumericValue` (class 1) and `FormatNumericValue2` (classes 2-4): the display text of the field
// for the item `code` (entry i of `NumericItemList` or `NumericItemList2`). While measuring it keeps the
// store: value, maximum, minimum, their exponents and texts (the value text itself is the caller's),
// the test report average (classes 1-2), `TrendUnitText` (classes 2-4) and `IntegElapsedSeconds`.
std::string FormatNumericValue(const NumericValueState& state, NumericValueTargets& targets, int code,
                               std::string_view field);
std::string FormatNumericValue2(const NumericValueState& state, NumericValueTargets& targets, int code,
                                std::string_view field);

// A ":NUMERIC:VALUE?" reply cut at every comma, fields as they stand.
std::vector<std::string_view> SplitNumericReply(std::string_view reply);

// The dispatch's store step: every field through the formatter of the class, its text into the
// value text of its code or slot. `list` is `NumericItemList` or `NumericItemList2`.
void StoreNumericReply(const NumericValueState& state, NumericValueTargets& targets,
                       std::span<const int> list, std::string_view reply);

// Empties the store (texts, numbers, exponents, flags), as a run start does.
void ClearItemStore(ItemStoreView store);
