// The controls, range members, caches and list that the system configuration file carries:
// taken from the page for a Save, set from a read file for a Load (no handler runs, the crest
// factor is the one setting sent), and the loaded element values of classes 3 and 4 sent.
#include "app/Qel.h"

#include <algorithm>

#include <QDateTime>

#include "config/ConfigFiles.h"
#include "config/ConfigText.h"
#include "config/SysConfigColumns.h"
#include "config/SysConfigFile.h"
#include "logging/LogNames.h"
#include "platform/Clock.h"
#include "settings/RatioText.h"

namespace {

namespace F = ConfigField;

// Bounds the element loop of SendLoadedElementValues, so that a larger lastSlot from the caller
// cannot index past the element slots of the settings cache.
constexpr int kElementSlots = Settings34::kElementSlots;

using ConfigControl = TQELForm::ConfigControl;

// The control a field is bound to on the settings page of the connected class (the range columns
// are the walker's own).
ConfigControl ControlOf(TQELForm& f, int field)
{
    // Three cases share this lookup: class 1 has its own controls, the other classes share a
    // second set, and classes 3 and up differ again in the range and D/A controls. A control that
    // is returned without a test is the same object for each class.
    const bool class1 = f.ModelClass == 1;
    const bool multi = f.ModelClass >= 3;
    // Each helper fills one pointer and leaves the others null. ReadConfigControl and
    // ApplyConfigControl act on whichever pointer is set, so the pointer also tells them which
    // kind of value the field has.
    auto radio = [](TRadioGroup* r) { return ConfigControl{.Radio = r}; };
    auto box = [](TCheckBox* b) { return ConfigControl{.Box = b}; };
    auto edit = [](TEdit* e) { return ConfigControl{.Edit = e}; };
    auto combo = [](TComboBox* c) { return ConfigControl{.Combo = c}; };
    auto checks = [](TCheckGroup* c) { return ConfigControl{.Checks = c}; };
    if (field >= F::DAChannelFirst && field < F::DAElementFirst) {
        // Channels count from 1: field DAChannelFirst + 2 is channel 3. Below class 3 a channel
        // past the end of DACH gives a null combo, and the column is then neither read nor set.
        const size_t channel = static_cast<size_t>(field - F::DAChannelFirst + 1);
        return combo(multi ? f.DACH_1[channel] : (channel < f.DACH.size() ? f.DACH[channel] : nullptr));
    }
    // LCDScreen itself is excluded and belongs to the switch below. Below class 3 these fields
    // have no control, so their values pass through untouched.
    if (field >= F::DAElementFirst && field < F::LCDScreen)
        return combo(multi ? f.DACH_Elem[static_cast<size_t>(field - F::DAElementFirst + 1)] : nullptr);
    switch (field) {
    case F::MeasMode:
        return radio(class1 ? f.MeasMode : f.MeasMode1);
    case F::CrestFactor:
        return radio(class1 ? f.CFSetup : f.CFSetup1);
    case F::SyncSource:
        return radio(class1 ? f.SyncSourceSetup : f.SyncSourceSetup1);
    case F::Filter:
        return radio(f.FilterSetup);
    case F::LineFilter:
        return radio(f.FilterLineSetup);
    case F::FreqFilter:
        return radio(f.FilterFreqSetup);
    case F::Harmonics:
        return radio(class1 ? f.THDSetup : f.THDSetup1);
    case F::HarmOrder:
        return edit(f.HarmOrderSetupEdit);
    case F::HarmSync:
        return combo(f.HarmSyncStepComboBox);
    case F::AutoZero:
        return radio(class1 ? f.AutoZeroSetup : f.AutoZeroSetup1);
    case F::MaxHold:
        return radio(class1 ? f.MaxHold : f.MaxHold1);
    case F::Average:
        return radio(f.AVGSetup);
    case F::UpdateRate:
        return radio(f.UpdateSetup);
    case F::TimeOut:
        return radio(f.UpdateTimeOutSetup);
    case F::TimeOutSync:
        return combo(f.UpdateTimeOutSyncSetupComboBox);
    case F::AvgState:
        return radio(f.AvgState);
    case F::AvgType:
        return radio(f.AvgType);
    case F::AvgCount:
        return radio(f.AvgCount);
    case F::PTState:
        return box(f.PTCheck);
    case F::PTRatio:
        return edit(f.PTEdit);
    case F::CTState:
        return box(f.CTCheck);
    case F::CTRatio:
        return edit(f.CTEdit);
    case F::VTState:
        return box(f.RatioVTCheck);
    case F::VTRatio:
        return edit(f.RatioVTEdit);
    case F::ScalingCTState:
        return box(f.RatioCTCheck);
    case F::ScalingCTRatio:
        return edit(f.RatioCTEdit);
    case F::SFState:
        return box(f.RatioSFCheck);
    case F::SFRatio:
        return edit(f.RatioSFEdit);
    case F::ExtState:
        return radio(f.ExtState);
    case F::Ext1Ratio:
        return edit(f.Ext1Edit);
    case F::Ext2Ratio:
        return edit(f.Ext2Edit);
    case F::RatioElement:
        return radio(f.RatioElementRadioGroup);
    case F::ExtElement:
        return radio(f.ExtElementRadioGroup);
    case F::DAFormat:
        return radio(f.DAFormat);
    case F::DAIntegHH:
        return edit(f.DAInteg_H_Edit);
    case F::DAIntegMM:
        return edit(f.DAInteg_M_Edit);
    case F::DAIntegSS:
        return edit(f.DAInteg_S_Edit);
    case F::LCDScreen:
        return radio(class1 ? f.ShowLCDScreen : f.ShowLCDScreen1);
    case F::DisplayPage:
        return combo(class1 ? f.DisplayPage : f.DisplayPage1);
    case F::GraphVA:
        return box(f.VoltCurrentGraph);
    case F::GraphHarmonics:
        return box(f.THDGraph);
    case F::RangeSkipping:
        return box(class1 ? f.VAConfigCheckBox : f.VAExtConfigCheckBox);
    case F::VoltConfig:
        // The check group must be the one of the connected class: its items are matched by
        // position with the flags in ConfigValues::Kept, both when saving and when loading.
        return checks(class1 ? f.VoltRangeConfig : (multi ? f.VoltRangeConfig2 : f.VoltRangeConfig1));
    case F::CurrentConfig:
        return checks(class1 ? f.CurrentRangeConfig
                             : (multi ? f.CurrentRangeConfig2 : f.CurrentRangeConfig1));
    case F::Ext1Config:
        return checks(f.Ext1RangeConfig);
    case F::Ext2Config:
        return checks(f.Ext2RangeConfig);
    case F::VoltPeakOver:
        return combo(f.VoltPeakOver);
    case F::CurrentPeakOver:
        return combo(f.CurrentPeakOver);
    case F::Ext1PeakOver:
        return combo(f.Ext1PeakOver);
    case F::Ext2PeakOver:
        return combo(f.Ext2PeakOver);
    case F::IntegMode:
        return radio(f.IntegMode);
    case F::IntegFunction:
        return radio(f.IntegFunc);
    case F::IntegHH:
        return edit(f.IntegSetTimeHHEdit);
    case F::IntegMM:
        return edit(f.IntegSetTimeMMEdit);
    case F::IntegSS:
        return edit(f.IntegSetTimeSSEdit);
    default:
        // An empty control is not an error: the reader stores nothing for such a field and the
        // setter changes nothing on the page.
        return {};
    }
}

// The system configuration file's columns are those of the settings page itself.
QWidget* SettingsPageControl(const TQELForm&, QWidget* control) { return control; }

// The controls of a column on the page a file's columns come from.
ConfigControl ControlOn(const TQELForm& f, TQELForm::ConfigPageControl page, const ConfigControl& control)
{
    // A null pointer stays null and page is not asked about it. The cast restores the type that
    // page's QWidget result has lost, so a page function must answer with a control of the same
    // type as the one it was given.
    auto on = [&](auto* settings) {
        return settings == nullptr ? nullptr : static_cast<decltype(settings)>(page(f, settings));
    };
    return {.Radio = on(control.Radio),
            .Box = on(control.Box),
            .Edit = on(control.Edit),
            .Combo = on(control.Combo),
            .Checks = on(control.Checks)};
}

// Element slot and entry of the element columns.
struct ElementEntry {
    // Counted from 0, as in the settings cache and in LoadedScaling and LoadedExtRatio.
    int Element;
    // For scaling columns 0 to 5: state and ratio in turn for VT, CT and SF. For sensor columns 0
    // is Ext1 and 1 is Ext2.
    int Entry;
};
// Callers ask this for element columns and take a "no" to mean a sensor ratio, without testing
// further. A new kind of element column would need its own test in both TakeConfigColumns and
// SetConfigColumns.
bool IsScalingField(int field) { return field >= F::ScalingFirst && field < F::SensorRatioFirst; }
ElementEntry ScalingEntryOf(int field)
{
    // Six fields an element: ScalingFirst + 15 gives element 2 (15 / 6) and entry 3 (15 % 6),
    // which is the CT ratio of the third element slot.
    return {(field - F::ScalingFirst) / 6, (field - F::ScalingFirst) % 6};
}
ElementEntry SensorEntryOf(int field)
{
    // Two fields an element: SensorRatioFirst + 5 gives element 2 and entry 1, the Ext2 ratio.
    return {(field - F::SensorRatioFirst) / 2, (field - F::SensorRatioFirst) % 2};
}

// The scaling box and ratio edit of an entry (VT, CT, SF state or ratio: two entries a kind).
TCheckBox* ScalingBoxOf(TQELForm& f, int entry)
{
    // Halving the entry drops the state/ratio part: 2 and 3 both give 1, the CT pair. The edit and
    // kind lookups below use the same rule and must stay in step with this one.
    return entry / 2 == 0 ? f.RatioVTCheck : (entry / 2 == 1 ? f.RatioCTCheck : f.RatioSFCheck);
}
TEdit* ScalingEditOf(TQELForm& f, int entry)
{
    return entry / 2 == 0 ? f.RatioVTEdit : (entry / 2 == 1 ? f.RatioCTEdit : f.RatioSFEdit);
}
const char* ScalingKindOf(int entry) { return entry / 2 == 0 ? "VT" : (entry / 2 == 1 ? "CT" : "SF"); }

} // namespace

// Radio and box values go to Value and edits to Text, both indexed by field. A control that is
// null is passed over, so an unbound field keeps what values already held.
void TQELForm::ReadConfigControl(const ConfigControl& control, const ConfigColumn& column, int field,
                                 ConfigValues& values)
{
    const size_t at = static_cast<size_t>(field);
    if (control.Radio != nullptr)
        values.Value[at] = control.Radio->ItemIndex();
    if (control.Box != nullptr)
        values.Value[at] = control.Box->Checked() ? 1 : 0;
    if (control.Edit != nullptr)
        values.Text[at] = Utf8(control.Edit->Text());
    if (control.Combo != nullptr) {
        // A combo is kept both ways because the loader needs both: peak-over boxes are set again
        // from their text, the other combos from their index.
        values.Value[at] = control.Combo->ItemIndex();
        values.Text[at] = Utf8(control.Combo->Text());
    }
    if (control.Checks != nullptr) {
        // The flags of a check group are indexed by the column's Arg, not by its field. They are
        // cleared first, so filling the same ConfigValues again does not append a second set.
        std::vector<bool>& kept = values.Kept[static_cast<size_t>(column.Arg)];
        kept.clear();
        for (int item = 0; item < control.Checks->Items().Count(); ++item)
            kept.push_back(control.Checks->Checked(item));
    }
}

// The reverse of ReadConfigControl. It changes the page and, for the peak-over boxes, the stored
// choice; sending is left to the code that runs after the columns are set.
void TQELForm::ApplyConfigControl(const ConfigControl& control, const ConfigColumn& column, int field,
                                  const ConfigValues& values)
{
    const size_t at = static_cast<size_t>(field);
    const int value = values.Value[at];
    // A negative index means no choice was recorded, and the group then keeps its current one.
    if (control.Radio != nullptr && value >= 0)
        control.Radio->SetItemIndex(value);
    // Any value other than 1 unticks the box. The setter that raises no click is used so that
    // loading a page does not act like a user ticking it.
    if (control.Box != nullptr)
        control.Box->SetCheckedNoClick(value == 1);
    if (control.Edit != nullptr)
        control.Edit->SetTextNoChange(FromUtf8(values.Text[at]));
    if (control.Combo != nullptr) {
        if (column.Kind == ColumnKind::PeakOver) {
            control.Combo->SetText(FromUtf8(values.Text[at]));
            // The bulk apply sends the stored choice, not the box's text: store it as the box's
            // change handler would, or the instrument keeps its old peak-over range.
            StorePeakOverChoice(static_cast<RangeInput>(column.Arg), control.Combo);
        } else if (value >= 0)
            control.Combo->SetItemIndex(value);
    }
    if (control.Checks != nullptr) {
        // Items beyond the end of the recorded flags are unticked: with three flags and a group of
        // five items, items 3 and 4 end up off.
        const std::vector<bool>& kept = values.Kept[static_cast<size_t>(column.Arg)];
        for (int item = 0; item < control.Checks->Items().Count(); ++item)
            control.Checks->SetChecked(item, static_cast<size_t>(item) < kept.size() &&
                                                 kept[static_cast<size_t>(item)]);
    }
}

// Range and element columns are handled here and leave through continue, because one such column
// needs several controls or a cache. The remaining kinds break out of the switch to the general
// reader at the foot of the loop.
void TQELForm::TakeConfigColumns(const std::vector<ConfigColumn>& columns, ConfigPageControl page,
                                 ConfigValues& values)
{
    const bool class1 = ModelClass == 1;
    const bool multi = ModelClass >= 3;
    auto on = [&](auto* settings) { return static_cast<decltype(settings)>(page(*this, settings)); };
    // The range index of a range group's item: while range skipping is on the group lists only
    // the kept ranges.
    auto rangeIndex = [this](RangeInput input, TRadioGroup* group) {
        const int item = group->ItemIndex();
        return RangeSkippingOn() ? RangeIndexOfItem(std::string(RangeKindText(input)), item) : item;
    };
    for (const ConfigColumn& column : columns) {
        const int field = column.Field;
        switch (column.Kind) {
        case ColumnKind::VoltRange:
            // One range column fills two values, the auto state and the range. The range is
            // recorded even with auto on, but SetConfigColumns ignores it in that case.
            values.Value[F::VoltAuto] = on(class1 ? VoltAutoCheckBox : VoltAutoCheckBox1)->Checked() ? 1 : 0;
            values.Value[F::VoltRange] =
                rangeIndex(RangeInput::Voltage, on(class1 ? VoltRange : (multi ? VoltRange2 : VoltRange1)));
            continue;
        case ColumnKind::CurrentRange: {
            values.Value[F::CurrentAuto] =
                on(class1 ? CurrentAutoCheckBox : CurrentAutoCheckBox1)->Checked() ? 1 : 0;
            // 0 is the direct current input, 1 is Ext1 and 2 is Ext2. It stays 0 unless the column
            // covers all inputs, so the sensor selection is not consulted for the other columns.
            int input = 0;
            // An unselected group with index -1 is clamped to 0 and counts as the direct input.
            if (static_cast<CurrentSearch>(column.Arg) == CurrentSearch::AllInputs)
                input = std::clamp(on(ExtState)->ItemIndex(), 0, 2);
            values.Value[F::CurrentInput] = input;
            TRadioGroup* group =
                input == 1 ? Ext1Range
                           : (input == 2 ? Ext2Range
                                         : (class1 ? CurrentRange : (multi ? CurrentRange2 : CurrentRange1)));
            // Must name the same input as the group chosen above: with range skipping on, the item
            // is translated through the list of ranges kept for this kind, and another kind's list
            // would give a wrong range.
            const RangeInput kind =
                input == 1 ? RangeInput::Ext1 : (input == 2 ? RangeInput::Ext2 : RangeInput::Current);
            values.Value[F::CurrentRange] = rangeIndex(kind, on(group));
            continue;
        }
        case ColumnKind::ElementState:
        case ColumnKind::ElementRatio:
            // The writer takes the element values from the caches; the page shows one element.
            if (IsScalingField(field)) {
                // The value comes from the cache slot of the field's own element, so elements that
                // are not selected on the page are saved as well.
                const ElementEntry e = ScalingEntryOf(field);
                values.Value[static_cast<size_t>(field)] =
                    SentSettings34[Settings34::Scaling(e.Element, static_cast<ScalingEntry::Field>(e.Entry))];
            } else {
                const ElementEntry e = SensorEntryOf(field);
                values.Value[static_cast<size_t>(field)] = SentSettings34[Settings34::ExtRatio(
                    e.Element, static_cast<ExtRatioEntry::Field>(e.Entry))];
            }
            continue;
        default:
            break;
        }
        ReadConfigControl(ControlOn(*this, page, ControlOf(*this, field)), column, field, values);
    }
}

// Columns are applied strictly in the given order, and the order matters: the crest factor has to
// come before the ranges, and a chosen element takes effect only for the element columns that
// follow it.
void TQELForm::SetConfigColumns(const std::vector<ConfigColumn>& columns, ConfigPageControl page,
                                const ConfigValues& values)
{
    const bool class1 = ModelClass == 1;
    auto on = [&](auto* settings) { return static_cast<decltype(settings)>(page(*this, settings)); };
    for (const ConfigColumn& column : columns) {
        const int field = column.Field;
        const int value = values.Value[static_cast<size_t>(field)];
        switch (column.Kind) {
        case ColumnKind::VoltRange: {
            on(class1 ? VoltAutoCheckBox : VoltAutoCheckBox1)
                ->SetCheckedNoClick(values.Value[F::VoltAuto] == 1);
            // With auto on, the range cache and RangeState are left alone. During a Load the range
            // fields of RangeState then still hold the zeros set by BeginConfigLoad.
            if (values.Value[F::VoltAuto] == 1)
                continue;
            // The range group itself is left alone: the bulk apply sends the range from
            // ConfigVoltRange, comparing with the range in use before the file.
            int* cache = RangeCacheOf(RangeInput::Voltage);
            // The old range must be taken before the cache is overwritten, otherwise the later
            // comparison would find no change. With 4 in the cache and 2 in the file,
            // PreLoadVoltRange becomes 4, and ConfigVoltRange and the cache become 2.
            RangeState.PreLoadVoltRange = *cache;
            RangeState.ConfigVoltRange = value;
            *cache = value;
            continue;
        }
        case ColumnKind::CurrentRange: {
            on(class1 ? CurrentAutoCheckBox : CurrentAutoCheckBox1)
                ->SetCheckedNoClick(values.Value[F::CurrentAuto] == 1);
            if (values.Value[F::CurrentAuto] == 1)
                continue;
            // Each input has its own range cache. The input recorded with the file's range decides
            // which is replaced, and the other two keep their ranges.
            const int input = values.Value[F::CurrentInput];
            int* cache = RangeCacheOf(input == 1 ? RangeInput::Ext1
                                                 : (input == 2 ? RangeInput::Ext2 : RangeInput::Current));
            // For a word that names no range the bulk apply sends the top range all the same: it
            // asks the instrument's range, into PreLoadCurrentRange, before it compares.
            RangeState.PreLoadCurrentRange = CurrentRangeReadAsTop(column, values) ? value : *cache;
            // Set for whichever input was chosen above, since the three current inputs share this
            // one field; the input itself is not recorded here.
            RangeState.ConfigCurrentRange = value;
            *cache = value;
            continue;
        }
        case ColumnKind::ElementState:
        case ColumnKind::ElementRatio:
            if (IsScalingField(field)) {
                const ElementEntry e = ScalingEntryOf(field);
                // Loaded values wait in their own array and SentSettings34 is not touched.
                // SendLoadedElementValues compares the two to find what to send, so writing the
                // cache here would make it skip every change.
                LoadedScaling[static_cast<size_t>(e.Element * ScalingEntry::Count + e.Entry)] = value;
                // The page has controls for one element only, so the other elements' values are
                // stored but not shown. The comparison uses the choice in the cache at this
                // moment, including one that an earlier RatioElement column has just put there.
                if (e.Element != SentSettings34[Settings34::ScalingElement])
                    continue;
                if (column.Kind == ColumnKind::ElementState)
                    ScalingBoxOf(*this, e.Entry)->SetCheckedNoClick(value == 1);
                else
                    ScalingEditOf(*this, e.Entry)
                        ->SetTextNoChange(QString::fromStdString(ThousandthsText(value)));
            } else {
                const ElementEntry e = SensorEntryOf(field);
                LoadedExtRatio[static_cast<size_t>(e.Element * ExtRatioEntry::Count + e.Entry)] = value;
                // The sensor ratios have their own chosen element, which may differ from the one
                // shown for the scaling.
                if (e.Element == SentSettings34[Settings34::ExtRatioElement])
                    (e.Entry == 0 ? Ext1Edit : Ext2Edit)
                        ->SetTextNoChange(QString::fromStdString(ThousandthsText(value)));
            }
            continue;
        default:
            break;
        }
        ApplyConfigControl(ControlOn(*this, page, ControlOf(*this, field)), column, field, values);
        switch (field) {
        case F::CrestFactor:
            // Sent at once, so the range words after it are those of the new crest factor and the
            // range lists are relabelled before the range columns are set.
            SetCrestFactor();
            break;
        case F::RatioElement:
            // The radio group has already been set by ApplyConfigControl. The cache needs the
            // choice too, because the element columns and the end of SendLoadedElementValues take
            // the element to show from it.
            SentSettings34[Settings34::ScalingElement] = value;
            break;
        case F::ExtElement:
            SentSettings34[Settings34::ExtRatioElement] = value;
            break;
        default:
            break;
        }
    }
}

// The writer and the parser both get this context, so a file is read with the same layout for
// which the connected model would write it.
SysConfigContext TQELForm::SysConfigContextOfModel() const
{
    SysConfigContext context;
    context.Layout = SysConfigLayoutOf(ModelClass, ModelName);
    context.ModelClass = ModelClass;
    context.HighCurrent = HighCurrentModel != 0;
    context.ModelName = ModelName;
    return context;
}

// Gathers what the page, the caches and the list hold. Date, time, path and version details are
// left unset, and WriteSysConfigFile adds them.
SysConfigContent TQELForm::SysConfigSnapshot()
{
    const SysConfigContext context = SysConfigContextOfModel();
    const bool multi = ModelClass >= 3;
    SysConfigContent content;
    content.Model = ModelName;
    content.LogOn = LogCheck->Checked();
    content.LogTime = Utf8(LogTimeEdit->Text());
    content.LogFileName = Utf8(LogFileNameEdit->Text());

    // All blocks, and the integrator columns after them, fill the same ConfigValues. As values are
    // indexed by field, a field that occurs in two blocks keeps the later reading.
    for (int block = 0; block < SysConfigBlockCount(context.Layout); ++block)
        TakeConfigColumns(SysConfigColumns(context.Layout, ModelClass, block), SettingsPageControl,
                          content.Settings);
    TakeConfigColumns(IntegratorColumns(context.Layout), SettingsPageControl, content.Settings);

    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    // Row 0 is the heading and is left out. The element name is taken only for classes 3 and up;
    // for the others it is an empty text.
    for (int row = 1; row < grid->RowCount(); ++row)
        content.List.push_back(
            {Utf8(grid->Cells(0, row)), Utf8(grid->Cells(1, row)), multi ? Utf8(grid->Cells(2, row)) : ""});
    return content;
}

// The whole text is composed in memory before the file is written. The result of the write goes
// back to the Save handler, which shows the warning when it is false.
bool TQELForm::WriteSysConfigFile(const std::string& path)
{
    SysConfigContent content = SysConfigSnapshot();
    // One reading of the clock gives the date and the time.
    const QDateTime now = WallClockNow();
    // Two readings around midnight could pair the old date with a time of the new day.
    content.Date = now.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    content.Time = now.toString(QStringLiteral("HH:mm:ss")).toStdString();
    content.Path = path;
    content.Version = VersionText;
    content.ExeDateTime = ExeDateTime;
    const std::string text = WriteSysConfigText(content, SysConfigContextOfModel());

    return WriteConfigFileText(FromUtf8(path), text);
}

// Returns the parsed content, or nothing after a refusal. It does not touch the page, so the Load
// handler can stop here with the settings unchanged.
std::optional<SysConfigContent> TQELForm::ReadSysConfigFile(const std::string& path)
{
    // Each refusal goes through here, so the flag, the warning and the empty result always come
    // together. The Load handler clears the flag again.
    auto refuse = [this](const QString& message) {
        SysConfigLoadFailed = 1;
        ShowWarning(message);
        return std::nullopt;
    };
    const ConfigFileText file = ReadConfigFileText(FromUtf8(path));
    if (!file.Text)
        return refuse(file.Refusal);
    SysConfigParse parse = ParseSysConfigText(*file.Text, SysConfigContextOfModel());
    switch (parse.Refusal) {
    case SysConfigRefusal::None:
        return std::move(parse.Content);
    case SysConfigRefusal::OtherModel:
        return refuse(OtherModelFileError(ModelName));
    case SysConfigRefusal::Damaged:
        return refuse(kFileContentError);
    case SysConfigRefusal::LogName:
        // The length is passed along, so the message text does not have to end in a null
        // character.
        return refuse(
            QString::fromLatin1(kLogNameMessage.data(), static_cast<qsizetype>(kLogNameMessage.size())));
    case SysConfigRefusal::LogTime:
        return refuse(
            QString::fromLatin1(kLogTimeMessage.data(), static_cast<qsizetype>(kLogTimeMessage.size())));
    }
    // Each listed refusal returns above, so this is reached only for a value outside the list,
    // which is treated as damaged content.
    return refuse(kFileContentError);
}

// Expects content that ReadSysConfigFile has accepted. The settings go first and the list last;
// apart from the crest factor, the new settings wait for the bulk apply.
void TQELForm::ApplySysConfig(const SysConfigContent& content)
{
    const SysConfigContext context = SysConfigContextOfModel();
    const bool multi = ModelClass >= 3;
    const ConfigValues& values = content.Settings;

    LogCheck->SetCheckedNoClick(content.LogOn);
    LogTimeEdit->SetTextNoChange(FromUtf8(content.LogTime));
    LogFileNameEdit->SetTextNoChange(FromUtf8(content.LogFileName));

    for (int block = 0; block < SysConfigBlockCount(context.Layout); ++block)
        SetConfigColumns(SysConfigColumns(context.Layout, ModelClass, block), SettingsPageControl, values);
    SetConfigColumns(IntegratorColumns(context.Layout), SettingsPageControl, values);
    // Tells SendLoadedElementValues that the loaded arrays hold this file's values. For classes 1
    // and 2 it is cleared, and the Load handler clears it once the bulk apply has run.
    ElementValuesLoaded = multi ? 1 : 0;

    // The list: reset to its first rows, then grown to the file's rows.
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    const int resetRows = ListResetRows(context.Layout);
    // Done before the row count changes, because the last row to clear is taken from the old
    // count.
    grid->ClearCells(1, multi ? 5 : 4, 1, grid->RowCount() - 1);
    // One row is added for the heading. With 6 reset rows, a file of 9 items gives 10 grid rows; a
    // file of 4 gives 7, and rows 5 and 6 are filled by the loop further down.
    grid->SetRowCount(std::max(resetRows, static_cast<int>(content.List.size())) + 1);
    int row = 0;
    for (const SysConfigListRow& listRow : content.List) {
        ++row;
        grid->SetCells(0, row, FromUtf8(listRow.Number));
        grid->SetCells(1, row, FromUtf8(listRow.Function));
        if (multi)
            grid->SetCells(2, row, FromUtf8(listRow.Element));
    }
    // Rows a shorter list leaves take a new row's names, so that every row polls the item it
    // shows rather than the one it held before the file.
    for (++row; row < grid->RowCount(); ++row) {
        // The row counter carries on from the last file row, so the numbering continues without a
        // gap and no loaded row is overwritten.
        grid->SetCells(0, row, QString::number(row));
        SetDefaultRowNames(grid, row);
    }
    ListItemCount = grid->RowCount() - 1;
    // Slot 0 carries the number of items. It is updated together with ListItemCount, before the
    // codes of rows 1 to ListItemCount are derived anew from the grid.
    ListItemCodes[0] = ListItemCount;
    for (int each = 1; each <= ListItemCount; ++each)
        ListItemToCode(each);
}

// Sends the loaded scaling and sensor ratios of slots firstSlot to lastSlot, both included, where
// they differ from the cache, then puts the page back to the chosen elements. Without loaded
// values, or below class 3, it does nothing.
void TQELForm::SendLoadedElementValues(int firstSlot, int lastSlot)
{
    if (ModelClass < 3 || !ElementValuesLoaded)
        return;
    for (int element = firstSlot; element <= lastSlot && element < kElementSlots; ++element) {
        for (int entry = 0; entry < static_cast<int>(ScalingEntry::Count); ++entry) {
            const int loaded = LoadedScaling[static_cast<size_t>(element * ScalingEntry::Count + entry)];
            const int sent =
                SentSettings34[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))];
            // An unchanged value costs no command: with 1000 both loaded and in the cache, the
            // entry is passed over.
            if (loaded == sent)
                continue;
            // The element setters read the page: it shows the element being sent meanwhile.
            if (entry % 2 == 0) {
                // Even entries are states and odd ones ratios. The box is set without a click, so
                // the setter on the next line is the one that sends, and it sends for this element
                // rather than for the one selected on the page.
                ScalingBoxOf(*this, entry)->SetCheckedNoClick(loaded == 1);
                SetElementScalingState(element, ScalingKindOf(entry));
            } else {
                ScalingEditOf(*this, entry)->SetTextNoChange(QString::fromStdString(ThousandthsText(loaded)));
                SetElementScalingRatio(element, ScalingKindOf(entry));
            }
            // Once the connection is lost the remaining entries are dropped and the page is not
            // restored, so its controls may still show the element that was being sent.
            if (OffLine)
                return;
        }
        for (int x = 0; x < static_cast<int>(ExtRatioEntry::Count); ++x) {
            const int loaded = LoadedExtRatio[static_cast<size_t>(element * ExtRatioEntry::Count + x)];
            if (loaded == SentSettings34[Settings34::ExtRatio(element, static_cast<ExtRatioEntry::Field>(x))])
                continue;
            (x == 0 ? Ext1Edit : Ext2Edit)->SetTextNoChange(QString::fromStdString(ThousandthsText(loaded)));
            // The edit has to be filled before this call, as the setter takes the ratio from it.
            SetElementExtRatio(element, x == 0 ? "Ext1" : "Ext2");
            if (OffLine)
                return;
        }
    }
    // The page shows the chosen elements again, as the instrument now holds them.
    const int shown = SentSettings34[Settings34::ScalingElement];
    // The click handlers of the three boxes are set aside while the states are shown, so that
    // updating a box cannot be taken for a user's click and send the setting again.
    std::array<TNotifyEvent, 3> handlers;
    std::array<TCheckBox*, 3> boxes{RatioVTCheck, RatioCTCheck, RatioSFCheck};
    for (size_t i = 0; i < boxes.size(); ++i) {
        handlers[i] = std::move(boxes[i]->OnClick);
        // A handler that has been moved from is not guaranteed to be empty, so it is cleared
        // explicitly.
        boxes[i]->OnClick = nullptr;
    }
    for (const char* kind : {"VT", "CT", "SF"}) {
        ShowScalingState(shown, kind);
        ShowElementScalingRatio(shown, kind);
    }
    // Nothing between the removal and this loop may return early, or the boxes would stay without
    // their handlers and ignore the user's clicks.
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->OnClick = std::move(handlers[i]);
    // Read separately from the scaling element: the page may show the scaling of one element and
    // the sensor ratios of another.
    const int extShown = SentSettings34[Settings34::ExtRatioElement];
    ShowElementExtRatio(extShown, "Ext1");
    ShowElementExtRatio(extShown, "Ext2");
}
