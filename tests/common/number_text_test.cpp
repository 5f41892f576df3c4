// The number text checks and the decimal normalisation, as tables.
#include <gtest/gtest.h>

#include "common/NumberText.h"

namespace {

// Runs IsNumericText over a table of kinds and texts, and NormalizeDecimalText in both locales.
// The first judges which characters occur and how often, not whether they form a value, so "."
// passes as kind 2 and "+" as kind 3. The second rewrites text in the comma locale only, except
// that empty text becomes "0" in both.
struct NumericCase {
    int Kind;
    const char* Text;
    // Compared exactly with the function's result, so acceptance has to be 1 and not just any
    // nonzero value.
    int Expected;
};

// Test names show the case: "kind 2 '1.5' accepted".
void PrintTo(const NumericCase& c, std::ostream* os)
{
    *os << "kind " << c.Kind << " '" << c.Text << "' " << (c.Expected ? "accepted" : "refused");
}

class IsNumericTextCases : public ::testing::TestWithParam<NumericCase>
{
};

// Kind 3 counts signs without regard to position: "1-5" passes with one, "+-1" fails with two.
// "1.2345E+03" fails since the exponent letter is outside the set.
TEST_P(IsNumericTextCases, AcceptsOnlyTheCharactersOfItsKind)
{
    const NumericCase& c = GetParam();
    EXPECT_EQ(IsNumericText(c.Kind, c.Text), c.Expected) << "kind " << c.Kind << " text '" << c.Text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsNumericTextCases,
    ::testing::Values(
        // Empty text is never a number.
        NumericCase{0, "", 0}, NumericCase{2, "", 0}, NumericCase{3, "", 0}, NumericCase{4, "", 0},
        // Kinds 0 and 1 (and unknown kinds): digits only.
        NumericCase{0, "12", 1}, NumericCase{1, "20181009", 1}, NumericCase{1, "1.2", 0},
        NumericCase{7, "12", 1}, NumericCase{7, "1.2", 0}, NumericCase{1, "-1", 0}, NumericCase{1, "1 ", 0},
        // Kind 2: one point.
        NumericCase{2, "1.5", 1}, NumericCase{2, ".5", 1}, NumericCase{2, ".", 1}, NumericCase{2, "1.5.2", 0},
        NumericCase{2, "-1", 0}, NumericCase{2, "1e3", 0}, NumericCase{2, "1 5", 0}, NumericCase{2, "1,5", 0},
        // Kind 3: one point and one sign anywhere.
        NumericCase{3, "-1.5", 1}, NumericCase{3, "1-5", 1}, NumericCase{3, "+", 1}, NumericCase{3, "+-1", 0},
        NumericCase{3, "1.2.3", 0}, NumericCase{3, "1.2345E+03", 0},
        // Kind 4: dotted addresses.
        NumericCase{4, "192.168.1.100", 1}, NumericCase{4, "1...1", 1}, NumericCase{4, "1.2.3.4.5", 1},
        NumericCase{4, "1,2", 0}, NumericCase{4, "1. 2", 0}, NumericCase{4, "-1.2", 0}));

TEST(NormalizeDecimalText, EmptyIsZeroInEveryLocale)
{
    EXPECT_EQ(NormalizeDecimalText(false, ""), "0");
    EXPECT_EQ(NormalizeDecimalText(true, ""), "0");
}

// Trimming covers tabs and carriage returns at both ends, and a point already typed stays a point.
TEST(NormalizeDecimalText, CommaLocaleTurnsCommasIntoPointsAndTrims)
{
    EXPECT_EQ(NormalizeDecimalText(true, "1,5 "), "1.5");
    EXPECT_EQ(NormalizeDecimalText(true, "\t 12,25\r"), "12.25");
    EXPECT_EQ(NormalizeDecimalText(true, "3.5"), "3.5");
}

TEST(NormalizeDecimalText, PointLocaleLeavesTheTextAsTyped)
{
    EXPECT_EQ(NormalizeDecimalText(false, "1,5 "), "1,5 ");
    EXPECT_EQ(NormalizeDecimalText(false, " 2.5"), " 2.5");
}

} // namespace
