// Measurement mode and auto range: their setters, the click handlers of the mode, auto
// range and range skipping controls, and the start of a range settle.
#include "app/Qel.h"

#include "ranges/RangeSettingTables.h"
#include "settings/SettingControls.h"

namespace {

// Sends the measurement mode and the auto range switches and brings the page in line with them.
// The setters go through SetAndVerify and change their status texts only after a confirmed
// exchange; a confirmed auto change also reads back the range now in use. The click handlers set
// the controls, call the setter and, unless OffLine is set, move the focus to the settings panel.
// The auto range handlers then start a settle, which disables that panel and starts WarnRangeTimer
// with a target in ticks.
const char* const kEEdition = "QEL-4201E";

// Poll ticks of the settle after a voltage auto change, and after a range skipping change with
// only the voltage on auto range.
constexpr int kVoltSettleTicks = 1;
// ... and with the current on auto range.
constexpr int kCurrentSettleTicks = 5;
// The poll interval while a range settles.
constexpr int kSettleIntervalMs = 1000;

} // namespace

TCheckBox* TQELForm::VoltAutoBoxOfPage() { return LiveOfClass(VoltAutoCheckBox, VoltAutoCheckBox1); }

TCheckBox* TQELForm::CurrentAutoBoxOfPage() { return LiveOfClass(CurrentAutoCheckBox, CurrentAutoCheckBox1); }

void TQELForm::SetMeasureMode()
{
    // Cleared before the early returns, so that a call that sends nothing does not leave an old
    // count behind.
    ExchangeState.RetryCount = 0;
    TRadioGroup* group = LiveOfClass(MeasMode, MeasMode1);
    if (group == nullptr)
        return;
    // An item without a mode for this class gives no value, and nothing is sent.
    std::optional<MeasureModeChoice> mode = MeasureModeOfItem(ModelClass, group->ItemIndex());
    if (!mode)
        return;
    SettingExchange exchange;
    exchange.Header = ":MODE";
    exchange.Token = mode->Token;
    exchange.Compare = CompareForm::Token;
    exchange.Variant = CacheVariant::CacheFirst;
    exchange.Entry = &SentMeasureMode();
    exchange.Value = mode->Code;
    // Without a confirmation the status fields keep the text of the former mode.
    if (SetAndVerify(exchange).End != ExchangeEnd::Confirmed)
        return;
    const QString text = QString::fromStdString(mode->StatusText);
    switch (ClassGroupOf(ModelClass)) {
    case kClassGroup1:
        MeasMeasModeStatusLab->SetCaption(text);
        ReportMeasMeasModeStatusLab->SetCaption(text);
        break;
    case kClassGroup2:
        MeasMeasModeStatusLab1->SetCaption(text);
        ReportMeasMeasModeStatusLab1->SetCaption(text);
        break;
    default:
        // The remaining class group has a field on the Measure page only, so there is no report
        // twin to set.
        MeasMeasModeStatusLab2->SetCaption(text);
        break;
    }
    // The chooser's voltage and current entries follow the mode.
    FillEnlargeItems();
}

// Any kind other than "Volt" means the current. The result tells only whether the auto setting was
// confirmed: it is true even if the range query that follows gets no usable reply.
bool TQELForm::SetAutoRange(const std::string& kind, const std::string& value)
{
    ExchangeState.RetryCount = 0;
    const bool voltage = kind == "Volt";
    SettingExchange exchange;
    exchange.Header = voltage ? ":VOLTAGE:AUTO" : ":CURRENT:AUTO";
    exchange.Token = value;
    exchange.Compare = CompareForm::Token;
    exchange.Variant = CacheVariant::CacheFirst;
    exchange.Entry = SettingEntry(voltage ? Setting::SentVoltAuto : Setting::SentCurrentAuto);
    exchange.Value = value == "1" ? 1 : 0;
    if (SetAndVerify(exchange).End != ExchangeEnd::Confirmed)
        return false;
    // The text is set only when auto goes on. The click handlers hide the labels when it goes off,
    // so the old caption does not show.
    if (value == "1") {
        const std::array<TLabel*, 2> labels =
            voltage ? std::array<TLabel*, 2>{MeasVoltRangeAutoLab, ReportMeasVoltRangeAutoLab}
                    : std::array<TLabel*, 2>{MeasCurrentRangeAutoLab, ReportMeasCurrentRangeAutoLab};
        for (TLabel* label : labels)
            label->SetCaption(QStringLiteral("Auto"));
    }
    // The range the instrument now uses.
    QueryInputRange(voltage ? "Volt" : "Current");
    return true;
}

// The target counts timer ticks of 1000 ms, so a target of 5 asks for about five seconds.
void TQELForm::StartRangeSettle(int target)
{
    RangeState.RangeSettling = 1;
    // The count starts again at 0, so a second start replaces the progress and the target of a
    // settle already under way.
    RangeState.RangeSettleTicks = 0;
    RangeState.RangeSettleTarget = target;
    WarnRangeTimer->SetInterval(kSettleIntervalMs);
    WarnRangeTimer->SetEnabled(true);
    // Keeps the user from changing the settings on the panel meanwhile. The callers set the focus
    // to the panel before this call, while it can still take it.
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetEnabled(false);
}

void TQELForm::MeasModeClick()
{
    SetMeasureMode();
    if (OffLine)
        return;
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();
}

void TQELForm::VoltAutoCheckBoxClick()
{
    TCheckBox* box = VoltAutoBoxOfPage();
    if (box == nullptr)
        return;
    TRadioGroup* range = RangeGroupOf(RangeInput::Voltage);
    const bool on = box->Checked();
    // A range can be picked by hand only while auto is off.
    if (range != nullptr)
        range->SetEnabled(!on);
    MeasVoltRangeAutoLab->SetVisible(on);
    ReportMeasVoltRangeAutoLab->SetVisible(on);
    SetAutoRange("Volt", on ? "1" : "0");
    if (OffLine)
        return;
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();
    StartRangeSettle(kVoltSettleTicks);
}

void TQELForm::CurrentAutoCheckBoxClick()
{
    TCheckBox* box = CurrentAutoBoxOfPage();
    if (box == nullptr)
        return;
    const bool on = box->Checked();
    const bool eEdition = ModelName == kEEdition;
    TRadioGroup* current = RangeGroupOf(RangeInput::Current);
    TRadioGroup* ext1 = RangeGroupOf(RangeInput::Ext1);
    TRadioGroup* ext2 = RangeGroupOf(RangeInput::Ext2);
    // The external groups are handled as a pair. RangeGroupOf gives null for both in class 1, and
    // the E edition leaves them alone.
    const bool exts = ModelClass >= 2 && !eEdition && ext1 != nullptr && ext2 != nullptr;
    if (on) {
        if (current != nullptr)
            current->SetEnabled(false);
        if (exts) {
            ext1->SetEnabled(false);
            ext2->SetEnabled(false);
        }
    } else {
        // With auto off, only the group of the input in use may be enabled: input 1 enables Ext1
        // and disables the current and Ext2 groups. Class 1 and the E edition count as input 0
        // without asking CurrentInput.
        const int input = ModelClass == 1 || eEdition ? 0 : CurrentInput();
        if (current != nullptr)
            current->SetEnabled(input == 0);
        if (exts) {
            ext1->SetEnabled(input == 1);
            ext2->SetEnabled(input == 2);
        }
    }
    MeasCurrentRangeAutoLab->SetVisible(on);
    ReportMeasCurrentRangeAutoLab->SetVisible(on);
    SetAutoRange("Current", on ? "1" : "0");
    if (OffLine)
        return;
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();
    // The settings page's group is counted, in test report mode too.
    TRadioGroup* listed = ModelClass == 1 ? CurrentRange : (ModelClass == 2 ? CurrentRange1 : CurrentRange2);
    // The target depends on the items listed at this moment, so a list shortened by range skipping
    // passes a smaller count.
    StartRangeSettle(CurrentAutoSettleTarget(ModelClass, listed->Items().Count()));
}

void TQELForm::VAConfigCheckBoxClick()
{
    SetRangeConfigState();
    if (OffLine)
        return;
    // Comes before the ranges are read back, because ShowConfirmedRange picks the item from the
    // list as it then stands.
    FillRangeRadioGroups();
    // Both pairs of readout boxes read alike.
    if (TestReportMode) {
        // The captions are copied from the page in use to its twin, so the direction turns round
        // in test report mode.
        MeasVoltRangeGroupBox->SetCaption(ReportMeasVoltRangeGroupBox->Caption());
        MeasCurrentRangeGroupBox->SetCaption(ReportMeasCurrentRangeGroupBox->Caption());
    } else {
        ReportMeasVoltRangeGroupBox->SetCaption(MeasVoltRangeGroupBox->Caption());
        ReportMeasCurrentRangeGroupBox->SetCaption(MeasCurrentRangeGroupBox->Caption());
    }
    if (TPanel* panel = SettingsPanelOfPage())
        panel->SetFocus();

    TCheckBox* voltAuto = VoltAutoBoxOfPage();
    TCheckBox* currentAuto = CurrentAutoBoxOfPage();
    const bool voltOn = voltAuto != nullptr && voltAuto->Checked();
    const bool currentOn = currentAuto != nullptr && currentAuto->Checked();
    // With both ranges set by hand there is no settle: the ranges are read back at once and the
    // warning flags polled. OffLine is tested again after each query, so that no further command
    // goes out once it is set.
    if (!voltOn && !currentOn) {
        QueryInputRange("Volt");
        if (OffLine)
            return;
        QueryInputRange("Current");
        if (!OffLine)
            QueryRangeWarning();
        return;
    }
    // The longer wait wins when both are on auto: 5 ticks, not 1.
    StartRangeSettle(currentOn ? kCurrentSettleTicks : kVoltSettleTicks);
}
