// The bulk apply: once a configuration has been read into the page controls, every setting
// goes to the instrument through its own set-and-verify setter, in the fixed order of the
// model class, and the range-warning poll then settles the ranges and closes the loading panel.
#include "app/Qel.h"

#include <functional>
#include <vector>

#include "platform/Clock.h"

namespace {

const char* const kEEdition = "QEL-4201E";

// Range-warning ticks the settle after a load lasts.
constexpr int kLoadSettleTicks = 5;
constexpr int kEEditionLoadSettleTicks = 2;
// Wait between a fixed range and the warning query that follows it (classes 2 to 4).
constexpr int kRangeWarningWaitMs = 100;
// The update rate item "AUTO" and the harmonics formula item "OFF".
constexpr int kAutoUpdateRateItem = 8;
constexpr int kThdOffItem = 2;
// Analog output channels of class 2 (classes 3 and 4 have Settings34::kDAChannels).
constexpr int kClass2DAChannels = 4;

// When a step of a sequence runs; each is tested when the walk reaches the step, so a condition
// may read what the steps before it have sent.
enum class When {
    Always,
    NotEEdition,
    // Not the E edition, outside the test report and with the analog output option fitted.
    AnalogOutput,
    NoTestReport,
    // An integration mode other than Manual.
    TimedIntegration,
    // The update rate just sent is AUTO.
    AutoUpdateRate,
    // The harmonics formula just sent is not OFF, which leaves the order and PLL source in use.
    HarmonicsOn,
};

using Call = std::function<void(TQELForm&)>;

// One step: a setter with its argument, and the condition under which it runs.
struct Step {
    Call Run;
    When Condition = When::Always;
};

using Sequence = std::vector<Step>;

bool EEdition(const TQELForm& f) { return f.ModelName == kEEdition; }

bool Holds(TQELForm& f, When when)
{
    switch (when) {
    case When::Always:
        return true;
    case When::NotEEdition:
        return !EEdition(f);
    case When::AnalogOutput:
        return !EEdition(f) && f.TestReportMode == 0 && f.DAOptionFitted == 1;
    case When::NoTestReport:
        return f.TestReportMode == 0;
    case When::TimedIntegration:
        return f.IntegMode->ItemIndex() > 0;
    case When::AutoUpdateRate:
        return *f.SettingEntry(Setting::SentUpdateRate) == kAutoUpdateRateItem;
    case When::HarmonicsOn:
        return *f.SettingEntry(Setting::SentThdMode) != kThdOffItem;
    }
    return false;
}

// The one walk of every sequence: it ends at once when a step has lost the link.
void Walk(TQELForm& f, const Sequence& steps)
{
    for (const Step& step : steps) {
        if (!Holds(f, step.Condition))
            continue;
        step.Run(f);
        if (f.OffLine)
            return;
    }
}

Call Plain(void (TQELForm::*setter)())
{
    return [setter](TQELForm& f) { (f.*setter)(); };
}

Call OfKind(void (TQELForm::*setter)(const std::string&), const char* kind)
{
    return [setter, kind](TQELForm& f) { (f.*setter)(kind); };
}

Call OfNumber(void (TQELForm::*setter)(int), int number)
{
    return [setter, number](TQELForm& f) { (f.*setter)(number); };
}

// ---------------------------------------------------------------- range step

// The controls a range step reads and sets, for one kind, class and twin choice.
struct RangeStepControls {
    TCheckBox* AutoBox = nullptr;
    TRadioGroup* Group = nullptr;
    // The current kind of classes 2 to 4 (not the E edition): the Ext groups and the input choice.
    TRadioGroup* Ext1 = nullptr;
    TRadioGroup* Ext2 = nullptr;
    TRadioGroup* InputChoice = nullptr;
    std::vector<TLabel*> AutoLabels;
};

RangeStepControls RangeStepControlsOf(TQELForm& f, bool voltage, int modelClass, bool twin)
{
    RangeStepControls c;
    if (modelClass <= 2) {
        const bool one = modelClass == 1;
        if (voltage) {
            c.AutoBox = twin ? (one ? f.TestReportVoltAutoCheckBox : f.TestReportVoltAutoCheckBox1)
                             : (one ? f.VoltAutoCheckBox : f.VoltAutoCheckBox1);
            c.Group = twin ? (one ? f.TestReportVoltRange : f.TestReportVoltRange1)
                           : (one ? f.VoltRange : f.VoltRange1);
            c.AutoLabels = {f.MeasVoltRangeAutoLab, f.ReportMeasVoltRangeAutoLab};
        } else {
            c.AutoBox = twin ? (one ? f.TestReportCurrentAutoCheckBox : f.TestReportCurrentAutoCheckBox1)
                             : (one ? f.CurrentAutoCheckBox : f.CurrentAutoCheckBox1);
            c.Group = twin ? (one ? f.TestReportCurrentRange : f.TestReportCurrentRange1)
                           : (one ? f.CurrentRange : f.CurrentRange1);
            c.AutoLabels = {f.MeasCurrentRangeAutoLab, f.ReportMeasCurrentRangeAutoLab};
            if (!one && !EEdition(f)) {
                c.Ext1 = twin ? f.TestReportExt1Range : f.Ext1Range;
                c.Ext2 = twin ? f.TestReportExt2Range : f.Ext2Range;
                c.InputChoice = twin ? f.TestReportExtState : f.ExtState;
            }
        }
        return c;
    }
    if (voltage) {
        c.AutoBox = f.VoltAutoCheckBox1;
        c.Group = f.VoltRange2;
        c.AutoLabels = {f.MeasVoltRangeAutoLab};
    } else {
        c.AutoBox = f.CurrentAutoCheckBox1;
        c.Group = f.CurrentRange2;
        c.Ext1 = f.Ext1Range;
        c.Ext2 = f.Ext2Range;
        c.InputChoice = f.ExtState;
        c.AutoLabels = {f.MeasCurrentRangeAutoLab};
    }
    return c;
}

void ShowAutoLabels(const RangeStepControls& c, bool shown)
{
    for (TLabel* label : c.AutoLabels)
        label->SetVisible(shown);
}

// The groups of a fixed range: the current input chosen on the page decides which of the current
// groups takes the range.
void EnableFixedRangeGroups(const RangeStepControls& c)
{
    if (c.InputChoice == nullptr) {
        c.Group->SetEnabled(true);
        return;
    }
    const int input = c.InputChoice->ItemIndex();
    c.Group->SetEnabled(input == 0);
    c.Ext1->SetEnabled(input == 1);
    c.Ext2->SetEnabled(input == 2);
}

// Whether the range index read from the file names a range of the input in use, on the table of the
// class, crest factor and edition: any other index has no command.
bool RangeOfFileExists(TQELForm& f, bool voltage, int index)
{
    if (f.CrestFactorOfPage() == CrestFactor::None)
        return false;
    const RangeInput input = RangeInputOf(f.ModelClass, !voltage, f.ModelClass == 1 ? 0 : f.CurrentInput());
    return !RangeEcho(input, f.RangeChoiceOfPage(), index).empty();
}

void RangeStep(TQELForm& f, RangeInput kind, int modelClass, bool twin)
{
    const bool voltage = kind == RangeInput::Voltage;
    const char* kindText = voltage ? "Volt" : "Current";
    const RangeStepControls c = RangeStepControlsOf(f, voltage, modelClass, twin);
    const int instrumentAuto = *f.SettingEntry(voltage ? Setting::SentVoltAuto : Setting::SentCurrentAuto);
    const int index = voltage ? f.RangeState.ConfigVoltRange : f.RangeState.ConfigCurrentRange;
    // A fixed range the file cannot name leaves the range as the instrument has it: on auto the
    // page shows auto again, and nothing goes out.
    const bool fileRangeExists = RangeOfFileExists(f, voltage, index);
    if (!c.AutoBox->Checked() && !fileRangeExists && instrumentAuto == 1)
        f.RecallCheckBox(c.AutoBox, true);

    if (c.AutoBox->Checked()) {
        c.Group->SetEnabled(false);
        if (c.Ext1 != nullptr) {
            c.Ext1->SetEnabled(false);
            c.Ext2->SetEnabled(false);
        }
        ShowAutoLabels(c, true);
        f.SetAutoRange(kindText, "1");
        return;
    }
    EnableFixedRangeGroups(c);
    // Auto range was off already: the range cache learns the instrument's range, so that an
    // unchanged range is not sent again.
    if (instrumentAuto == 0) {
        f.QueryInputRange(kindText);
        if (f.OffLine)
            return;
    }
    ShowAutoLabels(c, false);
    if (fileRangeExists) {
        f.SetAutoRange(kindText, "0");
        if (f.OffLine)
            return;
        f.SetInputRange(kindText, index);
        if (f.OffLine)
            return;
    }
    if (modelClass >= 2) {
        Sleep(kRangeWarningWaitMs);
        f.QueryRangeWarning();
    }
}

Call RangeStepOf(RangeInput kind)
{
    return [kind](TQELForm& f) { RangeStep(f, kind, f.ModelClass, f.TestReportMode != 0); };
}

// ---------------------------------------------------------------- settle start

// The range-warning poll re-reads the ranges for `target` ticks at its present interval, then ends
// the settle and closes the loading panel.
void StartLoadSettle(TQELForm& f, int target)
{
    f.RangeState.RangeSettleTarget = target;
    f.RangeState.RangeSettling = 1;
    f.RangeState.RangeSettleTicks = 0;
    f.LoadSettling = 1;
    f.WarnRangeTimer->SetEnabled(true);
}

Call SettleOf(int target)
{
    return [target](TQELForm& f) { StartLoadSettle(f, target); };
}

// ---------------------------------------------------------------- the sequences

void AddAll(Sequence& steps, std::initializer_list<Call> calls, When when = When::Always)
{
    for (const Call& call : calls)
        steps.push_back({call, when});
}

Sequence ClassOneSequence()
{
    Sequence steps;
    AddAll(steps, {Plain(&TQELForm::SetMeasureMode), OfKind(&TQELForm::SetRangeSkipList, "Volt"),
                   OfKind(&TQELForm::SetRangeSkipList, "Current"), Plain(&TQELForm::SetRangeConfigState),
                   Plain(&TQELForm::FillRangeRadioGroups), RangeStepOf(RangeInput::Voltage),
                   RangeStepOf(RangeInput::Current)});
    AddAll(steps,
           {Plain(&TQELForm::SetSyncSource), Plain(&TQELForm::SetFilter), Plain(&TQELForm::SetAutoZero),
            Plain(&TQELForm::SetThdMode), Plain(&TQELForm::SetAveraging)});
    AddAll(steps, {OfKind(&TQELForm::SetPtCtState, "PT"), OfKind(&TQELForm::SetPtCtRatio, "PT"),
                   OfKind(&TQELForm::SetPtCtState, "CT"), OfKind(&TQELForm::SetPtCtRatio, "CT")});
    AddAll(steps, {Plain(&TQELForm::SetLCDScreenState), Plain(&TQELForm::SetDisplayPage),
                   Plain(&TQELForm::SetMaxHold), Plain(&TQELForm::SetIntegMode)});
    AddAll(steps, {Plain(&TQELForm::SetIntegTimer)}, When::TimedIntegration);
    AddAll(steps, {SettleOf(kLoadSettleTicks)});
    return steps;
}

void AddScalingSteps(Sequence& steps, When when)
{
    AddAll(steps,
           {OfKind(&TQELForm::SetScalingState, "VT"), OfKind(&TQELForm::SetScalingRatio, "VT"),
            OfKind(&TQELForm::SetScalingState, "CT"), OfKind(&TQELForm::SetScalingRatio, "CT"),
            OfKind(&TQELForm::SetScalingState, "SF"), OfKind(&TQELForm::SetScalingRatio, "SF"),
            OfKind(&TQELForm::SetExtSensorRatio, "Ext1"), OfKind(&TQELForm::SetExtSensorRatio, "Ext2")},
           when);
}

void AddAnalogOutputSteps(Sequence& steps, int channels)
{
    AddAll(steps, {Plain(&TQELForm::SetIntegrationOutputTime)}, When::AnalogOutput);
    for (int channel = 1; channel <= channels; ++channel)
        AddAll(steps, {OfNumber(&TQELForm::SetAnalogOutputChannel, channel)}, When::AnalogOutput);
}

void AddClosingSteps(Sequence& steps, int settleTicks)
{
    AddAll(steps, {Plain(&TQELForm::SetLCDScreenState), Plain(&TQELForm::SetDisplayPage),
                   Plain(&TQELForm::SetIntegMode)});
    AddAll(steps, {Plain(&TQELForm::SetIntegTimer)}, When::TimedIntegration);
    AddAll(steps, {SettleOf(settleTicks)});
}

Sequence ClassTwoSequence(bool eEdition)
{
    Sequence steps;
    AddAll(steps, {Plain(&TQELForm::ApplyExtSensorState)}, When::NotEEdition);
    AddAll(steps,
           {Plain(&TQELForm::SetMeasureMode), OfKind(&TQELForm::SetRangeSkipList, "Volt"),
            OfKind(&TQELForm::SetPeakOverJumpRange, "Volt"), OfKind(&TQELForm::SetRangeSkipList, "Current"),
            OfKind(&TQELForm::SetPeakOverJumpRange, "Current")});
    AddAll(steps,
           {OfKind(&TQELForm::SetRangeSkipList, "Ext1"), OfKind(&TQELForm::SetPeakOverJumpRange, "Ext1"),
            OfKind(&TQELForm::SetRangeSkipList, "Ext2"), OfKind(&TQELForm::SetPeakOverJumpRange, "Ext2")},
           When::NotEEdition);
    AddAll(steps, {Plain(&TQELForm::SetRangeConfigState), Plain(&TQELForm::FillRangeRadioGroups),
                   RangeStepOf(RangeInput::Voltage), RangeStepOf(RangeInput::Current)});
    AddAll(steps, {Plain(&TQELForm::SetSyncSource), OfNumber(&TQELForm::SetLineFreqFilter, 1),
                   OfNumber(&TQELForm::SetLineFreqFilter, 2), Plain(&TQELForm::SetThdMode),
                   Plain(&TQELForm::SetHarmonicsOrder), Plain(&TQELForm::SetAutoZero),
                   Plain(&TQELForm::SetMaxHold), Plain(&TQELForm::SetUpdateRate),
                   Plain(&TQELForm::SetRateAutoTimeout), Plain(&TQELForm::SetAveragingState),
                   Plain(&TQELForm::SetAveragingType), Plain(&TQELForm::SetAveragingCount)});
    AddScalingSteps(steps, When::NotEEdition);
    AddAnalogOutputSteps(steps, kClass2DAChannels);
    AddClosingSteps(steps, eEdition ? kEEditionLoadSettleTicks : kLoadSettleTicks);
    return steps;
}

Sequence MultiElementSequence()
{
    Sequence steps;
    AddAll(steps, {Plain(&TQELForm::ApplyExtSensorState), Plain(&TQELForm::SetMeasureMode)});
    for (const char* kind : {"Volt", "Current", "Ext1", "Ext2"})
        AddAll(steps,
               {OfKind(&TQELForm::SetRangeSkipList, kind), OfKind(&TQELForm::SetPeakOverJumpRange, kind)});
    AddAll(steps, {Plain(&TQELForm::SetRangeConfigState), Plain(&TQELForm::FillRangeRadioGroups)});
    AddAll(steps, {RangeStepOf(RangeInput::Voltage), RangeStepOf(RangeInput::Current)}, When::NoTestReport);
    AddAll(steps, {Plain(&TQELForm::SetSyncSource), OfNumber(&TQELForm::SetLineFreqFilter, 1),
                   OfNumber(&TQELForm::SetLineFreqFilter, 2), Plain(&TQELForm::SetThdMode)});
    AddAll(steps, {Plain(&TQELForm::SetHarmonicsOrder), Plain(&TQELForm::SetHarmonicsPllSource)},
           When::HarmonicsOn);
    AddAll(steps,
           {Plain(&TQELForm::SetAutoZero), Plain(&TQELForm::SetMaxHold), Plain(&TQELForm::SetUpdateRate)});
    AddAll(steps, {Plain(&TQELForm::SetRateAutoTimeout), Plain(&TQELForm::SetRateAutoSync)},
           When::AutoUpdateRate);
    AddAll(steps, {Plain(&TQELForm::SetAveragingState), Plain(&TQELForm::SetAveragingType),
                   Plain(&TQELForm::SetAveragingCount)});
    // The scaling and sensor ratio setters pass the element choice themselves. The element
    // values a loaded file holds go around them: the all-elements values before, each element's
    // own after, so that an all-elements command never overwrites an element's value.
    AddAll(steps, {[](TQELForm& f) { f.SendLoadedElementValues(0, 0); }});
    AddScalingSteps(steps, When::Always);
    AddAll(steps, {[](TQELForm& f) { f.SendLoadedElementValues(1, Settings34::kElementSlots - 1); }});
    AddAnalogOutputSteps(steps, Settings34::kDAChannels);
    AddClosingSteps(steps, kLoadSettleTicks);
    return steps;
}

} // namespace

void TQELForm::SendAllSettings()
{
    if (ModelClass < 2) {
        Walk(*this, ClassOneSequence());
        return;
    }
    if (ModelClass == 2) {
        SendAllSettingsClass2();
        return;
    }
    SendAllSettingsMultiElement();
}

void TQELForm::SendAllSettingsClass2() { Walk(*this, ClassTwoSequence(EEdition(*this))); }

void TQELForm::SendAllSettingsMultiElement() { Walk(*this, MultiElementSequence()); }
