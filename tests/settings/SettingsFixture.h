// A window connected over the LAN to a simulated instrument of a chosen model (with the analog
// output option unless asked otherwise), the range poll off and the transcript cleared, for the
// tests of the settings pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/LanFixture.h"
#include "support/Transcript.h"

class SettingsSimTest : public LanFormTest
{
protected:
    // The instrument keeps its own ranges, the top ones, with a fresh window's range lists; `preset`
    // changes its settings before the connection recalls them.
    [[nodiscard]] ::testing::AssertionResult
    Connect(const std::string& model, bool daOption = true,
            const std::function<void(sim::SettingsState&)>& preset = {})
    {
        return ConnectLan(
            {.Model = model, .DAOption = daOption, .Ranges = StartRanges::FreshLists, .Preset = preset});
    }
};
