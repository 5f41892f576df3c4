// A window connected over the LAN to a simulated instrument of a chosen model, firmware and
// analog output option, its settings memory preset by the test: the start of the page tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SimFixture.h"

// How the instrument's ranges start before the connection recalls them.
enum class StartRanges {
    // As the simulator makes the model.
    AsMade,
    // A fresh window's range lists (RangeStartState), each input on the range the instrument keeps.
    FreshLists,
    // A fresh window's range lists with every input on its first range.
    FreshListsFirstRanges,
};

// The instrument a LAN test connects to.
struct LanInstrument {
    std::string Model = "QEL-4102";
    // Replaces the model's firmware ("V1.07") unless empty.
    std::string Firmware = {};
    // The analog output option; unset: as the model table has it.
    std::optional<bool> DAOption = {};
    StartRanges Ranges = StartRanges::AsMade;
    // Changes the settings memory (after the ranges are set up) before the connection recalls it.
    std::function<void(sim::SettingsState&)> Preset = {};
};

class LanFormTest : public SimFormTest
{
protected:
    // A fresh instrument on the LAN and a fresh window, not yet connected.
    void StartLan(const LanInstrument& instrument);
    // StartLan and the connection through the panel. Once connected the range poll is off and the
    // message boxes and the transcript are cleared, so only the exchanges a test starts reach the
    // instrument.
    [[nodiscard]] ::testing::AssertionResult ConnectLan(const LanInstrument& instrument);

    sim::Instrument& Instrument() { return session->Instrument; }
    std::vector<std::string> Log() const { return session->Instrument.Log(); }
    void ClearLog() { session->Instrument.ClearLog(); }
};
