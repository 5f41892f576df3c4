// The run state on the window: controls locked and freed while measuring or
// integrating, the settings fonts painted lime (changeable) or red (locked), and
// the measuring lamp.
#include "app/Qel.h"

#include <vector>

#include "platform/Indicators.h"
#include "settings/SettingControls.h"

namespace {

bool EEdition(const TQELForm& form) { return form.ModelName == "QEL-4201E"; }
bool Multi(const TQELForm& form) { return form.ModelClass >= 3; }

// One control to paint, with the row that says how.
struct PaintItem {
    QWidget* Control;
    const SettingControl* Row;
};

SettingPage PageInUse(const TQELForm& form)
{
    return form.TestReportMode ? SettingPage::Report : SettingPage::Settings;
}

// The paint list of the page in use and the connected class, in its order.
std::vector<PaintItem> PaintListOf(const TQELForm& form)
{
    const SettingPage page = PageInUse(form);
    const bool multi = Multi(form);
    const bool eEdition = EEdition(form);
    const SettingGroup group = form.ModelClass == 1 ? SettingGroup::ClassOne : SettingGroup::Multi;
    std::vector<PaintItem> items;
    for (const SettingControl& row : SettingControls()) {
        if (row.Group != group || !row.Painted)
            continue;
        if (row.Pair.Twin == nullptr && page != SettingPage::Settings)
            continue;
        if ((row.Models == RowModels::MultiOnly && !multi) || (row.Models == RowModels::NotE && eEdition))
            continue;
        if (row.PaintControl != nullptr) {
            items.push_back({row.PaintControl(form, page), &row});
        } else if (row.Pair.Main != nullptr) {
            QWidget* control = page == SettingPage::Settings ? row.Pair.Main(form) : row.Pair.Twin(form);
            items.push_back({control, &row});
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
    return form.Live(form.ModelClass == 1 ? form.DisplayPage : form.DisplayPage1);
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
    const SettingPage page = PageInUse(*this);

    // The display page combo is refilled.
    TComboBox* displayPage = DisplayPageCombo(*this);
    FillDisplayPageItems();

    // Paint the controls of the page and class.
    for (const PaintItem& item : PaintListOf(*this)) {
        const SettingControl& row = *item.Row;
        if (row.OnlyWhen != nullptr && !row.OnlyWhen(*this, page))
            continue;
        TColor shade = color;
        bool labelToo = true;
        if (row.Paint == Shade::AlwaysRed) {
            shade = clRed;
        } else if (row.Paint == Shade::Option) {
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
    TBlinkLamp* led = ModelClass == 1 ? MeasStatusLed : (ModelClass == 2 ? MeasStatusLed1 : MeasStatusLed2);
    led->SetColor(color == "Lime" ? clLime : clRed);
    // While the poll timer runs its next tick repaints the lamp.
    if (!MeasTimer->Enabled())
        led->Repaint();
}
