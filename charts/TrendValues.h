// Values of the trend chart: the reading a point plots, its rounding, the signed scale limits and the
// chart's titles.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kTrendWindow = 600; // points on screen per series

// The trend quantity of a `TrendType` index: 0 voltage, 1 current, any other power (2).
int TrendTypeOf(int typeIndex);

// Function index of the trend quantity (`TrendType` item 0 V, 1 I, any other P).
int TrendFunctionIndex(int typeIndex);

// The point of one reading (mantissa and prefix exponent as the value store holds them). Class 2
// plots current and power shown in "m" in base units and everything else as shown; classes 3-4 plot
// as shown in Auto, and in Manual current and power shown in "m" and every reading above the base
// unit in base units. The result is rounded as `RoundTrendValue` does.
double TrendPointValue(int modelClass, int typeIndex, bool manual, double value, int exponent);

// Fixed notation with at most 10 significant digits and 4 decimals, read back.
double RoundTrendValue(double value);

// A limit of the scale: the edit's number, negated when its sign combo is on "-" (item 1).
double TrendLimit(int signIndex, std::string_view editText);

// Axis title base texts "(V)", "(A)", "(W)" of a type.
std::string TrendBaseUnitText(int typeIndex);
// Chart title: "Voltage", "Current" or "Power" on class 2, followed by "_" and the element number on
// classes 3-4.
std::string TrendTitle(int modelClass, int typeIndex, int element);
