// The range readout while measuring: the instrument's URAN and IRAN texts back to
// range indexes, range radio groups, range labels and waveform scale factors.
#include "app/Qel.h"

#include "measure/ItemCodes.h"
#include "ranges/RangeReadout.h"

namespace {

RangeReadoutQuery AutoRangeQueryOf(TQELForm& f, const std::string& kind)
{
    const bool currentKind = kind == "Current";
    RangeReadoutQuery query;
    query.ModelClass = f.ModelClass;
    query.HighCurrentModel = f.HighCurrentModel != 0;
    query.TestReportMode = f.TestReportMode != 0;
    query.CurrentKind = currentKind;
    query.CurrentInput = f.ModelClass == 1 ? 0 : f.CurrentInput();
    query.CF = f.CrestFactorOfPage();
    if (f.ModelClass == 1)
        query.SourceText = f.ItemStore.ItemValueText[(currentKind ? kCodeIRan : kCodeURan) + 1];
    else
        query.SourceText = f.ItemStore2.ItemValueText[(currentKind ? kFuncIRan : kFuncURan) + 1];
    return query;
}

} // namespace

void TQELForm::ShowAutoRange(const std::string& kind)
{
    const RangeReadout readout = ReadAutoRange(AutoRangeQueryOf(*this, kind));
    if (readout.Ended)
        return;
    // A text that matches no range leaves the index, its cache and the radio group as they were.
    if (readout.RangeIndex) {
        int index = *readout.RangeIndex;
        RangeState.RangeIndex[static_cast<size_t>(readout.Input)] = index;
        if (int* cache = RangeCacheOf(readout.Input))
            *cache = index;
        if (TRadioGroup* group = RangeGroupOf(readout.Input)) {
            int item = RangeSkippingOn() ? ItemIndexOfRange(std::string(RangeKindText(readout.Input)), index)
                                         : index;
            group->SetItemIndex(item); // by program: the click handler does not run
        }
    }
    const bool voltage = readout.Input == RangeInput::Voltage;
    if (readout.NumberLabel) {
        QString number = QString::fromStdString(*readout.NumberLabel);
        (voltage ? MeasVoltRangeLab : MeasCurrentRangeLab)->SetCaption(number);
        (voltage ? ReportMeasVoltRangeLab : ReportMeasCurrentRangeLab)->SetCaption(number);
    }
    if (readout.UnitLabel && !voltage) {
        QString unit = QString::fromStdString(*readout.UnitLabel);
        MeasCurrentRangeUnitLab->SetCaption(unit);
        ReportMeasCurrentRangeUnitLab->SetCaption(unit);
    }
    UpdateWaveScaleFactors(readout.ScaleKind);
}

void TQELForm::FollowAutoRangeScale(const std::string& kind)
{
    const RangeReadout readout = ReadAutoRange(AutoRangeQueryOf(*this, kind));
    if (readout.Ended || !readout.RangeIndex)
        return;
    const double factor =
        WaveScaleFactor(readout.Input, ModelClass, HighCurrentModel != 0, *readout.RangeIndex);
    // A range outside the table leaves the factor as it was.
    if (factor != 0)
        (readout.Input == RangeInput::Voltage ? RangeState.AdVoltScale : RangeState.AdCurrentScale) = factor;
}
