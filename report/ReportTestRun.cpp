// The standby power test run: the method and stop time, Start with its checks and the eleven report
// items, the 250 ms tick with its poll, the end of a run, Stop, the elapsed time and the controls
// that a run locks.
#include "app/Qel.h"

#include <algorithm>
#include <array>

#include "measure/ItemCodes.h"
#include "platform/Charts.h"
#include "platform/Clock.h"
#include "platform/Indicators.h"
#include "platform/ThreadComponent.h"
#include "report/ReportChart.h"

namespace {

// The report items: the eight of limit rows 1-8 ("P", "U", "I", "FU", "LAMB", "CFU", "CFI", "UTHD"),
// then "URAN", "IRAN" and "WARN".
constexpr int kReportItemCount = 11;
// The first eight codes are judged against limits. The ninth limit row, Result Interval, comes
// from the tick times and has no item code here.
constexpr int kJudgedItemCount = 8;
// Order matters: entries 0 to 7 go to ListItemCodes 1 to 8, in the order of the limit rows. Power
// comes first, as 6 here and 16 in the table below, matching kPowerCode1 and kPowerCode2.
constexpr std::array<int, kReportItemCount> kReportItems1 = {6, 0, 3, 15, 11, 12, 13, 17, 26, 27, 28};
constexpr std::array<int, kReportItemCount> kReportItems2 = {16, 0, 8, 25, 21, 22, 23, 27, 38, 39, 40};

// A serial reply must be complete within two further ticks; four given up in a row is a lost link.
constexpr int kSerialTicksPerReply = 1;
constexpr int kLostReplyRounds = 4;

struct StopTimeEdit {
    int Limit; // accepted below this
    const char* Message;
};
constexpr StopTimeEdit kStopHours{10000, " ''HH'' over  range!  0 <= HH  < 10000 !"};
constexpr StopTimeEdit kStopMinutes{60, " ''MM'' over  range!  0 <= MM  < 60 !"};
constexpr StopTimeEdit kStopSeconds{60, " ''SS'' over  range!  0 <= SS  < 60 !"};

// Nothing: an empty edit; otherwise whether the value lies in range.
std::optional<bool> StopTimeInRange(const TEdit* edit, const StopTimeEdit& bounds)
{
    const QString text = edit->Text();
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const long long value = text.toLongLong(&number);
    return number && value >= 0 && value < bounds.Limit;
}

// The value an edit gives the stop seconds; an empty edit counts 0.
unsigned StopTimeValue(const TEdit* edit)
{
    bool number = false;
    const long long value = edit->Text().toLongLong(&number);
    return number && value > 0 ? static_cast<unsigned>(value) : 0U;
}

void WriteStatusRows(TQELForm& f, const QString& text)
{
    for (int row = 1; row <= kLimitRowCount; ++row) {
        f.ReportResultMeasGrid->SetCells(7, row, text);
        f.ReportResultMeasGrid1->SetCells(7, row, text);
        f.TestReportTempGrid->SetCells(7, row + 29, text);
    }
    f.ReportResultConfigGrid->SetCells(3, 22, text);
    f.TestReportTempGrid->SetCells(3, 22, text);
    f.ReportResultConfigGrid1->SetCells(3, 22, text);
}

} // namespace

// Changing the method overwrites a typed stop time: Sampling gets 15 minutes, or 900 s, and its
// window opens at second 300; Average gets 20 minutes. The method name also goes into the issuer
// grid, from where PrepareReportResult copies it to the report.
void TQELForm::TestReportMethodGroupClick()
{
    const bool sampling = TestReportMethodGroup->ItemIndex() == 1;
    ReportRun.SamplingMethod = sampling ? 1 : 0;
    TestReportConfig1Grid->SetCells(1, 5, sampling ? QStringLiteral("Sampling") : QStringLiteral("Average"));
    ReportStopHHEdit->SetText(QStringLiteral("0"));
    ReportStopMMEdit->SetText(sampling ? QStringLiteral("15") : QStringLiteral("20"));
    ReportStopSSEdit->SetText(QStringLiteral("0"));
}

namespace {

// An empty edit leaves InputInvalid as it was. A bad value sets it, and the next Start click then
// clears the flag and returns without starting.
void StopTimeLeft(TQELForm& f, TEdit* edit, const StopTimeEdit& bounds)
{
    std::optional<bool> inRange = StopTimeInRange(edit, bounds);
    if (!inRange)
        return;
    if (!*inRange) {
        f.ShowWarning(QString::fromLatin1(bounds.Message));
        edit->SetFocus();
        f.InputInvalid = 1;
        return;
    }
    f.InputInvalid = 0;
}

void StopTimeEntered(TQELForm& f, int Key, TEdit* edit, const StopTimeEdit& bounds)
{
    if (Key != VK_RETURN)
        return;
    std::optional<bool> inRange = StopTimeInRange(edit, bounds);
    if (inRange && !*inRange) {
        f.ShowWarning(QString::fromLatin1(bounds.Message));
        edit->SetFocus();
        return;
    }
    f.ReportStopTimeGroupBox->SetFocus();
}

} // namespace

void TQELForm::ReportStopHHEditExit() { StopTimeLeft(*this, ReportStopHHEdit, kStopHours); }
void TQELForm::ReportStopMMEditExit() { StopTimeLeft(*this, ReportStopMMEdit, kStopMinutes); }
void TQELForm::ReportStopSSEditExit() { StopTimeLeft(*this, ReportStopSSEdit, kStopSeconds); }
void TQELForm::ReportStopHHEditKeyDown(int& Key)
{
    StopTimeEntered(*this, Key, ReportStopHHEdit, kStopHours);
}
void TQELForm::ReportStopMMEditKeyDown(int& Key)
{
    StopTimeEntered(*this, Key, ReportStopMMEdit, kStopMinutes);
}
void TQELForm::ReportStopSSEditKeyDown(int& Key)
{
    StopTimeEntered(*this, Key, ReportStopSSEdit, kStopSeconds);
}

// The checks come first and leave the shown report alone. After them the old result is cleared,
// the items are sent to the instrument and the limits are read; Measuring is set and the timer
// started only when the link has held through the sends.
void TQELForm::TestReportStartBtnClick()
{
    if (ExchangeState.RetryCount >= 3) {
        ReportConnectionLost();
        return;
    }
    if (InputInvalid) {
        InputInvalid = 0;
        return;
    }
    // Each validator reads the twin and sends a good value, as leaving its edit does.
    if (!TypedValuesAccepted(TypedValueCheck::TestReport))
        return;
    // A limit that is no number stops Start before anything has changed.
    if (!CheckReportLimits())
        return;

    if (ModelClass == 1) {
        ItemStore.Clear();
        NumericItemList.fill(0);
        ReportStats = {};
    } else {
        ItemStore2.Clear();
        NumericItemList2.fill(0);
        ReportStats2 = {};
    }
    // Zero Mean and Sum make StepReportInterval begin its statistics with the first tick.
    ReportInterval = TReportInterval{};
    ReportRun.SamplingMethod = TestReportMethodGroup->ItemIndex() == 1 ? 1 : 0;

    ReportChart->Series(0)->Clear();
    WarnRangeTimer->SetEnabled(false);
    PrepareReportResult();
    // A reader stopped a moment ago may still be finishing its pass on the link.
    WaitForReaderIdle();
    SetReportNumericItems();
    if (OffLine)
        return;
    ReadReportLimits();
    // This zeroes the tick stamps, so it has to come before the start stamp is stored below.
    ResetReportTest();
    ScaleReportChartAxis();

    FirstReplyPending = 1;
    // Counts as a reply already dealt with, so the first tick sends a poll query instead of
    // waiting.
    ExchangeState.ReplyHandled = 1;
    Measuring = 1;
    ExchangeState.TimeoutCount = 0;
    ExchangeState.TimeoutRounds = 0;
    StoppedWhileIntegrating = 0;
    ExchangeState.ReplyMode = 0;
    if (!ReportTestTimer->Enabled()) {
        // The first tick measures its interval from this stamp, as StepReportInterval leaves the
        // previous stamp alone on tick 1.
        ReportRun.ReportTickStamps[kPreviousTick] = GetTickCount();
        ExchangeState.ReplyInProgress = 0;
        ExchangeState.PendingWaitTicks = 0;
        ExchangeState.PollSending = 0;
        if (TIdThreadComponent* reader = ReaderThread())
            reader->Start();
        ReportTestTimer->SetEnabled(true);
    }
    TestReportStartBtn->SetEnabled(false);
    TestReportSaveBtn->SetEnabled(false);
    TestReportClearBtn->SetEnabled(false);
    TestReportPrintSetupbtn->SetEnabled(false);
    TestReportToMainTestBtn->SetEnabled(false);
    TestReportStopBtn->SetEnabled(true);
    SetReportControlsEnabled();
}

// Fills ListItemCodes with the judged items by limit row, then sends the full sorted list slot by
// slot. Class 2 has its own method, code table and list.
void TQELForm::SetReportNumericItems()
{
    if (ModelClass == 2) {
        SetReportNumericItems2();
        return;
    }
    for (int position = 1; position <= kJudgedItemCount; ++position)
        ListItemCodes[static_cast<std::size_t>(position)] =
            kReportItems1[static_cast<std::size_t>(position - 1)];
    std::array<int, kReportItemCount> sorted = kReportItems1;
    // unique drops only neighbouring duplicates, so the list is sorted first. The codes here are
    // all different: slot 0 gets the count 11, and slots 1 to 11 get 0, 3, 6 and so on up to 28.
    std::sort(sorted.begin(), sorted.end());
    const auto end = std::unique(sorted.begin(), sorted.end());
    NumericItemList[0] = static_cast<int>(end - sorted.begin());
    std::copy(sorted.begin(), end, NumericItemList.begin() + 1);

    SetNumericNumber();
    if (OffLine)
        return;
    BulkSend = 1;
    for (int slot = 1; slot <= NumericItemList[0]; ++slot) {
        SendNumericItem(slot);
        if (OffLine)
            return;
    }
    BulkSend = 0;
    VerifyNumericHeader();
}

// The same steps as for class 1, on kReportItems2 and NumericItemList2, whose slots run 0, 8, 16
// and so on up to 40. A change to the steps has to be made in both methods.
void TQELForm::SetReportNumericItems2()
{
    for (int position = 1; position <= kJudgedItemCount; ++position)
        ListItemCodes[static_cast<std::size_t>(position)] =
            kReportItems2[static_cast<std::size_t>(position - 1)];
    std::array<int, kReportItemCount> sorted = kReportItems2;
    std::sort(sorted.begin(), sorted.end());
    const auto end = std::unique(sorted.begin(), sorted.end());
    NumericItemList2[0] = static_cast<int>(end - sorted.begin());
    std::copy(sorted.begin(), end, NumericItemList2.begin() + 1);

    SetNumericNumber();
    if (OffLine)
        return;
    BulkSend = 1;
    for (int slot = 1; slot <= NumericItemList2[0]; ++slot) {
        SendNumericItem(slot);
        if (OffLine)
            return;
    }
    BulkSend = 0;
    VerifyNumericHeader();
}

// The stop edits are read here, at Start, so editing them later does not change a run under way.
// The defaults 0, 20 and 0 give 1200 s.
void TQELForm::ResetReportTest()
{
    ResetReportRun(ReportRun,
                   ReportStopSecondsOf(StopTimeValue(ReportStopHHEdit), StopTimeValue(ReportStopMMEdit),
                                       StopTimeValue(ReportStopSSEdit)));
}

// Counts first, since the interval step depends on the tick number, then handles a whole second on
// each fourth tick, and last sends a poll or times the missing reply.
void TQELForm::ReportTestTimerTimer()
{
    CountReportTick(ReportRun);
    UpdateReportInterval();
    if (std::optional<ReportSecond> second = TakeReportSecond(ReportRun)) {
        ShowReportElapsedTime();
        if (second->WindowOpens) {
            ReportRun.ReportAveraging = true;
            ReportRun.ReportFirstSample = false;
            // Makes the next tick restart the interval statistics, so times from before the window
            // drop out.
            ReportInterval.FirstValue = false;
        }
        if (second->StopReached) {
            ReportRun.ReportAverageCount = 0;
            // Stop comes before judging: with the elapsed time equal to the stop time it writes no
            // "Stop" status, which leaves the status cells to JudgeReportResult.
            TestReportStopBtnClick();
            JudgeReportResult();
        }
        // Also runs for the last second, after Stop, so the curve gets its final point.
        AddReportChartPoint();
        UpdateReportChartUnit();
        // The run has ended: this tick asks nothing more.
        if (!Measuring)
            return;
    }
    CountReportAverageTick(ReportRun);

    // A new query goes out only when the last reply has been handled, so a slow instrument lowers
    // the poll rate rather than piling up queries.
    if (ExchangeState.ReplyHandled == 1) {
        ExchangeState.TimeoutCount = 0;
        ExchangeState.PollSending = 1;
        SendPollQuery();
        ExchangeState.PollSending = 0;
        HandOverTurn();
    } else if (ReaderThread() == nullptr) {
        // The serial links' replies are timed here; the GPIB and LAN readers keep their own time-outs.
        if (ExchangeState.ReplyInProgress != 1)
            ++ExchangeState.TimeoutCount;
        // The count reaches 2 on the second tick without a reply; marking the reply as handled
        // lets the next tick ask again.
        if (ExchangeState.TimeoutCount > kSerialTicksPerReply) {
            ExchangeState.ReplyHandled = 1;
            ++ExchangeState.TimeoutRounds;
        }
    }
    if (ExchangeState.TimeoutRounds >= kLostReplyRounds) {
        ReportConnectionLost();
        ExchangeState.TimeoutRounds = 0;
    }
}

// Unlike the equality test in the tick, this also accepts a time past the stop. ReportSecondTick
// is cleared after use, so several calls within one second add one point here.
void TQELForm::CheckReportRunEnd()
{
    if (ReportRun.ReportElapsedSeconds >= ReportRun.ReportStopSeconds) {
        TestReportStopBtnClick();
        JudgeReportResult();
    }
    if (ReportRun.ReportSecondTick) {
        AddReportChartPoint();
        UpdateReportChartUnit();
        ReportRun.ReportSecondTick = false;
    }
}

// Ends a run for the button, for the tick and for CheckReportRunEnd, and gives the reply and
// time-out state a clean start for the next one.
void TQELForm::TestReportStopBtnClick()
{
    Measuring = 0;
    // Stop only asks the reader to end: it may be inside its hand-over to this very call.
    StopReaderThread();
    ReportTestTimer->SetEnabled(false);
    ExchangeState.ReplyHandled = 0;
    ExchangeState.TimeoutCount = 0;
    ExchangeState.TimeoutRounds = 0;
    for (TButton* button : {TestReportStartBtn, TestReportSaveBtn, TestReportClearBtn,
                            TestReportPrintSetupbtn, TestReportToMainTestBtn})
        button->SetEnabled(true);
    TestReportStopBtn->SetEnabled(false);
    WarnRangeTimer->SetEnabled(true);
    RangePollPaused = 0;
    SetReportControlsEnabled();
    // A run that reached its time gets its status from judging; one ended early is marked "Stop".
    if (ReportRun.ReportElapsedSeconds == ReportRun.ReportStopSeconds)
        return;
    WriteStatusRows(*this, QStringLiteral("Stop"));
}

// For 3909 s the readouts show 1, 5 and 9. The text is kept in ReportRun because
// AddReportChartPoint uses it as the label, so this must run before the point is added.
void TQELForm::ShowReportElapsedTime()
{
    const unsigned elapsed = ReportRun.ReportElapsedSeconds;
    ReportTestHH->SetValue(static_cast<int>(elapsed / 3600));
    ReportTestMM->SetValue(static_cast<int>(elapsed / 60 % 60));
    ReportTestSS->SetValue(static_cast<int>(elapsed % 60));
    ReportRun.ReportElapsedText = ReportElapsedText(elapsed);
    const QString text = QString::fromStdString(ReportRun.ReportElapsedText);
    const QString averagePower = ReportResultMeasGrid->Cells(4, kPowerRow);
    for (TStringGrid* grid : {ReportResultConfigGrid, TestReportTempGrid, ReportResultConfigGrid1}) {
        grid->SetCells(3, 20, text);
        grid->SetCells(3, 18, averagePower);
    }
}

// Reads Measuring, so callers set that first. Of the two system panels, just the one for the
// present model class is switched.
void TQELForm::SetReportControlsEnabled()
{
    const bool idle = !Measuring;
    ColorSettingControls(idle ? "Enabled" : "No_Enabled");
    for (QWidget* control : std::initializer_list<QWidget*>{
             TestReportConfigTestReportPanel,
             ModelClass == 1 ? TestReportConfigSysPanel : TestReportConfigSysPanel1,
             TestReportConfigDefaultBtn, TestReportConfigLoadBtn, TestReportConfigSaveBtn})
        control->setEnabled(idle);
}

namespace {

// The power item's entry in the value store and its limits' entry (item code 6 on class 1, 16 on
// class 2).
constexpr int kPowerCode1 = 6;
constexpr int kPowerCode2 = 16;

struct PowerReading {
    double Number = 0;
    int Exponent = 0;
    std::string Text;
};

PowerReading PresentPower(const TQELForm& f)
{
    const int code = f.ModelClass == 1 ? kPowerCode1 : kPowerCode2;
    const auto i = static_cast<std::size_t>(ItemStoreIndex(f.ModelClass, code));
    if (f.ModelClass == 1)
        return {f.ItemStore.ItemValue[i], f.ItemStore.ItemExp[i], f.ItemStore.ItemValueText[i]};
    return {f.ItemStore2.ItemValue[i], f.ItemStore2.ItemExp[i], f.ItemStore2.ItemValueText[i]};
}

} // namespace

void TQELForm::AddReportChartPoint()
{
    const PowerReading power = PresentPower(*this);
    const bool labelled = TakeReportChartLabel(ReportRun, Measuring == 1);
    ReportChart->Series(0)->AddY(ReportChartValue(power.Number, power.Exponent),
                                 labelled ? QString::fromStdString(ReportRun.ReportElapsedText) : QString());
}

// The present title enters the choice of the new one, and the axis is touched only when the two
// differ.
void TQELForm::UpdateReportChartUnit()
{
    const PowerReading power = PresentPower(*this);
    TChartAxis* axis = ReportChart->LeftAxis();
    const std::string title = ReportChartUnitTitle(power.Exponent, power.Text, axis->Title().toStdString());
    if (axis->Title().toStdString() != title)
        axis->SetTitle(QString::fromStdString(title));
}

// Fits the axis to the power limits held in the statistics, so Start calls it after
// ReadReportLimits. The limits are indexed by the item code itself, whereas PresentPower goes
// through ItemStoreIndex.
void TQELForm::ScaleReportChartAxis()
{
    TChartAxis* axis = ReportChart->LeftAxis();
    const double shownMinimum = axis->ShownMinimum();
    const auto code = static_cast<std::size_t>(ModelClass == 1 ? kPowerCode1 : kPowerCode2);
    auto range = [&](const auto& stats) {
        return ReportChartAxisRange(stats.MaxLimit[code], stats.MaxLimitExp[code], stats.MinLimit[code],
                                    stats.MinLimitExp[code], shownMinimum);
    };
    const ReportAxisRange r = ModelClass == 1 ? range(ReportStats) : range(ReportStats2);
    if (r.Keep) {
        // Not automatic: the ends stay where they are shown.
        axis->SetMinMax(axis->ShownMinimum(), axis->ShownMaximum());
        axis->SetAutomaticMinimum(false);
        axis->SetAutomaticMaximum(false);
        return;
    }
    // SetMinMax needs both ends, so an automatic end passes its present value; the flags set
    // afterwards mark which ends are automatic.
    axis->SetMinMax(r.AutoMinimum ? axis->Minimum() : r.Minimum, r.AutoMaximum ? axis->Maximum() : r.Maximum);
    axis->SetAutomaticMinimum(r.AutoMinimum);
    axis->SetAutomaticMaximum(r.AutoMaximum);
}
