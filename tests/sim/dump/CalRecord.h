// The simulated instrument's converter calibration record (":CAL:RECORD?").
#pragma once

#include <string>

#include "core/ModelInfo.h"

namespace sim {

enum class CalKind { Volt, Current, Ext1, Ext2 };

// The coefficients of one element, input kind and range: gains in millionths (1.000123 is 1000123) so the
// record text and any sample generator agree exactly, and the zero code. Deterministic per serial number.
struct CalCoefficient {
    int PositiveGainMicro = 1000000;
    int NegativeGainMicro = 1000000;
    int ZeroCode = 32768;
    double PositiveGain() const { return PositiveGainMicro / 1e6; }
    double NegativeGain() const { return NegativeGainMicro / 1e6; }
};
CalCoefficient CalCoefficientFor(const ModelInfo& model, int element, CalKind kind, int range);

// The record text of one element (element 0 on classes 1 and 2, 1-3 on classes 3-4), without terminator:
//   class 1: 54 plain fields, A, B, C for voltage ranges 0-5 and current ranges 0-11;
//   class 2: 83 fields, voltage 0-5, current 0-11, Ext1 0-2, Ext2 0-5 and two closing fields;
//   element records: 68 fields, voltage 0-6, current 0-5, Ext1 0-2, Ext2 0-5 and two closing fields.
// On classes 2-4 every field carries a name prefix ending in ':' ("U1A:1.000123"), and the first field
// also the record's own ("CAL:U1A:..."). Empty when the model has no such record (class 4 element 2).
std::string CalRecordText(const ModelInfo& model, int element = 0);

// The reply to ":CAL:RECORD?" (classes 1-2) or ":CAL:RECORD? n" (classes 3-4, n an element of the model),
// given upper-cased; empty for any other query.
std::string CalRecordReply(const ModelInfo& model, const std::string& upperQuery);

} // namespace sim
