// The standby power test's limits as pure rules: the normaliser of a typed limit, the numbers and unit
// exponents read at Start, the verdict of a row and the texts of the result grids.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "report/ReportLimits.h"

// Checks the limit rules as plain functions, with no form or instrument: a typed number and its
// unit go through the normaliser, the reader gives a number or an error, a unit gives a power of
// ten, and both together feed the verdict of a row. The tests walk tables of cases and share no
// state, so their order is free. Table rows are labelled with SCOPED_TRACE, because EXPECT carries
// on after a failure and the message must tell which row broke.
TEST(ReportLimits, TheNormaliserClimbsThePrefixesClampsAndRounds)
{
    // Row picks the rule as much as the unit does. Row 1 climbs, so 1500 mW becomes 1.5 W. Row 9
    // has no prefix to climb to, so 1500 S is clamped to 999.99 S, and row 5 leaves 1500 alone. In
    // the rounded cases the decimals shrink as the number grows: 2.3 gets four, 12.346 three and
    // 250.12 two.
    struct Case {
        int Row;
        double Value;
        const char* Unit;
        double Shown;
        const char* ShownUnit;
        std::optional<int> Decimals; // none: not rounded, the display format stays
    } cases[] = {
        {1, 1500, "mW", 1.5, "W", 4},
        {1, 999999, "W", 1000.0, "kW", 2}, // 999.999 rounded to two decimals
        {1, 0.5, "W", 0.5, "W", 4},        // never downward
        {1, 5000, "TW", 999.99, "TW", 2},  // no step past "T" from a "T" value
        {1, 5, "PW", 5, "PW", 4},
        {1, 2e9, "mW", 2, "MW", 4},
        {1, 5000, "YW", 999.99, "YW", 2}, // past "Y": clamped
        {1, 1e27, "W", 1e27, "W", std::nullopt},
        {2, 1000, "V", 1000, "V", std::nullopt}, // exactly 1000 stays as it is
        {2, 2300, "V", 2.3, "kV", 4},
        {3, 12.3456, "mA", 12.346, "mA", 3},
        {3, 250.123, "A", 250.12, "A", 2},
        {1, 1500, "n/a", 1.5, "kW", 4}, // any other first letter counts as no prefix
        {4, 55, "Hz", 55, "Hz", 3},
        {5, 1500, "", 1500, "", std::nullopt},
        {8, 5, "%", 5, "%", 2}, // Voltage THD: always two decimals
        {8, 3.14159, "%", 3.14, "%", 2},
        {9, 1500, "S", 999.99, "S", 2},
        {9, 1000, "S", 1000, "S", std::nullopt},
        {9, 0.25, "S", 0.25, "S", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Row) + " " + std::to_string(c.Value) + " " + c.Unit);
        NormalizedLimit limit = NormalizeLimit(c.Row, c.Value, c.Unit);
        // The division by 1000 and the rounding may miss the literal by a last bit, so the
        // comparison allows a few units in the last place.
        EXPECT_DOUBLE_EQ(limit.Value, c.Shown);
        EXPECT_EQ(limit.Unit, c.ShownUnit);
        // An empty optional equals only another empty one, so a limit that was rounded when it
        // should not be fails here even if its number is right.
        EXPECT_EQ(limit.Decimals, c.Decimals);
    }
    // The decimals become a printf format: 1.5 with four of them is shown as 1.5000.
    EXPECT_EQ(FloatFormatOf(4), "%.4f");
    EXPECT_EQ(FloatFormatOf(2), "%.2f");
}

TEST(ReportLimits, NumbersAreReadWholeOrRefusedWithTheReadersMessage)
{
    // No Value means the text must be refused. Blanks around a number, a sign and an exponent are
    // accepted; a decimal comma is not, although the limit grid takes "55,5" when
    // DecimalCommaLocale is set.
    struct Case {
        const char* Text;
        std::optional<double> Value;
    } cases[] = {
        {"1.5", 1.5}, {"-2", -2},  {"+3", 3},     {" 5 ", 5},   {"1e3", 1000}, {"0.0000", 0},
        {".", {}},    {"-", {}},   {"1.2.3", {}}, {"", {}},     {"inf", {}},   {"nan", {}},
        {"+-1", {}},  {"1,5", {}}, {"abc", {}},   {"5 mW", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        LimitNumber number = ReadLimitNumber(c.Text);
        EXPECT_EQ(number.Value, c.Value);
        if (!c.Value) {
            // The message quotes the text just as it was typed, so the empty text gives '' at its
            // start.
            EXPECT_EQ(number.Error, "'" + std::string(c.Text) + "' is not a valid floating point value");
        }
    }
}

TEST(ReportLimits, UnitExponentsOfTheWholeUnitText)
{
    // An empty Exponent is not the same as 0: the empty unit is right for row 5 and gives 0, but
    // in row 1 it is no unit and gives none. The unit must also suit the row, so "mA" is refused
    // in row 1 and gives -3 in row 3.
    struct Case {
        int Row;
        const char* Unit;
        std::optional<int> Exponent;
    } cases[] = {
        {1, "mW", -3}, {1, "W", 0},   {1, "kW", 3}, {1, "TW", 12}, {1, "PW", 15}, {1, "YW", 24},
        {1, "mA", {}}, {1, "uW", {}}, {1, "", {}},  {2, "V", 0},   {2, "kV", 3},  {2, "ZV", 21},
        {2, "mV", {}}, {3, "mA", -3}, {3, "A", 0},  {3, "GA", 9},  {3, "Ax", {}}, {4, "Hz", 0},
        {5, "", 0},    {8, "%", 0},   {9, "S", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Row) + " " + c.Unit);
        EXPECT_EQ(LimitUnitExponent(c.Row, c.Unit), c.Exponent);
    }
}

TEST(ReportLimits, RowsAreJudgedOnValuesStrictly)
{
    // A number with its power of ten: 500 and -3 stand for 0.5 W.
    const PrefixedValue mW500{500, -3};
    const PrefixedValue w1{1, 0};
    // Maximum and Minimum are the measured extremes, Max and Min the limits. The highest reading
    // must lie below Max and the lowest above Min, so a value of 400 mW with a peak of 0.6 W fails
    // a Max of 500 mW.
    struct Case {
        const char* Name;
        PrefixedValue Value, Maximum, Minimum;
        std::optional<PrefixedValue> Max, Min;
        Verdict Expected;
    } cases[] = {
        {"0.4 W below a Max of 500 mW", {0.4, 0}, {0.4, 0}, {0.4, 0}, mW500, {}, Verdict::Pass},
        {"499 mW below a Max of 0.5 W",
         {499, -3},
         {499, -3},
         {499, -3},
         PrefixedValue{0.5, 0},
         {},
         Verdict::Pass},
        {"equal to the Max fails", mW500, mW500, {400, -3}, mW500, {}, Verdict::Fail},
        {"a maximum above the Max fails", {400, -3}, {0.6, 0}, {300, -3}, mW500, {}, Verdict::Fail},
        {"0 W fails a Min of 1 mW", {0, 0}, {0, 0}, {0, 0}, {}, PrefixedValue{1, -3}, Verdict::Fail},
        {"5 mW fails a Min of 1 W", {5, -3}, {5, -3}, {5, -3}, {}, w1, Verdict::Fail},
        {"1.2 W passes a Min of 1 W", {1.2, 0}, {1.3, 0}, {1100, -3}, {}, w1, Verdict::Pass},
        {"equal to the Min fails", {2, 0}, {2, 0}, w1, {}, w1, Verdict::Fail},
        {"-5 kW is below 3 W", {-5, 3}, {-5, 3}, {-5, 3}, {}, PrefixedValue{3, 0}, Verdict::Fail},
        {"inside both", {300, -3}, {450, -3}, {0.2, 0}, mW500, PrefixedValue{100, -3}, Verdict::Pass},
        {"outside one of both",
         {300, -3},
         {450, -3},
         {0.05, 0},
         mW500,
         PrefixedValue{100, -3},
         Verdict::Fail},
        {"no limit", {300, -3}, {450, -3}, {0.2, 0}, {}, {}, Verdict::NotApplicable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The braces fill the row by position. Max and Min have the same type, so swapping them
        // would still compile and judge against the wrong side.
        EXPECT_EQ(JudgeLimitRow({c.Value, c.Maximum, c.Minimum, c.Max, c.Min}), c.Expected);
    }
    EXPECT_EQ(VerdictText(Verdict::Pass), "Pass");
    EXPECT_EQ(VerdictText(Verdict::Fail), "Fail");
    EXPECT_EQ(VerdictText(Verdict::NotApplicable), "n/a");
}

TEST(ReportLimits, TheTestStatusPassesWhenNoRowFailed)
{
    // The arguments count the passed rows and the rows without a limit. Together they must make
    // nine: 5 and 4 do, while 8 and 0 leave one row that failed.
    EXPECT_EQ(TestStatusText(9, 0), "Pass");
    EXPECT_EQ(TestStatusText(0, 9), "Pass"); // no row has a limit
    EXPECT_EQ(TestStatusText(5, 4), "Pass");
    EXPECT_EQ(TestStatusText(8, 0), "Fail");
    EXPECT_EQ(TestStatusText(0, 8), "Fail");
}

TEST(ReportLimits, LimitTextsAndThePowerLimit)
{
    EXPECT_EQ(LimitText(1, "500.00", "mW"), "500.00 mW");
    EXPECT_EQ(LimitText(1, "n/a", "n/a"), "n/a");
    EXPECT_EQ(LimitText(5, "0.9000", ""), "0.9000");
    // Rows 5 and 7 show the bare number, even if a unit such as "x" is handed in.
    EXPECT_EQ(LimitText(7, "2.0000", "x"), "2.0000");
    EXPECT_EQ(LimitText(8, "5.00", "%"), "5.00 %");
    EXPECT_EQ(LimitText(9, "0.3000", "S"), "0.3000 S");

    // Max and Min are finished limit texts with their units. A side that reads "n/a" drops out
    // together with its "<", and two such sides leave an empty text.
    struct Case {
        const char* Max;
        const char* Min;
        const char* Text;
    } cases[] = {
        {"500.00 mW", "100.00 mW", "100.00 mW<Power<500.00 mW"},
        {"2.0000 W", "n/a", "Power<2.0000 W"},
        {"n/a", "100.00 mW", "100.00 mW<Power"},
        {"n/a", "n/a", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerLimitText(c.Max, c.Min), c.Text) << c.Max << " " << c.Min;
}
