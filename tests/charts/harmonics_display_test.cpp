// The figures of the harmonics display: number texts by prefix step, the value rule, the readings and the
// worked examples of one element's display texts, totals and percentages.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/HarmonicsDisplay.h"

// Fixes how harmonic figures become display text, from single numbers up to the whole result for
// one element. The first three tests feed tables to the number scaler, the text-to-value rule and
// the two reading functions; the last two pass order texts and measured readings through
// ComputeHarmonicsFigures and compare cells, percentages, totals and prefixes. Voltages are
// counted in volts and currents in milliamperes, so 1234.5 as a voltage gives "1.2345 k" while
// 1500 as a current gives "1.5000 ". The tests share no state and need no order among themselves.
TEST(HarmonicsDisplay, ScaleHarmonicValueSteps)
{
    // Kind selects the steps. Volt has none below the volt, so 0.5 stays "0.5000 ", while Current
    // starts at the milliampere. Both keep the blank after the number even where no prefix
    // follows; NoTrans adds neither blank nor prefix. Numbers show five digits with at most four
    // decimals: 9.87654 gives "9.8765", 12.3456 gives "12.346" and 1234.56 gives "1234.6". A
    // scaled number of 10000 or more is dropped: 5e28 would be 50000 at the last step, so just "
    // Y" remains.
    struct Case {
        const char* Kind;
        double Value;
        const char* Text;
    } cases[] = {
        {"Volt", 1234.5, "1.2345 k"},
        {"Volt", 2e18, "2.0000 E"},
        {"Volt", 230.0, "230.00 "},
        {"Volt", 0.5, "0.5000 "},
        {"Volt", 999.994, "999.99 "},
        {"Volt", 1000.0, "1.0000 k"},
        {"Volt", 5e26, "500.00 Y"},
        // The voltage steps end at "Y": what lies above stays there.
        {"Volt", 5e27, "5000.0 Y"},
        {"Volt", 5e28, " Y"},
        {"Volt", 1e30, " "},
        {"Current", 0.25, "0.2500 m"},
        {"Current", 1500.0, "1.5000 "},
        {"Current", 250.0, "250.00 m"},
        {"Current", 2.5e6, "2.5000 k"},
        {"Current", 5e27, "5.0000 Y"},
        {"NoTrans", 9.87654, "9.8765"},
        {"NoTrans", 12.3456, "12.346"},
        {"NoTrans", 228.858, "228.86"},
        {"NoTrans", 1234.56, "1234.6"},
        {"NoTrans", 9999.9, "9999.9"},
        {"NoTrans", 12345, ""},
        {"NoTrans", 10000, ""},
        {"NoTrans", 0, "0.0000"},
        {"NoTrans", std::nan(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + std::to_string(c.Value));
        EXPECT_EQ(ScaleHarmonicValue(c.Kind, c.Value), c.Text);
    }
}

TEST(HarmonicsDisplay, ValueRuleTakesPlainDecimalsOnly)
{
    // A text counts as a whole or not at all: digits with at most one point, and at least one
    // digit. "1.2.3" is not cut to 1.2, and "1E3" is neither 1 nor 1000, as a standard number
    // parser would read it. A leading blank or a sign also makes the value 0.
    struct Case {
        const char* Text;
        double Value;
    } cases[] = {
        {"1.0", 1.0}, {"228.86", 228.86}, {"0.1", 0.1}, {"7", 7.0},   {"ERROR", 0}, {"error", 0},
        {"", 0},      {" ", 0},           {" 1.0", 0},  {"1.2.3", 0}, {"-1.0", 0},  {"1E3", 0},
        {".", 0},     {".5", 0.5},        {"1.", 1.0},
    };
    for (const Case& c : cases) {
        // The brackets make blanks visible in a failure message, so that " " and " 1.0" can be
        // told apart from their neighbours.
        SCOPED_TRACE(std::string("[") + c.Text + "]");
        EXPECT_DOUBLE_EQ(HarmonicTextValue(c.Text), c.Value);
    }
}

TEST(HarmonicsDisplay, ReadingsTakeTheirPrefixAfterTheFirstBlank)
{
    // The character between the blank and the unit letter is the prefix. A known one scales the
    // number: "1.2345 kV" is 1234.5 V, and "2.0000 kA" is 2e6 mA. An unknown one is reported but
    // leaves the number as it is, so "12.3 xV" reads 12.3. A number that breaks the plain decimal
    // rule, such as "-5.0000", reads 0.
    struct Case {
        bool Voltage;
        const char* Text;
        const char* Prefix;
        double Reading; // volts, or milliamperes
    } cases[] = {
        {true, "230.00 V", "", 230.0},
        {true, "1.2345 kV", "k", 1234.5},
        {true, "500.00 mV", "m", 0.5},
        {true, "2.0000 MV", "M", 2e6},
        {true, "Error", "", 0},
        {true, "", "", 0},
        {true, "12.3 xV", "x", 12.3},
        {true, "-5.0000 V", "", 0},
        {false, "1.5000 A", "", 1500.0},
        {false, "250.00 mA", "m", 250.0},
        {false, "2.0000 kA", "k", 2e6},
        {false, "Error", "", 0},
        // Below the milliampere the reading keeps its prefix and its size.
        {false, "250.00 uA", "u", 0.25},
        {true, "250.00 uV", "u", 250e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        HarmonicsReading r = c.Voltage ? HarmonicsVoltReading(c.Text) : HarmonicsCurrentReading(c.Text);
        EXPECT_EQ(r.Prefix, c.Prefix);
        // The tolerance grows with the reading, about 0.002 at 2e6, and the added 1 keeps it at
        // 1e-9 where 0 is expected.
        EXPECT_NEAR(r.Reading, c.Reading, 1e-9 * (1 + c.Reading));
    }
}

namespace {

// Lets a row name just its leading orders: {"1.0", "0", "0.1"} becomes 13 texts, with orders 4 to
// 13 set to "0". A list longer than n would be cut to n.
std::vector<std::string> Orders(std::vector<std::string> given, int n = 13)
{
    given.resize(static_cast<size_t>(n), "0");
    return given;
}

} // namespace

TEST(HarmonicsDisplay, WorkedExamplesOfOneElement)
{
    // The prefix fields belong to the cells, which stay in the unit of the reading; the totals
    // carry a prefix of their own inside the text. For "500.00 mV" the cell is "500.00" with
    // prefix "m", yet the total is "0.5000 ", since voltage totals do not step below the volt.
    struct Case {
        const char* Name;
        std::vector<std::string> Volt;
        std::vector<std::string> Current;
        const char* VoltText;
        const char* CurrentText;
        bool Fundamental;
        std::vector<std::string> VoltCells; // orders 1 and 3
        std::vector<std::string> VoltPct;
        const char* VoltTotal;
        const char* VoltPrefix;
        std::vector<std::string> CurrentCells;
        const char* CurrentTotal;
        const char* CurrentPrefix;
    } cases[] = {
        {"230 V under TOT",
         {"1.0", "0", "0.1"},
         {"1.0"},
         "230.00 V",
         "1.5000 A",
         false,
         {"228.86", "22.886"},
         {"99.50", "9.95"},
         "230.00 ",
         "",
         {"1.5000", "0.0000"},
         "1.5000 ",
         ""},
        {"230 V under FUND",
         {"1.0", "0", "0.1"},
         {"1.0"},
         "230.00 V",
         "250.00 mA",
         true,
         {"228.86", "22.886"},
         {"100.00", "10.00"},
         "228.86 ",
         "",
         {"250.00", "0.0000"},
         "250.00 m",
         "m"},
        {"kilovolts",
         {"3.0"},
         {"2.0"},
         "1.2345 kV",
         "250.00 mA",
         false,
         {"1.2345", "0.0000"},
         {"100.00", "0.00"},
         "1.2345 k",
         "k",
         {"250.00", "0.0000"},
         "250.00 m",
         "m"},
        {"millivolts",
         {"1.0"},
         {"1.0"},
         "500.00 mV",
         "1.5000 A",
         false,
         {"500.00", "0.0000"},
         {"100.00", "0.00"},
         "0.5000 ",
         "m",
         {"1.5000", "0.0000"},
         "1.5000 ",
         ""},
        {"bad texts are 0",
         {"ERROR", "", " ", "x"},
         {"error"},
         "230.00 V",
         "1.5000 A",
         false,
         {"0.0000", "0.0000"},
         {"0.00", "0.00"},
         "0.0000 ",
         "",
         {"0.0000", "0.0000"},
         "0.0000 m",
         ""},
        {"reading Error",
         {"1.0", "0", "0.1"},
         {"1.0"},
         "Error",
         "Error",
         false,
         {"0.0000", "0.0000"},
         {"0.00", "0.00"},
         "0.0000 ",
         "",
         {"0.0000", "0.0000"},
         "0.0000 m",
         ""},
        {"zero fundamental under FUND",
         {"0", "0", "1.0"},
         {"0", "1.0"},
         "230.00 V",
         "1.5000 A",
         true,
         {"0.0000", "230.00"},
         {"0.00", "0.00"},
         "0.0000 ",
         "",
         {"0.0000", "0.0000"},
         "0.0000 m",
         ""},
        {"twelve kilovolts",
         {"1.0"},
         {"1.0"},
         "12.000 kV",
         "1.5000 A",
         false,
         {"12.000", "0.0000"},
         {"100.00", "0.00"},
         "12.000 k",
         "k",
         {"1.5000", "0.0000"},
         "1.5000 ",
         ""},
        // A current in microamperes is shown in them, its total in milliamperes.
        {"microamperes",
         {"1.0"},
         {"1.0"},
         "230.00 V",
         "250.00 uA",
         false,
         {"230.00", "0.0000"},
         {"100.00", "0.00"},
         "230.00 ",
         "",
         {"250.00", "0.0000"},
         "0.2500 m",
         "u"},
        {"order of 10000 and more",
         {"1.0"},
         {"1.0"},
         "12000 V",
         "1.5000 A",
         false,
         {"", "0.0000"},
         {"100.00", "0.00"},
         "12.000 k",
         "",
         {"1.5000", "0.0000"},
         "1.5000 ",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> volt = Orders(c.Volt);
        std::vector<std::string> current = Orders(c.Current);
        // The reading is spread over the orders by their root sum of squares. For 1.0 and 0.1 that
        // is 1.00499, so 230 V gives order 1 the value 228.86 and order 3 the value 22.886, under
        // either formula. TOT relates percentages to the root (99.50 and 9.95) and totals 230.00;
        // FUND relates them to order 1 (100.00 and 10.00) and totals 228.86. With order 1 at 0,
        // FUND yields 0.00 percent instead of dividing by it.
        HarmonicsElementFigures f =
            ComputeHarmonicsFigures(volt, current, 13, c.VoltText, c.CurrentText, c.Fundamental);
        // A wrong size ends the test here, before the indexing below could run past the end.
        ASSERT_EQ(f.VoltText.size(), 13u);
        ASSERT_EQ(f.CurrentPct.size(), 13u);
        EXPECT_EQ(f.VoltText[0], c.VoltCells[0]);
        EXPECT_EQ(f.VoltText[2], c.VoltCells[1]);
        // Order 13 is padding from Orders in each row, so it shows zero whatever the reading is.
        EXPECT_EQ(f.VoltText[12], "0.0000");
        EXPECT_EQ(f.VoltPct[0], c.VoltPct[0]);
        EXPECT_EQ(f.VoltPct[2], c.VoltPct[1]);
        EXPECT_EQ(f.VoltTotal, c.VoltTotal);
        EXPECT_EQ(f.VoltPrefix, c.VoltPrefix);
        EXPECT_EQ(f.CurrentText[0], c.CurrentCells[0]);
        EXPECT_EQ(f.CurrentText[2], c.CurrentCells[1]);
        EXPECT_EQ(f.CurrentTotal, c.CurrentTotal);
        EXPECT_EQ(f.CurrentPrefix, c.CurrentPrefix);
    }
}

TEST(HarmonicsDisplay, OnlyTheFirstNOrdersCount)
{
    // Classes 2-4 take orders 1 to 50; the 51st text of a reply is never part of the sum.
    std::vector<std::string> volt(51, "0");
    volt[0] = "3.0";
    // Were this text counted, the root would be 5 instead of 3, and order 1 would show 6.0000 and
    // 60.00 percent.
    volt[50] = "4.0";
    HarmonicsElementFigures f = ComputeHarmonicsFigures(volt, volt, 50, "10.000 V", "10.000 A", false);
    ASSERT_EQ(f.VoltText.size(), 50u);
    EXPECT_EQ(f.VoltText[0], "10.000");
    EXPECT_EQ(f.VoltPct[0], "100.00");
}
