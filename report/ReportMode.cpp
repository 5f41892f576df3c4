// Test report mode: entering the test report page from the menu and leaving it with "Main Test
// Monitor", with the copies of the settings into the twins and back, and the list's numeric items
// put back on the instrument.
#include "app/Qel.h"

namespace {

const std::string kEEdition = "QEL-4201E";

// The first averaging count and update rate, which a test run does not use.
constexpr int kFirstItem = 0;

// The report's working panels and buttons, enabled by entering with an instrument connected.
std::vector<QWidget*> ReportWorkControls(TQELForm& f)
{
    return {f.TestReportResultMeasPanel,
            f.TestReportResultGraphPanel,
            f.TestReportConfigTestReportPanel,
            f.ModelClass == 1 ? f.TestReportConfigSysPanel : f.TestReportConfigSysPanel1,
            f.TestReportConfigDefaultBtn,
            f.TestReportConfigLoadBtn,
            f.TestReportConfigSaveBtn,
            f.TestReportStartBtn,
            f.TestReportSaveBtn,
            f.TestReportClearBtn,
            f.TestReportPrintSetupbtn};
}

// Runs the validators in turn until one refuses; true when all accepted. A refusal's mark is
// cleared, so that the next press checks again.
bool AllAccepted(TQELForm& f, std::initializer_list<void (TQELForm::*)()> validators)
{
    for (auto validator : validators) {
        (f.*validator)();
        if (f.InputInvalid) {
            f.InputInvalid = 0;
            return false;
        }
        if (f.OffLine)
            return false;
    }
    return true;
}

} // namespace

void TQELForm::TestReportItem2Click()
{
    if (Measuring || IntegState.Integrating || IntegState.IntegStopping || InputInvalid == 1 ||
        RangeState.RangeSettling == 1)
        return;
    TestReportTab->SetTabVisible(true);
    QELPage->SetActivePage(TestReportTab);
    MeasureTab->SetTabVisible(false);
    (ModelClass == 1 ? SysConfigTab : SysConfigTab1)->SetTabVisible(false);

    TestReportPage->SetActivePage(TestReportResultTab);
    TestReportResultPage->SetActivePage(ReportResultMeasTab);
    TestReportConfigPage->SetActivePage(TestReportConfigTab);
    TestReportHistoryPage->SetActivePage(HistoryMeasTab);
    TestReportTempPage->SetActivePage(TempAllTab);

    TestReportItem2->SetEnabled(false);
    InputInvalid = 0;

    if (!Connected) {
        TestReportMode = 0;
        for (QWidget* control : ReportWorkControls(*this))
            control->setEnabled(false);
        TestReportStopBtn->SetEnabled(false);
        return;
    }
    TestReportMode = 1;
    for (QWidget* control : ReportWorkControls(*this))
        control->setEnabled(true);
    TestReportStopBtn->SetEnabled(false);
    // The twins show a count "2" or a rate "0.25s" where the settings show "1" or "0.1s"; the
    // instrument is given what the twin shows, so the test runs with it.
    const bool countOne = ModelClass == 1 && AVGSetup->ItemIndex() == kFirstItem;
    const bool fastestRate = ModelClass == 2 && UpdateSetup->ItemIndex() == kFirstItem;
    CopySettingsToReport();
    if (countOne)
        SetAveraging();
    else if (fastestRate)
        SetUpdateRate();
    if (!WarnRangeTimer->Enabled()) {
        WarnRangeTimer->SetEnabled(true);
        RangePollPaused = 0;
    }
}

void TQELForm::TestReportToMainTestBtnClick()
{
    if (Connected) {
        if (RangeState.RangeSettling == 1 || Measuring)
            return;
        if (InputInvalid) {
            InputInvalid = 0;
            return;
        }
        // Each validator checks the twin edit (the mode is still set) and sends a good value.
        bool accepted =
            ModelClass == 1 ? AllAccepted(*this, {&TQELForm::PTEditExit, &TQELForm::CTEditExit})
            : ModelName == kEEdition
                ? AllAccepted(*this, {&TQELForm::HarmOrderSetupEditExit})
                : AllAccepted(*this, {&TQELForm::HarmOrderSetupEditExit, &TQELForm::RatioVTEditExit,
                                      &TQELForm::RatioCTEditExit, &TQELForm::RatioSFEditExit,
                                      &TQELForm::Ext1EditExit, &TQELForm::Ext2EditExit});
        if (!accepted ||
            !AllAccepted(*this, {&TQELForm::ReportStopHHEditExit, &TQELForm::ReportStopMMEditExit,
                                 &TQELForm::ReportStopSSEditExit}))
            return;
    }

    TestReportItem2->SetEnabled(true);
    MeasureTab->SetTabVisible(true);
    (ModelClass == 1 ? SysConfigTab : SysConfigTab1)->SetTabVisible(true);
    QELPage->SetActivePage(MeasureTab);
    TestReportTab->SetTabVisible(false);
    TestReportMode = 0;
    QELPage->Repaint();
    if (!Connected)
        return;

    // The list's items go back on the instrument, every slot whatever it holds.
    for (int row = 1; row <= ListItemCount; ++row)
        ListItemToCode(row);
    BuildNumericItemList();
    SaveSentItemList();
    SetNumericNumber();
    if (OffLine)
        return;
    const int count = ModelClass == 1 ? NumericItemList[0] : NumericItemList2[0];
    BulkSend = 1;
    for (int slot = 1; slot <= count; ++slot) {
        SendNumericItem(slot);
        if (OffLine)
            return;
    }
    BulkSend = 0;
    VerifyNumericHeader();
    if (OffLine)
        return;
    UpdateItemBoxes(0);

    CopyReportToSettings();
    if (!WarnRangeTimer->Enabled()) {
        WarnRangeTimer->SetEnabled(true);
        RangePollPaused = 0;
    }
}
