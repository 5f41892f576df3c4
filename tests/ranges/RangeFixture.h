// A window connected over the LAN to a simulated instrument of a chosen model and
// firmware, with the range poll off and the transcript cleared, for the range tests.
#pragma once

#include <string>
#include <vector>

#include "support/LanFixture.h"
#include "support/Transcript.h"

class RangeSimTest : public LanFormTest
{
protected:
    // Connects to a fresh instrument with a fresh window's range lists and every input on its first
    // range; `firmware` ("V1.07") replaces the model's default.
    [[nodiscard]] ::testing::AssertionResult Connect(const std::string& model,
                                                     const std::string& firmware = {})
    {
        return ConnectLan(
            {.Model = model, .Firmware = firmware, .Ranges = StartRanges::FreshListsFirstRanges});
    }

    // The same crest factor in the instrument, its cache and the page's group (0 CF3, 1 CF6, 2 CF6A).
    void UseCrestFactor(int item)
    {
        Instrument().SetCrestFactor(item);
        (form->ModelClass == 1 ? form->CFSetup : form->CFSetup1)->SetItemIndex(item);
        *form->SettingEntry(Setting::CrestFactorSetting) = item;
        form->FillRangeRadioGroups();
    }
};
