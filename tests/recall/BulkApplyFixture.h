// A window connected over the LAN to a simulated instrument that keeps fixed top ranges, and the
// configuration load played as the load handlers do it: the load begun (the loading panel up), the
// controls and loaded ranges filled, the bulk apply, and the end of the load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Qel.h"
#include "platform/Clock.h"
#include "support/LanFixture.h"
#include "support/MessageBoxes.h"
#include "support/Transcript.h"

class BulkApplyTest : public LanFormTest
{
protected:
    // The instrument keeps its own ranges with a fresh window's range lists; `preset` changes its
    // settings before the connection recalls them.
    [[nodiscard]] ::testing::AssertionResult
    Connect(const std::string& model, bool daOption = true,
            const std::function<void(sim::SettingsState&)>& preset = {})
    {
        return ConnectLan(
            {.Model = model, .DAOption = daOption, .Ranges = StartRanges::FreshLists, .Preset = preset});
    }

    // The range slot of the current input in use.
    int CurrentRangeSlot()
    {
        TQELForm& f = *form;
        const RangeInput input = RangeInputOf(f.ModelClass, true, f.ModelClass == 1 ? 0 : f.CurrentInput());
        return *f.RangeCacheOf(input);
    }

    // A configuration load (of the test report configuration while `TestReportMode` is set), begun as
    // the load handlers begin it: the loaded ranges are those the instrument holds unless `fill` (the
    // reader's part, which also fills the controls) chooses others; the pre-load ranges are the range
    // slots. Then the load handler's part around the bulk apply.
    void Load(const std::function<void(TQELForm&)>& fill = {})
    {
        TQELForm& f = *form;
        f.BeginConfigLoad();
        f.RangeState.ConfigVoltRange = *f.SettingEntry(Setting::SentVoltRange);
        f.RangeState.ConfigCurrentRange = CurrentRangeSlot();
        if (fill)
            fill(f);
        f.RangeState.PreLoadVoltRange = *f.SettingEntry(Setting::SentVoltRange);
        f.RangeState.PreLoadCurrentRange = CurrentRangeSlot();
        f.LoadingConfig = 1;
        f.SendAllSettings();
        if (f.OffLine)
            return;
        // The test report load copies its twins to the settings page, the system load the other way.
        if (f.TestReportMode)
            f.CopyReportToSettings();
        else
            f.CopySettingsToReport();
        f.LoadingConfig = 0;
    }
};
