// Values of the trend chart.
#include "charts/TrendValues.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/NumberText.h"

int TrendTypeOf(int typeIndex) { return typeIndex == 0 || typeIndex == 1 ? typeIndex : 2; }

// The results are offsets within an element's block of 50 slots; the multi-element trend adds 50
// per element.
int TrendFunctionIndex(int typeIndex) { return typeIndex == 0 ? 0 : typeIndex == 1 ? 8 : 16; }

double RoundTrendValue(double value)
{
    // NaN and infinity are plotted as 0, and never reach the logarithm below.
    if (!std::isfinite(value))
        return 0.0;
    double magnitude = std::fabs(value);
    // Counts the digits before the point: 123.4 has 3. Values below 1 count as 1, which also keeps
    // 0 away from the logarithm.
    int whole = magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    char text[64];
    // Up to 6 whole digits keep four decimals; beyond that ten significant digits remain.
    // 12345678.126 has 8 whole digits, so it keeps two decimals and becomes 12345678.13.
    if (whole > 10)
        std::snprintf(text, sizeof text, "%.9e", value);
    else
        std::snprintf(text, sizeof text, "%.*f", whole > 6 ? 10 - whole : 4, value);
    double back = 0.0;
    std::string_view t(text);
    std::from_chars(t.data(), t.data() + t.size(), back);
    return back;
}

double TrendPointValue(int modelClass, int typeIndex, bool manual, double value, int exponent)
{
    const bool voltage = typeIndex == 0;
    double v = value;
    // On classes 1-2 a milli reading of current or power is brought to the base unit in either
    // mode: 250 with exponent -3 becomes 0.25.
    if (modelClass <= 2) {
        if (!voltage && exponent == -3)
            v *= 0.001;
    } else if (manual) {
        if (!voltage && exponent == -3)
            v *= 0.001;
        // Fixed limits need base units, so 1.5 with exponent 3 becomes 1500. In Auto the number
        // stays as displayed.
        if (exponent > 0)
            v *= std::pow(10.0, exponent);
    }
    return RoundTrendValue(v);
}

double TrendLimit(int signIndex, std::string_view editText)
{
    std::string_view text = TrimBlanks(editText);
    double value = 0.0;
    // A text that is not numeric leaves the limit at 0.
    if (IsNumericText(2, text) == 1)
        std::from_chars(text.data(), text.data() + text.size(), value);
    return signIndex == 1 ? -value : value;
}

std::string TrendBaseUnitText(int typeIndex)
{
    return typeIndex == 0 ? "(V)" : typeIndex == 1 ? "(A)" : "(W)";
}

std::string TrendTitle(int modelClass, int typeIndex, int element)
{
    std::string name = typeIndex == 0 ? "Voltage" : typeIndex == 1 ? "Current" : "Power";
    if (modelClass >= 3)
        name += "_" + std::to_string(element + 1);
    return name;
}
