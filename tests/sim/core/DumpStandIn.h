// Stand-in for the settings memory dump and the calibration record until the real
// generators of dump/ take over: replies of the right length and field count with
// neutral contents (every settings byte "001", the measurement mode byte set from the
// instrument's mode; calibration gains 1.0 and zero code 32768).
#pragma once

#include <string>

#include "core/ModelInfo.h"

namespace sim {

// Reply to ":RECALL:FRAM?" (classes 1-2) or ":RECALL:FRAM? 1" / "? 2" (classes 3-4);
// empty for a form the class does not answer. upperQuery is the whole query upper-cased.
std::string StandInDumpReply(const ModelInfo& model, int measureMode, const std::string& upperQuery);

// Reply to ":CAL:RECORD?" (classes 1-2) or ":CAL:RECORD? n" (classes 3-4); empty when unanswered.
std::string StandInCalRecordReply(const ModelInfo& model, const std::string& upperQuery);

} // namespace sim
