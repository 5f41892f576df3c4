// Reading the instrument's settings memory at connection: the dump exchange with its
// length check and resends, the choice of the class's recall, and the recall of the
// basic family.
#include "app/Qel.h"

#include "platform/Clock.h"
#include "recall/RecallTexts.h"
#include "recall/SettingsDump.h"

// Fetches the settings from the instrument and lays them over the form, all or nothing for the
// basic family. RecallInstrumentSettings picks the path by ModelClass; ReadSettingsDump does the
// exchange and returns either a reply of exactly the expected length or an empty string, which
// callers take as failure. A decoded dump then goes to ApplyRecalledSettings1, which fills
// controls, their test report twins, the SentSettings1 cache and the range state. The link state
// OffLine and the counter in ExchangeState are shared with the rest of the form.
std::string TQELForm::ReadSettingsDump(const std::string& query, int length)
{
    // The counter outlives the call, so it is cleared here to give each dump its full number of
    // resends.
    ExchangeState.RetryCount = 0;
    SendCommand(query);
    if (OffLine)
        return {};
    WaitSerialTransmit(static_cast<unsigned>(length));
    std::string reply = ReadReply();
    // Checked after sending and again after reading, so that a lost link ends the exchange at once
    // and is not taken for a reply of the wrong length.
    if (OffLine)
        return {};
    // A reply that is too long is refused just like one that is too short. The query goes out at
    // most four times: once above and three times here, and when the fourth reply is wrong too,
    // RetryCount is 3 and the result is empty.
    while (static_cast<int>(reply.size()) != length) {
        if (ExchangeState.RetryCount >= 3)
            return {};
        SendCommand(query);
        if (OffLine)
            return {};
        WaitSerialTransmit(static_cast<unsigned>(length));
        // A resend gets 100 ms more than the first attempt before its reply is read.
        Sleep(100);
        reply = ReadReply();
        if (OffLine)
            return {};
        ++ExchangeState.RetryCount;
    }
    return reply;
}

// Returns 1 after a complete recall and 0 otherwise. Classes 2, 3 and 4 have their own routines;
// any other ModelClass falls through to the basic dump and is queried as class 1.
int TQELForm::RecallInstrumentSettings()
{
    ExchangeState.RetryCount = 0;
    if (ModelClass == 2)
        return RecallSettingsClass2();
    if (ModelClass == 3 || ModelClass == 4)
        return RecallSettingsMultiElement();

    std::string dump = ReadSettingsDump(DumpQuery(1), ExpectedDumpLength(1, FirmwareVersion));
    if (dump.empty())
        return 0;
    // A field that is not a number refuses the whole dump before anything is changed.
    std::optional<SettingsDump1> recalled = DecodeSettingsDump1(dump);
    if (!recalled)
        return 0;
    ApplyRecalledSettings1(*recalled);
    return 1;
}

// Cannot fail and has no way back, so it must be given only a structure that decoded completely.
void TQELForm::ApplyRecalledSettings1(const SettingsDump1& d)
{
    // Range skipping, the kept ranges and their last-sent copies.
    RangeState.RangeSkipFlags[RangeSkip1::On] = d.RangeSkipping;
    RecallCheckBox(VAConfigCheckBox, d.RangeSkipping == 1);
    RecallCheckBox(TestReportVAConfigCheckBox, d.RangeSkipping == 1);
    const QString config = d.RangeSkipping == 1 ? QStringLiteral("-Range-Config") : QStringLiteral("-Range");
    MeasVoltRangeGroupBox->SetCaption("V" + config);
    ReportMeasVoltRangeGroupBox->SetCaption("V" + config);
    MeasCurrentRangeGroupBox->SetCaption("I" + config);
    ReportMeasCurrentRangeGroupBox->SetCaption("I" + config);
    // Each flag goes to the working block and the last-sent block, which therefore agree after a
    // recall.
    for (size_t k = 0; k < d.VoltRangeKept.size(); ++k) {
        RangeState.RangeSkipFlags[RangeSkip1::VoltKeep + k] = d.VoltRangeKept[k];
        RangeState.RangeSkipFlags[RangeSkip1::LastSentVoltKeep + k] = d.VoltRangeKept[k];
    }
    for (size_t k = 0; k < d.CurrentRangeKept.size(); ++k) {
        RangeState.RangeSkipFlags[RangeSkip1::CurrentKeep + k] = d.CurrentRangeKept[k];
        RangeState.RangeSkipFlags[RangeSkip1::LastSentCurrentKeep + k] = d.CurrentRangeKept[k];
    }

    // Crest factor and the check groups of the kept ranges in its captions.
    RecallRadioItem(CFSetup, d.CrestFactor);
    SentSettings1[Settings1::CrestFactorSetting] = d.CrestFactorSetting;
    // The kept-range captions go by the setting value itself, while the range readouts further
    // down go by the item CFSetup shows.
    const bool cf6 = d.CrestFactorSetting == 1;
    MeasCFStatusLab->SetCaption(QString::fromStdString(CrestFactorStatusText(d.CrestFactorSetting)));
    // No peak-over control is passed for this class, hence the null pointer and the 0.
    RecallKeptRanges(RangeInput::Voltage, cf6, VoltRangeConfig, nullptr, 0);
    RecallKeptRanges(RangeInput::Current, cf6, CurrentRangeConfig, nullptr, 0);
    ReportMeasCFStatusLab->SetCaption(MeasCFStatusLab->Caption());

    // Measurement mode, then the enlarge chooser that names its items by it.
    SentSettings1[Settings1::SentMeasureMode] = d.MeasureMode;
    RecallRadioItem(MeasMode, d.MeasureMode);
    // The text is looked up from the item MeasMode now shows, so the group is recalled first. The
    // missing last argument means only the caption is given, no colour.
    RecallStatusPair(MeasMeasModeStatusLab, ReportMeasMeasModeStatusLab,
                     QString::fromStdString(MeasureModeStatusText(1, MeasMode->ItemIndex())), std::nullopt);
    FillEnlargeItems();

    // Ranges: the readouts read the crest factor 6 table unless CFSetup shows its first item.
    const bool readoutCf6 = CFSetup->ItemIndex() != 0;
    RecallRangeByte(RangeInput::Voltage, d.VoltRange.Auto, d.VoltRange.Index, readoutCf6,
                    {{VoltAutoCheckBox, TestReportVoltAutoCheckBox},
                     {VoltRange, TestReportVoltRange},
                     {},
                     {MeasVoltRangeAutoLab, ReportMeasVoltRangeAutoLab},
                     {MeasVoltRangeLab, ReportMeasVoltRangeLab},
                     {}});
    RecallRangeByte(RangeInput::Current, d.CurrentRange.Auto, d.CurrentRange.Index, readoutCf6,
                    {{CurrentAutoCheckBox, TestReportCurrentAutoCheckBox},
                     {CurrentRange, TestReportCurrentRange},
                     {},
                     {MeasCurrentRangeAutoLab, ReportMeasCurrentRangeAutoLab},
                     {MeasCurrentRangeLab, ReportMeasCurrentRangeLab},
                     {MeasCurrentRangeUnitLab, ReportMeasCurrentRangeUnitLab}});
    // Only a fixed range inside the class 1 table selects an item; with Auto on, or an index of
    // RangeCount or more, this line leaves the group alone.
    if (!d.CurrentRange.Auto && d.CurrentRange.Index < RangeCount(RangeInput::Current, 1))
        CurrentRange->SetItemIndex(d.CurrentRange.Index);
    FillRangeRadioGroups();

    // Measuring settings.
    RecallRadioItem(SyncSourceSetup, d.SyncSource);
    SentSettings1[Settings1::SentSyncSource] = d.SyncSource;
    RecallRadioItem(FilterSetup, d.Filter);
    SentSettings1[Settings1::SentFilter] = d.Filter;
    // Here the caption is left out and only the colour is passed: lime for the first item, gray
    // for the rest.
    RecallStatusPair(MeasFilterStatusLab, ReportMeasFilterStatusLab, std::nullopt,
                     FilterSetup->ItemIndex() == 0 ? clLime : clGray);
    RecallRadioItem(AutoZeroSetup, d.AutoZero);
    SentSettings1[Settings1::SentAutoZero] = d.AutoZero;
    RecallRadioItem(THDSetup, d.ThdMode);
    SentSettings1[Settings1::SentThdMode] = d.ThdMode;
    RecallRadioItem(AVGSetup, d.AvgCount);
    SentSettings1[Settings1::SentAveraging] = d.AvgCount;
    RecallStatusPair(MeasAvgStatusLab, ReportMeasAvgStatusLab,
                     QString::fromStdString(AveragingStatusText(1, AVGSetup->ItemIndex())), std::nullopt);

    // PT and CT scaling.
    const std::pair<TCheckBox*, TEdit*> scaling[] = {{PTCheck, PTEdit}, {CTCheck, CTEdit}};
    const std::pair<TLabel*, TLabel*> scalingLabels[] = {{MeasPTStatusLab, ReportMeasPTStatusLab},
                                                         {MeasCTStatusLab, ReportMeasCTStatusLab}};
    // The index k serves as PtCtEntry::Field as well as the position in the control, label and
    // dump arrays, so all of them must keep PT at 0 and CT at 1.
    for (size_t k = 0; k < 2; ++k) {
        const auto field = static_cast<PtCtEntry::Field>(k);
        RecallCheckBox(scaling[k].first, d.PtCtState[k] == 1);
        SentSettings1[Settings1::PtCtState(field)] = d.PtCtState[k];
        // The colour is taken from the check box, which was set two steps earlier.
        RecallStatusPair(scalingLabels[k].first, scalingLabels[k].second, std::nullopt,
                         scaling[k].first->Checked() ? clLime : clGray);
        RecallRatioEdit(scaling[k].second, d.PtCtRatio[k]);
        SentSettings1[Settings1::PtCtRatio(field)] = d.PtCtRatio[k].Milli();
    }

    // Row 1 of the grid takes entry 0 of the dump; grid row 0 is not written.
    for (int row = 1; row <= static_cast<int>(d.ListRows.size()); ++row)
        RecallListRow(ListMeasGrid, row, d.ListRows[static_cast<size_t>(row - 1)], false);

    RecallIntegrator(d.IntegMode, d.IntegFunction, d.IntegTime);

    RecallRadioItem(MaxHold, d.MaxHold);
    SentSettings1[Settings1::SentMaxHold] = d.MaxHold;
    // On this class item 0 is the active state and turns the label red, whereas the multi-element
    // pages test for item 1 as the inactive one.
    RecallStatusPair(MeasMaxHoldStatusLab, ReportMeasMaxHoldStatusLab, std::nullopt,
                     MaxHold->ItemIndex() == 0 ? clRed : clGray);

    // Runs once all settings above are in place, so the report does not pick up values from before
    // the recall.
    CopySettingsToReport();
    // The flag tells the poll whether a test report mode is set; the multi-element recall passes
    // false instead.
    StartRangePollOnFirstPage(TestReportMode != 0);
}
