// Going off-line when the link fails, the GPIB error report, and leaving the
// program with the instrument in a clean state.
#include "app/Qel.h"

#include <cstdio>

#include <QThread>

#include "link/Link.h"
#include "platform/GpibLibrary.h"
#include "platform/ThreadComponent.h"

namespace {

const char* GpibErrorMnemonic(int code)
{
    static const char* const names[29] = {"EDVR", "ECIC", "ENOL", "EADR", "EARG", "ESAC", "EABO", "ENEB",
                                          "EDMA", "",     "EOIP", "ECAP", "EFSO", "",     "EBUS", "ESTB",
                                          "ESRQ", "",     "",     "",     "ETAB", "ELCK", "EARM", "EHDL",
                                          "",     "",     "EWIP", "ERST", "EPWR"};
    return (code >= 0 && code <= 28) ? names[code] : "";
}

std::string Hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

} // namespace

TIdThreadComponent* TQELForm::ReaderThread() const { return ActiveLink ? ActiveLink->Reader() : nullptr; }

void TQELForm::GoOffline()
{
    ConnectionSettingItem1->SetEnabled(true);
    MeasTimer->SetEnabled(false);
    WarnRangeTimer->SetEnabled(false);
    LogTimer->SetEnabled(false);
    // Nothing is measured any more: the lamp shows the stopped run, whichever colour the last
    // tick left.
    SetMeasureLed("Red");
    Connected = 0;
    for (QWidget* control : std::initializer_list<QWidget*>{
             EnlargePanel, ListMeasureDataPanel, MeasureIntegratorPanel, THDPanel, LogGroupBox,
             MeasItemStartBtn, MeasItemStopBtn, GraphGroupBox, GraphVoltCurrentPanel, GraphTHDPanel})
        control->setEnabled(false);
    if (ModelClass == 1) {
        SysConfigPanel->SetEnabled(false);
    } else {
        SysConfigPanel1->SetEnabled(false);
        TrendPanel->SetEnabled(false);
    }
    ReportTestTimer->SetEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{
             TestReportResultMeasPanel, TestReportResultGraphPanel, TestReportConfigTestReportPanel,
             ModelClass == 1 ? TestReportConfigSysPanel : TestReportConfigSysPanel1,
             TestReportConfigDefaultBtn, TestReportConfigLoadBtn, TestReportConfigSaveBtn, TestReportStartBtn,
             TestReportStopBtn, TestReportSaveBtn, TestReportClearBtn, TestReportPrintSetupbtn})
        control->setEnabled(false);
    TestReportToMainTestBtn->SetEnabled(true);
    // A configuration load or its range settle that meets the lost link never ends by itself: the
    // window is not left locked, and the next connection's range setters do not compare with the
    // ranges of the load.
    if (LoadingConfig || (RangeState.RangeSettling && LoadSettling)) {
        if (LoadParaPanel->Visible()) {
            LoadParaPanel->SetVisible(false);
            QELPage->SetEnabled(true);
        }
        LoadingConfig = 0;
        RangeState.RangeSettling = 0;
        RangeState.RangeSettleTicks = 0;
    }
    LoadSettling = 0;
    SetCaption(QStringLiteral("Tessivar"));
    if (ActiveLink)
        StatusBar->SetSimpleText(QString::fromStdString(ActiveLink->OffLineText()));
    // The window does not wait for the reader: a read in progress ends on its own, and the
    // exchange state and the device go once the reader has left the link.
    StopReaderThread();
    m_offLineStepsPending = true;
    if (ExchangeState.ReaderInPass == 0)
        FinishGoingOffline();
    if (TestReportMode == 0 && LogCheck->Checked())
        WriteLogOffLineMark();
}

void TQELForm::FinishGoingOffline()
{
    if (!m_offLineStepsPending)
        return;
    m_offLineStepsPending = false;
    ExchangeState.LastCommand.clear();
    ExchangeState.ReplyText.clear();
    if (ActiveLink)
        ActiveLink->Release();
}

void TQELForm::NoticeReaderLeft()
{
    QMetaObject::invokeMethod(
        this, [this] { FinishGoingOffline(); }, Qt::QueuedConnection);
}

void TQELForm::ReportConnectionLost()
{
    // A reader thread hands the report to the main thread and waits for it.
    if (QThread::currentThread() != thread()) {
        if (TIdThreadComponent* reader = ReaderThread())
            reader->Synchronize([this] { ReportConnectionLost(); });
        return;
    }
    // One message per loss: the steps of a running sequence that meet the lost link
    // after the first go off-line quietly.
    bool alreadyReported = LostLinkReported != 0;
    GoOffline();
    OffLine = 1;
    LostLinkReported = 1;
    if (!alreadyReported)
        ShowWarning(QStringLiteral("''Tessivar'' Connection Off-Line !"));
}

void TQELForm::ReportGpibError(int device, const std::string& text)
{
    std::string message = "Error : " + text + "\n ibsta = 0x" + Hex(Gpib.Ibsta()) +
                          " iberr = " + std::to_string(Gpib.Iberr()) + "(" + GpibErrorMnemonic(Gpib.Iberr()) +
                          ")\n";
    ShowWarning(QString::fromStdString(message));
    if (device != -1) {
        Gpib.ibclr(device);
        Gpib.ibloc(device);
        Gpib.ibonl(device, 0);
        GpibDevice = device;
    }
    GoOffline();
    GpibDevice = 0;
}

void TQELForm::FormCloseQuery(bool& CanClose)
{
    bool running = Measuring || IntegState.Integrating || IntegState.IntegStopping;
    QString question = running ? QStringLiteral("The system being tested is determined to leave ?")
                               : QStringLiteral("The system determines to leave ?");
    if (MessageBox(question, MB_OKCANCEL) != IDOK) {
        CanClose = false;
        return;
    }
    CanClose = true;
    // A reader stopped by going off-line ends its read before the device is given back.
    WaitForReaderIdle();
    if (!Connected || !ActiveLink)
        return;
    MeasTimer->SetEnabled(false);
    WarnRangeTimer->SetEnabled(false);
    LogTimer->SetEnabled(false);
    bool linkUp = ActiveLink->IsUpToLeave();
    // The reader must be done with the link before the shutdown commands use it.
    if (TIdThreadComponent* reader = ReaderThread())
        reader->WaitFor();
    if (linkUp) {
        for (const char* command :
             {":INTEGRATE:STOP", ":INTEGRATE:RESET", ":MEASURE:MHOLD OFF", "*CLS", ":COMMunicate:REMote OFF"})
            SendCommand(command);
    }
    // The link ends here by our own hand, not as a lost link.
    Connected = 0;
    ActiveLink->Close();
}
