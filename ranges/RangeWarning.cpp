// The range-warning poll: the warning query (which inputs are over range or over their
// peak limit), the poll's tick with the re-read of auto ranges and the settle count,
// and the page change that switches the poll on and off.
#include "app/Qel.h"

#include "platform/Clock.h"
#include "ranges/RangeReplies.h"

namespace {

// Wait between the warning query and its first read.
constexpr int kWarnQueryWaitMs = 50;
// Wait after the range query of an auto-ranged input.
constexpr int kAutoRangeReadWaitMs = 100;
// The poll interval while nothing settles.
constexpr int kPollIntervalMs = 2000;

constexpr int kMeasurePage = 0;
constexpr int kSettingsPage = 1;
constexpr int kTestReportPage = 2;

} // namespace

void TQELForm::QueryRangeWarning()
{
    if (ModelClass >= 3) {
        QueryRangeWarningMulti();
        return;
    }
    QueryRangeWarningFlags(4);
}

void TQELForm::QueryRangeWarningMulti() { QueryRangeWarningFlags(8); }

void TQELForm::QueryRangeWarningFlags(size_t count)
{
    // An unusable reply is asked for again up to three times.
    auto usable = [count](const std::string& text) { return RangeWarningFlags(text, count).has_value(); };
    std::optional<std::string> reply = QueryAndAccept(":RECALL:WARN?", kWarnQueryWaitMs, usable);
    if (!reply)
        return;
    const std::string flags = RangeWarningFlags(*reply, count).value_or(std::string());
    if (count == 8)
        ShowRangeWarningMulti(flags);
    else
        ShowRangeWarning(flags);
}

void TQELForm::WarnRangeTimerTimer()
{
    if (RangePollPaused)
        return;
    // The last exchange gave up: the link is taken as lost.
    if (ExchangeState.RetryCount >= 3) {
        ReportConnectionLost();
        return;
    }
    TCheckBox* voltAuto = VoltAutoBoxOfPage();
    if (voltAuto != nullptr && voltAuto->Checked()) {
        QueryInputRange("Volt");
        if (OffLine)
            return;
        Sleep(kAutoRangeReadWaitMs);
    }
    TCheckBox* currentAuto = CurrentAutoBoxOfPage();
    if (currentAuto != nullptr && currentAuto->Checked()) {
        QueryInputRange("Current");
        if (OffLine)
            return;
        Sleep(kAutoRangeReadWaitMs);
    }
    QueryRangeWarning();
    if (OffLine)
        return;

    // A settle counts its ticks on the settings and test report pages only.
    const int page = QELPage->ActivePageIndex();
    if (!RangeState.RangeSettling || (page != kSettingsPage && page != kTestReportPage))
        return;
    if (++RangeState.RangeSettleTicks < RangeState.RangeSettleTarget)
        return;
    WarnRangeTimer->SetInterval(kPollIntervalMs);
    WarnRangeTimer->SetEnabled(false);
    RangeState.RangeSettling = 0;
    LoadSettling = 0;
    if (LoadParaPanel->Visible()) {
        // The configuration load that started this settle has finished.
        LoadParaPanel->SetVisible(false);
        QELPage->SetEnabled(true);
        TPanel* focus = SettingsPanelOfPage();
        if (TestReportMode && TestReportPage->ActivePage() == ReportConfigTab &&
            TestReportConfigPage->ActivePage() == TestReportConfigTab)
            focus = TestReportConfigTestReportPanel;
        if (focus != nullptr)
            focus->SetFocus();
    } else if (TPanel* panel = SettingsPanelOfPage()) {
        panel->SetEnabled(true);
    }
}

void TQELForm::QELPageChange()
{
    if (!Connected)
        return;
    const int page = QELPage->ActivePageIndex();
    if (page == kMeasurePage) {
        // An integration's stop countdown still fetches its last values with the measuring poll.
        if (!Measuring && !IntegState.Integrating && !IntegState.IntegStopping) {
            WarnRangeTimer->SetEnabled(true);
            RangePollPaused = 0;
            if (MeasTimer->Enabled())
                MeasTimer->SetEnabled(false);
        }
        MeasurePanel->SetFocus();
    } else {
        WarnRangeTimer->SetEnabled(false);
        if (page == kSettingsPage) {
            TPanel* panel = ModelClass == 1 ? SysConfigPanel : SysConfigPanel1;
            panel->Repaint();
            panel->SetFocus();
        }
    }
    // Any page change ends a settle.
    if (RangeState.RangeSettling) {
        WarnRangeTimer->SetInterval(kPollIntervalMs);
        (ModelClass == 1 ? SysConfigPanel : SysConfigPanel1)->SetEnabled(true);
        // A settle started on the test report's settings page disabled that page's panel.
        if (TestReportMode)
            if (TPanel* panel = SettingsPanelOfPage())
                panel->SetEnabled(true);
    }
    RangeState.RangeSettling = 0;
    LoadSettling = 0;
    RangeState.RangeSettleTicks = 0;
    RangeState.RangeSettleTarget = 1;
}
