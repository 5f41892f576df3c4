// The measuring setup settings of the simulated power meter: synchronisation, filters,
// zero, harmonics, update rate, averaging, maximum hold, its screen and display page.
// A setting is taken only with a parameter the model knows (anything else leaves it
// as it was); its query answers in the instrument's own notation ("250.0E-03" for a
// rate of 0.25 s, "10" for a time-out of 10 s, "SETUP" for the page "SETU").
#pragma once

#include <optional>
#include <string>

#include "core/ModelInfo.h"
#include "core/Scpi.h"
#include "dump/SettingsState.h"

namespace sim {

// What the settings memory does not carry.
struct ScreenState {
    bool LcdOn = true;
    int Page = 0; // position in the model's list of display pages
};

// True when the command is one of these settings for the model (taken or refused); `reply` is set
// for a query that is answered.
bool SetupCommand(const ModelInfo& model, SettingsState& memory, ScreenState& screen,
                  const ScpiCommand& command, std::optional<std::string>& reply);

// The reply to the query of a setting by its short header without "?" (":SYNC"), or nothing when it
// is none of these settings of the model.
std::optional<std::string> SetupQuery(const ModelInfo& model, const SettingsState& memory,
                                      const ScreenState& screen, const std::string& shortHeader);

} // namespace sim
