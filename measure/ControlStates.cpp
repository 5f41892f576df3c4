// The run state on the window: controls locked and freed while measuring or
// integrating, the settings fonts painted lime (changeable) or red (locked), and
// the measuring lamp.
#include "app/Qel.h"

#include <span>
#include <type_traits>
#include <vector>

namespace {

// The two pages a paint row serves: the settings page of the class group and its test report
// twin page.
enum class PaintPage { Settings, Report };

// A row's control on a page (nullptr where the page has no twin), and a condition on the page.
using ControlOf = QWidget* (*)(const TQELForm&, PaintPage);
using PageTest = bool (*)(const TQELForm&, PaintPage);

template <auto Member>
QWidget* MemberOf(const TQELForm& form)
{
    if constexpr (std::is_null_pointer_v<decltype(Member)>)
        return nullptr;
    else
        return form.*Member;
}

// A control and its test report twin, by member: a renamed or missing control fails to compile.
template <auto Settings, auto Report = nullptr>
QWidget* Twin(const TQELForm& form, PaintPage page)
{
    return page == PaintPage::Settings ? MemberOf<Settings>(form) : MemberOf<Report>(form);
}

template <auto Box, auto ReportBox>
bool Unchecked(const TQELForm& form, PaintPage page)
{
    const TCheckBox* box = page == PaintPage::Settings ? form.*Box : form.*ReportBox;
    return !box->Checked();
}

template <auto Group, auto ReportGroup, int Item>
bool Chosen(const TQELForm& form, PaintPage page)
{
    const TRadioGroup* group = page == PaintPage::Settings ? form.*Group : form.*ReportGroup;
    return group->ItemIndex() == Item;
}

template <auto Group, auto ReportGroup, int Item>
bool NotChosen(const TQELForm& form, PaintPage page)
{
    return !Chosen<Group, ReportGroup, Item>(form, page);
}

template <auto Group, auto ReportGroup>
bool HarmonicsOff(const TQELForm& form, PaintPage page)
{
    TRadioGroup* group = page == PaintPage::Settings ? form.*Group : form.*ReportGroup;
    const int item = group->ItemIndex();
    return item >= 0 && group->Items()[item] == QLatin1String("OFF");
}

bool EEdition(const TQELForm& form) { return form.ModelName == "QEL-4201E"; }
bool Multi(const TQELForm& form) { return form.ModelClass >= 3; }

// The voltage and current range groups in use on classes 2-4.
QWidget* VoltRangeInUse(const TQELForm& f, PaintPage page)
{
    if (page == PaintPage::Report)
        return f.TestReportVoltRange1;
    return Multi(f) ? f.VoltRange2 : f.VoltRange1;
}

QWidget* CurrentRangeInUse(const TQELForm& f, PaintPage page)
{
    const bool report = page == PaintPage::Report;
    TRadioGroup* internal =
        report ? f.TestReportCurrentRange1 : (Multi(f) ? f.CurrentRange2 : f.CurrentRange1);
    if (EEdition(f))
        return internal;
    const int input = (report ? f.TestReportExtState : f.ExtState)->ItemIndex();
    if (input == 0)
        return internal;
    if (input == 1)
        return report ? f.TestReportExt1Range : f.Ext1Range;
    return report ? f.TestReportExt2Range : f.Ext2Range;
}

enum class Shade {
    State,     // lime "Enabled", red otherwise
    AlwaysRed, // the range skipping boxes
    Option,    // the analog output group: lime with the option fitted, gray without, whatever the state
};
enum class RowPages { Both, SettingsOnly };
enum class RowModels { All, MultiOnly, NotE };

// One control of a paint list, in the order the list paints.
struct PaintRow {
    ControlOf Control = nullptr; // none: the analog output channel combos go here
    Shade Rule = Shade::State;
    RowPages Pages = RowPages::Both;
    RowModels Models = RowModels::All;
    PageTest OnlyWhen = nullptr; // left as it is unless this holds
    PageTest GrayWhen = nullptr; // gray in place of the state colour while this holds
    bool GrayOnlyEnabled = false;
    bool BlackBackground = false;
    // In gray the font only, the label keeping its colour (the analog output time edits).
    bool FontOnlyInGray = false;
};

using F = TQELForm;

// The settings page of class 1 and its test report page. The settings group is the page's own:
// the test report page has none. (The mode and range containers of other layouts are not in
// ours: their controls stand on the page and are painted each by itself.)
const PaintRow kClassOneRows[] = {
    {.Control = Twin<&F::TempSysConfigGroupBox>, .Pages = RowPages::SettingsOnly},
    {.Control = Twin<&F::MeasMode, &F::TestReportMeasMode>},
    {.Control = Twin<&F::VAConfigCheckBox, &F::TestReportVAConfigCheckBox>, .Rule = Shade::AlwaysRed},
    {.Control = Twin<&F::VoltAutoCheckBox, &F::TestReportVoltAutoCheckBox>},
    {.Control = Twin<&F::VoltRange, &F::TestReportVoltRange>,
     .OnlyWhen = Unchecked<&F::VoltAutoCheckBox, &F::TestReportVoltAutoCheckBox>},
    {.Control = Twin<&F::CurrentAutoCheckBox, &F::TestReportCurrentAutoCheckBox>},
    {.Control = Twin<&F::CurrentRange, &F::TestReportCurrentRange>,
     .OnlyWhen = Unchecked<&F::CurrentAutoCheckBox, &F::TestReportCurrentAutoCheckBox>},
    {.Control = Twin<&F::SetupGroupBox, &F::TestReportSetupGroupBox>},
    {.Control = Twin<&F::SyncSourceSetup, &F::TestReportSyncSourceSetup>},
    {.Control = Twin<&F::FilterSetup, &F::TestReportFilterSetup>},
    {.Control = Twin<&F::AutoZeroSetup, &F::TestReportAutoZeroSetup>},
    {.Control = Twin<&F::CFSetup, &F::TestReportCFSetup>},
    {.Control = Twin<&F::THDSetup, &F::TestReportTHDSetup>},
    {.Control = Twin<&F::AVGSetup, &F::TestReportAVGSetup>},
    {.Control = Twin<&F::MaxHold, &F::TestReportMaxHold>},
    {.Control = Twin<&F::PTCTGroupBox, &F::TestReportPTCTGroupBox>},
    {.Control = Twin<&F::PTCheck, &F::TestReportPTCheck>},
    {.Control = Twin<&F::PTEdit, &F::TestReportPTEdit>,
     .GrayWhen = Unchecked<&F::PTCheck, &F::TestReportPTCheck>,
     .GrayOnlyEnabled = true},
    {.Control = Twin<&F::CTCheck, &F::TestReportCTCheck>},
    {.Control = Twin<&F::CTEdit, &F::TestReportCTEdit>,
     .GrayWhen = Unchecked<&F::CTCheck, &F::TestReportCTCheck>,
     .GrayOnlyEnabled = true},
    {.Control = Twin<&F::DisplayGroupBox, &F::TestReportDisplayGroupBox>},
    {.Control = Twin<&F::ShowLCDScreen, &F::TestReportShowLCDScreen>},
    {.Control = Twin<&F::DisplayPage, &F::TestReportDisplayPage>, .BlackBackground = true},
};

// The settings page of classes 2-4 and the test report page of class 2. The setup container of
// other layouts is not in ours either.
const PaintRow kMultiRows[] = {
    {.Control = Twin<&F::TempSysConfigGroupBox1>, .Pages = RowPages::SettingsOnly},
    {.Control = Twin<&F::MeasMode1, &F::TestReportMeasMode1>},
    {.Control = Twin<&F::VAExtConfigCheckBox, &F::TestReportVAExtConfigCheckBox>, .Rule = Shade::AlwaysRed},
    {.Control = Twin<&F::VoltAutoCheckBox1, &F::TestReportVoltAutoCheckBox1>},
    {.Control = VoltRangeInUse,
     .OnlyWhen = Unchecked<&F::VoltAutoCheckBox1, &F::TestReportVoltAutoCheckBox1>},
    {.Control = Twin<&F::CurrentAutoCheckBox1, &F::TestReportCurrentAutoCheckBox1>},
    {.Control = CurrentRangeInUse,
     .OnlyWhen = Unchecked<&F::CurrentAutoCheckBox1, &F::TestReportCurrentAutoCheckBox1>},
    {.Control = Twin<&F::SyncSourceSetup1, &F::TestReportSyncSourceSetup1>},
    {.Control = Twin<&F::CFSetup1, &F::TestReportCFSetup1>},
    {.Control = Twin<&F::FilterSetupGroupBox1, &F::TestReportFilterSetupGroupBox>},
    {.Control = Twin<&F::FilterLineSetup, &F::TestReportFilterLineSetup>},
    {.Control = Twin<&F::FilterFreqSetup, &F::TestReportFilterFreqSetup>},
    {.Control = Twin<&F::HarmSetupGroupBox, &F::TestReportHarmSetupGroupBox>},
    {.Control = Twin<&F::THDSetup1, &F::TestReportTHDSetup1>},
    {.Control = Twin<&F::HarmOrderSetupEdit, &F::TestReportHarmOrderSetupEdit>,
     .GrayWhen = HarmonicsOff<&F::THDSetup1, &F::TestReportTHDSetup1>},
    {.Control = Twin<&F::HarmSyncStepComboBox>,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::MultiOnly,
     .GrayWhen = HarmonicsOff<&F::THDSetup1, &F::TestReportTHDSetup1>,
     .BlackBackground = true},
    {.Control = Twin<&F::AutoZeroSetup1, &F::TestReportAutoZeroSetup1>},
    {.Control = Twin<&F::MaxHold1, &F::TestReportMaxHold1>},
    {.Control = Twin<&F::UpdateRateGroupBox, &F::TestReportUpdateSetupGroupBox>},
    {.Control = Twin<&F::UpdateSetup, &F::TestReportUpdateSetup>},
    {.Control = Twin<&F::UpdateTimeOutSetup, &F::TestReportUpdateTimeOutSetup>,
     .OnlyWhen = Chosen<&F::UpdateSetup, &F::TestReportUpdateSetup, 8>},
    {.Control = Twin<&F::UpdateTimeOutSyncSetupComboBox>,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::MultiOnly,
     .OnlyWhen = Chosen<&F::UpdateSetup, &F::TestReportUpdateSetup, 8>},
    {.Control = Twin<&F::AvgGroupBox, &F::TestReportAVGSetupGroupBox>},
    {.Control = Twin<&F::AvgState, &F::TestReportAvgState>},
    {.Control = Twin<&F::AvgType, &F::TestReportAvgType>,
     .OnlyWhen = Chosen<&F::AvgState, &F::TestReportAvgState, 1>},
    {.Control = Twin<&F::AvgCount, &F::TestReportAvgCount>,
     .OnlyWhen = Chosen<&F::AvgState, &F::TestReportAvgState, 1>},
    {.Control = Twin<&F::RatioElementRadioGroup>,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::MultiOnly},
    {.Control = Twin<&F::RatioGroupBox, &F::TestReportRatioGroupBox>, .Models = RowModels::NotE},
    {.Control = Twin<&F::RatioVTCheck, &F::TestReportRatioVTCheck>, .Models = RowModels::NotE},
    {.Control = Twin<&F::RatioVTEdit, &F::TestReportRatioVTEdit>,
     .Models = RowModels::NotE,
     .GrayWhen = Unchecked<&F::RatioVTCheck, &F::TestReportRatioVTCheck>},
    {.Control = Twin<&F::RatioCTCheck, &F::TestReportRatioCTCheck>, .Models = RowModels::NotE},
    {.Control = Twin<&F::RatioCTEdit, &F::TestReportRatioCTEdit>,
     .Models = RowModels::NotE,
     .GrayWhen = Unchecked<&F::RatioCTCheck, &F::TestReportRatioCTCheck>},
    {.Control = Twin<&F::RatioSFCheck, &F::TestReportRatioSFCheck>, .Models = RowModels::NotE},
    {.Control = Twin<&F::RatioSFEdit, &F::TestReportRatioSFEdit>,
     .Models = RowModels::NotE,
     .GrayWhen = Unchecked<&F::RatioSFCheck, &F::TestReportRatioSFCheck>},
    {.Control = Twin<&F::ExternalGroupBox, &F::TestReportExtSetupGroupBox>, .Models = RowModels::NotE},
    {.Control = Twin<&F::ExtState, &F::TestReportExtState>, .Models = RowModels::NotE},
    {.Control = Twin<&F::ExtElementRadioGroup>,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::MultiOnly},
    // A sensor edit reads as switched off while its input is not in use, as the input switch
    // leaves it.
    {.Control = Twin<&F::Ext1Edit, &F::TestReportExt1Edit>,
     .Models = RowModels::NotE,
     .GrayWhen = NotChosen<&F::ExtState, &F::TestReportExtState, 1>},
    {.Control = Twin<&F::Ext2Edit, &F::TestReportExt2Edit>,
     .Models = RowModels::NotE,
     .GrayWhen = NotChosen<&F::ExtState, &F::TestReportExtState, 2>},
    {.Control = Twin<&F::DAGroupBox>,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE},
    {.Control = Twin<&F::DAFormat>,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE},
    {.Control = Twin<&F::DAInteTime>,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE},
    {.Control = Twin<&F::DAInteg_H_Edit>,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE,
     .FontOnlyInGray = true},
    {.Control = Twin<&F::DAInteg_M_Edit>,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE,
     .FontOnlyInGray = true},
    {.Control = Twin<&F::DAInteg_S_Edit>,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE,
     .FontOnlyInGray = true},
    // The channel combos of the class: DACH1 to DACH4, or DACH<n>_1 and DACH<n>_Elem of each channel.
    {.Control = nullptr,
     .Rule = Shade::Option,
     .Pages = RowPages::SettingsOnly,
     .Models = RowModels::NotE,
     .BlackBackground = true},
    {.Control = Twin<&F::DisplayGroupBox1, &F::TestReportDisplayGroupBox1>},
    {.Control = Twin<&F::ShowLCDScreen1, &F::TestReportShowLCDScreen1>},
    {.Control = Twin<&F::DisplayPage1, &F::TestReportDisplayPage1>, .BlackBackground = true},
};

// One control to paint, with the row that says how.
struct PaintItem {
    QWidget* Control;
    const PaintRow* Row;
};

PaintPage PageInUse(const TQELForm& form)
{
    return form.TestReportMode ? PaintPage::Report : PaintPage::Settings;
}

// The paint list of the page in use and the connected class, in its order.
std::vector<PaintItem> PaintListOf(const TQELForm& form)
{
    const PaintPage page = PageInUse(form);
    const bool multi = Multi(form);
    const bool eEdition = EEdition(form);
    std::vector<PaintItem> items;
    auto rows = form.ModelClass == 1 ? std::span<const PaintRow>(kClassOneRows)
                                     : std::span<const PaintRow>(kMultiRows);
    for (const PaintRow& row : rows) {
        if (row.Pages == RowPages::SettingsOnly && page != PaintPage::Settings)
            continue;
        if ((row.Models == RowModels::MultiOnly && !multi) || (row.Models == RowModels::NotE && eEdition))
            continue;
        if (row.Control != nullptr) {
            items.push_back({row.Control(form, page), &row});
        } else if (multi) {
            for (int n = 1; n <= Settings34::kDAChannels; ++n) {
                items.push_back({form.DACH_1[static_cast<size_t>(n)], &row});
                items.push_back({form.DACH_Elem[static_cast<size_t>(n)], &row});
            }
        } else {
            for (size_t n = 1; n < form.DACH.size(); ++n)
                items.push_back({form.DACH[n], &row});
        }
    }
    return items;
}

// Font colour of a control; edit and combo boxes also colour their label.
void PaintFont(QWidget* control, TColor color, bool labelToo)
{
    if (auto* edit = dynamic_cast<TEdit*>(control)) {
        edit->SetFontColor(color);
        if (labelToo)
            edit->SetLabelFontColor(color);
    } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
        combo->SetFontColor(color);
        if (labelToo && combo->ComboLabel() != nullptr)
            combo->ComboLabel()->SetFontColor(color);
    } else if (auto* check = dynamic_cast<TCheckBox*>(control)) {
        check->SetFontColor(color);
    } else if (auto* radio = dynamic_cast<TRadioGroup*>(control)) {
        radio->SetFontColor(color);
    } else if (auto* checks = dynamic_cast<TCheckGroup*>(control)) {
        checks->SetFontColor(color);
    } else if (auto* group = dynamic_cast<TGroupBox*>(control)) {
        group->SetFontColor(color);
    } else if (auto* label = dynamic_cast<TLabel*>(control)) {
        label->SetFontColor(color);
    } else if (auto* panel = dynamic_cast<TPanel*>(control)) {
        panel->SetFontColor(color);
    } else if (auto* button = dynamic_cast<TButton*>(control)) {
        button->SetFontColor(color);
    }
}

// The display page combo of the page and class: refilled, its selection lost until restored.
TComboBox* DisplayPageCombo(const TQELForm& form)
{
    const bool report = form.TestReportMode != 0;
    if (form.ModelClass == 1)
        return report ? form.TestReportDisplayPage : form.DisplayPage;
    return report ? form.TestReportDisplayPage1 : form.DisplayPage1;
}

} // namespace

void TQELForm::SetMeasureControlsEnabled()
{
    const bool m = Measuring != 0;
    const bool i = IntegState.Integrating != 0;
    const bool s = IntegState.IntegStopping != 0;
    const bool idle = !m && !i && !s;

    auto apply = [](QWidget* control, bool disable, bool enable) {
        if (control == nullptr)
            return;
        if (disable)
            control->setEnabled(false);
        else if (enable)
            control->setEnabled(true);
    };

    // Integrator mode and set time.
    const bool integLocked = m || (i && !s);
    apply(IntegMode, integLocked, idle);
    if (IntegMode->ItemIndex() >= 1)
        apply(IntegSetTimeBox, integLocked, idle);

    // Settings fonts and the settings group of the class.
    TGroupBox* settingsBox = ModelClass == 1 ? TempSysConfigGroupBox : TempSysConfigGroupBox1;
    if (m || i) {
        ColorSettingControls("No_Enabled");
        apply(settingsBox, true, false);
    } else if (idle) {
        ColorSettingControls("Enabled");
        apply(settingsBox, false, true);
    }

    ListMeasItemScreenSync->SetEnabled(!(m || i || s));

    // The list and its views are locked while a run uses them.
    const bool listFree = !(m || StoppedWhileIntegrating);
    EnlargePanel->SetEnabled(listFree);
    TStringGrid* grid = ListGridOfClass();
    grid->SetEditing(listFree);
    TGridNavigation navigation;
    navigation.AdvanceAuto = navigation.AdvanceAutoEdit = navigation.AdvanceInsert =
        navigation.AdvanceOnEnter = navigation.AllowInsertRow = navigation.AllowDeleteRow =
            navigation.AlwaysEdit = listFree;
    grid->SetNavigation(navigation);
    InsertItemBtn->SetEnabled(listFree);
    DelItemBtn->SetEnabled(listFree);

    apply(GraphGroupBox, m, idle);
    apply(LogGroupBox, LogCheck->Checked() && integLocked, idle);
}

void TQELForm::ShowIdleControls()
{
    MeasItemStopBtn->SetEnabled(false);
    TestReportItem2->SetEnabled(true);
    if (ModelClass >= 2)
        TrendScaleBtn->SetEnabled(true);
    // The instrument holds its own settings now, whatever file was loaded before.
    (ModelClass == 1 ? TempSysConfigGroupBox : TempSysConfigGroupBox1)->SetCaption(QStringLiteral("Temp"));
    // The settings page and, where the class has the test report, its twin page read as
    // changeable again, whichever page is in front.
    // A control the idle paint leaves as it is (a range under its Auto box) does not keep the red
    // of the run that was cut off.
    const byte mode = TestReportMode;
    TestReportMode = 0;
    for (QWidget* control : PaintedSettingControls())
        PaintFont(control, clWindowText, true);
    SetMeasureControlsEnabled();
    if (ModelClass <= 2) {
        TestReportMode = 1;
        for (QWidget* control : PaintedSettingControls())
            PaintFont(control, clWindowText, true);
        SetReportControlsEnabled();
    }
    TestReportMode = mode;
}

std::vector<QWidget*> TQELForm::PaintedSettingControls() const
{
    std::vector<QWidget*> controls;
    for (const PaintItem& item : PaintListOf(*this))
        controls.push_back(item.Control);
    return controls;
}

void TQELForm::ColorSettingControls(const std::string& state)
{
    const bool enabled = state == "Enabled";
    const TColor color = enabled ? clLime : clRed;
    const PaintPage page = PageInUse(*this);

    // The display page combo is refilled.
    TComboBox* displayPage = DisplayPageCombo(*this);
    FillDisplayPageItems();

    // Paint the controls of the page and class.
    for (const PaintItem& item : PaintListOf(*this)) {
        const PaintRow& row = *item.Row;
        if (row.OnlyWhen != nullptr && !row.OnlyWhen(*this, page))
            continue;
        TColor shade = color;
        bool labelToo = true;
        if (row.Rule == Shade::AlwaysRed) {
            shade = clRed;
        } else if (row.Rule == Shade::Option) {
            shade = DAOptionFitted ? color : clGray;
            labelToo = DAOptionFitted || !row.FontOnlyInGray;
        } else if (row.GrayWhen != nullptr && (enabled || !row.GrayOnlyEnabled) &&
                   row.GrayWhen(*this, page)) {
            shade = clGray;
        }
        PaintFont(item.Control, shade, labelToo);
        if (row.BlackBackground)
            if (auto* combo = dynamic_cast<TComboBox*>(item.Control))
                combo->SetColor(clBlack);
    }
    if (!TestReportMode && ModelClass >= 3 && ModelName != "QEL-4201E") {
        // The channel combos last painted are the ones held.
        DAChannelCombo = DACH_1[Settings34::kDAChannels];
        DAElementCombo = DACH_Elem[Settings34::kDAChannels];
    }

    // Restore the selections that the refills lost.
    if (displayPage != nullptr)
        displayPage->SetItemIndex(SentDisplayPage());
    // A locked page shows the synchronised update time-out as last sent.
    if (!enabled && !TestReportMode && ModelClass >= 2)
        UpdateTimeOutSyncSetupComboBox->SetItemIndex(SentSettings34[Settings34::SentRateAutoSync]);
    if (!TestReportMode && ModelClass == 2 && ModelName != "QEL-4201E") {
        for (int n = 1; n <= 4; ++n)
            FillAnalogOutputItemLists(n);
    } else if (!TestReportMode && ModelClass >= 3) {
        for (int n = 1; n <= Settings34::kDAChannels; ++n)
            FillAnalogOutputItemLists(n);
    }
}

void TQELForm::SetMeasureLed(const std::string& color)
{
    TVrBlinkLed* led = ModelClass == 1 ? MeasStatusLed : (ModelClass == 2 ? MeasStatusLed1 : MeasStatusLed2);
    led->SetColor(color == "Lime" ? clLime : clRed);
    // While the poll timer runs its next tick repaints the lamp.
    if (!MeasTimer->Enabled())
        led->Repaint();
}
