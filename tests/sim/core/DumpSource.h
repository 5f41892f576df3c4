// Where the settings dump and calibration record replies come from by default: the
// generators of dump/.
#pragma once

#include <string>

#include "core/ModelInfo.h"
#include "dump/SettingsState.h"

namespace sim {

std::string DefaultCalRecordReply(const ModelInfo& model, const std::string& upperQuery);

} // namespace sim
