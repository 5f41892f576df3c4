// The settings recall of the three- and two-element families: the first dump part into
// the class 3-4 pages, status strips, range lists, integrator and analog output fields
// and `SentSettings34`; the second part, the instrument's display list, into the list
// rows of `ListMeasGrid1`.
#include "app/Qel.h"

#include "recall/RecallTexts.h"
#include "recall/SettingsDump.h"

namespace {

// Brings the form in line with the instrument in two stages, each a query, a length-checked read
// and a decode, and a stage is applied only once its dump has decoded. RecallSettingsMultiElement
// drives this: ApplyRecalledSettings34 takes the first structure, ApplyDisplayListTables the
// second, and the range poll starts after both. Many values go two ways, to a control on the page
// and to an entry of SentSettings34 or RangeState, so that page and cache start out equal to what
// the instrument reported. Order counts in the first stage, because captions, colours and enabled
// states are derived from the ItemIndex of groups recalled just before.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The three ratio edits of the scaling, in the order of their cache fields.
struct ScalingControls {
    TCheckBox* Box;
    TEdit* Edit;
    // Scaling(element, State) turns this field into the SentSettings34 index from which the check
    // box is set.
    ScalingEntry::Field State;
    ScalingEntry::Field Ratio;
};

} // namespace

// Returns 1 when both parts were read, decoded and applied, and 0 at the first step that fails. A
// result of 0 therefore does not mean an unchanged form: a failure in the second part comes after
// ApplyRecalledSettings34 has already run.
int TQELForm::RecallSettingsMultiElement()
{
    std::string dump =
        ReadSettingsDump(DumpQuery(ModelClass, 1), ExpectedDumpLength(ModelClass, FirmwareVersion, 1));
    if (dump.empty())
        return 0;
    // The firmware version and the high-current flag go into the decoder as well as the bytes,
    // since the layout is not the same for all instruments of these classes. An empty optional
    // means the dump was refused, and nothing has been applied by then.
    std::optional<SettingsDump34> recalled =
        DecodeSettingsDump34(dump, FirmwareVersion, HighCurrentModel != 0);
    if (!recalled)
        return 0;
    ApplyRecalledSettings34(*recalled);

    // The second part; when it fails the settings of the first stay applied.
    std::string lists =
        ReadSettingsDump(DumpQuery(ModelClass, 2), ExpectedDumpLength(ModelClass, FirmwareVersion, 2));
    if (lists.empty())
        return 0;
    std::optional<DisplayListDump> display = DecodeDisplayListDump(lists, FirmwareVersion);
    if (!display)
        return 0;
    ApplyDisplayListTables(*display);

    // Reached only with both parts applied, so the poll does not start on half-recalled settings.
    StartRangePollOnFirstPage(false);
    return 1;
}

// Expects a fully decoded structure and writes it straight to controls and caches. ActiveInput
// must be 0, 1 or 2, because it indexes the three-element arrays of groups and range indexes
// further down.
void TQELForm::ApplyRecalledSettings34(const SettingsDump34& d)
{
    using namespace Settings34;

    // The current input in use: its range group, sensor ratio edits and element choice.
    RecallRadioItem(ExtState, d.CurrentInput);
    SentSettings34[Settings34::CurrentInput] = d.CurrentInput;
    // The input comes from the decoded current range byte, not from CurrentInput: 0 is the direct
    // current input, 1 is Ext1 and 2 is Ext2. It decides which range group and ratio edit are
    // enabled, so with 1 only Ext1Range and Ext1Edit are open and CurrentRange2 is locked.
    const int input = d.CurrentRanges.ActiveInput;
    MeasExtStatusLab1->SetCaption(
        input == 0 ? QString() : (input == 1 ? QStringLiteral("Ext1") : QStringLiteral("Ext2")));
    CurrentRange2->SetEnabled(input == 0);
    ExtElementRadioGroup->SetEnabled(input != 0);
    Ext1Range->SetEnabled(input == 1);
    Ext2Range->SetEnabled(input == 2);
    RecallEditState(Ext1Edit, input == 1);
    RecallEditState(Ext2Edit, input == 2);

    // Range skipping: the captions of the range readouts name the input in use.
    RangeState.RangeSkipFlags[RangeSkip34::On] = d.RangeSkipping;
    RecallCheckBox(VAExtConfigCheckBox, d.RangeSkipping == 1);
    const bool skipping = d.RangeSkipping == 1;
    const QString config = skipping ? QStringLiteral("-Range-Config") : QStringLiteral("-Range");
    // The input is named only while skipping is on. With CurrentInput 2 the caption becomes
    // "Ext2-Range-Config" when skipping and plain "I-Range" when not.
    const QString currentName = !skipping             ? QStringLiteral("I")
                                : d.CurrentInput == 1 ? QStringLiteral("Ext1")
                                : d.CurrentInput == 2 ? QStringLiteral("Ext2")
                                                      : QStringLiteral("I");
    MeasVoltRangeGroupBox->SetCaption("V" + config);
    MeasCurrentRangeGroupBox->SetCaption(currentName + config);

    // The kept ranges and peak-over ranges, with their last-sent copies.
    auto keep = [this](size_t first, size_t lastSent, const auto& flags) {
        for (size_t k = 0; k < flags.size(); ++k) {
            RangeState.RangeSkipFlags[first + k] = flags[k];
            RangeState.RangeSkipFlags[lastSent + k] = flags[k];
        }
    };
    auto peakOver = [this](size_t entry, size_t lastSent, int value) {
        RangeState.RangeSkipFlags[entry] = value;
        RangeState.RangeSkipFlags[lastSent] = value;
    };
    keep(RangeSkip34::VoltKeep, RangeSkip34::LastSentVoltKeep, d.VoltRangeKept);
    peakOver(RangeSkip34::VoltPeakOver, RangeSkip34::LastSentVoltPeakOver, d.VoltPeakOver);
    // A high-current edition's short dump has no flag for its sixth current range, which keeps its own.
    std::array<int, 6> currentKept = d.CurrentRangeKept;
    // Starting from the flag already in RangeState makes the copy below write that flag back
    // unchanged, instead of overwriting it with a value the dump did not contain.
    if (!d.CurrentRange6Known)
        currentKept[5] = RangeState.RangeSkipFlags[RangeSkip34::CurrentKeep + 5];
    keep(RangeSkip34::CurrentKeep, RangeSkip34::LastSentCurrentKeep, currentKept);
    if (!d.CurrentRange6Known)
        RangeState.RangeSkipFlags[RangeSkip34::LastSentCurrentKeep + 5] = currentKept[5];
    peakOver(RangeSkip34::CurrentPeakOver, RangeSkip34::LastSentCurrentPeakOver, d.CurrentPeakOver);
    keep(RangeSkip34::Ext1Keep, RangeSkip34::LastSentExt1Keep, d.Ext1RangeKept);
    peakOver(RangeSkip34::Ext1PeakOver, RangeSkip34::LastSentExt1PeakOver, d.Ext1PeakOver);
    keep(RangeSkip34::Ext2Keep, RangeSkip34::LastSentExt2Keep, d.Ext2RangeKept);
    peakOver(RangeSkip34::Ext2PeakOver, RangeSkip34::LastSentExt2PeakOver, d.Ext2PeakOver);

    // Crest factor: the CF3 column while CFSetup1 shows its first item.
    RecallRadioItem(CFSetup1, d.CrestFactor);
    SentSettings34[CrestFactorSetting] = d.CrestFactorSetting;
    MeasCFStatusLab2->SetCaption(Text(CrestFactorStatusText(d.CrestFactorSetting)));
    // Read back from CFSetup1 after its recall, so the recall above has to come first. The
    // kept-range captions and both range readouts below share this one choice of column.
    const bool cf6 = CFSetup1->ItemIndex() != 0;
    // The working flags in RangeSkipFlags are already filled at this point, and the peak-over
    // value is handed over beside them for its own control.
    RecallKeptRanges(RangeInput::Voltage, cf6, VoltRangeConfig2, VoltPeakOver, d.VoltPeakOver);
    RecallKeptRanges(RangeInput::Current, cf6, CurrentRangeConfig2, CurrentPeakOver, d.CurrentPeakOver);
    RecallKeptRanges(RangeInput::Ext1, cf6, Ext1RangeConfig, Ext1PeakOver, d.Ext1PeakOver);
    RecallKeptRanges(RangeInput::Ext2, cf6, Ext2RangeConfig, Ext2PeakOver, d.Ext2PeakOver);

    SentSettings34[Settings34::SentMeasureMode] = d.MeasureMode;
    RecallRadioItem(MeasMode1, d.MeasureMode);
    // The caption follows the item MeasMode1 shows now, so the group is recalled before the text
    // is looked up.
    MeasMeasModeStatusLab2->SetCaption(Text(MeasureModeStatusText(ModelClass, MeasMode1->ItemIndex())));
    FillEnlargeItems();

    // The last list is empty because the voltage readout is given no unit label, unlike the
    // current readout below.
    RecallRangeByte(RangeInput::Voltage, d.VoltRange.Auto, d.VoltRange.Index, cf6,
                    {{VoltAutoCheckBox1}, {VoltRange2}, {}, {MeasVoltRangeAutoLab}, {MeasVoltRangeLab}, {}});

    // The byte of the input in use decides Auto; a fixed range writes the indexes of all three inputs.
    const std::array<RangeInput, 3> inputs{RangeInput::Current, RangeInput::Ext1, RangeInput::Ext2};
    const std::array<TRadioGroup*, 3> groups{CurrentRange2, Ext1Range, Ext2Range};
    const std::array<int, 3> indexes{d.CurrentRanges.CurrentRange, d.CurrentRanges.Ext1Range,
                                     d.CurrentRanges.Ext2Range};
    // Only the group of the input in use is listed as the main one; the loop below adds the other
    // two to OtherGroups.
    TRecalledRangeControls current{{CurrentAutoCheckBox1},
                                   {groups[static_cast<size_t>(input)]},
                                   {},
                                   {MeasCurrentRangeAutoLab},
                                   {MeasCurrentRangeLab},
                                   {MeasCurrentRangeUnitLab}};
    // With input 1, for example, CurrentRange2 and Ext2Range become the other groups and, for a
    // fixed range, their indexes are stored here. Ext1 is skipped and handled by RecallRangeByte
    // after the loop, which needs the completed list.
    for (size_t k = 0; k < inputs.size(); ++k) {
        if (static_cast<int>(k) == input)
            continue;
        current.OtherGroups.push_back(groups[k]);
        // An index beyond the input's table names no range and changes nothing.
        if (!d.CurrentRanges.Auto && indexes[k] < RangeCount(inputs[k], ModelClass)) {
            // The index is kept in two places, RangeIndex and the input's own cache, and both must
            // get the same value. Valid indexes run from 0 to RangeCount - 1.
            RangeState.RangeIndex[static_cast<size_t>(inputs[k])] = indexes[k];
            *RangeCacheOf(inputs[k]) = indexes[k];
        }
    }
    RecallRangeByte(inputs[static_cast<size_t>(input)], d.CurrentRanges.Auto,
                    indexes[static_cast<size_t>(input)], cf6, current);

    // Comes after the skip flags, crest factor and range indexes of all inputs have been stored.
    FillRangeRadioGroups();

    // Measuring settings; only a few have test report twins on these classes.
    auto choose = [this](TRadioGroup* group, Entry slot, int item) {
        RecallRadioItem(group, item);
        SentSettings34[slot] = item;
    };
    choose(SyncSourceSetup1, SentSyncSource, d.SyncSource);
    const std::string sync = SyncStatusText(SyncSourceSetup1->ItemIndex());
    // An empty status text also selects black; any text is shown in lime.
    RecallStatusPair(MeasSyncStatusLab1, nullptr, Text(sync), sync.empty() ? clBlack : clLime);
    choose(FilterLineSetup, SentLineFilter, d.LineFilter);
    MeasLFStatusLab1->SetFontColor(FilterLineSetup->ItemIndex() == 0 ? clLime : clGray);
    choose(FilterFreqSetup, SentFreqFilter, d.FreqFilter);
    RecallRadioItem(TestReportFilterFreqSetup, d.FreqFilter);
    MeasFFStatusLab1->SetFontColor(FilterFreqSetup->ItemIndex() == 0 ? clLime : clGray);
    choose(THDSetup1, SentThdMode, d.ThdMode);
    const std::string harmonics = HarmonicsStatusText(THDSetup1->ItemIndex());
    RecallStatusPair(MeasHrmStatusLab1, nullptr, Text(harmonics), harmonics.empty() ? clBlack : clLime);
    // Without a harmonics text the order and PLL source are locked, yet their values are still
    // filled in and cached below, so they are right once the fields are enabled again.
    HarmOrderSetupEdit->SetEnabled(!harmonics.empty());
    HarmSyncStepComboBox->SetEnabled(!harmonics.empty());
    HarmOrderSetupEdit->SetText(QString::number(d.HarmOrder));
    SentSettings34[SentHarmonicsOrder] = d.HarmOrder;
    HarmSyncStepComboBox->SetItemIndex(d.HarmPllSource);
    SentSettings34[SentPllSource] = d.HarmPllSource;
    choose(AutoZeroSetup1, SentAutoZero, d.AutoZero);
    choose(MaxHold1, SentMaxHold, d.MaxHold);
    // Item 1 is the off state here; any other index turns the label red.
    MeasMaxHoldStatusLab2->SetFontColor(MaxHold1->ItemIndex() == 1 ? clGray : clRed);

    choose(UpdateSetup, SentUpdateRate, d.UpdateRate);
    choose(UpdateTimeOutSetup, SentRateAutoTimeout, d.RateTimeout);
    UpdateTimeOutSyncSetupComboBox->SetItemIndex(d.RateTimeoutSync);
    SentSettings34[SentRateAutoSync] = d.RateTimeoutSync;
    // Item 8 is the automatic update rate, the only one for which the timeout and its sync source
    // can be edited. Moving the items of UpdateSetup would break this test.
    const bool autoRate = UpdateSetup->ItemIndex() == 8;
    UpdateTimeOutSetup->SetEnabled(autoRate);
    UpdateTimeOutSyncSetupComboBox->SetEnabled(autoRate);
    const std::optional<std::string> rate = UpdateRateStatusText(UpdateSetup->ItemIndex());
    // An index without a rate text passes no caption, only a colour.
    RecallStatusPair(MeasUpdateStatusLab1, nullptr, rate ? std::optional<QString>(Text(*rate)) : std::nullopt,
                     autoRate ? clRed : clLime);

    choose(AvgState, SentAveragingState, d.AvgState);
    RecallRadioItem(TestReportAvgState, d.AvgState);
    choose(AvgType, SentAveragingType, d.AvgType);
    RecallRadioItem(TestReportAvgType, d.AvgType);
    choose(AvgCount, SentAveragingCount, d.AvgCount);
    RecallRadioItem(TestReportAvgCount, d.AvgCount);
    // Item 0 means averaging is on. When it is off, type and count are locked and the count's
    // caption still goes out, but in gray.
    const bool averaging = AvgState->ItemIndex() == 0;
    AvgType->SetEnabled(averaging);
    AvgCount->SetEnabled(averaging);
    RecallStatusPair(MeasAvgStatusLab2, nullptr, Text(AveragingStatusText(ModelClass, AvgCount->ItemIndex())),
                     averaging ? clLime : clGray);

    // Scaling of every element; the page shows the element chosen.
    RecallRadioItem(RatioElementRadioGroup, d.ScalingElement);
    SentSettings34[ScalingElement] = d.ScalingElement;
    // The cache is filled for all element slots, not just the one shown, because the dump carries
    // the scaling of each. Ratios are cached as the integers from Milli(), while the edits below
    // receive the DumpRatio itself.
    for (int e = 0; e < kElementSlots; ++e) {
        const DumpScaling& s = d.Scaling[static_cast<size_t>(e)];
        SentSettings34[Scaling(e, ScalingEntry::VTState)] = s.VtState;
        SentSettings34[Scaling(e, ScalingEntry::VTRatio)] = s.VtRatio.Milli();
        SentSettings34[Scaling(e, ScalingEntry::CTState)] = s.CtState;
        SentSettings34[Scaling(e, ScalingEntry::CTRatio)] = s.CtRatio.Milli();
        SentSettings34[Scaling(e, ScalingEntry::SFState)] = s.SfState;
        SentSettings34[Scaling(e, ScalingEntry::SFRatio)] = s.SfRatio.Milli();
    }
    // An element byte that names no element leaves the edits as they are.
    const int shown = d.ScalingElement;
    if (shown >= 0 && shown < kElementSlots) {
        const DumpScaling& s = d.Scaling[static_cast<size_t>(shown)];
        const std::pair<ScalingControls, const DumpRatio*> scalings[] = {
            {{RatioVTCheck, RatioVTEdit, ScalingEntry::VTState, ScalingEntry::VTRatio}, &s.VtRatio},
            {{RatioCTCheck, RatioCTEdit, ScalingEntry::CTState, ScalingEntry::CTRatio}, &s.CtRatio},
            {{RatioSFCheck, RatioSFEdit, ScalingEntry::SFState, ScalingEntry::SFRatio}, &s.SfRatio}};
        // The check boxes are set from the cache entries written just above, so that loop has to
        // run first. Each edit then takes its enabled state from its box, which must be recalled
        // before it.
        for (const auto& [controls, ratio] : scalings) {
            RecallCheckBox(controls.Box, SentSettings34[Scaling(shown, controls.State)] == 1);
            RecallRatioEdit(controls.Edit, *ratio);
            RecallEditState(controls.Edit, controls.Box->Checked(), false);
        }
    }
    // The strip lights when at least one VT, CT or SF state is 1 in slots 1 and up. Slot 0 is
    // cached like the others but does not count here.
    bool anyScaling = false;
    for (int e = 1; e < kElementSlots; ++e)
        for (ScalingEntry::Field state :
             {ScalingEntry::VTState, ScalingEntry::CTState, ScalingEntry::SFState})
            anyScaling = anyScaling || SentSettings34[Scaling(e, state)] == 1;
    MeasScalingStatusLab->SetFontColor(anyScaling ? clLime : clGray);

    // Sensor ratios of every element; the edits show the element chosen.
    RecallRadioItem(ExtElementRadioGroup, d.ExtRatioElement);
    SentSettings34[ExtRatioElement] = d.ExtRatioElement;
    // In each pair index 0 is the Ext1 ratio and index 1 the Ext2 ratio.
    for (int e = 0; e < kElementSlots; ++e) {
        SentSettings34[ExtRatio(e, ExtRatioEntry::Ext1)] = d.ExtRatio[static_cast<size_t>(e)][0].Milli();
        SentSettings34[ExtRatio(e, ExtRatioEntry::Ext2)] = d.ExtRatio[static_cast<size_t>(e)][1].Milli();
    }
    // As with the scaling, an element outside the slots leaves both edits alone, and the check
    // keeps the index inside the array.
    if (d.ExtRatioElement >= 0 && d.ExtRatioElement < kElementSlots) {
        RecallRatioEdit(Ext1Edit, d.ExtRatio[static_cast<size_t>(d.ExtRatioElement)][0]);
        RecallRatioEdit(Ext2Edit, d.ExtRatio[static_cast<size_t>(d.ExtRatioElement)][1]);
    }

    // Analog output: format, rated time and the twelve channels.
    RecallRadioItem(DAFormat, d.DAFormat);
    SentSettings34[SentDAPreset] = d.DAFormat;
    DAInteg_H_Edit->SetText(QString::number(d.DAIntegTime.Hours));
    DAInteg_M_Edit->SetText(QString::number(d.DAIntegTime.Minutes));
    DAInteg_S_Edit->SetText(QString::number(d.DAIntegTime.Seconds));
    // The page shows hours, minutes and seconds separately, whereas the cache holds a single
    // total.
    SentSettings34[SentDAIntegTime] = d.DAIntegTime.TotalSeconds();
    // Channels count from 1 in the cache and in the combo arrays but from 0 in the dump: channel
    // 12 reads entry 11 and fills DACH_1[12].
    for (int channel = 1; channel <= kDAChannels; ++channel) {
        const int item = d.DAChannelItem[static_cast<size_t>(channel - 1)];
        const int element = d.DAChannelElement[static_cast<size_t>(channel - 1)];
        SentSettings34[DAChannelItem(channel)] = item;
        SentSettings34[DAChannelElement(channel)] = element;
        // These two pointers are not local to the loop, so after it they still refer to the last
        // channel's combo boxes.
        DAChannelCombo = DACH_1[static_cast<size_t>(channel)];
        DAElementCombo = DACH_Elem[static_cast<size_t>(channel)];
        DAChannelCombo->SetItemIndex(item);
        DAElementCombo->SetItemIndex(element);
    }

    RecallIntegrator(d.IntegMode, d.IntegFunction, d.IntegTime);
    const std::array<TLabel*, 3> readouts{IntegDisplay, IntegDisplay1, IntegDisplay2};
    // The readout captions are copied after RecallIntegrator has run, so grid rows 1 to 3 show
    // what the readouts show at that moment. Row 0 is left untouched.
    for (int row = 1; row <= 3; ++row)
        IntegElemAllMeasGrid->SetCells(0, row, readouts[static_cast<size_t>(row - 1)]->Caption());
    // The picture number is one above the byte: 0 loads set 1 and 3 loads set 4, while 4 loads
    // none.
    RecallRadioItem(IntegElementRadioGroup, d.IntegElement);
    // "All" and a byte without element have no pictures; a missing picture leaves its frame empty.
    if (d.IntegElement >= 0 && d.IntegElement <= 3)
        LoadIntegElementPictures(d.IntegElement + 1);
}

// The codes, elements and group are stored first and unconditionally, so they follow the dump even
// when no list rows can be shown.
void TQELForm::ApplyDisplayListTables(const DisplayListDump& d)
{
    DisplayListCodes = d.DisplayListCodes;
    DisplayListElements = d.DisplayListElements;
    DisplayListGroup = d.DisplayListGroup;
    // A group byte outside 1 to 4 names no group: the rows keep what they show.
    if (!d.ListRows)
        return;
    // Grid rows start at 1 and the decoded rows at 0, so row 1 takes entry 0.
    for (int row = 1; row <= static_cast<int>(d.ListRows->size()); ++row)
        RecallListRow(ListMeasGrid1, row, (*d.ListRows)[static_cast<size_t>(row - 1)], true);
}
