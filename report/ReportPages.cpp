// The test report's page changes, which switch the range-warning poll and end a range settle, and the
// cell rules of its grids: which cells take typing, and their colours.
#include "app/Qel.h"

namespace {

// The poll interval once a settle has ended.
constexpr int kRangePollIntervalMs = 2000;

// Rows of the configuration grids whose value cell is no place for typing: the headings and the
// blank rows between them (and the "Test Method:" row, which the method choice writes).
constexpr int kConfigFixedRows[] = {0, 4, 5, 13, 14};
constexpr int kConfig1FixedRows[] = {0, 3, 5, 6, 7};

template <std::size_t N>
bool Holds(const int (&rows)[N], int row)
{
    for (int r : rows)
        if (r == row)
            return true;
    return false;
}

} // namespace

void TQELForm::TestReportClearBtnClick() { ClearReportResult(); }

void TQELForm::TestReportPageChange()
{
    if (!Connected)
        return;
    TPanel* twinPanel = ModelClass == 1 ? TestReportConfigSysPanel : TestReportConfigSysPanel1;
    const int page = TestReportPage->ActivePageIndex();
    if (page == 0) {
        if (!Measuring && !WarnRangeTimer->Enabled()) {
            WarnRangeTimer->SetEnabled(true);
            RangePollPaused = 0;
        }
        TestReportGroupBox->SetFocus();
    } else if (TestReportConfigPage->ActivePageIndex() != 0) {
        // The twin settings page talks to the instrument; the poll stays off while it is the
        // configuration page in view.
        WarnRangeTimer->SetEnabled(false);
        if (page == 1)
            TestReportConfigPanel->SetFocus();
    }
    if (RangeState.RangeSettling == 1) {
        WarnRangeTimer->SetInterval(kRangePollIntervalMs);
        twinPanel->SetEnabled(true);
    }
    RangeState.RangeSettling = 0;
    RangeState.RangeSettleTicks = 0;
    RangeState.RangeSettleTarget = 1;
}

void TQELForm::TestReportConfigPageChange()
{
    if (!Connected)
        return;
    TPanel* twinPanel = ModelClass == 1 ? TestReportConfigSysPanel : TestReportConfigSysPanel1;
    if (!Measuring) {
        if (TestReportConfigPage->ActivePageIndex() == 0) {
            if (!WarnRangeTimer->Enabled()) {
                WarnRangeTimer->SetEnabled(true);
                RangePollPaused = 0;
            }
            TestReportConfigTestReportPanel->SetFocus();
        } else {
            WarnRangeTimer->SetEnabled(false);
            twinPanel->SetFocus();
        }
    }
    if (RangeState.RangeSettling == 1) {
        WarnRangeTimer->SetInterval(kRangePollIntervalMs);
        twinPanel->SetEnabled(true);
    }
    RangeState.RangeSettling = 0;
    RangeState.RangeSettleTicks = 0;
    RangeState.RangeSettleTarget = 1;
}

void TQELForm::TestReportConfigGridCanEditCell(int ARow, int ACol, bool& CanEdit)
{
    if (ACol > 0 && Holds(kConfigFixedRows, ARow))
        CanEdit = false;
}

void TQELForm::TestReportConfig1GridCanEditCell(int ARow, int ACol, bool& CanEdit)
{
    if (ACol > 0 && Holds(kConfig1FixedRows, ARow))
        CanEdit = false;
}

void TQELForm::TestReportConfigGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor)
{
    if (ACol != 0)
        return;
    if (ARow == 0 || ARow == 5 || ARow == 14)
        Background = clAqua;
    else if (ARow != 4 && ARow != 13)
        Background = clMoneyGreen;
    FontColor = clBlack;
}

void TQELForm::TestReportConfig1GridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor)
{
    if (ACol != 0)
        return;
    if (ARow == 0 || ARow == 7)
        Background = clAqua;
    else if (ARow != 6)
        Background = clMoneyGreen;
    FontColor = clBlack;
}

namespace {

// The headings of the result header grids: "Test Report No:", "Customer" and "Issuer", "Unit Under
// Test" and "Reference Instrument", "Test Conditions" and "Test Summary", "Test Officer".
bool IsResultHeading(int row, int column)
{
    if (row == 0 && column == 0)
        return true;
    if ((row == 2 || row == 8 || row == 17) && (column == 0 || column == 2))
        return true;
    return row == 26 && column == 2;
}

} // namespace

void TQELForm::ReportResultConfigGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor)
{
    if (!IsResultHeading(ARow, ACol))
        return;
    Background = clAqua;
    FontColor = clBlack;
}

void TQELForm::ReportResultConfigGrid1GetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor)
{
    if (!IsResultHeading(ARow, ACol))
        return;
    Background = clBlack;
    FontColor = clWhite;
}

void TQELForm::ReportResultMeasGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor)
{
    if (ACol != 7 || ARow < 1)
        return;
    const QString verdict = ReportResultMeasGrid->Cells(ACol, ARow);
    if (verdict == QLatin1String("Pass")) {
        Background = clLime;
        FontColor = clBlack;
    } else if (verdict == QLatin1String("Fail")) {
        Background = clRed;
        FontColor = clBlack;
    } else {
        Background = clBlack;
        FontColor = clLime;
    }
}

void TQELForm::TestReportTempGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor)
{
    if (ACol == 0 || (ACol == 2 && ARow <= 27) || ARow == 29)
        Background = clBtnFace;
}
