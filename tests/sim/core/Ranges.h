// The instrument's input ranges: the parameter forms ":VOLTAGE:RANGE" and
// ":CURRENT:RANGE" accept and return, the range texts of the URAN and IRAN items,
// and the full-scale values.
#pragma once

#include <string>
#include <vector>

namespace sim {

enum class RangeKind { Volt, Current, Ext1, Ext2 };

// Crest factor as ":CFACTOR" sets it.
enum CrestFactor : int { CF3 = 0, CF6 = 1, CF6A = 2 };

struct RangeContext {
    int modelClass = 1;
    bool highCurrent = false;
    double firmware = 1.05; // firmware version number (the Ext2 CF6 forms changed at 1.08)
    int crestFactor = CF3;
};

// Number of ranges of the kind on the class (0 when the class has no such input).
int RangeCount(const RangeContext& context, RangeKind kind);

// Range parameter as the range command takes it and the query echoes it: "15.0V", "500.0mA".
std::string RangeEcho(const RangeContext& context, RangeKind kind, int index);

// Index of a range parameter ("15.0V", case ignored), -1 when the kind has none such.
int RangeOfEcho(const RangeContext& context, RangeKind kind, const std::string& parameter);

// Reply of the range query: the echo's mantissa with the exponent of its unit ("500.0E-03").
std::string RangeQueryReply(const RangeContext& context, RangeKind kind, int index);

// Field of the URAN or IRAN item for the range ("150.00E+00", "5.0000E-03").
std::string RangeItemField(const RangeContext& context, RangeKind kind, int index);

// Full scale in V (voltage, Ext1, Ext2) or A (current) of the range.
double RangeFullScale(const RangeContext& context, RangeKind kind, int index);

// The range auto ranging picks for an rms reading (V or A): the smallest that holds it.
int AutoRange(const RangeContext& context, RangeKind kind, double rms);

// Converts a range list parameter of the range skipping and peak-over commands
// ("5.0mA,200.0mA", "ALL", "OFF") into the instrument's reply form ("5.0E-03,200.0E-03").
std::string RangeListReply(const std::string& parameter);

} // namespace sim
