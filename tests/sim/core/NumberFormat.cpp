// Number formatting in the instrument's forms.
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace sim {

namespace {

// Turns doubles into the reply texts of the instrument. The formatters choose the number of
// decimals and leave the rounding to Fixed, which also drops the minus sign of a value that rounds
// to zero. FormatEngineering first scales the value to a mantissa and adds the matching exponent
// text, while ratios get a constant one.
std::string Exponent(int exponent)
{
    char text[16];
    std::snprintf(text, sizeof text, "E%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return text;
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    if (result == "-0" || result.rfind("-0.", 0) == 0) {
        // A value that rounds to zero carries no sign.
        bool zero = true;
        for (char c : result)
            if (c >= '1' && c <= '9')
                zero = false;
        if (zero)
            result.erase(0, 1);
    }
    return result;
}

} // namespace

std::string FormatEngineering(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : "INF";
    double magnitude = std::fabs(value);
    // Also keeps zero away from log10, whose minus infinity could not be converted to an int
    // exponent.
    if (magnitude < 1e-7)
        return "0.0000E+00";
    // floor rather than truncation matters below 1: 0.5 has a logarithm of about -0.3, which gives
    // exponent -3 and mantissa 500.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude) / 3.0)) * 3;
    if (exponent < -3)
        exponent = -3;
    double mantissa = value / std::pow(10.0, exponent);
    int whole = std::fabs(mantissa) < 1 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(mantissa))));
    // Five digits in total: 230.12 has whole 2 and gets two decimals, 1.2345 has whole 0 and gets
    // four.
    int decimals = 4 - whole;
    // Rounding may carry into the next digit (999.996 -> 1000.0): move one step up.
    double rounded = std::round(std::fabs(mantissa) * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (rounded >= 1000.0) {
        exponent += 3;
        mantissa /= 1000.0;
        decimals = 4;
    } else if (whole < 2 && rounded >= std::pow(10.0, whole + 1)) {
        // 9.99996 would round to 10.0000, one digit too many, so it loses a decimal and becomes
        // "10.000E+00".
        decimals -= 1;
    }
    return Fixed(mantissa, decimals) + Exponent(exponent);
}

std::string FormatRatio(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : "INF";
    return Fixed(value, 4) + "E+00";
}

std::string FormatPlain(double value)
{
    double magnitude = std::fabs(value);
    int decimals = magnitude >= 1000 ? 1 : magnitude >= 100 ? 2 : magnitude >= 10 ? 3 : 4;
    return Fixed(magnitude, decimals);
}

} // namespace sim
