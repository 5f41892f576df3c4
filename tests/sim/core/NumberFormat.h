// Number forms of the instrument's replies.
#pragma once

#include <string>

namespace sim {

// Five significant digits with an exponent in steps of three: "1.2345E+03",
// "230.12E+00", "5.0000E-03". Nothing below E-03 is used: smaller magnitudes keep
// E-03 with a leading zero mantissa ("0.0050E-03").
std::string FormatEngineering(double value);

// Four decimals with exponent zero, as ratios are returned: "0.9876E+00", "-1.4142E+00".
std::string FormatRatio(double value);

// A plain decimal without sign or exponent, five significant digits: "229.87", "4.8123".
std::string FormatPlain(double value);

} // namespace sim
