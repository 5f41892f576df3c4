// The table of the settings controls and their test report twins, and its lookup.
#include "settings/SettingControls.h"

#include <type_traits>

namespace {

using F = TQELForm;

// Each instantiation is an ordinary function with the same signature, whatever the kind of
// control, so its address fits into the constant table. The member is read from the form at the
// time of the call: the table holds no widget pointers itself and does not depend on when the form
// creates its controls.
template <auto Member>
QWidget* MemberOf(const TQELForm& form)
{
    return form.*Member;
}

// A control and its twin, by member: a renamed or missing control fails to compile, and so does a
// pair of two kinds of control.
template <auto Main, auto Twin>
requires std::is_same_v<decltype(Main), decltype(Twin)>
constexpr ControlPair Twins{&MemberOf<Main>, &MemberOf<Twin>};
// The null Twin makes TwinOfControl answer nullptr for such a control, which is the same answer as
// for a control that has no row at all.
template <auto Main>
constexpr ControlPair SettingsOnly{&MemberOf<Main>, nullptr};
// Both sides name the same member, so TwinOfControl gives the control itself back. Code that turns
// a settings control into its report twin thus needs no special case for the controls that serve
// both pages.
template <auto Main>
constexpr ControlPair Shared{&MemberOf<Main>, &MemberOf<Main>};

// The conditions from here on are named with the settings page's control, and OnPage turns it into
// the one of the page asked for. One row can so serve both pages, each judged by its own box. The
// range rows use this condition in OnlyWhen, with the auto box, while the ratio edits use it in
// GrayWhen, with their own check box.
template <auto Box>
bool Unchecked(const TQELForm& form, SettingPage page)
{
    // The result of OnPage is used without a null test, so a condition has to name a control that
    // exists on the page being asked about. The controls named in the conditions of the table all
    // have a report twin, even where the row itself is for the settings page only.
    return !OnPage(form, form.*Box, page)->Checked();
}

// Item counts from 0, so Chosen<&F::UpdateSetup, 8> holds at the ninth entry only. The number is
// tied to the order of the items: inserting one ahead of it moves the condition to another entry
// without any compile error.
template <auto Group, int Item>
bool Chosen(const TQELForm& form, SettingPage page)
{
    return OnPage(form, form.*Group, page)->ItemIndex() == Item;
}

// This is the exact opposite of Chosen, so it also holds while nothing is selected. For the two
// sensor edits, ExtState at 0 makes both conditions true, at 1 only that of Ext2Edit and at 2 only
// that of Ext1Edit: at most one of the edits is in use at a time.
template <auto Group, int Item>
bool NotChosen(const TQELForm& form, SettingPage page)
{
    return !Chosen<Group, Item>(form, page);
}

// The caption of the selected item decides, not its position, so the OFF entry may stand anywhere
// in the group. The comparison is exact and case-sensitive: a caption changed to "Off" would no
// longer be recognized, and the harmonic order edit and the step combo would not turn gray.
template <auto Group>
bool HarmonicsOff(const TQELForm& form, SettingPage page)
{
    TRadioGroup* group = OnPage(form, form.*Group, page);
    const int item = group->ItemIndex();
    // The index has to be tested first, because without a selection it is negative and must not
    // reach the item list. No selection therefore counts as not off.
    return item >= 0 && group->Items()[item] == QLatin1String("OFF");
}

// Only the full model name matches. CurrentRangeInUse relies on this to leave the sensor inputs
// out, in line with the rows marked NotE, which hold the same sensor controls.
bool EEdition(const TQELForm& form) { return form.ModelName == "QEL-4201E"; }
// Classes 3 and 4 have range groups of their own, VoltRange2 and CurrentRange2, where class 2 uses
// VoltRange1 and CurrentRange1.
bool Multi(const TQELForm& form) { return form.ModelClass >= 3; }

// The voltage and current range groups in use on classes 2-4 (the test report page is class 2's).
QWidget* VoltRangeInUse(const TQELForm& f, SettingPage page)
{
    // The page is tested before the class because the report twin is paired with VoltRange1.
    // VoltRange2 has no row in the table, so a lookup by it would find no twin.
    if (page == SettingPage::Report)
        return f.Twin(f.VoltRange1);
    return Multi(f) ? f.VoltRange2 : f.VoltRange1;
}

// One table row stands for three possible groups: the internal range, Ext1Range or Ext2Range. The
// selected input decides, which is why the rows of the two sensor ranges are marked as not
// painted; without that mark they would be handled a second time. On class 3 with ExtState at 0
// the result is CurrentRange2, with ExtState at 1 it is Ext1Range.
QWidget* CurrentRangeInUse(const TQELForm& f, SettingPage page)
{
    const bool report = page == SettingPage::Report;
    // The internal group is worked out first, as two of the paths below return it: the E edition,
    // and input 0 on the other models.
    TRadioGroup* internal = report ? f.Twin(f.CurrentRange1) : (Multi(f) ? f.CurrentRange2 : f.CurrentRange1);
    // This has to come before ExtState is read: the rows of ExtState and the sensor ranges are
    // marked NotE, so on this edition the input must not influence the choice.
    if (EEdition(f))
        return internal;
    const int input = OnPage(f, f.ExtState, page)->ItemIndex();
    if (input == 0)
        return internal;
    // Input 0 has already returned, so 1 selects the first sensor range and 2 the second. OnPage
    // then gives the control of the page asked for, as it did for ExtState, so that input and
    // range come from the same page.
    return OnPage(f, input == 1 ? f.Ext1Range : f.Ext2Range, page);
}

using C = TwinCopy;
using R = TwinRule;
using G = SettingGroup;
using M = RowModels;

// The settings page of class 1 and its test report page, then that of classes 2-4 and the test
// report page of class 2, each in paint order; then the panels and the shared controls. The
// settings groups are the pages' own: the test report pages have none. (The mode, range and
// setup containers of other layouts are not in ours: their controls stand on the page and are
// painted each by itself.)
const SettingControl kRows[] = {
    {.Pair = SettingsOnly<&F::TempSysConfigGroupBox>, .Group = G::ClassOne},
    {.Pair = Twins<&F::MeasMode, &F::TestReportMeasMode>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::VAConfigCheckBox, &F::TestReportVAConfigCheckBox>,
     .Group = G::ClassOne,
     .Copy = C::Tick,
     .Paint = Shade::AlwaysRed},
    {.Pair = Twins<&F::VoltAutoCheckBox, &F::TestReportVoltAutoCheckBox>,
     .Group = G::ClassOne,
     .Copy = C::Tick,
     .Rule = R::VoltRangeFollows},
    {.Pair = Twins<&F::VoltRange, &F::TestReportVoltRange>,
     .Group = G::ClassOne,
     .Copy = C::Item,
     .OnlyWhen = Unchecked<&F::VoltAutoCheckBox>},
    {.Pair = Twins<&F::CurrentAutoCheckBox, &F::TestReportCurrentAutoCheckBox>,
     .Group = G::ClassOne,
     .Copy = C::Tick,
     .Rule = R::CurrentRangesFollow},
    {.Pair = Twins<&F::CurrentRange, &F::TestReportCurrentRange>,
     .Group = G::ClassOne,
     .Copy = C::Item,
     .OnlyWhen = Unchecked<&F::CurrentAutoCheckBox>},
    {.Pair = Twins<&F::SetupGroupBox, &F::TestReportSetupGroupBox>, .Group = G::ClassOne},
    {.Pair = Twins<&F::SyncSourceSetup, &F::TestReportSyncSourceSetup>,
     .Group = G::ClassOne,
     .Copy = C::Item},
    {.Pair = Twins<&F::FilterSetup, &F::TestReportFilterSetup>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::AutoZeroSetup, &F::TestReportAutoZeroSetup>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::CFSetup, &F::TestReportCFSetup>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::THDSetup, &F::TestReportTHDSetup>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::AVGSetup, &F::TestReportAVGSetup>,
     .Group = G::ClassOne,
     .Copy = C::Item,
     .Rule = R::NextItemOnReport},
    {.Pair = Twins<&F::MaxHold, &F::TestReportMaxHold>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::PTCTGroupBox, &F::TestReportPTCTGroupBox>, .Group = G::ClassOne},
    {.Pair = Twins<&F::PTCheck, &F::TestReportPTCheck>, .Group = G::ClassOne, .Copy = C::Tick},
    {.Pair = Twins<&F::PTEdit, &F::TestReportPTEdit>,
     .Group = G::ClassOne,
     .Copy = C::Text,
     .GrayWhen = Unchecked<&F::PTCheck>,
     .GrayOnlyEnabled = true},
    {.Pair = Twins<&F::CTCheck, &F::TestReportCTCheck>, .Group = G::ClassOne, .Copy = C::Tick},
    {.Pair = Twins<&F::CTEdit, &F::TestReportCTEdit>,
     .Group = G::ClassOne,
     .Copy = C::Text,
     .GrayWhen = Unchecked<&F::CTCheck>,
     .GrayOnlyEnabled = true},
    {.Pair = Twins<&F::DisplayGroupBox, &F::TestReportDisplayGroupBox>, .Group = G::ClassOne},
    {.Pair = Twins<&F::ShowLCDScreen, &F::TestReportShowLCDScreen>, .Group = G::ClassOne, .Copy = C::Item},
    {.Pair = Twins<&F::DisplayPage, &F::TestReportDisplayPage>,
     .Group = G::ClassOne,
     .Copy = C::Item,
     .BlackBackground = true},

    {.Pair = SettingsOnly<&F::TempSysConfigGroupBox1>, .Group = G::Multi},
    {.Pair = Twins<&F::MeasMode1, &F::TestReportMeasMode1>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::VAExtConfigCheckBox, &F::TestReportVAExtConfigCheckBox>,
     .Group = G::Multi,
     .Copy = C::Tick,
     .Paint = Shade::AlwaysRed},
    {.Pair = Twins<&F::VoltAutoCheckBox1, &F::TestReportVoltAutoCheckBox1>,
     .Group = G::Multi,
     .Copy = C::Tick,
     .Rule = R::VoltRangeFollows},
    {.Pair = Twins<&F::VoltRange1, &F::TestReportVoltRange1>,
     .Group = G::Multi,
     .Copy = C::Item,
     .PaintControl = VoltRangeInUse,
     .OnlyWhen = Unchecked<&F::VoltAutoCheckBox1>},
    {.Pair = Twins<&F::CurrentAutoCheckBox1, &F::TestReportCurrentAutoCheckBox1>,
     .Group = G::Multi,
     .Copy = C::Tick,
     .Rule = R::CurrentRangesFollow},
    {.Pair = Twins<&F::CurrentRange1, &F::TestReportCurrentRange1>,
     .Group = G::Multi,
     .Copy = C::Item,
     .PaintControl = CurrentRangeInUse,
     .OnlyWhen = Unchecked<&F::CurrentAutoCheckBox1>},
    // Painted as the current range group in use.
    {.Pair = Twins<&F::Ext1Range, &F::TestReportExt1Range>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Item,
     .Painted = false},
    {.Pair = Twins<&F::Ext2Range, &F::TestReportExt2Range>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Item,
     .Painted = false},
    {.Pair = Twins<&F::SyncSourceSetup1, &F::TestReportSyncSourceSetup1>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::CFSetup1, &F::TestReportCFSetup1>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::FilterSetupGroupBox1, &F::TestReportFilterSetupGroupBox>, .Group = G::Multi},
    {.Pair = Twins<&F::FilterLineSetup, &F::TestReportFilterLineSetup>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::FilterFreqSetup, &F::TestReportFilterFreqSetup>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::HarmSetupGroupBox, &F::TestReportHarmSetupGroupBox>, .Group = G::Multi},
    {.Pair = Twins<&F::THDSetup1, &F::TestReportTHDSetup1>,
     .Group = G::Multi,
     .Copy = C::Item,
     .Rule = R::HarmOrderFollows},
    {.Pair = Twins<&F::HarmOrderSetupEdit, &F::TestReportHarmOrderSetupEdit>,
     .Group = G::Multi,
     .Copy = C::Text,
     .GrayWhen = HarmonicsOff<&F::THDSetup1>},
    {.Pair = SettingsOnly<&F::HarmSyncStepComboBox>,
     .Group = G::Multi,
     .Models = M::MultiOnly,
     .GrayWhen = HarmonicsOff<&F::THDSetup1>,
     .BlackBackground = true},
    {.Pair = Twins<&F::AutoZeroSetup1, &F::TestReportAutoZeroSetup1>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::MaxHold1, &F::TestReportMaxHold1>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::UpdateRateGroupBox, &F::TestReportUpdateSetupGroupBox>, .Group = G::Multi},
    {.Pair = Twins<&F::UpdateSetup, &F::TestReportUpdateSetup>,
     .Group = G::Multi,
     .Copy = C::Item,
     .Rule = R::NextItemOnReport},
    {.Pair = Twins<&F::UpdateTimeOutSetup, &F::TestReportUpdateTimeOutSetup>,
     .Group = G::Multi,
     .Copy = C::Item,
     .Rule = R::TimeOutFollows,
     .OnlyWhen = Chosen<&F::UpdateSetup, 8>},
    {.Pair = SettingsOnly<&F::UpdateTimeOutSyncSetupComboBox>,
     .Group = G::Multi,
     .Models = M::MultiOnly,
     .OnlyWhen = Chosen<&F::UpdateSetup, 8>},
    {.Pair = Twins<&F::AvgGroupBox, &F::TestReportAVGSetupGroupBox>, .Group = G::Multi},
    {.Pair = Twins<&F::AvgState, &F::TestReportAvgState>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::AvgType, &F::TestReportAvgType>,
     .Group = G::Multi,
     .Copy = C::Item,
     .OnlyWhen = Chosen<&F::AvgState, 1>},
    {.Pair = Twins<&F::AvgCount, &F::TestReportAvgCount>,
     .Group = G::Multi,
     .Copy = C::Item,
     .OnlyWhen = Chosen<&F::AvgState, 1>},
    {.Pair = SettingsOnly<&F::RatioElementRadioGroup>, .Group = G::Multi, .Models = M::MultiOnly},
    {.Pair = Twins<&F::RatioGroupBox, &F::TestReportRatioGroupBox>, .Group = G::Multi, .Models = M::NotE},
    {.Pair = Twins<&F::RatioVTCheck, &F::TestReportRatioVTCheck>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Tick,
     .Rule = R::RatioEditFollows,
     .RuleEdit = &MemberOf<&F::RatioVTEdit>},
    {.Pair = Twins<&F::RatioVTEdit, &F::TestReportRatioVTEdit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Text,
     .GrayWhen = Unchecked<&F::RatioVTCheck>},
    {.Pair = Twins<&F::RatioCTCheck, &F::TestReportRatioCTCheck>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Tick,
     .Rule = R::RatioEditFollows,
     .RuleEdit = &MemberOf<&F::RatioCTEdit>},
    {.Pair = Twins<&F::RatioCTEdit, &F::TestReportRatioCTEdit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Text,
     .GrayWhen = Unchecked<&F::RatioCTCheck>},
    {.Pair = Twins<&F::RatioSFCheck, &F::TestReportRatioSFCheck>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Tick,
     .Rule = R::RatioEditFollows,
     .RuleEdit = &MemberOf<&F::RatioSFEdit>},
    {.Pair = Twins<&F::RatioSFEdit, &F::TestReportRatioSFEdit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Text,
     .GrayWhen = Unchecked<&F::RatioSFCheck>},
    {.Pair = Twins<&F::ExternalGroupBox, &F::TestReportExtSetupGroupBox>,
     .Group = G::Multi,
     .Models = M::NotE},
    {.Pair = Twins<&F::ExtState, &F::TestReportExtState>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Item},
    {.Pair = SettingsOnly<&F::ExtElementRadioGroup>, .Group = G::Multi, .Models = M::MultiOnly},
    // A sensor edit reads as switched off while its input is not in use, as the input switch
    // leaves it.
    {.Pair = Twins<&F::Ext1Edit, &F::TestReportExt1Edit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Text,
     .GrayWhen = NotChosen<&F::ExtState, 1>},
    {.Pair = Twins<&F::Ext2Edit, &F::TestReportExt2Edit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Copy = C::Text,
     .GrayWhen = NotChosen<&F::ExtState, 2>},
    {.Pair = SettingsOnly<&F::DAGroupBox>, .Group = G::Multi, .Models = M::NotE, .Paint = Shade::Option},
    {.Pair = SettingsOnly<&F::DAFormat>, .Group = G::Multi, .Models = M::NotE, .Paint = Shade::Option},
    {.Pair = SettingsOnly<&F::DAInteTime>, .Group = G::Multi, .Models = M::NotE, .Paint = Shade::Option},
    {.Pair = SettingsOnly<&F::DAInteg_H_Edit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Paint = Shade::Option,
     .FontOnlyInGray = true},
    {.Pair = SettingsOnly<&F::DAInteg_M_Edit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Paint = Shade::Option,
     .FontOnlyInGray = true},
    {.Pair = SettingsOnly<&F::DAInteg_S_Edit>,
     .Group = G::Multi,
     .Models = M::NotE,
     .Paint = Shade::Option,
     .FontOnlyInGray = true},
    // The channel combos of the class: DACH1 to DACH4, or DACH<n>_1 and DACH<n>_Elem of each channel.
    {.Pair = {}, .Group = G::Multi, .Models = M::NotE, .Paint = Shade::Option, .BlackBackground = true},
    {.Pair = Twins<&F::DisplayGroupBox1, &F::TestReportDisplayGroupBox1>, .Group = G::Multi},
    {.Pair = Twins<&F::ShowLCDScreen1, &F::TestReportShowLCDScreen1>, .Group = G::Multi, .Copy = C::Item},
    {.Pair = Twins<&F::DisplayPage1, &F::TestReportDisplayPage1>,
     .Group = G::Multi,
     .Copy = C::Item,
     .BlackBackground = true},

    // The panels that take the focus back from an edit.
    {.Pair = Twins<&F::SysConfigPanel, &F::TestReportConfigSysPanel>},
    {.Pair = Twins<&F::SysConfigPanel1, &F::TestReportConfigSysPanel1>},
    // The range skipping lists and the peak-over boxes serve both pages.
    {.Pair = Shared<&F::VoltRangeConfig>},
    {.Pair = Shared<&F::VoltRangeConfig1>},
    {.Pair = Shared<&F::CurrentRangeConfig>},
    {.Pair = Shared<&F::CurrentRangeConfig1>},
    {.Pair = Shared<&F::Ext1RangeConfig>},
    {.Pair = Shared<&F::Ext2RangeConfig>},
    {.Pair = Shared<&F::VoltPeakOver>},
    {.Pair = Shared<&F::CurrentPeakOver>},
    {.Pair = Shared<&F::Ext1PeakOver>},
    {.Pair = Shared<&F::Ext2PeakOver>},
};

} // namespace

// The span refers to the constant table itself, so it stays valid for the whole run and nothing is
// copied. A caller has to test Pair.Main and Pair.Twin before calling them: the row of the channel
// combos has neither, and the settings-only rows have no Twin.
std::span<const SettingControl> SettingControls() { return kRows; }

// The search goes one way, from the settings control to its report twin, by comparing addresses. A
// report control passed in finds no row and gives nullptr, unless it is one of the shared
// controls. Group and Models are not looked at, so the answer does not depend on the connected
// model.
QWidget* TwinOfControl(const TQELForm& form, const QWidget* main)
{
    // Without this test a null argument would match the first row whose control is null on the
    // form, and the caller would receive the twin of an unrelated control.
    if (main == nullptr)
        return nullptr;
    // Main is checked before it is called because of the row with the empty pair. The first match
    // ends the search even when the row has no twin, so each settings control should appear as
    // Main in one row only; a second row for it would never be reached.
    for (const SettingControl& row : kRows)
        if (row.Pair.Main != nullptr && row.Pair.Main(form) == main)
            return row.Pair.Twin != nullptr ? row.Pair.Twin(form) : nullptr;
    // Controls that the table does not name as Main end here, for example VoltRange2,
    // CurrentRange2 and the channel combos. To the caller this looks the same as a settings-only
    // control: there is no counterpart on the report page.
    return nullptr;
}
