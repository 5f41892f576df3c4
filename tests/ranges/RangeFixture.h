// A window connected over the LAN to a simulated instrument of a chosen model and
// firmware, with the range poll off and the transcript cleared, for the range tests.
#pragma once

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/SimFixture.h"

class RangeSimTest : public SimFormTest
{
protected:
    // Connects to a fresh instrument; `firmware` ("V1.07") replaces the model's default.
    void Connect(const std::string& model, const std::string& firmware = {})
    {
        // The LAN read waits for the reply; a loaded machine gets some of its real time back.
        SetTimeScale(0.1);
        form.reset();
        session.reset();
        sim::ModelInfo info = SimModel(model);
        if (!firmware.empty())
            info.Firmware = firmware;
        session = std::make_unique<SimSession>(TestLink::LAN, info);
        session->Instrument.SetMemory(RangeStartState(session->Instrument.Memory(), info.ModelClass));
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

    // The same crest factor in the instrument, its cache and the page's group (0 CF3, 1 CF6, 2 CF6A).
    void UseCrestFactor(int item)
    {
        Instrument().SetCrestFactor(item);
        (form->ModelClass == 1 ? form->CFSetup : form->CFSetup1)->SetItemIndex(item);
        *form->SettingEntry(Setting::CrestFactorSetting) = item;
        form->FillRangeRadioGroups();
    }

    // Sets a check box as a caller does before a command reads it, without its click handler.
    static void SetBox(TCheckBox* box, bool checked)
    {
        TNotifyEvent handler = box->OnClick;
        box->OnClick = nullptr;
        box->SetChecked(checked);
        box->OnClick = handler;
    }

    // `count` pairs of a command and its query.
    static std::vector<std::string> Pairs(const std::string& command, const std::string& query, size_t count)
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < count; ++i) {
            lines.push_back(command);
            lines.push_back(query);
        }
        return lines;
    }
};
