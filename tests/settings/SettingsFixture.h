// A window connected over the LAN to a simulated instrument of a chosen model (with the analog
// output option unless asked otherwise), the range poll off and the transcript cleared, for the
// tests of the settings pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/SimFixture.h"

class SettingsSimTest : public SimFormTest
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
        // The instrument keeps its own ranges, the top ones.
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

    static std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> lines;
        for (const auto& part : parts)
            lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    }
};
