// A window connected over the LAN to a simulated instrument whose settings memory a test
// presets, and the rows of the tables that hold what the recall must have set: a name,
// how to read the control, label or cache slot, and the literal expected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dump/FramDump.h"
#include "support/LanFixture.h"

class RecallSimTest : public LanFormTest
{
protected:
    // Connects to an instrument of the model with the analog output option (or, without `connect`,
    // only makes it and the window); `preset` changes its settings memory first, `firmware` ("V1.11")
    // replaces the model's firmware. The recall may fail: the connection is the test's to judge.
    void Connect(const std::string& model, const std::function<void(sim::SettingsState&)>& preset = {},
                 const std::string& firmware = {}, bool connect = true)
    {
        StartLan({.Model = model, .Firmware = firmware, .DAOption = true, .Preset = preset});
        if (connect)
            session->Connect(*form);
    }

    // The start-up completed: the connection menu is locked and the pages can be used.
    bool Completed() const
    {
        return !form->ConnectionSettingItem1->Enabled() && form->MeasItemStartBtn->isEnabled();
    }

    // The dump of a part as the instrument writes it now.
    std::string Dump(int part = 1)
    {
        return sim::DumpText(Instrument().Memory(), Instrument().Model(), part);
    }
    // The instrument answers the dump of a part with `dump` from now on (the other part as it writes it).
    void AnswerDump(int part, const std::string& dump)
    {
        sim::ModelInfo model = Instrument().Model();
        sim::SettingsState memory = Instrument().Memory();
        Instrument().SetDumpSource([=](const std::string& query) {
            const bool second = query.find('2') != std::string::npos && model.ModelClass >= 3;
            if ((second ? 2 : 1) == part)
                return dump;
            return sim::DumpReply(memory, model, query);
        });
    }
};

// One expected state: what is read (a control's item, check, text, colour, a cache slot ...), as text.
struct Expected {
    std::string Name;
    std::function<std::string(TQELForm&)> Read;
    std::string Value;
};

inline void ExpectAll(TQELForm& form, const std::vector<Expected>& rows)
{
    for (const Expected& row : rows)
        EXPECT_EQ(row.Read(form), row.Value) << row.Name;
}

// Readers of the rows, by member.
template <class Control>
std::function<std::string(TQELForm&)> ItemOf(Control* TQELForm::*control)
{
    return [control](TQELForm& f) { return std::to_string((f.*control)->ItemIndex()); };
}
template <class Control>
std::function<std::string(TQELForm&)> TextOf(Control* TQELForm::*control)
{
    return [control](TQELForm& f) { return (f.*control)->Text().toStdString(); };
}
template <class Control>
std::function<std::string(TQELForm&)> CaptionOf(Control* TQELForm::*control)
{
    return [control](TQELForm& f) { return (f.*control)->Caption().toStdString(); };
}
template <class Control>
std::function<std::string(TQELForm&)> EnabledOf(Control* TQELForm::*control)
{
    // The control's own state: the pages around it may be disabled while nothing is connected.
    return [control](TQELForm& f) {
        return std::string((f.*control)->testAttribute(Qt::WA_ForceDisabled) ? "disabled" : "enabled");
    };
}
template <class Control>
std::function<std::string(TQELForm&)> ShownOf(Control* TQELForm::*control)
{
    return [control](TQELForm& f) { return std::string((f.*control)->isHidden() ? "hidden" : "shown"); };
}
inline std::function<std::string(TQELForm&)> CheckedOf(TCheckBox* TQELForm::*box)
{
    return [box](TQELForm& f) { return std::string((f.*box)->Checked() ? "checked" : "clear"); };
}
// Font colour as "#rrggbb".
template <class Control>
std::function<std::string(TQELForm&)> ColorOf(Control* TQELForm::*control)
{
    return [control](TQELForm& f) {
        // The colour the control is given (drawn in a readable shade of it).
        return ToQColor((f.*control)->FontColor()).name().toStdString();
    };
}
// An edit's text colour and its caption's colour.
inline std::function<std::string(TQELForm&)> EditColorsOf(TEdit* TQELForm::*edit)
{
    return [edit](TQELForm& f) {
        // The colours the edit is given (drawn in a readable shade of each).
        TEdit* e = f.*edit;
        return ToQColor(e->FontColor()).name().toStdString() + " " +
               (e->EditLabel() ? ToQColor(e->LabelFontColor()).name().toStdString() : std::string("-"));
    };
}
// The items of a radio, check group or combo box joined by blanks, a check group's checked items in [].
template <class Control>
std::function<std::string(TQELForm&)> ItemsOf(Control* TQELForm::*control)
{
    return [control](TQELForm& f) {
        std::string text;
        for (int item = 0; item < (f.*control)->Items().Count(); ++item)
            text += (item > 0 ? " " : "") + (f.*control)->Items()[item].toStdString();
        return text;
    };
}
inline std::function<std::string(TQELForm&)> KeptOf(TCheckGroup* TQELForm::*group)
{
    return [group](TQELForm& f) {
        std::string text;
        TCheckGroup* g = f.*group;
        for (int item = 0; item < g->Items().Count(); ++item)
            text += (item > 0 ? " " : "") + (g->Checked(item) ? "[" + g->Items()[item].toStdString() + "]"
                                                              : g->Items()[item].toStdString());
        return text;
    };
}
template <size_t N>
std::function<std::string(TQELForm&)> SlotOf(std::array<int, N> TQELForm::*cache, size_t slot)
{
    return [cache, slot](TQELForm& f) { return std::to_string((f.*cache)[slot]); };
}
// A slot of an array of the range state.
template <size_t N>
std::function<std::string(TQELForm&)> SlotOf(std::array<int, N> TRangeState::*cache, size_t slot)
{
    return [cache, slot](TQELForm& f) { return std::to_string((f.RangeState.*cache)[slot]); };
}
inline std::function<std::string(TQELForm&)> Value(std::function<int(TQELForm&)> read)
{
    return [read](TQELForm& f) { return std::to_string(read(f)); };
}
inline std::function<std::string(TQELForm&)> CellOf(TStringGrid* TQELForm::*grid, int column, int row)
{
    return [grid, column, row](TQELForm& f) { return (f.*grid)->Cells(column, row).toStdString(); };
}

constexpr const char* kLime = "#00ff00";
constexpr const char* kGray = "#808080";
constexpr const char* kRed = "#ff0000";
constexpr const char* kBlack = "#000000";
