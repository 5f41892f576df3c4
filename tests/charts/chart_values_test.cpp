// Which element the second chart pair shows, and the values of the trend: the point a reading plots, its
// rounding and the signed scale limits.
#include <string>

#include <gtest/gtest.h>

#include "charts/ChartElements.h"
#include "charts/TrendValues.h"

// Both indexes count from 0. Class 3 takes the next element and wraps round, so 2 leads to 0,
// while class 4 swaps 0 and 2. Index 1 on class 4 falls back to element 1 and therefore gives
// partner 2.
TEST(ChartElements, PartnerOfEachElementPerClass)
{
    struct Case {
        int ModelClass;
        int Element;
        int Partner;
    } cases[] = {
        {3, 0, 1},
        {3, 1, 2},
        {3, 2, 0},
        // Class 4 has elements 1 and 3 only.
        {4, 0, 2},
        {4, 2, 0},
        {4, 1, 2},
        // An index outside the chooser counts as element 1.
        {3, -1, 1},
        {3, 3, 1},
        {4, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ModelClass) + "/" + std::to_string(c.Element));
        EXPECT_EQ(PartnerElement(c.ModelClass, c.Element), c.Partner);
    }
}

TEST(TrendValues, PointOfAReadingPerClassAndScale)
{
    // Exponent is the power of ten of the reading's prefix: -3 for milli, 3 for kilo.
    struct Case {
        const char* Name;
        int ModelClass;
        int Type; // 0 V, 1 I, 2 P
        // Decides on classes 3-4 whether the exponent is applied: 1.2 in kilo becomes 1200 with a
        // manual scale and stays 1.2 with an automatic one. A voltage in milli is plotted unscaled
        // either way. In the class 2 cases only the milli power and current are scaled.
        bool Manual;
        double Value;
        int Exponent;
        double Point;
    } cases[] = {
        {"class 2 power in milli", 2, 2, false, 250.0, -3, 0.25},
        {"class 2 power in kilo", 2, 2, false, 1.2, 3, 1.2},
        {"class 2 manual power in kilo", 2, 2, true, 1.2, 3, 1.2},
        {"class 2 current in milli", 2, 1, true, 15.0, -3, 0.015},
        {"class 2 voltage in milli", 2, 0, false, 500.0, -3, 500.0},
        {"class 3 manual power in kilo", 3, 2, true, 1.2, 3, 1200.0},
        {"class 3 auto power in kilo", 3, 2, false, 1.2, 3, 1.2},
        {"class 3 auto power in milli", 3, 2, false, 250.0, -3, 250.0},
        {"class 3 manual current in milli", 3, 1, true, 250.0, -3, 0.25},
        {"class 4 voltage in milli, auto", 4, 0, false, 500.0, -3, 500.0},
        {"class 4 voltage in milli, manual", 4, 0, true, 500.0, -3, 500.0},
        {"class 4 manual voltage in kilo", 4, 0, true, 1.5, 3, 1500.0},
        {"four decimals", 2, 0, false, 230.123456, 0, 230.1235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_DOUBLE_EQ(TrendPointValue(c.ModelClass, c.Type, c.Manual, c.Value, c.Exponent), c.Point);
    }
}

// The tighter of the two limits wins. 1234567.12345 has seven digits before the point, which
// leaves three decimals; 12345678901 has eleven, so its last digit is rounded to 0.
TEST(TrendValues, RoundingKeepsTenDigitsAndFourDecimals)
{
    struct Case {
        double Value;
        double Rounded;
    } cases[] = {
        {0.123456, 0.1235},           {-2.00006, -2.0001},          {999999.99999, 1000000.0},
        {1234567.12345, 1234567.123}, {123456789.987, 123456790.0}, {12345678901.0, 12345678900.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Value));
        EXPECT_DOUBLE_EQ(RoundTrendValue(c.Value), c.Rounded);
    }
}

TEST(TrendValues, LimitsTitlesAndUnits)
{
    EXPECT_DOUBLE_EQ(TrendLimit(0, "15.000"), 15.0);
    // The first argument 1 marks the lower limit, which is typed without a sign and negated. Empty
    // or non-numeric text gives 0.
    EXPECT_DOUBLE_EQ(TrendLimit(1, "15"), -15.0);
    EXPECT_DOUBLE_EQ(TrendLimit(1, ""), 0.0);
    EXPECT_DOUBLE_EQ(TrendLimit(0, "abc"), 0.0);
    // Class 2 titles carry no element number; from class 3 on the index plus one is appended.
    EXPECT_EQ(TrendTitle(2, 0, 0), "Voltage");
    EXPECT_EQ(TrendTitle(2, 2, 0), "Power");
    EXPECT_EQ(TrendTitle(3, 1, 1), "Current_2");
    EXPECT_EQ(TrendTitle(4, 2, 2), "Power_3");
    EXPECT_EQ(TrendBaseUnitText(1), "(A)");
    // An index of -1, which is no selection, counts as type 2.
    EXPECT_EQ(TrendTypeOf(-1), 2);
    EXPECT_EQ(TrendFunctionIndex(1), 8);
    EXPECT_EQ(TrendFunctionIndex(2), 16);
}
