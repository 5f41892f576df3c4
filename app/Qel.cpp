// The main window's construction, start state, reset before each connection and
// centring on resize.
#include "app/Qel.h"

#include <clocale>

#include <sys/stat.h>

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include "common/Formats.h"
#include "common/NumberText.h"
#include "link/ExchangeRules.h"
#include "link/IoType.h"
#include "link/Link.h"
#include "platform/Charts.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"
#include "platform/ThreadComponent.h"

// Set at the start of the constructor and cleared by the destructor. It is null outside the
// window's lifetime, so code that may run then has to check it.
TQELForm* QELForm = nullptr;

TQELForm::TQELForm(QWidget* owner) : TForm(owner)
{
    // Code reached from the construction may already use the global.
    QELForm = this;
    // Creates the controls. The control pointers are null until then, and InitializeForm() writes
    // through them without checking, so the two calls cannot change places.
    BuildWindow();

    // The process priority is left as it is: raising it needs privileges here.

    // The program's own formats hold whatever the user's locale says; the locale is
    // read once, before the program's separators replace it.
    DecimalCommaLocale = LocaleWritesDecimalComma(QLocale::system()) ? 1 : 0;
    // The C library and Qt keep separate locales, so both are set. This call covers the decimal
    // sign of functions such as printf and strtod; the next covers QLocale objects made without a
    // locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());

    InitializeForm();
}

TQELForm::~TQELForm()
{
    // The readers end before the links they use go.
    GpibThread->WaitFor();
    // The wait has to happen in the destructor's body. Members are destroyed in reverse order of
    // declaration, and ActiveLink is declared after both thread components, so it would be gone
    // before them.
    LanThread->WaitFor();
    // The global is cleared only while it still points to this window; a pointer to another
    // instance is left alone.
    if (QELForm == this)
        QELForm = nullptr;
}

int TQELForm::MessageBox(const QString& text, int flags) { return ShowMessageBox(text, MsgCaption, flags); }

std::string TQELForm::NormalizeDecimalText(const std::string& text) const
{
    // The leading :: is needed. Inside the class the member of the same name hides the free
    // function, and the call with two arguments would not compile.
    return ::NormalizeDecimalText(DecimalCommaLocale != 0, text);
}

// Takes the program file's modification time as its date. If the path is empty or the file cannot
// be read, ExeDateTime ends up empty and keeps no earlier value.
void TQELForm::ReadProgramFileDate()
{
    std::string path = ProgramFilePath();
    // The word struct is required because a function of the same name hides the type.
    struct stat info {
    };
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        ExeDateTime.clear();
        return;
    }
    // Without a time zone argument Qt converts the seconds to local time, so the stamp follows the
    // computer's zone.
    ExeDateTime = FormatFileStamp(QDateTime::fromSecsSinceEpoch(info.st_mtime));
}

// Exchanges the places of the class 1 tabs and their twins. On class 1 SysConfigTab goes to index
// 1 and SysConfigTab1 to 3; on other classes it is the reverse. With `settingsPages` false the
// main settings tabs stay put, which ApplyModelLayout() asks for while the test report tab is
// active. The report's own tabs and the trend tab are updated either way.
void TQELForm::ArrangeClassTabs(bool settingsPages)
{
    bool class1 = ModelClass == 1;
    if (settingsPages) {
        SysConfigTab->SetTabVisible(class1);
        SysConfigTab1->SetTabVisible(!class1);
        SysConfigTab->SetPageIndex(class1 ? 1 : 3);
        SysConfigTab1->SetPageIndex(class1 ? 3 : 1);
    }
    SysTemConfigTab->SetTabVisible(class1);
    SysTemConfigTab1->SetTabVisible(!class1);
    SysTemConfigTab->SetPageIndex(class1 ? 1 : 2);
    SysTemConfigTab1->SetPageIndex(class1 ? 2 : 1);
    TrendPage->SetTabVisible(!class1);
}

// Brings the newly built window into its start state as a class 1 instrument on RS-232 with
// nothing connected. The constructor calls it once; state that must also be cleared later is left
// to ResetRunState().
void TQELForm::InitializeForm()
{
    // Caption of the boxes, folders, program date.
    MsgCaption = QStringLiteral("Warning");
    SysConfigFolder = JoinPath(DataRoot(), "SystemConfiguration");
    MeasResultFolder = JoinPath(DataRoot(), "MeasResult");
    PatternViewFolder = PatternViewFolderPath();
    // The root is created before the folders inside it. The pattern view folder is only noted and
    // not created here.
    ForceFolder(DataRoot());
    ForceFolder(SysConfigFolder);
    ForceFolder(MeasResultFolder);
    ReadProgramFileDate();

    // Identity of the link and the instrument.
    ModelClass = 1;
    ReplyTerminator = kTerminatorCrLf;
    CommGroupBox->SetBounds(2, 20, 336, 274);
    SetConnectionOkBtn->SetTop(312);
    SetConnectionOkBtn->SetLeft(50);
    SetComPortCancelBtn->SetTop(312);
    SetComPortCancelBtn->SetLeft(204);
    LANIPPortEdit->SetVisible(true);
    GPIB_GB->SetVisible(true);
    LAN_GB->SetVisible(true);
    RS232USB_GB->SetCaption(QStringLiteral("RS232"));
    TestReportItem2->SetVisible(true);
    // Has to precede ChooseLink(), which makes the link object from this value.
    IOType = kIoRs232;
    ChooseLink();
    ModelName.clear();
    VersionText = "Version:1.20251126";
    FirmwareVersionText.clear();
    FirmwareVersion = 0;
    ExchangeState.ReplyText.clear();
    ExchangeState.LastCommand.clear();
    ExchangeState.RetryCount = 0;
    StatusBar->SetSimpleText(QStringLiteral("PC Software ") + QString::fromStdString(VersionText));
    HighCurrentModel = 0;

    // Nothing works until a connection succeeds.
    for (QWidget* control :
         std::initializer_list<QWidget*>{EnlargePanel, ListMeasureDataPanel, MeasureIntegratorPanel, THDPanel,
                                         LogGroupBox, MeasItemStartBtn, GraphGroupBox, GraphVoltCurrentPanel,
                                         GraphTHDPanel, TrendPanel, SysConfigPanel})
        control->setEnabled(false);

    // Window size and pages. The border is single: the window keeps a fixed size and is
    // never resized (so a resize never moves it back to the centre).
    SetOuterSize(1210, 730);
    // Fixes the minimum and maximum at the current size, so it must follow the sizing call above.
    setFixedSize(size());
    QELPage->SetActivePage(MeasureTab);
    // Reads ModelClass, which was set to 1 above, so the class 1 tabs are shown until an
    // instrument is identified.
    ArrangeClassTabs(true);
    TestReportTab->SetTabVisible(false);
    GraphVoltCurrentTab1->SetTabVisible(false);
    GraphTHDTab1->SetTabVisible(false);
    MeasResultPage->SetActivePage(ListMeasTab);
    GraphPage->SetActivePage(GraphVoltCurrentTab);

    // Logging controls.
    MeasItemStopBtn->SetEnabled(false);
    LogFileNameEdit->SetEnabled(false);
    LogTimeEdit->SetEnabled(false);
    LogFormat->SetEnabled(false);
    LogTimeEdit->SetText(QStringLiteral("1"));
    LogFormat->SetItemIndex(0);
    InputInvalid = 0;
    LogName = "Temp_ListMeas";

    // Harmonics readouts.
    for (TEdit* edit : {HarmFreqVEdit, HarmFreqIEdit, HarmTHDVEdit, HarmTHDIEdit, HarmPFEdit})
        edit->SetText(QString());
    HarmElementGroupBox->SetCaption(QString());
    SizeHarmonicsGrid(kClassOneHarmonicRows);

    // Connection panel choices.
    IOType_RG->SetItemIndex(0);
    // These are positions in the lists and not the values themselves: 4 is the fifth baud rate
    // entry and 14 the fifteenth address entry.
    SetComPort->SetItemIndex(0);
    BaudRate->SetItemIndex(4);
    GPIBAddress->SetItemIndex(14);

    // Covers the whole array. The reset further down touches only rows up to ListItemCount, which
    // is 8 at this point, and would leave rows 9 and 10 at zero, which is not the unknown mark.
    SentDisplayItems.fill(kDisplayItemUnknown);

    // The class 1 list rows, until an instrument is identified.
    ListItemCount = 8;
    // Eight items and the heading row. The count must be in place before ResetRunState() runs, as
    // its loop over the display rows depends on it.
    ListMeasGrid->SetRowCount(9);
    for (int row = 1; row <= 8; ++row)
        ListMeasGrid->SetCells(0, row, QString::number(row));
    bool dc = MeasMode->ItemIndex() == 0;
    const QString names[] = {dc ? "Vdc" : "Vrms", dc ? "Idc" : "Irms", "P", "VA", "VHz", "PF", "VAR", "IHz"};
    for (int row = 1; row <= 8; ++row)
        ListMeasGrid->SetCells(1, row, names[row - 1]);

    // Every member of the run state.
    ResetRunState();
    // Follows the reset of the run state, the same order as in ResetMeasurementState(), so the
    // buttons match flags that are already cleared.
    SetIntegButtons("Reset");
    LoadIntegElementPictures(1);

    // Charts.
    for (TChart* chart : {VoltChart, HarmonicsVChart, VoltChart1, HarmonicsVChart1, CurrentChart,
                          HarmonicsIChart, CurrentChart1, HarmonicsIChart1}) {
        chart->Series(0)->Clear();
        chart->LeftAxis()->SetAutomatic(true);
        // The chart's identity decides its axis title: these four show volts, the other four in
        // the list amperes.
        bool voltage = chart == VoltChart || chart == HarmonicsVChart || chart == VoltChart1 ||
                       chart == HarmonicsVChart1;
        chart->LeftAxis()->SetTitle(voltage ? QStringLiteral("(V)") : QStringLiteral("(A)"));
        chart->LeftAxis()->SetTitleAngle(0);
    }
    TrendPointCount = 0;
    for (int i = 0; i < 3; ++i)
        TrendChart->Series(i)->Clear();
    TrendChart->SetTitle(QStringLiteral("Voltage"));
    TrendChart->LeftAxis()->SetAutomatic(true);
    TrendChart->LeftAxis()->SetTitle(QStringLiteral("(V)"));
    TrendChart->LeftAxis()->SetTitleAngle(0);
    // The chart holds three series, all emptied above, but only the first is drawn at the start.
    TrendChart->Series(0)->SetActive(true);
    TrendChart->Series(1)->SetActive(false);
    TrendChart->Series(2)->SetActive(false);
    TrendType->SetItemIndex(0);
    TrendAutoManual->SetItemIndex(0);
    TrendUpperSymbol->SetItemIndex(0);
    TrendLowerSymbol->SetItemIndex(0);
    TrendUpperSymbol->SetEnabled(false);
    TrendLowerSymbol->SetEnabled(false);
    // The limits 15 and 0 equal the defaults of TTrendSettings, so the editor and its saved copy
    // start out alike. The fields stay disabled while the first item of TrendAutoManual is
    // selected here.
    TrendUpperEdit->SetText(QStringLiteral("15"));
    TrendLowerEdit->SetText(QStringLiteral("0"));
    TrendUpperEdit->SetEnabled(false);
    TrendLowerEdit->SetEnabled(false);
    TrendUpperUnit->SetCaption(QStringLiteral("V"));
    TrendLowerUnit->SetCaption(QStringLiteral("V"));
    TrendUpperUnit->SetEnabled(false);
    TrendLowerUnit->SetEnabled(false);
    SetTrendPanel->SetVisible(false);

    // Enlarge choosers and range skipping editors.
    SetEnlargeItemPanel->SetVisible(false);
    SetEnlargeItemPanel1->SetVisible(false);
    SetEnlargeItemPanel2->SetVisible(false);
    VoltRangeConfig->SetChecked(5, true);
    CurrentRangeConfig->SetChecked(5, true);
    CurrentRangeConfig->SetChecked(11, true);
    VoltRangeConfig1->SetChecked(5, true);
    // The item ticked here is 6, while the other voltage groups use 5: item numbers do not carry
    // over from one group to another.
    VoltRangeConfig2->SetChecked(6, true);
    CurrentRangeConfig1->SetChecked(5, true);
    CurrentRangeConfig1->SetChecked(11, true);
    CurrentRangeConfig2->SetChecked(5, true);
    for (TRadioGroup* group : {VoltRange, CurrentRange, TestReportVoltRange, TestReportCurrentRange}) {
        group->SetEnabled(true);
        group->SetVisible(true);
    }

    // Test report folders and pages.
    ReportConfigFolder = JoinPath(DataRoot(), "TestReportConfiguration");
    ReportDataFolder = JoinPath(DataRoot(), "TestReportMeasResult");
    ForceFolder(DataRoot());
    ForceFolder(ReportConfigFolder);
    ForceFolder(ReportDataFolder);
    TestReportMode = 0;
    TestReportPage->SetActivePage(TestReportResultTab);
    TestReportResultPage->SetActivePage(ReportResultMeasTab);
    TestReportConfigPage->SetActivePage(TestReportConfigTab);
    TestReportHistoryPage->SetActivePage(HistoryMeasTab);
    TestReportTempPage->SetActivePage(TempAllTab);
    for (QWidget* control : std::initializer_list<QWidget*>{
             TestReportResultMeasPanel, TestReportResultGraphPanel, TestReportConfigTestReportPanel,
             TestReportConfigSysPanel, TestReportConfigDefaultBtn, TestReportConfigLoadBtn,
             TestReportConfigSaveBtn, TestReportStartBtn, TestReportStopBtn, TestReportSaveBtn,
             TestReportClearBtn, TestReportPrintSetupbtn})
        control->setEnabled(false);
    TestReportTempTab->SetTabVisible(false);

    // Report chart and grids.
    ReportChart->Series(0)->Clear();
    ReportChart->LeftAxis()->SetAutomatic(true);
    ReportChart->LeftAxis()->SetTitle(QStringLiteral("(W)"));
    ReportChart->LeftAxis()->SetTitleAngle(0);
    InitTestReportTemplateGrid();
    SetTestReportDefaults();
}

// Shared by the start-up and by ResetMeasurementState(). It changes members only and leaves the
// buttons to its callers. The identity of the instrument, such as ModelClass and ModelName, is not
// touched.
void TQELForm::ResetRunState()
{
    HighCurrentModel = 0;
    ExchangeState.RetryCount = 0;
    ListItemCodes.fill(0);
    ListItemElements.fill(0);
    // What the instrument's display shows is not known until a copy has been read back.
    for (int row = 1; row <= ListItemCount && row <= 10; ++row)
        SentDisplayItems[row] = kDisplayItemUnknown;

    NumericItemList.fill(0);
    // Entry 0 starts at 8, as many as the default class 1 list rows; the second list starts at 10,
    // matching the ten names of the other classes.
    NumericItemList[0] = 8;
    // Copied after entry 0 is set, so that the list and its sent copy agree and, with the change
    // marks cleared, no entry counts as altered.
    SentNumericItems = NumericItemList;
    ItemSlotChanged.fill(0);
    NumericItemList2.fill(0);
    NumericItemList2[0] = 10;
    SentNumericItems2 = NumericItemList2;
    ItemSlotChanged2.fill(0);
    ItemStore.Clear();
    ItemStore2.Clear();
    ReportStats = {};
    ReportStats2 = {};

    SentSettings1.fill(0);
    SentSettings2.fill(0);
    RangeState.RangeSkipFlags.fill(0);
    // Must come after the fill, which would otherwise wipe these flags. They are 1 even after a
    // reset.
    for (std::size_t entry : kAlwaysKeptEntries)
        RangeState.RangeSkipFlags[entry] = 1;
    LoadingConfig = 0;
    SysConfigLoadFailed = 0;
    ExtInputSwitched = 0;
    DAOptionFitted = 0;
    RangeState.RangeSettling = 0;
    LoadSettling = 0;
    RangeState.ConfigVoltRange = RangeState.ConfigCurrentRange = RangeState.PreLoadVoltRange =
        RangeState.PreLoadCurrentRange = 0;
    RangeState.RangeSettleTicks = 0;
    // The target starts at 1, above the tick count of 0, although the structure's own default is
    // 0.
    RangeState.RangeSettleTarget = 1;
    CalCoefficients = CalCoefficientTables{};
    RangeState.AdVoltScale = RangeState.AdCurrentScale = 0;
    RangeState.RangeIndex.fill(0);

    FirstReplyPending = 0;
    LedPhase = 0;
    Measuring = 0;
    StoppedWhileIntegrating = 0;
    BulkSend = 0;
    ReplyRejected = 0;
    ExchangeState.ReplyHandled = 0;
    // The exchange and integrator states are cleared member by member because their atomic members
    // rule out assigning a fresh structure. Assigning to an atomic yields the plain value, which
    // lets a chain run through atomic and ordinary members alike. Mode 0 makes the numeric reply
    // the first kind asked for.
    ExchangeState.ReplyMode = ExchangeState.TimeoutCount = ExchangeState.PendingWaitTicks =
        ExchangeState.TimeoutRounds = 0;
    ExchangeState.PollSending = ExchangeState.ReplyInProgress = IntegState.IntegActionPending =
        IntegState.IntegBtnTimerArmed = RangePollPaused = OffLine = 0;
    ExchangeState.ReplyBuffer.fill(0);
    ExchangeState.ReplyLength = 0;

    // The loop variable has to be a reference; a copy would be cleared and the stored waveform
    // left as it was.
    for (auto& element : WaveVolt)
        element.fill(0);
    for (auto& element : WaveCurrent)
        element.fill(0);
    WaveVoltUnit.fill("V");
    WaveCurrentUnit.fill("A");
    WaveVoltScale.fill(0);
    WaveCurrentScale.fill(0);
    // By type, then element.
    TrendUnitText[0].fill("(V)");
    TrendUnitText[1].fill("(A)");
    TrendUnitText[2].fill("(W)");
    WaveElement = 0;
    ClearHarmonicsTexts();

    IntegState.Integrating = IntegState.IntegStopping = IntegState.IntegItemSetSent =
        IntegState.IntegFinished = 0;
    IntegState.PendingIntegStart = IntegState.PendingIntegStop = IntegState.PendingIntegReset = 0;
    IntegState.IntegElapsedSeconds = IntegState.IntegSetSeconds = IntegState.IntegStopPolls =
        IntegState.IntegPollCount = 0;
    // Set apart from the zeros above: the number of closing polls after a stop starts at 2, not at
    // the structure's default of 0.
    IntegState.IntegStopPollLimit = 2;
    InputInvalid = 0;
    EnlargeItemIndex = 0;

    LogFilePaths.fill(std::string());
    LogFolder.clear();
    // Unlike the exchange state this structure can be replaced whole. Its defaults are not all
    // zero: the log interval and both part numbers return to 1.
    LogState = TLogState{};

    LimitEditPosition = TLimitEditPosition{};
    ReportRun = TReportRun{};
    ReportInterval = TReportInterval{};
}

// The reset open to code outside the class, as ResetRunState() is private. It adds the buttons,
// which the member reset leaves alone.
void TQELForm::ResetMeasurementState()
{
    ResetRunState();
    SetIntegButtons("Reset");
}

void TQELForm::FormResize()
{
    int screenWidth = TScreen::Width();
    int screenHeight = TScreen::Height();
    // Centres the window, or puts it at the edge when it is as large as the screen or larger, so
    // the position is never negative. A width of 1210 gives 355 on a screen 1920 wide and 0 on one
    // 1024 wide.
    SetLeft(Width() < screenWidth ? (screenWidth - Width()) / 2 : 0);
    SetTop(Height() < screenHeight ? (screenHeight - Height()) / 2 : 0);
    for (TPanel* panel : {SetEnlargeItemPanel, SetEnlargeItemPanel1, SetEnlargeItemPanel2, SetTrendPanel,
                          VASkippingEditPanel, VASkippingEditPanel1, ReportTestSavePanel}) {
        // The pop-up panels are centred on the window and not on the screen: a panel 400 wide in a
        // window 1210 wide starts at 405.
        panel->SetLeft((Width() - panel->Width()) / 2);
        panel->SetTop((Height() - panel->Height()) / 2);
    }
    for (TPanel* panel : {ConnectionPanel, LoadParaPanel}) {
        panel->SetLeft((Width() - panel->Width()) / 2);
        // These two panels sit 30 pixels above the middle.
        panel->SetTop((Height() - panel->Height()) / 2 - 30);
    }
}
