// Where the settings dump and calibration record replies come from by default: the
// generators of dump/.
#pragma once

#include <string>

#include "core/ModelInfo.h"
#include "dump/SettingsState.h"

namespace sim {

// The dump of the settings memory `memory` with the measurement mode in use.
std::string MemoryDumpReply(const ModelInfo& model, SettingsState memory, int measureMode,
                            const std::string& upperQuery);
std::string DefaultCalRecordReply(const ModelInfo& model, const std::string& upperQuery);

} // namespace sim
