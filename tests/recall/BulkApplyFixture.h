// A window connected over the LAN to a simulated instrument that keeps fixed top ranges, and the
// configuration load played as the load handlers do it: the controls and loaded ranges filled,
// the loading panel up, the bulk apply, and the end of the load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Qel.h"
#include "platform/Clock.h"
#include "support/MessageBoxes.h"
#include "support/SimFixture.h"

class BulkApplyTest : public SimFormTest
{
protected:
    // `preset` changes the instrument's settings before the connection recalls them.
    void Connect(const std::string& model, bool daOption = true,
                 const std::function<void(sim::SettingsState&)>& preset = {})
    {
        // The LAN read waits for the reply; a loaded machine gets some of its real time back.
        SetTimeScale(0.1);
        form.reset();
        session.reset();
        sim::ModelInfo info = SimModel(model);
        info.DAOption = daOption;
        session = std::make_unique<SimSession>(TestLink::LAN, info);
        sim::SettingsState state = RangeStartState(session->Instrument.Memory(), info.ModelClass, false);
        if (preset)
            preset(state);
        session->Instrument.SetMemory(state);
        form = std::make_unique<TQELForm>();
        session->Connect(*form);
        ASSERT_EQ(form->Connected, 1) << model;
        // Only the exchanges a test starts reach the instrument.
        form->WarnRangeTimer->SetEnabled(false);
        MessageBoxes::Clear();
        Instrument().ClearLog();
    }

    sim::Instrument& Instrument() { return session->Instrument; }
    std::vector<std::string> Log() const { return session->Instrument.Log(); }
    void ClearLog() { session->Instrument.ClearLog(); }

    // The range slot of the current input in use.
    int CurrentRangeSlot()
    {
        TQELForm& f = *form;
        const RangeInput input = RangeInputOf(f.ModelClass, true, f.ModelClass == 1 ? 0 : f.CurrentInput());
        return *f.RangeCacheOf(input);
    }

    // A configuration load (of the test report configuration while `TestReportMode` is set): the loaded
    // ranges are those the instrument holds unless `fill` (the reader's part, which also fills the controls)
    // chooses others; the pre-load ranges are the range slots. Then the load handler's part around the bulk
    // apply.
    void Load(const std::function<void(TQELForm&)>& fill = {})
    {
        TQELForm& f = *form;
        f.ConfigVoltRange = *f.SettingEntry(Setting::SentVoltRange);
        f.ConfigCurrentRange = CurrentRangeSlot();
        if (fill)
            fill(f);
        f.PreLoadVoltRange = *f.SettingEntry(Setting::SentVoltRange);
        f.PreLoadCurrentRange = CurrentRangeSlot();
        f.LoadParaPanel->SetCaption(QStringLiteral("Loading parameter .........."));
        f.LoadParaPanel->Show();
        f.QELPage->SetEnabled(false);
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

    // Sets a check box as a reader does, without its click handler.
    static void SetBox(TCheckBox* box, bool checked)
    {
        TNotifyEvent handler = box->OnClick;
        box->OnClick = nullptr;
        box->SetChecked(checked);
        box->OnClick = handler;
    }
};
