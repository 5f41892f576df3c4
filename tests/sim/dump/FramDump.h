// The simulated instrument's settings memory dumps (":RECALL:FRAM?" and the two parts of classes 3-4).
#pragma once

#include <cstddef>
#include <string>

#include "core/ModelInfo.h"
#include "dump/SettingsState.h"

namespace sim {

// The reply, without terminator, to a dump query given upper-cased: ":RECALL:FRAM?" on model classes 1 and 2,
// ":RECALL:FRAM? 1" and ":RECALL:FRAM? 2" on classes 3 and 4 (blanks around the query and before the part
// number are allowed). Empty for any other query, including a part number on classes 1-2 or none on 3-4.
std::string DumpReply(const SettingsState& state, const ModelInfo& model, const std::string& upperQuery);

// The dump of one part directly: part 1 is the only dump of classes 1-2 and the settings part of 3-4,
// part 2 the display list part of 3-4. Empty when the class has no such part.
std::string DumpText(const SettingsState& state, const ModelInfo& model, int part = 1);

// Characters of a part: 597 (class 1), 1188 (class 2), 933 from firmware 1.12 and 930 below (classes 3-4,
// part 1), 633 (classes 3-4, part 2); 0 when the class has no such part.
std::size_t DumpLength(const ModelInfo& model, int part = 1);

// The firmware version of the model as a number in hundredths ("V1.12" is 112; 0 when it has none).
int FirmwareHundredths(const ModelInfo& model);

// Fault injection. A dump cut or padded (with '0') to the given length, so the program sees a wrong length.
std::string ResizedDump(const std::string& dump, std::size_t length);
// Byte n set to a value 0-999 written as three digits (0, 2 or out-of-range bytes); nothing beyond the end.
void PatchDumpByte(std::string& dump, int n, int value);
// Byte n's field replaced by any three characters (a field that is not a number).
void PatchDumpField(std::string& dump, int n, const std::string& threeCharacters);

} // namespace sim
