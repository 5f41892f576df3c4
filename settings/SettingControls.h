// The settings controls and their test report twins in one table: for each control its twin,
// what a copy between the settings page and the test report page carries and the rule it brings
// along, and how the run state paints it. A new setting with a twin is one row.
#pragma once

#include <span>

#include "app/Qel.h"
#include "settings/SetVerify.h"

// The two pages a twin pair stands on.
enum class SettingPage { Settings, Report };

// The settings page a row belongs to: that of class 1, that of classes 2-4 (whose test report
// page is class 2's), or none (the page panels and the controls both pages share).
enum class SettingGroup { ClassOne, Multi, Other };

// What a copy between the pages carries.
enum class TwinCopy { None, Item, Tick, Text };

// The rule a copied row brings along, applied on the page copied to once every row is copied.
enum class TwinRule {
    None,
    VoltRangeFollows,    // the voltage range group follows the voltage auto box
    CurrentRangesFollow, // the current (and Ext) range groups follow the auto box and the input
    HarmOrderFollows,    // the harmonic order edit follows the harmonics formula
    NextItemOnReport,    // towards the report a count "1" or a rate "0.1s" becomes the next item
    TimeOutFollows,      // the auto time-out follows the update rate "Auto"
    RatioEditFollows,    // the row's ratio edit follows its scaling box
};

// How the run state paints a control.
enum class Shade {
    State,     // lime "Enabled", red otherwise
    AlwaysRed, // the range skipping boxes
    Option,    // the analog output group: lime with the option fitted, gray without, whatever the state
};

// The models a row serves.
enum class RowModels { All, MultiOnly, NotE };

using FormControl = QWidget* (*)(const TQELForm&);
// A settings control and its test report twin (none on the settings page only; the control
// itself where both pages share it).
struct ControlPair {
    FormControl Main = nullptr;
    FormControl Twin = nullptr;
};
using PageControl = QWidget* (*)(const TQELForm&, SettingPage);
using PageTest = bool (*)(const TQELForm&, SettingPage);

struct SettingControl {
    // No Main: the row of the analog output channel combos of the class.
    ControlPair Pair;
    SettingGroup Group = SettingGroup::Other;
    RowModels Models = RowModels::All;
    TwinCopy Copy = TwinCopy::None;
    TwinRule Rule = TwinRule::None;
    FormControl RuleEdit = nullptr; // RatioEditFollows: the settings ratio edit of the box
    // Painted in its group's paint list, in table order: the control of the page, or the one
    // PaintControl gives (the range group in use).
    bool Painted = true;
    PageControl PaintControl = nullptr;
    Shade Paint = Shade::State;
    PageTest OnlyWhen = nullptr; // left as it is unless this holds
    PageTest GrayWhen = nullptr; // gray in place of the state colour while this holds
    bool GrayOnlyEnabled = false;
    bool BlackBackground = false;
    // In gray the font only, the label keeping its colour (the analog output time edits).
    bool FontOnlyInGray = false;
};

// Every row, the paint lists in their order.
std::span<const SettingControl> SettingControls();

// The twin of a settings control (nullptr where it has none), and the control of a pair on a page.
QWidget* TwinOfControl(const TQELForm& form, const QWidget* main);

template <class Control>
Control* TQELForm::Twin(Control* main) const
{
    return static_cast<Control*>(TwinOfControl(*this, main));
}

template <class Control>
Control* TQELForm::Live(Control* main) const
{
    return TestReportMode ? Twin(main) : main;
}

template <class Control>
Control* TQELForm::LiveOfClass(Control* plain, Control* one) const
{
    return TwinControl(ModelClass, TestReportMode != 0, plain, one, Twin(plain), Twin(one));
}

template <class Control>
Control* OnPage(const TQELForm& form, Control* main, SettingPage page)
{
    return page == SettingPage::Settings ? main : form.Twin(main);
}
