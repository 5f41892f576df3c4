// The run state on the window: controls locked and freed while measuring or
// integrating, the settings fonts painted lime (changeable) or red (locked), and
// the measuring lamp.
#include "app/Qel.h"

#include <functional>
#include <vector>

namespace {

// The controls are found by their names, so a control that a page does not have
// (yet) is simply left out.
template <class T>
T* Find(const TQELForm& form, const QString& name)
{
    return form.findChild<T*>(name);
}

bool Checked(const TQELForm& form, const char* name)
{
    auto* box = Find<TCheckBox>(form, QString::fromLatin1(name));
    return box != nullptr && box->Checked();
}

int Selected(const TQELForm& form, const char* name)
{
    QString object = QString::fromLatin1(name);
    if (auto* group = Find<TRadioGroup>(form, object))
        return group->ItemIndex();
    if (auto* combo = Find<TComboBox>(form, object))
        return combo->ItemIndex();
    return -1;
}

QString SelectedText(const TQELForm& form, const char* name)
{
    QString object = QString::fromLatin1(name);
    if (auto* group = Find<TRadioGroup>(form, object))
        return group->ItemIndex() >= 0 ? group->Items()[group->ItemIndex()] : QString();
    if (auto* combo = Find<TComboBox>(form, object))
        return combo->Text();
    return {};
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

// One control of a paint list.
struct Paint {
    QString Name;
    bool AlwaysRed = false;
    bool BlackBackground = false;
    // Painted only while this holds (none: always).
    std::function<bool()> When;
    // Gray in place of the state colour while this holds.
    std::function<bool()> Gray;
    // Fixed colour whatever the state (the D/A group follows its option).
    std::function<TColor()> Fixed;
    bool FontOnly = false;
    // Runs after the entry's turn, painted or not.
    std::function<void()> After;
};

class PaintList
{
public:
    explicit PaintList(std::vector<Paint>& list) : m_list(list) {}
    Paint& Add(const QString& name)
    {
        Paint paint;
        paint.Name = name;
        m_list.push_back(std::move(paint));
        return m_list.back();
    }
    Paint& Add(const char* name) { return Add(QString::fromLatin1(name)); }

private:
    std::vector<Paint>& m_list;
};

// The controls of one page and class group, in the order they are painted.
std::vector<Paint> PaintListOf(const TQELForm& form, bool enabled)
{
    std::vector<Paint> controls;
    controls.reserve(96);
    PaintList add(controls);
    const int modelClass = form.ModelClass;
    const bool multi = modelClass >= 3;
    const bool eEdition = form.ModelName == "QEL-4201E";
    auto unchecked = [&form](const char* name) { return [&form, name] { return !Checked(form, name); }; };
    auto uncheckedWhileEnabled = [&form, enabled](const char* name) {
        return [&form, name, enabled] { return enabled && !Checked(form, name); };
    };
    auto thdOff = [&form](const char* name) {
        return [&form, name] { return SelectedText(form, name) == "OFF"; };
    };
    auto chosen = [&form](const char* name, int item) {
        return [&form, name, item] { return Selected(form, name) == item; };
    };

    if (form.TestReportMode && modelClass == 1) {
        add.Add("TestReportMeasModeGroupBox");
        add.Add("TestReportMeasMode");
        add.Add("TestReportVoltCorrentRangeGroupBox");
        add.Add("TestReportVAConfigCheckBox").AlwaysRed = true;
        add.Add("TestReportVoltAutoCheckBox");
        add.Add("TestReportVoltRange").When = unchecked("TestReportVoltAutoCheckBox");
        add.Add("TestReportCurrentAutoCheckBox");
        add.Add("TestReportCurrentRange").When = unchecked("TestReportCurrentAutoCheckBox");
        for (const char* name :
             {"TestReportSetupGroupBox", "TestReportSyncSourceSetup", "TestReportFilterSetup",
              "TestReportAutoZeroSetup", "TestReportCFSetup", "TestReportTHDSetup", "TestReportAVGSetup",
              "TestReportMaxHold", "TestReportPTCTGroupBox", "TestReportPTCheck"})
            add.Add(name);
        add.Add("TestReportPTEdit").Gray = uncheckedWhileEnabled("TestReportPTCheck");
        add.Add("TestReportCTCheck");
        add.Add("TestReportCTEdit").Gray = uncheckedWhileEnabled("TestReportCTCheck");
        add.Add("TestReportDisplayGroupBox");
        add.Add("TestReportShowLCDScreen");
        add.Add("TestReportDisplayPage").BlackBackground = true;
        return controls;
    }
    if (form.TestReportMode) {
        add.Add("TestReportMeasModeGroupBox1");
        add.Add("TestReportMeasMode1");
        add.Add("TestReportVoltCorrentRangeGroupBox1");
        add.Add("TestReportVAExtConfigCheckBox").AlwaysRed = true;
        add.Add("TestReportVoltAutoCheckBox1");
        add.Add("TestReportVoltRange1").When = unchecked("TestReportVoltAutoCheckBox1");
        add.Add("TestReportCurrentAutoCheckBox1");
        QString currentRange = QStringLiteral("TestReportCurrentRange1");
        if (!eEdition) {
            int ext = Selected(form, "TestReportExtState");
            currentRange = ext == 0 ? QStringLiteral("TestReportCurrentRange1")
                                    : (ext == 1 ? QStringLiteral("TestReportExt1Range")
                                                : QStringLiteral("TestReportExt2Range"));
        }
        add.Add(currentRange).When = unchecked("TestReportCurrentAutoCheckBox1");
        for (const char* name :
             {"TestReportSetupGroupBox1", "TestReportSyncSourceSetup1", "TestReportCFSetup1",
              "TestReportFilterSetupGroupBox", "TestReportFilterLineSetup", "TestReportFilterFreqSetup",
              "TestReportHarmSetupGroupBox", "TestReportTHDSetup1"})
            add.Add(name);
        add.Add("TestReportHarmOrderSetupEdit").Gray = thdOff("TestReportTHDSetup1");
        add.Add("TestReportAutoZeroSetup1");
        add.Add("TestReportMaxHold1");
        add.Add("TestReportUpdateSetupGroupBox");
        add.Add("TestReportUpdateSetup");
        add.Add("TestReportUpdateTimeOutSetup").When = chosen("TestReportUpdateSetup", 8);
        add.Add("TestReportAVGSetupGroupBox");
        add.Add("TestReportAvgState");
        add.Add("TestReportAvgType").When = chosen("TestReportAvgState", 1);
        add.Add("TestReportAvgCount").When = chosen("TestReportAvgState", 1);
        if (!eEdition) {
            add.Add("TestReportRatioGroupBox");
            add.Add("TestReportRatioVTCheck");
            add.Add("TestReportRatioVTEdit").Gray = unchecked("TestReportRatioVTCheck");
            add.Add("TestReportRatioCTCheck");
            add.Add("TestReportRatioCTEdit").Gray = unchecked("TestReportRatioCTCheck");
            add.Add("TestReportRatioSFCheck");
            add.Add("TestReportRatioSFEdit").Gray = unchecked("TestReportRatioSFCheck");
            add.Add("TestReportExtSetupGroupBox");
            add.Add("TestReportExtState");
            add.Add("TestReportExt1Edit");
            add.Add("TestReportExt2Edit");
        }
        add.Add("TestReportDisplayGroupBox1");
        add.Add("TestReportShowLCDScreen1");
        add.Add("TestReportDisplayPage1").BlackBackground = true;
        return controls;
    }
    if (modelClass == 1) {
        for (const char* name :
             {"TempSysConfigGroupBox", "MeasModeGroupBox", "MeasMode", "VoltCorrentRangeGroupBox"})
            add.Add(name);
        add.Add("VAConfigCheckBox").AlwaysRed = true;
        add.Add("VoltAutoCheckBox");
        add.Add("VoltRange").When = unchecked("VoltAutoCheckBox");
        add.Add("CurrentAutoCheckBox");
        add.Add("CurrentRange").When = unchecked("CurrentAutoCheckBox");
        for (const char* name : {"SetupGroupBox", "SyncSourceSetup", "FilterSetup", "AutoZeroSetup",
                                 "CFSetup", "THDSetup", "AVGSetup", "MaxHold", "PTCTGroupBox", "PTCheck"})
            add.Add(name);
        add.Add("PTEdit").Gray = uncheckedWhileEnabled("PTCheck");
        add.Add("CTCheck");
        add.Add("CTEdit").Gray = uncheckedWhileEnabled("CTCheck");
        add.Add("DisplayGroupBox");
        add.Add("ShowLCDScreen");
        add.Add("DisplayPage").BlackBackground = true;
        return controls;
    }
    for (const char* name :
         {"TempSysConfigGroupBox1", "MeasModeGroupBox1", "MeasMode1", "VoltCorrentRangeGroupBox1"})
        add.Add(name);
    add.Add("VAExtConfigCheckBox").AlwaysRed = true;
    add.Add("VoltAutoCheckBox1");
    add.Add(multi ? "VoltRange2" : "VoltRange1").When = unchecked("VoltAutoCheckBox1");
    add.Add("CurrentAutoCheckBox1");
    QString currentRange = QStringLiteral("CurrentRange1");
    if (!eEdition) {
        int ext = Selected(form, "ExtState");
        currentRange = ext == 0 ? (multi ? QStringLiteral("CurrentRange2") : QStringLiteral("CurrentRange1"))
                                : (ext == 1 ? QStringLiteral("Ext1Range") : QStringLiteral("Ext2Range"));
    }
    add.Add(currentRange).When = unchecked("CurrentAutoCheckBox1");
    for (const char* name : {"SetupGroupBox1", "SyncSourceSetup1", "CFSetup1", "FilterSetupGroupBox1",
                             "FilterLineSetup", "FilterFreqSetup", "HarmSetupGroupBox", "THDSetup1"})
        add.Add(name);
    add.Add("HarmOrderSetupEdit").Gray = thdOff("THDSetup1");
    if (multi) {
        Paint& step = add.Add("HarmSyncStepComboBox");
        step.Gray = thdOff("THDSetup1");
        step.BlackBackground = true;
    }
    add.Add("AutoZeroSetup1");
    add.Add("MaxHold1");
    add.Add("UpdateRateGroupBox");
    add.Add("UpdateSetup");
    Paint* lastUpdate = &add.Add("UpdateTimeOutSetup");
    lastUpdate->When = chosen("UpdateSetup", 8);
    if (multi) {
        lastUpdate = &add.Add("UpdateTimeOutSyncSetupComboBox");
        lastUpdate->When = chosen("UpdateSetup", 8);
    }
    if (!enabled) {
        // A locked page shows the synchronised update time-out as last sent.
        lastUpdate->After = [&form] {
            if (auto* sync = Find<TComboBox>(form, QStringLiteral("UpdateTimeOutSyncSetupComboBox")))
                sync->SetItemIndex(form.SentSettings34[Settings34::SentRateAutoSync]);
        };
    }
    add.Add("AvgGroupBox");
    add.Add("AvgState");
    add.Add("AvgType").When = chosen("AvgState", 1);
    add.Add("AvgCount").When = chosen("AvgState", 1);
    if (multi)
        add.Add("RatioElementRadioGroup");
    if (!eEdition) {
        add.Add("RatioGroupBox");
        add.Add("RatioVTCheck");
        add.Add("RatioVTEdit").Gray = unchecked("RatioVTCheck");
        add.Add("RatioCTCheck");
        add.Add("RatioCTEdit").Gray = unchecked("RatioCTCheck");
        add.Add("RatioSFCheck");
        add.Add("RatioSFEdit").Gray = unchecked("RatioSFCheck");
        add.Add("ExternalGroupBox");
        add.Add("ExtState");
        if (multi)
            add.Add("ExtElementRadioGroup");
        add.Add("Ext1Edit");
        add.Add("Ext2Edit");
        // The D/A output group shows whether the option is fitted, whatever the state;
        // in gray the time edits keep the colour of their labels.
        auto optionColor = [&form] { return form.DAOptionFitted ? clLime : clGray; };
        auto addDA = [&](const QString& name) -> Paint& {
            Paint& paint = add.Add(name);
            paint.Fixed = optionColor;
            return paint;
        };
        for (const char* name : {"DAGroupBox", "DAFormat", "DAInteTime"})
            addDA(QString::fromLatin1(name));
        for (const char* name : {"DAInteg_H_Edit", "DAInteg_M_Edit", "DAInteg_S_Edit"})
            addDA(QString::fromLatin1(name)).FontOnly = !form.DAOptionFitted;
        if (multi) {
            for (int n = 1; n <= 12; ++n) {
                addDA(QString("DACH%1_1").arg(n)).BlackBackground = true;
                addDA(QString("DACH%1_Elem").arg(n)).BlackBackground = true;
            }
        } else {
            for (int n = 1; n <= 4; ++n)
                addDA(QString("DACH%1").arg(n)).BlackBackground = true;
        }
    }
    add.Add("DisplayGroupBox1");
    add.Add("ShowLCDScreen1");
    add.Add("DisplayPage1").BlackBackground = true;
    return controls;
}

// The display page combo of the page and class: refilled, its selection lost until restored.
TComboBox* DisplayPageCombo(const TQELForm& form)
{
    QString name = form.ModelClass == 1 ? QStringLiteral("DisplayPage") : QStringLiteral("DisplayPage1");
    if (form.TestReportMode)
        name = QStringLiteral("TestReport") + name;
    return Find<TComboBox>(form, name);
}

} // namespace

void TQELForm::SetMeasureControlsEnabled()
{
    const bool m = Measuring != 0;
    const bool i = Integrating != 0;
    const bool s = IntegStopping != 0;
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
    QWidget* settingsBox = findChild<QWidget*>(ModelClass == 1 ? QStringLiteral("TempSysConfigGroupBox")
                                                               : QStringLiteral("TempSysConfigGroupBox1"));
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

void TQELForm::ColorSettingControls(const std::string& state)
{
    const bool enabled = state == "Enabled";
    const TColor color = enabled ? clLime : clRed;

    // The display page combo is refilled.
    TComboBox* displayPage = DisplayPageCombo(*this);
    FillDisplayPageItems();

    // Paint the controls of the page and class.
    for (const Paint& paint : PaintListOf(*this, enabled)) {
        QWidget* control = findChild<QWidget*>(paint.Name);
        if (control == nullptr || (paint.When && !paint.When())) {
            if (paint.After)
                paint.After();
            continue;
        }
        TColor shade = color;
        if (paint.AlwaysRed)
            shade = clRed;
        else if (paint.Fixed)
            shade = paint.Fixed();
        else if (paint.Gray && paint.Gray())
            shade = clGray;
        PaintFont(control, shade, !paint.FontOnly);
        if (paint.BlackBackground) {
            if (auto* combo = dynamic_cast<TComboBox*>(control))
                combo->SetColor(clBlack);
        }
        // The class 3-4 channel combos are held while they are painted.
        if (ModelClass >= 3 && paint.Name.startsWith(QLatin1String("DACH")))
            if (auto* combo = dynamic_cast<TComboBox*>(control))
                (paint.Name.endsWith(QLatin1String("_Elem")) ? DAElementCombo : DAChannelCombo) = combo;
        if (paint.After)
            paint.After();
    }

    // Restore the selections that the refills lost.
    if (displayPage != nullptr)
        displayPage->SetItemIndex(SentDisplayPage());
    if (!TestReportMode && ModelClass == 2 && ModelName != "QEL-4201E") {
        for (int n = 1; n <= 4; ++n)
            FillAnalogOutputItemLists(n);
    } else if (!TestReportMode && ModelClass >= 3) {
        for (int n = 1; n <= 12; ++n)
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
