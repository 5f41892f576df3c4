// Numeric reply fields to texts, values and exponents, and the value store's maximum, minimum and averages.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"

namespace {

// The window's store, with the test report sums and the other targets beside it.
template <int N>
struct Store : TItemStore<N> {
    // The sums use the same entries as the store, code + 1 in class 1. A sum is held in the prefix
    // given by its exponent: 10.0 with -3 means 10 mW.
    double ReportSum[N]{};
    int ReportSumExp[N]{};
    unsigned ReportCount[N]{};
    unsigned IntegElapsedSeconds = 0;
    std::string TrendUnitText[3][3];

    // The targets refer to this object's own members, so the store must outlive them and stay
    // where it is. What the formatters write can then be read directly from the store.
    NumericValueTargets Targets()
    {
        NumericValueTargets t;
        t.Store = this->View();
        t.Report = {ReportSum, ReportSumExp, ReportCount};
        t.IntegElapsedSeconds = &IntegElapsedSeconds;
        // The first index is the quantity and the second the element, three of each.
        for (int q = 0; q < 3; ++q)
            t.TrendUnitText[q] = TrendUnitText[q];
        return t;
    }
};

// A running measurement with the other fields at their defaults; the tests change single fields
// from here.
NumericValueState Measuring(int modelClass)
{
    NumericValueState state;
    state.ModelClass = modelClass;
    state.Measuring = true;
    return state;
}

// Value is the number in front of the "E" and Exp its power of ten. They stay apart in the store:
// "1.2345E+03" gives 1.2345 and 3, shown as "1.2345 kW".
struct FieldCase {
    int ModelClass;
    int Code;
    const char* Field;
    const char* Text;
    double Value;
    int Exp;
};

} // namespace

TEST(NumericValue, FieldsToTextValueAndExponent)
{
    // The classes differ in places: "INF" reads "Error V" in class 2 and leaves the number empty
    // in class 1, and exponent 15 has a prefix in class 2 but none in class 1, though both store
    // it. An item without a unit, such as code 11, ends at its last digit with no trailing space.
    const FieldCase cases[] = {
        {1, 6, "1.2345E+03", "1.2345 kW", 1.2345, 3},
        {1, 3, "5.0000E-03", "5.0000 mA", 5.0, -3},
        {1, 11, "0.9876E+00", "0.9876", 0.9876, 0},
        {1, 0, "NAN", "Error V", 0.0, 0},
        {1, 0, "INF", " V", 0.0, 0},
        {2, 0, "INF", "Error V", 0.0, 0},
        {2, 16, "1.5E+15", "1.5 PW", 1.5, 15},
        {1, 6, "1.5E+15", "1.5 W", 1.5, 15},
        {1, 6, "-5.0000E+03", "-5.0000 kW", -5.0, 3},
        {1, 6, " 12.5E+00", "12.5 W", 12.5, 0},
        {3, 1016, "2.0000E+06", "2.0000 MW", 2.0, 6},
        {2, 20, "3.0E+00", "3.0 var", 3.0, 0},
        {2, 39, "5.0000E+00", "5.0000 A", 5.0, 0},
        {1, 6, "12345", " W", 0.0, 0},      // no "E": no number
        {1, 6, "1.2.3E+00", " W", 0.0, 0},  // two points
        {1, 6, "1.5E+0x", "1.5 W", 1.5, 0}, // exponent not all digits keeps magnitude 0
        // Negative exponents keep their sign: micro, nano and pico, never mega.
        {1, 3, "5.0000E-06", "5.0000 uA", 5.0, -6},
        {2, 8, "1.0000E-09", "1.0000 nA", 1.0, -9},
        {3, 2008, "2.5000E-12", "2.5000 pA", 2.5, -12},
        // Texts that pass the character check but are no number give 0 and never throw.
        {1, 6, "1-5E+00", " W", 0.0, 0},
        {1, 6, "-E+00", " W", 0.0, 0},
        {1, 6, ".E+03", " kW", 0.0, 3},
        {2, 16, "+E+00", " W", 0.0, 0},
    };
    for (const FieldCase& c : cases) {
        // A new store for each case, so a field that wrongly stores nothing cannot pass on the
        // value of the case before it.
        Store<kItemStoreSize2> store;
        NumericValueTargets targets = store.Targets();
        NumericValueState state = Measuring(c.ModelClass);
        // Class 1 has its own formatter, with its own codes; classes 2 to 4 share the second one.
        std::string text = c.ModelClass == 1 ? FormatNumericValue(state, targets, c.Code, c.Field)
                                             : FormatNumericValue2(state, targets, c.Code, c.Field);
        // The entry depends on class and code, so the index is worked out the same way for both
        // formatters.
        int index = ItemStoreIndex(c.ModelClass, c.Code);
        EXPECT_EQ(text, c.Text) << c.Field;
        EXPECT_DOUBLE_EQ(store.ItemValue[index], c.Value) << c.Field;
        EXPECT_EQ(store.ItemExp[index], c.Exp) << c.Field;
    }
}

TEST(NumericValue, ThdOffWarnAndTime)
{
    Store<kItemStoreSize2> store;
    NumericValueTargets t = store.Targets();
    NumericValueState state = Measuring(1);
    // With mode 2 sent, the THD items read "Error %" whatever the field holds, even a well-formed
    // number. Back at mode 0 the same field is shown as a number.
    state.SentThdMode = 2;
    EXPECT_EQ(FormatNumericValue(state, t, kCodeUThd, "1.2345E+00"), "Error %");
    EXPECT_EQ(FormatNumericValue(state, t, kCodeIThd, "12"), "Error %");
    state.SentThdMode = 0;
    EXPECT_EQ(FormatNumericValue(state, t, kCodeUThd, "1.2345E+00"), "1.2345 %");

    EXPECT_EQ(FormatNumericValue(state, t, kCodeWarn, "0110"), "0110");
    // Class 1 takes exactly four digits. A wrong length or a letter gives an empty text instead of
    // a partly readable state.
    EXPECT_EQ(FormatNumericValue(state, t, kCodeWarn, "011"), "");
    EXPECT_EQ(FormatNumericValue(state, t, kCodeWarn, "01a0"), "");
    EXPECT_EQ(store.ItemValue[kCodeWarn + 1], 0.0) << "WARN is never stored";
    NumericValueState multi = Measuring(3);
    // Class 3 needs eight digits, so four are rejected here, while class 2 accepts four just
    // below.
    EXPECT_EQ(FormatNumericValue2(multi, t, kFuncWarn, "00100001"), "00100001");
    EXPECT_EQ(FormatNumericValue2(multi, t, kFuncWarn, "0010"), "");
    EXPECT_EQ(FormatNumericValue2(Measuring(2), t, kFuncWarn, "0010"), "0010");

    EXPECT_EQ(FormatNumericValue(state, t, kCodeTime, "3725"), "1:2:5");
    EXPECT_EQ(store.IntegElapsedSeconds, 3725u);
    EXPECT_DOUBLE_EQ(store.ItemValue[kCodeTime + 1], 3725.0);
    // A field that is not all digits counts as 0 seconds. It also overwrites the 3725 kept before,
    // so the elapsed time does not hold on to its last good value.
    EXPECT_EQ(FormatNumericValue(state, t, kCodeTime, "12a"), "0:0:0");
    EXPECT_EQ(store.IntegElapsedSeconds, 0u);
    // Twenty nines do not fit even a 64-bit integer; the result is 0, not a wrapped number or an
    // exception.
    EXPECT_EQ(FormatNumericValue(state, t, kCodeTime, "99999999999999999999"), "0:0:0");
    // Hours are not folded into days: 360000 / 3600 = 100.
    EXPECT_EQ(FormatNumericValue2(Measuring(2), t, kFuncTime, "360000"), "100:0:0");
}

TEST(NumericValue, NothingIsStoredWhileNotMeasuring)
{
    Store<kItemStoreSize> store;
    NumericValueTargets t = store.Targets();
    NumericValueState state = Measuring(1);
    state.Measuring = false;
    // The text is still formatted outside a run; value, maximum and minimum stay as they were.
    // Display and storing are separate results of the same call.
    EXPECT_EQ(FormatNumericValue(state, t, 6, "1.0E+03"), "1.0 kW");
    EXPECT_EQ(store.ItemValue[7], 0.0);
    EXPECT_EQ(store.ItemMaxText[7], "");
    EXPECT_EQ(FormatNumericValue(state, t, kCodeTime, "61"), "0:1:1");
    EXPECT_EQ(store.IntegElapsedSeconds, 61u) << "the integration time is kept even outside a run";
}

namespace {

// Fields go one after another into one store; Max and Min are the texts expected after the last of
// them.
struct Sequence {
    const char* Name;
    int ModelClass;
    int Code;
    std::vector<const char*> Fields;
    const char* Max;
    const char* Min;
};

} // namespace

TEST(NumericValue, MaximumAndMinimumOverSequences)
{
    // In the first case 900 W starts both extremes, 1.1000 kW is 1100 W and becomes the maximum,
    // and 950 W changes neither. Comparing the bare numbers would make 1.1 the minimum. The winner
    // keeps the text it arrived with, prefix included.
    const Sequence cases[] = {
        {"across prefixes", 1, 6, {"900.00E+00", "1.1000E+03", "950.00E+00"}, "1.1000 kW", "900.00 W"},
        // The values themselves are compared: -5 kW is below 3 W.
        {"negative kilo", 1, 6, {"-5.0000E+03", "3.0000E+00"}, "3.0000 W", "-5.0000 kW"},
        {"negative kilo later", 2, 16, {"3.0000E+00", "-5.0000E+03", "1.0000E+00"}, "3.0000 W", "-5.0000 kW"},
        {"milli below unit", 1, 3, {"1.0000E+00", "900.00E-03"}, "1.0000 A", "900.00 mA"},
        {"micro below milli", 1, 3, {"1.0000E-03", "5.0000E-06"}, "1.0000 mA", "5.0000 uA"},
        // A genuine 0 is a reading, not a restart.
        {"zero in between", 1, 10, {"5.0E+00", "0.0000E+00", "7.0E+00"}, "7.0 var", "0.0000 var"},
        {"zero first", 3, 3020, {"0.0000E+00", "-2.0E+00", "4.0E+00"}, "4.0 var", "-2.0 var"},
        // A first reading of 0 stays the minimum above it and the maximum below it.
        {"zero then above", 1, 10, {"0.0000E+00", "3.0E+00"}, "3.0 var", "0.0000 var"},
        {"zero then below", 2, 24, {"0.0000E+00", "-2.0E+00"}, "0.0000 deg", "-2.0 deg"},
        // "Error" and empty readings take no part.
        {"error", 1, 0, {"5.0E+00", "NAN", "6.0E+00"}, "6.0 V", "5.0 V"},
        {"empty", 1, 0, {"5.0E+00", "12345", "1-5E+00"}, "5.0 V", "5.0 V"},
        {"error first", 1, 0, {"NAN", "5.0E+00", "6.0E+00"}, "6.0 V", "5.0 V"},
        {"class 3 sigma", 3, 3016, {"1.0E+03", "2.0E+06", "5.0E+00"}, "2.0 MW", "5.0 W"},
    };
    for (const Sequence& c : cases) {
        // The new store holds no reading, so the first genuine one starts both extremes even
        // though FirstReplyPending is not set.
        Store<kItemStoreSize2> store;
        NumericValueTargets t = store.Targets();
        NumericValueState state = Measuring(c.ModelClass);
        for (const char* field : c.Fields)
            c.ModelClass == 1 ? FormatNumericValue(state, t, c.Code, field)
                              : FormatNumericValue2(state, t, c.Code, field);
        int index = ItemStoreIndex(c.ModelClass, c.Code);
        EXPECT_EQ(store.ItemMaxText[index], c.Max) << c.Name;
        EXPECT_EQ(store.ItemMinText[index], c.Min) << c.Name;
    }
}

TEST(NumericValue, MaximumKeepsTheWinnersNumberAndExponent)
{
    Store<kItemStoreSize> store;
    NumericValueTargets t = store.Targets();
    NumericValueState state = Measuring(1);
    FormatNumericValue(state, t, 6, "-5.0000E+03");
    FormatNumericValue(state, t, 6, "3.0000E+00");
    // The number and exponent of an extreme belong together and must be replaced together: the
    // minimum is -5.0 with exponent 3, thus -5000 W. The maximum 3.0 must not keep the exponent 3
    // of the reading before it.
    EXPECT_DOUBLE_EQ(store.ItemMax[7], 3.0);
    EXPECT_EQ(store.ItemMaxExp[7], 0);
    EXPECT_DOUBLE_EQ(store.ItemMin[7], -5.0);
    EXPECT_EQ(store.ItemMinExp[7], 3);
}

TEST(NumericValue, RestartsOnlyOnANewRunOrAClearedStore)
{
    Store<kItemStoreSize> store;
    NumericValueTargets t = store.Targets();
    NumericValueState state = Measuring(1);
    FormatNumericValue(state, t, 6, "9.0E+00");
    FormatNumericValue(state, t, 6, "1.0E+00");
    // With the flag set, 4.0 replaces both the 9.0 maximum and the 1.0 minimum instead of falling
    // between them.
    state.FirstReplyPending = true;
    FormatNumericValue(state, t, 6, "4.0E+00");
    EXPECT_EQ(store.ItemMaxText[7], "4.0 W");
    EXPECT_EQ(store.ItemMinText[7], "4.0 W");

    // A new run that starts with "Error" shows it and restarts again at the first genuine reading.
    FormatNumericValue(state, t, 6, "NAN");
    EXPECT_EQ(store.ItemMaxText[7], "Error W");
    state.FirstReplyPending = false;
    // The flag is off again, yet both extremes restart at 2.0: the error left no genuine reading
    // to compare with, and the 4.0 of the earlier run must not return.
    FormatNumericValue(state, t, 6, "2.0E+00");
    EXPECT_EQ(store.ItemMaxText[7], "2.0 W");
    EXPECT_EQ(store.ItemMinText[7], "2.0 W");

    // A negative reading shows whether the clearing is complete: with a leftover 2.0, or a cleared
    // 0 taken for a reading, -3.0 could not become the maximum.
    ClearItemStore(t.Store);
    EXPECT_EQ(store.ItemHasValue[7], 0);
    FormatNumericValue(state, t, 6, "-3.0E+00");
    EXPECT_EQ(store.ItemMaxText[7], "-3.0 W");
}

TEST(NumericValue, TrendUnitsFollowElements1To3WhileAuto)
{
    Store<kItemStoreSize2> store;
    NumericValueTargets t = store.Targets();
    NumericValueState state = Measuring(3);
    FormatNumericValue2(state, t, 1008, "2.0000E-03");
    // Code 1008 is the current of element 2, so it lands in row 1, column 1. Both indexes count
    // from 0, and the unit is put in brackets with its prefix.
    EXPECT_EQ(store.TrendUnitText[1][1], "(mA)");
    FormatNumericValue2(state, t, 2016, "1.0E+03");
    EXPECT_EQ(store.TrendUnitText[2][2], "(kW)");
    FormatNumericValue2(state, t, 3016, "1.0E+06");
    // Part 3 is one past the three element columns. Its megawatt reading must leave the entry of
    // element 3 alone.
    EXPECT_EQ(store.TrendUnitText[2][2], "(kW)") << "the sum has no trend";
    // Without the automatic trend the unit text stays as it is, here still empty.
    state.TrendAuto = false;
    FormatNumericValue2(state, t, 0, "1.0E+03");
    EXPECT_EQ(store.TrendUnitText[0][0], "");
    FormatNumericValue(Measuring(1), t, 0, "1.0E+03");
    EXPECT_EQ(store.TrendUnitText[0][0], "") << "class 1 writes no trend units";
}

TEST(NumericValue, ReplyFieldsGoToTheirSlots)
{
    Store<kItemStoreSize2> store;
    NumericValueTargets t = store.Targets();
    std::vector<int> list{3, 0, 2008, 3016};
    // The first field goes with the first code behind the count, and so on: 2008 fills entry 109
    // and 3016 entry 167.
    StoreNumericReply(Measuring(3), t, list, "230.00E+00,5.0000E-03,1.5000E+03");
    EXPECT_EQ(store.ItemValueText[1], "230.00 V");
    EXPECT_EQ(store.ItemValueText[109], "5.0000 mA");
    EXPECT_EQ(store.ItemValueText[167], "1.5000 kW");
    // The empty middle field is kept. Dropping it would move the following values to the wrong
    // items.
    EXPECT_EQ(SplitNumericReply("a,,b").size(), 3u);
    // More fields than the list holds are ignored, never written past it.
    StoreNumericReply(Measuring(3), t, std::vector<int>{1, 0}, "1.0E+00,2.0E+00,3.0E+00");
    EXPECT_EQ(store.ItemValueText[1], "1.0 V");
}

// --- Test report average
// -------------------------------------------------------------------------------------

namespace {

// In this mode the formatter returns the mean of the readings collected so far instead of the
// latest reading, apart from the items the cases below name.
NumericValueState Report()
{
    NumericValueState state = Measuring(1);
    state.TestReportMode = true;
    return state;
}

} // namespace

// One reading into a sum already held: the text shown, and the sum afterwards. The mean divides by
// the readings in the sum, this one included.
TEST(NumericValue, ReportAverageOfOneReading)
{
    struct Case {
        const char* Name;
        unsigned Readings; // in the sum before this one
        int Code;
        double Sum;
        int SumExp;
        const char* Field;
        const char* Text;
        // Left empty where the case is about the text alone; the sum is then not checked.
        std::optional<double> SumAfter;
    } cases[] = {
        {"average in the sum's prefix", 1, 6, 10.0, -3, "0.0150E+00", "12.500 mW", 25.0},
        {"decimals follow the average", 1, 6, 87.2, 0, "4.0000E+00", "45.600 W", std::nullopt},
        {"a late reply divides by the readings, not the ticks", 3, 6, 3.0, 0, "1.0000E+00", "1.0000 W", 4.0},
        {"PHI shows the reading", 1, kCodePhi, 10.0, 0, "12.345E+00", "12.3 deg", std::nullopt},
        {"distortion to two decimals", 1, kCodeUThd, 10.0, 0, "3.14159E+00", "3.14 %", std::nullopt},
        {"no reading in the sum yet", 0, 6, 50.0, 0, "4.0000E+00", "4.0000 W", 4.0},
        {"ranges are not averaged", 1, kCodeURan, 150.0, 0, "150.00E+00", "150.00 V", 300.0},
    };
    // First case: the sum holds 10 mW and 0.0150 W is 15 mW, so the sum becomes 25 and the mean 25
    // / 2 = 12.500 mW. Third case: (3.0 + 1.0) / 4 = 1.0000 W. With no readings counted, the old
    // sum of 50 is dropped and 4.0 starts a new one. The range shows 150.00 V as read, although
    // its sum still grows to 300.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Store<kItemStoreSize> store;
        NumericValueTargets t = store.Targets();
        const int entry = c.Code + 1;
        store.ReportSum[entry] = c.Sum;
        store.ReportSumExp[entry] = c.SumExp;
        store.ReportCount[entry] = c.Readings;
        // Marks the entry as already holding a reading, so this one joins the prepared sum instead
        // of starting a new one.
        store.ItemHasValue[entry] = 1;
        EXPECT_EQ(FormatNumericValue(Report(), t, c.Code, c.Field), c.Text);
        if (c.SumAfter) {
            EXPECT_NEAR(store.ReportSum[entry], *c.SumAfter, 1e-9);
        }
        // Covers the case with a count of 0, where dividing by the old count would give infinity.
        EXPECT_TRUE(std::isfinite(store.ItemValue[entry]));
    }
    // The average is kept in the sum's prefix.
    Store<kItemStoreSize> store;
    NumericValueTargets t = store.Targets();
    store.ReportSum[7] = 10.0;
    store.ReportSumExp[7] = -3;
    store.ReportCount[7] = 1;
    store.ItemHasValue[7] = 1;
    FormatNumericValue(Report(), t, 6, "0.0150E+00");
    // 12.5 with exponent -3, although the reading itself came with exponent 0. Value and exponent
    // must match the text "12.500 mW".
    EXPECT_DOUBLE_EQ(store.ItemValue[7], 12.5);
    EXPECT_EQ(store.ItemExp[7], -3);
}

TEST(NumericValue, ReportRestarts)
{
    Store<kItemStoreSize> store;
    NumericValueTargets t = store.Targets();

    // The first reading after a clear starts the sum.
    EXPECT_EQ(FormatNumericValue(Report(), t, 6, "2.0E+00"), "2.0 W");
    // The sum after a single reading is that reading, so the mean shown equals it.
    EXPECT_DOUBLE_EQ(store.ReportSum[7], 2.0);

    // A new averaging window restarts the sum.
    NumericValueState window = Report();
    // With this flag the 8.0 replaces the 2.0 instead of adding up to 10.0, and the maximum
    // restarts with it.
    window.ReportAveraging = true;
    FormatNumericValue(window, t, 6, "8.0E+00");
    EXPECT_DOUBLE_EQ(store.ReportSum[7], 8.0);
    EXPECT_EQ(store.ItemMaxText[7], "8.0 W");

    // Sampling without averaging keeps maximum and minimum as they are.
    NumericValueState sampling = Report();
    // ReportAveraging is off here, so 100 W would become the maximum if the sampling method did
    // not hold the extremes.
    sampling.SamplingMethod = 1;
    FormatNumericValue(sampling, t, 6, "100.0E+00");
    EXPECT_EQ(store.ItemMaxText[7], "8.0 W");
}

TEST(NumericValue, FixedSignificantTexts)
{
    // The second argument is the number of significant digits, the third the decimals shown.
    // Rounding to significant digits comes first: 123456.78 becomes 123457 and then gets its one
    // decimal, "123457.0".
    EXPECT_EQ(FormatFixedSignificant(12.5, 6, 3), "12.500");
    EXPECT_EQ(FormatFixedSignificant(123456.78, 6, 1), "123457.0");
    EXPECT_EQ(FormatFixedSignificant(0.0012345678, 6, 4), "0.0012");
    EXPECT_EQ(FormatFixedSignificant(-12.3456789, 7, 3), "-12.346");
    EXPECT_EQ(FormatFixedSignificant(0.0, 6, 4), "0.0000");
    // Seven digits in front of the point do not fit six significant ones, so the text changes to
    // the exponent form.
    EXPECT_EQ(FormatFixedSignificant(1234567.8, 6, 1), "1.23457E+06");
    // The value is below a million, but rounding to six digits carries it to 1000000. The choice
    // of form has to follow the rounded value.
    EXPECT_EQ(FormatFixedSignificant(999999.7, 6, 1), "1.00000E+06");
    EXPECT_EQ(FormatElapsedHms(0), "0:0:0");
    EXPECT_EQ(FormatElapsedHms(3725), "1:2:5");
}
