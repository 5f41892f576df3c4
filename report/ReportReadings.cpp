// The readings of a test run: each complete ":NUMERIC:VALUE?" reply into the running means, maxima and
// minima of the result grids, the range readouts and lamps, and the Result Interval of every tick.
#include "app/Qel.h"

#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"
#include "platform/Clock.h"

namespace {

constexpr int kAverageColumn = 4;
constexpr int kMaximumColumn = 5;
constexpr int kMinimumColumn = 6;
constexpr int kJudgedItemCount = 8;
// Row 1 of the result grids lands in row 30 of TestReportTempGrid and row 9 in row 38.
constexpr int kTempLimitRowOffset = 29;

// A null maximum leaves both extreme columns as they were. The minimum is dereferenced whenever a
// maximum is given, so the two must then come together.
void WriteResultRow(TQELForm& f, int row, const QString& average, const QString* maximum,
                    const QString* minimum)
{
    for (TStringGrid* grid : {f.ReportResultMeasGrid, f.ReportResultMeasGrid1, f.TestReportTempGrid}) {
        const int r = grid == f.TestReportTempGrid ? row + kTempLimitRowOffset : row;
        grid->SetCells(kAverageColumn, r, average);
        if (maximum != nullptr) {
            grid->SetCells(kMaximumColumn, r, *maximum);
            grid->SetCells(kMinimumColumn, r, *minimum);
        }
    }
}

} // namespace

void TQELForm::HandleReportReply(bool serial)
{
    // A reply that comes after the end of the run is dropped: the judgement has seen the grids.
    if (!Measuring)
        return;
    auto process = [this, serial] {
        if (serial)
            ProcessReportReply();
        else
            SyncProcessReportReply();
    };
    // The reply that ends the run is taken before the judgement, so the verdicts match the grids.
    const bool endsHere = ReportRun.ReportElapsedSeconds >= ReportRun.ReportStopSeconds;
    // With a stop at 60 s, a reply at 59 s is checked first and processed after; one at 60 s is
    // processed first, then CheckReportRunEnd runs.
    if (endsHere)
        process();
    CheckReportRunEnd();
    // A reply has arrived, so the timeout counts start again from zero whichever order was taken.
    ExchangeState.TimeoutRounds = 0;
    ExchangeState.TimeoutCount = 0;
    if (!endsHere)
        process();
}

// Parses the stored reply text into the targets, then copies the formatted texts into the grids.
// StoreNumericReply has to run first, because the rows and the range warning below are read from
// what it stored.
void TQELForm::ProcessReportReply()
{
    NumericValueState state = NumericFormatState();
    unsigned elapsed = 0;
    NumericValueTargets targets = NumericFormatTargets(elapsed);
    const bool class1 = ModelClass == 1;
    std::span<const int> list =
        class1 ? std::span<const int>(NumericItemList) : std::span<const int>(NumericItemList2);
    StoreNumericReply(state, targets, list, ExchangeState.ReplyText);

    FirstReplyPending = 0;
    // Set by the first reply taken while averaging; later replies leave it alone.
    if (ReportRun.ReportAveraging && !ReportRun.ReportFirstSample)
        ReportRun.ReportFirstSample = true;
    if ((class1 ? TestReportVoltAutoCheckBox : TestReportVoltAutoCheckBox1)->Checked())
        ShowAutoRange("Volt");
    if ((class1 ? TestReportCurrentAutoCheckBox : TestReportCurrentAutoCheckBox1)->Checked())
        ShowAutoRange("Current");

    // Sampling method 0 shows extremes from the first reply, the other methods only once averaging
    // is on. Until then the Max and Min cells keep their content.
    const bool showExtremes = ReportRun.SamplingMethod == 0 || ReportRun.ReportAveraging;
    const ItemStoreView store = targets.Store;
    for (int row = 1; row <= kJudgedItemCount; ++row) {
        const int index = ItemStoreIndex(ModelClass, ListItemCodes[static_cast<std::size_t>(row)]);
        // An item the store does not hold is skipped, so its row keeps its former texts.
        if (!store.Holds(index))
            continue;
        const auto i = static_cast<std::size_t>(index);
        const QString average = QString::fromStdString(store.ValueText[i]);
        const QString maximum = QString::fromStdString(store.MaxText[i]);
        const QString minimum = QString::fromStdString(store.MinText[i]);
        // The minimum can be passed every time, because a null maximum keeps it from being used.
        WriteResultRow(*this, row, average, showExtremes ? &maximum : nullptr, &minimum);
    }
    const int warn = ItemStoreIndex(ModelClass, class1 ? kCodeWarn : kFuncWarn);
    // An empty warning text is no reading and leaves the warning display untouched.
    if (store.Holds(warn) && !store.ValueText[static_cast<std::size_t>(warn)].empty())
        ShowRangeWarning(store.ValueText[static_cast<std::size_t>(warn)]);
}

void TQELForm::SyncProcessReportReply() { ProcessReportReply(); }

void TQELForm::UpdateReportInterval()
{
    // The step works on the run's state and the current tick count, so this row advances without
    // any reply from the instrument.
    const ReportIntervalShown shown = StepReportInterval(ReportInterval, ReportRun, GetTickCount());
    const QString average = QString::fromStdString(shown.Average);
    const QString maximum = QString::fromStdString(shown.Maximum.value_or(std::string()));
    const QString minimum = QString::fromStdString(shown.Minimum.value_or(std::string()));
    // The maximum alone decides whether extremes are written; the empty strings made above for
    // absent ones stay out of the grids.
    WriteResultRow(*this, kIntervalRow, average, shown.Maximum ? &maximum : nullptr, &minimum);
}
