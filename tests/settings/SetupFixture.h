// A window connected over the LAN to a simulated instrument for the measuring setup
// tests, and the rows of their tables: a person's choice on a page, the lines the
// instrument receives for it, what it answers afterwards, the status labels and which
// dependent controls can be used.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/LanFixture.h"
#include "support/Transcript.h"

class SetupSimTest : public LanFormTest
{
protected:
    // `preset` changes the instrument's settings before the connection recalls them.
    [[nodiscard]] ::testing::AssertionResult
    Connect(const std::string& model, const std::function<void(sim::SettingsState&)>& preset = {})
    {
        return ConnectLan({.Model = model, .Preset = preset});
    }
};

// The instrument with its filters and averaging on, so that switching them off is a change.
inline void FiltersAndAveragingOn(sim::SettingsState& s)
{
    s.Filter = s.LineFilter = s.FreqFilter = true;
    s.AvgState = true;
}

// A status label as a row expects it: its text (null: not checked) and its font colour.
struct LampState {
    TLabel* TQELForm::*Label;
    const char* Text;
    const char* Color; // "#00ff00"
};

// A dependent control and whether it can be used.
struct UsableState {
    const char* Name;
    std::function<QWidget*(TQELForm&)> Control;
    bool Enabled;
};

struct SetterRow {
    const char* Name = "";
    std::function<void(TQELForm&)> Choose;
    std::vector<std::string> Sent{};
    const char* Query = nullptr; // the setting's query; null: not asked
    const char* Reply = "";      // the instrument's answer to it now
    std::vector<LampState> Lamps{};
    std::vector<UsableState> Usable{};
};

// A person's click on an item of a radio group, or choice in a combo box.
inline std::function<void(TQELForm&)> Pick(TRadioGroup* TQELForm::*group, int item)
{
    return [group, item](TQELForm& f) { (f.*group)->UserSelect(item); };
}
inline std::function<void(TQELForm&)> PickIn(TComboBox* TQELForm::*combo, int item)
{
    return [combo, item](TQELForm& f) { (f.*combo)->UserSelect(item); };
}

template <class Control>
UsableState Usable(const char* name, Control* TQELForm::*control, bool enabled)
{
    return {name, [control](TQELForm& f) -> QWidget* { return f.*control; }, enabled};
}
