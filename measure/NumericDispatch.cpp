// The numeric reply dispatch: every field into the item store, then the readouts of
// the run (list grid, range readout, lamps, item boxes) and the integration panel.
#include "app/Qel.h"

#include <algorithm>

#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"

namespace {

// The store of the connected class as the formatter sees it.
ItemStoreView StoreOf(TQELForm& f) { return f.ModelClass == 1 ? f.ItemStore.View() : f.ItemStore2.View(); }

// The harmonics formula last sent or recalled, of the connected class group (2 = OFF).
int SentThdMode(const TQELForm& f)
{
    // The default branch serves classes 3 and 4, which share one settings array.
    switch (f.ModelClass) {
    case 1:
        return f.SentSettings1[Settings1::SentThdMode];
    case 2:
        return f.SentSettings2[Settings2::SentThdMode];
    default:
        return f.SentSettings34[Settings34::SentThdMode];
    }
}

} // namespace

// Copies the form's flags and selections into one value, so the formatter gets them as they stood
// when the reply was taken up.
NumericValueState TQELForm::NumericFormatState()
{
    TQELForm& f = *this;
    NumericValueState state;
    state.ModelClass = f.ModelClass;
    state.Measuring = f.Measuring != 0;
    state.FirstReplyPending = f.FirstReplyPending != 0;
    state.TestReportMode = f.TestReportMode != 0;
    state.SentThdMode = SentThdMode(f);
    state.CurrentInput = f.ModelClass == 1 ? 0 : f.CurrentInput();
    state.TrendAuto = f.TrendAutoManual->ItemIndex() == 0;
    state.SamplingMethod = f.ReportRun.SamplingMethod;
    state.ReportAveraging = f.ReportRun.ReportAveraging;
    state.ReportFirstSample = f.ReportRun.ReportFirstSample;
    return state;
}

NumericValueTargets TQELForm::NumericFormatTargets(unsigned& elapsed)
{
    // The result holds the address of `elapsed`, so the caller's variable must outlive it.
    // `Report` is filled for classes 1 and 2 only; other classes leave it as constructed.
    NumericValueTargets targets;
    targets.Store = StoreOf(*this);
    if (ModelClass == 1)
        targets.Report = {ReportStats.ReportSum, ReportStats.ReportSumExp, ReportStats.ReportCount};
    else if (ModelClass == 2)
        targets.Report = {ReportStats2.ReportSum, ReportStats2.ReportSumExp, ReportStats2.ReportCount};
    targets.IntegElapsedSeconds = &elapsed;
    for (int quantity = 0; quantity < 3; ++quantity)
        targets.TrendUnitText[quantity] = TrendUnitText[quantity];
    return targets;
}

// Stores the whole reply first and only then refreshes the displays, because grid, warning and
// integration panel read their texts back from the item store.
void TQELForm::ProcessNumericReply()
{
    NumericValueState state = NumericFormatState();
    // Seeded with the present count, so a reply that brings no time writes the same value back
    // after the store call.
    unsigned elapsed = static_cast<unsigned>(IntegState.IntegElapsedSeconds);
    NumericValueTargets targets = NumericFormatTargets(elapsed);

    std::span<const int> list =
        ModelClass == 1 ? std::span<const int>(NumericItemList) : std::span<const int>(NumericItemList2);
    StoreNumericReply(state, targets, list, ExchangeState.ReplyText);
    IntegState.IntegElapsedSeconds = static_cast<int>(elapsed);
    // The TIME item also sets the integration time digits.
    const int count = std::clamp(list[0], 0, static_cast<int>(list.size()) - 1);
    for (int i = 1; i <= count; ++i) {
        // Class 1 codes compare directly; codes of the other classes may carry an element part, so
        // only their function index is compared. One hit is enough, hence the break.
        if (ModelClass == 1 ? list[i] == kCodeTime : ItemFunctionIndex(list[i]) == kFuncTime) {
            FormatIntegElapsed();
            break;
        }
    }

    const bool voltAuto = (ModelClass == 1 ? VoltAutoCheckBox : VoltAutoCheckBox1)->Checked();
    const bool currentAuto = (ModelClass == 1 ? CurrentAutoCheckBox : CurrentAutoCheckBox1)->Checked();
    // Also false when nothing is being measured, so a poll for the integrator alone takes the
    // scale-only branch below.
    const bool readoutShown = Measuring && !IntegState.Integrating && !IntegState.IntegStopping;
    if (!readoutShown) {
        // The range readout rests while an integration runs; the waveforms are still scaled by the
        // ranges the instrument reports.
        if (voltAuto)
            FollowAutoRangeScale("Volt");
        if (currentAuto)
            FollowAutoRangeScale("Current");
    }
    if (Measuring) {
        // Cleared only after the store call, which still got it as set through the snapshot.
        // MeasItemStartBtnClick can raise it again for the next run.
        FirstReplyPending = 0;
        if (readoutShown) {
            if (voltAuto)
                ShowAutoRange("Volt");
            if (currentAuto)
                ShowAutoRange("Current");
        }
        const bool multi = ModelClass >= 3;
        TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
        // Value, maximum and minimum fill three neighbouring columns: 3, 4 and 5 on classes 3 and
        // 4, otherwise 2, 3 and 4.
        const int first = multi ? 3 : 2;
        ItemStoreView store = StoreOf(*this);
        for (int row = 1; row <= ListItemCount && row < static_cast<int>(ListItemCodes.size()); ++row) {
            int index = ItemStoreIndex(ModelClass, ListItemCodes[row]);
            // A row whose code has no place in the store keeps the cells it had.
            if (!store.Holds(index))
                continue;
            grid->SetCells(first, row, QString::fromStdString(store.ValueText[index]));
            grid->SetCells(first + 1, row, QString::fromStdString(store.MaxText[index]));
            grid->SetCells(first + 2, row, QString::fromStdString(store.MinText[index]));
        }
        // WARN: class 1 code 28, classes 2-4 slot 40 (element part 0).
        const std::string& warn = ModelClass == 1 ? ItemStore.ItemValueText[kCodeWarn + 1]
                                                  : ItemStore2.ItemValueText[kFuncWarn + 1];
        if (!warn.empty())
            ShowRangeWarning(warn);
        ShowItemBoxValues();
        if (!TestReportMode && ModelClass >= 2)
            AddTrendPoint();
    }

    // Stands outside the `Measuring` block because an integration can be polled without a
    // measuring run. SendPollQuery counts the closing polls up to the limit, so the comparison
    // includes equality: with a limit of 2, the reply to the second closing poll arrives at count
    // 2 and is still shown.
    if (IntegState.Integrating ||
        (IntegState.IntegStopping && IntegState.IntegStopPolls <= IntegState.IntegStopPollLimit)) {
        if (IntegState.Integrating)
            CheckIntegTimeout();
        // MeasTimerTimer raises this count after each poll it sends during an integration, up to
        // 3. At a count of 1 the panel keeps its old contents; from 2 on it is refreshed.
        if (IntegState.IntegPollCount >= 2)
            ShowIntegValues();
    }
}

void TQELForm::SyncProcessNumericReply() { ProcessNumericReply(); }

// Shows three consecutive store slots, starting at a base chosen by model class and integration
// function, either for one element in the labels or for all of them in the grid.
void TQELForm::ShowIntegValues()
{
    const bool ampere = IntegFunc->ItemIndex() == 1;
    const int base = ModelClass == 1 ? (ampere ? 23 : 20) : (ampere ? 35 : 32);
    if (ModelClass >= 3 && IntegElementRadioGroup->ItemIndex() == 4) {
        // Each part spans 50 slots, and the text array is shifted by one. With base 32, part 2 and
        // row 1 read index 2 * 50 + 32 + 1 - 1 + 1 = 133 and fill column 3.
        for (int part = 0; part <= 3; ++part)
            for (int r = 1; r <= 3; ++r)
                IntegElemAllMeasGrid->SetCells(
                    part + 1, r,
                    QString::fromStdString(ItemStore2.ItemValueText[part * 50 + base + r - 1 + 1]));
        return;
    }
    TLabel* numbers[] = {IntegMeas, IntegMeas1, IntegMeas2};
    TLabel* units[] = {IntegMeasUnit, IntegMeasUnit1, IntegMeasUnit2};
    // A radio group without a selection (-1) falls back to part 0, so the slot never goes
    // negative.
    int part = ModelClass >= 3 ? std::clamp(IntegElementRadioGroup->ItemIndex(), 0, 3) : 0;
    for (int r = 1; r <= 3; ++r) {
        int slot = part * 50 + base + r - 1;
        const std::string& text =
            ModelClass == 1 ? ItemStore.ItemValueText[slot + 1] : ItemStore2.ItemValueText[slot + 1];
        // Only the first blank splits the text: "12.3 Wh" becomes "12.3" and "Wh".
        size_t blank = text.find(' ');
        // A text without a blank shows neither number nor unit.
        std::string number = blank == std::string::npos ? std::string() : text.substr(0, blank);
        std::string unit = blank == std::string::npos ? std::string() : text.substr(blank + 1);
        numbers[r - 1]->SetCaption(QString::fromStdString(number));
        units[r - 1]->SetCaption(QString::fromStdString(unit));
    }
}
