// The settings recall of the single-element family (the QEL-4201E edition included): its
// dump into the class 2 page, its test report twins, the status strips, the range lists,
// the list rows, the integrator and analog output fields and `SentSettings2`.
#include "app/Qel.h"

#include "recall/RecallTexts.h"
#include "recall/SettingsDump.h"

namespace {

// Compared with ModelName to leave out the external input controls, which this edition does not
// have.
const char* const kEEdition = "QEL-4201E";

QString Text(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Reads and decodes the dump completely before anything is applied, so a failed read or decode
// returns 0 with controls and kept settings unchanged. Returns 1 once ApplyRecalledSettings2 has
// run.
int TQELForm::RecallSettingsClass2()
{
    // The expected length depends on the firmware version as well as the model class.
    std::string dump = ReadSettingsDump(DumpQuery(2), ExpectedDumpLength(2, FirmwareVersion));
    if (dump.empty())
        return 0;
    std::optional<SettingsDump2> recalled = DecodeSettingsDump2(dump, ModelName);
    if (!recalled)
        return 0;
    ApplyRecalledSettings2(*recalled);
    return 1;
}

// Carries one decoded dump into the controls and the kept copies: general settings go to
// SentSettings2, range skipping to RangeState.RangeSkipFlags and range indexes to
// RangeState.RangeIndex. Status texts and enabled states are often derived from a control's
// ItemIndex instead of the dump, so the control has to be set before its status strip.
void TQELForm::ApplyRecalledSettings2(const SettingsDump2& d)
{
    using namespace Settings2;
    const bool eEdition = ModelName == kEEdition;
    // Empty when the dump has no external input part; every use below is guarded, and the matching
    // kept values then stay as they were.
    const std::optional<Class2ExtInputs>& ext = d.ExtInputs;

    // The current input in use and the sensor ratio edits it enables.
    RecallRadioItem(ExtState, d.CurrentInput);
    SentSettings2[Settings2::CurrentInput] = d.CurrentInput;
    // The input that the current range byte names: 0 the internal current, 1 Ext1, 2 Ext2. It is a
    // separate field from d.CurrentInput, which sets the radio group, and it drives the sensor
    // edits and the range handling below.
    const int input = d.CurrentRanges.ActiveInput;
    RecallStatusPair(MeasExtStatusLab, ReportMeasExtStatusLab,
                     input == 1 ? QStringLiteral("Ext1") : (input == 2 ? QStringLiteral("Ext2") : QString()),
                     std::nullopt);
    if (!eEdition) {
        // Only the ratio edit of the input in use is open for entry; with the internal current
        // both pairs are closed.
        for (TEdit* edit : {Ext1Edit, TestReportExt1Edit})
            RecallEditState(edit, input == 1);
        for (TEdit* edit : {Ext2Edit, TestReportExt2Edit})
            RecallEditState(edit, input == 2);
    }

    // Range skipping: the captions of the range readouts name the input in use.
    RangeState.RangeSkipFlags[RangeSkip2::On] = d.RangeSkipping;
    RecallCheckBox(VAExtConfigCheckBox, d.RangeSkipping == 1);
    RecallCheckBox(TestReportVAExtConfigCheckBox, d.RangeSkipping == 1);
    const bool skipping = d.RangeSkipping == 1;
    // The input's name appears only while skipping is on: with d.CurrentInput 1 the current box
    // reads "Ext1-Range-Config" when skipping and "I-Range" when not.
    const QString currentName = !skipping             ? QStringLiteral("I")
                                : d.CurrentInput == 1 ? QStringLiteral("Ext1")
                                : d.CurrentInput == 2 ? QStringLiteral("Ext2")
                                                      : QStringLiteral("I");
    const QString config = skipping ? QStringLiteral("-Range-Config") : QStringLiteral("-Range");
    MeasVoltRangeGroupBox->SetCaption("V" + config);
    ReportMeasVoltRangeGroupBox->SetCaption("V" + config);
    MeasCurrentRangeGroupBox->SetCaption(currentName + config);
    ReportMeasCurrentRangeGroupBox->SetCaption(currentName + config);

    // The kept ranges and peak-over ranges, with their last-sent copies.
    auto keep = [this](size_t first, size_t lastSent, const auto& flags) {
        // Copies the flags into two blocks of RangeSkipFlags at the same offset, the working one
        // and the last-sent one, so that after a recall the two agree. The length comes from the
        // dump's array, which differs by input.
        for (size_t k = 0; k < flags.size(); ++k) {
            RangeState.RangeSkipFlags[first + k] = flags[k];
            RangeState.RangeSkipFlags[lastSent + k] = flags[k];
        }
    };
    auto peakOver = [this](size_t entry, size_t lastSent, int value) {
        RangeState.RangeSkipFlags[entry] = value;
        RangeState.RangeSkipFlags[lastSent] = value;
    };
    keep(RangeSkip2::VoltKeep, RangeSkip2::LastSentVoltKeep, d.VoltRangeKept);
    peakOver(RangeSkip2::VoltPeakOver, RangeSkip2::LastSentVoltPeakOver, d.VoltPeakOver);
    keep(RangeSkip2::CurrentKeep, RangeSkip2::LastSentCurrentKeep, d.CurrentRangeKept);
    peakOver(RangeSkip2::CurrentPeakOver, RangeSkip2::LastSentCurrentPeakOver, d.CurrentPeakOver);
    if (ext) {
        keep(RangeSkip2::Ext1Keep, RangeSkip2::LastSentExt1Keep, ext->Ext1RangeKept);
        peakOver(RangeSkip2::Ext1PeakOver, RangeSkip2::LastSentExt1PeakOver, ext->Ext1PeakOver);
        keep(RangeSkip2::Ext2Keep, RangeSkip2::LastSentExt2Keep, ext->Ext2RangeKept);
        peakOver(RangeSkip2::Ext2PeakOver, RangeSkip2::LastSentExt2PeakOver, ext->Ext2PeakOver);
    }

    // Crest factor; its column names the ranges of the check groups and choosers.
    RecallRadioItem(CFSetup1, d.CrestFactor);
    SentSettings2[CrestFactorSetting] = d.CrestFactorSetting;
    RecallStatusPair(MeasCFStatusLab1, ReportMeasCFStatusLab1,
                     Text(CrestFactorStatusText(d.CrestFactorSetting)), std::nullopt);
    // Setting 0 is CF3; any other value uses the CF6 range table, CF6A included. All range
    // captions below depend on this, so the crest factor is handled before the ranges.
    const bool cf6 = d.CrestFactorSetting != 0;
    RecallKeptRanges(RangeInput::Voltage, cf6, VoltRangeConfig1, VoltPeakOver, d.VoltPeakOver);
    RecallKeptRanges(RangeInput::Current, cf6, CurrentRangeConfig1, CurrentPeakOver, d.CurrentPeakOver);
    if (ext) {
        RecallKeptRanges(RangeInput::Ext1, cf6, Ext1RangeConfig, Ext1PeakOver, ext->Ext1PeakOver);
        RecallKeptRanges(RangeInput::Ext2, cf6, Ext2RangeConfig, Ext2PeakOver, ext->Ext2PeakOver);
    }

    SentSettings2[Settings2::SentMeasureMode] = d.MeasureMode;
    RecallRadioItem(MeasMode1, d.MeasureMode);
    // The text follows the item the group now holds, which is why the group is set first.
    RecallStatusPair(MeasMeasModeStatusLab1, ReportMeasMeasModeStatusLab1,
                     Text(MeasureModeStatusText(2, MeasMode1->ItemIndex())), std::nullopt);
    FillEnlargeItems();

    // The voltage has a single input, so its list of other groups is empty.
    RecallRangeByte(RangeInput::Voltage, d.VoltRange.Auto, d.VoltRange.Index, cf6,
                    {{VoltAutoCheckBox1, TestReportVoltAutoCheckBox1},
                     {VoltRange1, TestReportVoltRange1},
                     {},
                     {MeasVoltRangeAutoLab, ReportMeasVoltRangeAutoLab},
                     {MeasVoltRangeLab, ReportMeasVoltRangeLab},
                     {}});

    // The byte of the input in use decides Auto; a fixed range writes the indexes of all three inputs.
    const std::array<RangeInput, 3> inputs{RangeInput::Current, RangeInput::Ext1, RangeInput::Ext2};
    // inputs, groups and indexes share one order, and input picks from all three, so it must be 0,
    // 1 or 2. Changing the order of one means changing the others.
    const std::array<std::vector<TRadioGroup*>, 3> groups{
        std::vector<TRadioGroup*>{CurrentRange1, TestReportCurrentRange1},
        std::vector<TRadioGroup*>{Ext1Range, TestReportExt1Range},
        std::vector<TRadioGroup*>{Ext2Range, TestReportExt2Range}};
    const std::array<int, 3> indexes{d.CurrentRanges.CurrentRange, d.CurrentRanges.Ext1Range,
                                     d.CurrentRanges.Ext2Range};
    // The QEL-4201E has just the internal current, so the loop stops before the Ext1 and Ext2
    // groups.
    const int inputs2 = eEdition ? 1 : 3;
    // Filled in two steps: the controls of the input in use here, the groups of the remaining
    // inputs in the loop below.
    TRecalledRangeControls current{{CurrentAutoCheckBox1, TestReportCurrentAutoCheckBox1},
                                   groups[static_cast<size_t>(input)],
                                   {},
                                   {MeasCurrentRangeAutoLab, ReportMeasCurrentRangeAutoLab},
                                   {MeasCurrentRangeLab, ReportMeasCurrentRangeLab},
                                   {MeasCurrentRangeUnitLab, ReportMeasCurrentRangeUnitLab}};
    for (int k = 0; k < inputs2; ++k) {
        // The input in use is left to RecallRangeByte after the loop, which also gets its readout
        // labels.
        if (k == input)
            continue;
        const size_t at = static_cast<size_t>(k);
        // Collected before the Auto test, so the other groups are passed on under auto ranging
        // too.
        current.OtherGroups.insert(current.OtherGroups.end(), groups[at].begin(), groups[at].end());
        // Under auto ranging the indexes of the inputs not in use are not taken over; their kept
        // ones stay.
        if (d.CurrentRanges.Auto)
            continue;
        // An index beyond the input's table names no range and changes nothing.
        if (indexes[at] < RangeCount(inputs[at], 2)) {
            // Ext1 has 3 ranges on class 2, so index 2 is stored and 4 is passed over, while Ext2
            // with 6 ranges takes 4. Both the RangeIndex entry and the input's cache are written
            // so that they stay equal.
            RangeState.RangeIndex[static_cast<size_t>(inputs[at])] = indexes[at];
            *RangeCacheOf(inputs[at]) = indexes[at];
        }
    }
    // Comes after the loop because it needs the completed OtherGroups.
    RecallRangeByte(inputs[static_cast<size_t>(input)], d.CurrentRanges.Auto,
                    indexes[static_cast<size_t>(input)], cf6, current);

    FillRangeRadioGroups();

    // Measuring settings, each with its test report twin.
    auto choose = [this](TRadioGroup* group, TRadioGroup* twin, Entry slot, int item) {
        // Sets a group, its test report twin and the kept item from one value, so the three cannot
        // drift apart within a recall.
        RecallRadioItem(group, item);
        RecallRadioItem(twin, item);
        SentSettings2[slot] = item;
    };
    choose(SyncSourceSetup1, TestReportSyncSourceSetup1, SentSyncSource, d.SyncSource);
    const std::string sync = SyncStatusText(SyncSourceSetup1->ItemIndex());
    // An empty text means there is nothing to show for the chosen item, and the strip goes black
    // instead of lime.
    RecallStatusPair(MeasSyncStatusLab, ReportMeasSyncStatusLab, Text(sync), sync.empty() ? clBlack : clLime);
    choose(FilterLineSetup, TestReportFilterLineSetup, SentLineFilter, d.LineFilter);
    // Item 0 is the lit state of both filter strips; any other item is gray.
    RecallStatusPair(MeasLFStatusLab, ReportMeasLFStatusLab, std::nullopt,
                     FilterLineSetup->ItemIndex() == 0 ? clLime : clGray);
    choose(FilterFreqSetup, TestReportFilterFreqSetup, SentFreqFilter, d.FreqFilter);
    RecallStatusPair(MeasFFStatusLab, ReportMeasFFStatusLab, std::nullopt,
                     FilterFreqSetup->ItemIndex() == 0 ? clLime : clGray);
    choose(THDSetup1, TestReportTHDSetup1, SentThdMode, d.ThdMode);
    // An empty text stands for no harmonics mode: it blackens the strip and also closes the two
    // order edits below.
    const std::string harmonics = HarmonicsStatusText(THDSetup1->ItemIndex());
    RecallStatusPair(MeasHrmStatusLab, ReportMeasHrmStatusLab, Text(harmonics),
                     harmonics.empty() ? clBlack : clLime);
    for (TEdit* order : {HarmOrderSetupEdit, TestReportHarmOrderSetupEdit}) {
        RecallEditState(order, !harmonics.empty());
        // The order is written even while the edits are closed, so the recalled number is there
        // when they open.
        order->SetText(QString::number(d.HarmOrder));
    }
    SentSettings2[SentHarmonicsOrder] = d.HarmOrder;
    choose(AutoZeroSetup1, TestReportAutoZeroSetup1, SentAutoZero, d.AutoZero);
    choose(MaxHold1, TestReportMaxHold1, SentMaxHold, d.MaxHold);
    // The items run the other way from the filters: item 1 grays the strip, anything else turns it
    // red.
    RecallStatusPair(MeasMaxHoldStatusLab1, ReportMeasMaxHoldStatusLab1, std::nullopt,
                     MaxHold1->ItemIndex() == 1 ? clGray : clRed);

    choose(UpdateSetup, TestReportUpdateSetup, SentUpdateRate, d.UpdateRate);
    choose(UpdateTimeOutSetup, TestReportUpdateTimeOutSetup, SentRateAutoTimeout, d.RateTimeout);
    // Item 8 is the automatic update rate, the one choice for which the timeout groups are open;
    // it also turns the strip red.
    const bool autoRate = UpdateSetup->ItemIndex() == 8;
    UpdateTimeOutSetup->SetEnabled(autoRate);
    TestReportUpdateTimeOutSetup->SetEnabled(autoRate);
    const std::optional<std::string> rate = UpdateRateStatusText(UpdateSetup->ItemIndex());
    // An item without a status text passes no text at all, which is different from passing an
    // empty one.
    RecallStatusPair(MeasUpdateStatusLab, ReportMeasUpdateStatusLab,
                     rate ? std::optional<QString>(Text(*rate)) : std::nullopt, autoRate ? clRed : clLime);

    choose(AvgState, TestReportAvgState, SentAveragingState, d.AvgState);
    choose(AvgType, TestReportAvgType, SentAveragingType, d.AvgType);
    choose(AvgCount, TestReportAvgCount, SentAveragingCount, d.AvgCount);
    // Item 0 means averaging is on. Type and count were already recalled above, so closing their
    // groups does not lose the values.
    const bool averaging = AvgState->ItemIndex() == 0;
    for (TRadioGroup* group : {AvgType, AvgCount, TestReportAvgType, TestReportAvgCount})
        group->SetEnabled(averaging);
    RecallStatusPair(MeasAvgStatusLab1, ReportMeasAvgStatusLab1,
                     Text(AveragingStatusText(2, AvgCount->ItemIndex())), averaging ? clLime : clGray);

    // Scaling, sensor ratios and analog output; the QEL-4201E has none of them.
    if (ext) {
        // One row per ratio (VT, CT, SF), pairing its controls with its two kept entries so that
        // the loop treats all three alike. Value refers into the dump and copies nothing, which
        // holds because d outlives the loop.
        struct Scaling {
            TCheckBox* Box;
            TCheckBox* TwinBox;
            TEdit* Edit;
            TEdit* TwinEdit;
            TLabel* Label;
            TLabel* TwinLabel;
            ScalingEntry::Field State;
            ScalingEntry::Field Ratio;
            int On;
            const DumpRatio& Value;
        };
        const DumpScaling& s = ext->Scaling;
        const Scaling scalings[] = {
            {RatioVTCheck, TestReportRatioVTCheck, RatioVTEdit, TestReportRatioVTEdit, MeasVTStatusLab,
             ReportMeasVTStatusLab, ScalingEntry::VTState, ScalingEntry::VTRatio, s.VtState, s.VtRatio},
            {RatioCTCheck, TestReportRatioCTCheck, RatioCTEdit, TestReportRatioCTEdit, MeasCTStatusLab1,
             ReportMeasCTStatusLab1, ScalingEntry::CTState, ScalingEntry::CTRatio, s.CtState, s.CtRatio},
            {RatioSFCheck, TestReportRatioSFCheck, RatioSFEdit, TestReportRatioSFEdit, MeasSFStatusLab,
             ReportMeasSFStatusLab, ScalingEntry::SFState, ScalingEntry::SFRatio, s.SfState, s.SfRatio}};
        for (const Scaling& one : scalings) {
            const bool on = one.On == 1;
            RecallCheckBox(one.Box, on);
            RecallCheckBox(one.TwinBox, on);
            RecallEditState(one.Edit, on, false);
            RecallEditState(one.TwinEdit, on, false);
            RecallStatusPair(one.Label, one.TwinLabel, std::nullopt, on ? clLime : clGray);
            // The state is kept as the dump gave it, while the boxes and edits are on only for
            // exactly 1.
            SentSettings2[Settings2::Scaling(one.State)] = one.On;
            RecallRatioEdit(one.Edit, one.Value);
            RecallRatioEdit(one.TwinEdit, one.Value);
            // The ratio is kept whether or not its scaling is on, in the form Milli gives and not
            // as the edit's text.
            SentSettings2[Settings2::Scaling(one.Ratio)] = one.Value.Milli();
        }
        // ExtRatio[0] belongs to Ext1 and ExtRatio[1] to Ext2.
        RecallRatioEdit(Ext1Edit, ext->ExtRatio[0]);
        RecallRatioEdit(TestReportExt1Edit, ext->ExtRatio[0]);
        SentSettings2[ExtRatio(ExtRatioEntry::Ext1)] = ext->ExtRatio[0].Milli();
        RecallRatioEdit(Ext2Edit, ext->ExtRatio[1]);
        RecallRatioEdit(TestReportExt2Edit, ext->ExtRatio[1]);
        SentSettings2[ExtRatio(ExtRatioEntry::Ext2)] = ext->ExtRatio[1].Milli();

        RecallRadioItem(DAFormat, ext->DAFormat);
        SentSettings2[SentDAPreset] = ext->DAFormat;
        DAInteg_H_Edit->SetText(QString::number(ext->DAIntegTime.Hours));
        DAInteg_M_Edit->SetText(QString::number(ext->DAIntegTime.Minutes));
        DAInteg_S_Edit->SetText(QString::number(ext->DAIntegTime.Seconds));
        // Kept as one number of seconds, although the page shows three edits: 1 h 2 min 3 s is
        // 3723.
        SentSettings2[SentDAIntegTime] = ext->DAIntegTime.TotalSeconds();
        // Channels count from 1 in DACH and SentSettings2 but from 0 in the dump, so channel 1
        // comes from entry 0. ApplyDA4Option later reads these kept items back into the same
        // choosers.
        for (int channel = 1; channel <= static_cast<int>(ext->DAChannel.size()); ++channel) {
            const int item = ext->DAChannel[static_cast<size_t>(channel - 1)];
            DACH[static_cast<size_t>(channel)]->SetItemIndex(item);
            SentSettings2[DAChannel(channel)] = item;
        }
    }

    // Grid rows also count from 1, so dump entry 0 goes to row 1.
    for (int row = 1; row <= static_cast<int>(d.ListRows.size()); ++row)
        RecallListRow(ListMeasGrid, row, d.ListRows[static_cast<size_t>(row - 1)], false);

    RecallIntegrator(d.IntegMode, d.IntegFunction, d.IntegTime);

    CopySettingsToReport();
    // Runs last, once the recalled ranges are in place; the page is told whether test report mode
    // is on.
    StartRangePollOnFirstPage(TestReportMode != 0);
}
