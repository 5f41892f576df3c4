// The main window TQELForm: every component and all program state, in subsystem
// order. Each section names the folder that holds its handlers and functions.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QString>

#include "charts/HarmonicsReply.h"
#include "charts/WaveformBlock.h"
#include "logging/LogNames.h"
#include "measure/ItemCodes.h"
#include "measure/NumericItemList.h"
#include "measure/NumericValue.h"
#include "measure/PollReply.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/MessageBox.h"
#include "platform/Pages.h"
#include "ranges/RangeTables.h"
#include "recall/CalRecord.h"
#include "report/ReportLimits.h"
#include "report/ReportRun.h"
#include "settings/AnalogOutputItems.h"
#include "settings/SetVerify.h"
#include "settings/SettingsCache.h"

// Held only through pointers and references here: their headers are included by the files that
// use them, so a change to one rebuilds only those.
class TBlinkLamp;
class TChart;
class TDigitReadout;
class TOpenDialog;
class TPrintDialog;
class TPrinterSetupDialog;
class TSaveDialog;
class TVrLabel;
struct ConfigColumn;
struct ConfigValues;
struct RangeReplyText;
struct RatioBounds;
struct ReportConfigContent;
struct SysConfigContent;
struct SysConfigContext;

using byte = uint8_t;

// One large-digit item box of the enlarge view (Item<n>Box and what it holds).
struct TItemBox {
    TGroupBox* Box = nullptr;
    TPanel* MainPanel = nullptr;
    TVrLabel* MainLab = nullptr;
    TLabel* MainUnitLab = nullptr;
    TGroupBox* MaxBox = nullptr;
    TVrLabel* MaxLab = nullptr;
    TLabel* MaxUnitLab = nullptr;
    TGroupBox* MinBox = nullptr;
    TVrLabel* MinLab = nullptr;
    TLabel* MinUnitLab = nullptr;
};

// Running statistics of the standby power test, per item: the sums and the readings they hold at
// entry item code + 1, the limits read at Start at entry item code.
template <int N>
struct TReportStats {
    std::array<double, N> ReportSum{};
    std::array<int, N> ReportSumExp{};
    std::array<unsigned, N> ReportCount{};
    std::array<int, N> MaxLimitExp{};
    std::array<int, N> MinLimitExp{};
    std::array<double, N> MaxLimit{};
    std::array<double, N> MinLimit{};
};

// Run state of the list measurement and integration logs (`LogState`).
struct TLogState {
    byte LogStopRequested = 0;
    byte LogNamesMade = 0;
    int LogInterval = 1;
    // 0 no list log armed; 1 the ListMeas file, 2 the GraphVAMeas file, 3 the GraphTHDMeas
    // file is the current file of the "NoInteg" file operations.
    int LogFileKind = 0;

    int ListLogTickSkip = 0;
    byte ListLogFirstRecord = 0;
    byte ListLogFinalSnapshot = 0;
    int ListLogElapsed = 0;
    int ListLogRecordNo = 0;
    int ListLogFileRecords = 0;
    int ListLogPart = 1;
    std::string ListLogStamp;
    std::string ListLogPrevStamp;
    byte ListLogStampValid = 0;
    // A list run has begun files under the list-side names: a later list run of the same
    // logging run gets fresh ones, so no earlier file is ever overwritten.
    byte ListLogNamesUsed = 0;

    byte IntegLogging = 0;
    int IntegLogTickSkip = 0;
    byte IntegLogFirstRecord = 0;
    byte IntegLogNewPart = 0;
    byte IntegLogStop = 0;
    byte IntegLogEndWritten = 0;
    int IntegLogElapsed = 0;
    int IntegLogRecordNo = 0;
    int IntegLogFileRecords = 0;
    int IntegLogPart = 1;
    std::string IntegLogStamp;
    std::string IntegLogPrevStamp;
    byte IntegLogStampValid = 0;
};

// The range state (`RangeState`): the range in use per input with the waveform scale factors of
// the confirmed ranges, the range skipping flags (named in settings/SettingsCache.h), the settle
// after a range change, and the voltage and current ranges a loaded file gave and those in use
// before it.
struct TRangeState {
    std::array<int, kRangeKinds> RangeIndex{};
    std::array<int, kRangeSkipFlagCount> RangeSkipFlags{};
    double AdVoltScale = 0;
    double AdCurrentScale = 0;
    byte RangeSettling = 0;
    int RangeSettleTicks = 0;
    int RangeSettleTarget = 0;
    int ConfigVoltRange = 0;
    int ConfigCurrentRange = 0;
    int PreLoadVoltRange = 0;
    int PreLoadCurrentRange = 0;
};

// The integrator's run state (`IntegState`): the run flags, the action deferred to a pause
// between two polls, the closing polls after a stop and the set and elapsed times.
struct TIntegState {
    // Read by the reader threads' entry test.
    std::atomic<byte> Integrating{0};
    std::atomic<byte> IntegStopping{0};
    std::atomic<byte> IntegActionPending{0};
    byte IntegBtnTimerArmed = 0;
    byte PendingIntegStart = 0;
    byte PendingIntegStop = 0;
    byte PendingIntegReset = 0;
    byte IntegItemSetSent = 0;
    byte IntegFinished = 0;
    int IntegElapsedSeconds = 0;
    int IntegSetSeconds = 0;
    int IntegStopPolls = 0;
    int IntegPollCount = 0;
    int IntegStopPollLimit = 0;
};

// The poll exchange of a run (`ExchangeState`), shared on GPIB and LAN with the reader thread of
// the link; on the serial link the port's received-characters event runs on the main thread.
// `ReplyHandled` is the turn: 1 the main thread's (the poll tick sends the next query), 0 the
// receiver's (HandOverTurn gives it once the query is out and wakes the reader). A reader pass
// goes on only on the receiver's turn, with no deferred integrator action (`IntegActionPending`)
// and a poll query of the class in `LastCommand`. After a deferred action the main thread sets
// `ReplyHandled` 1 before it clears `IntegActionPending`: the entry test never finds both clear.
// - The reader, on its own thread and outside any hand-over, writes ReplyText, ReplyLength,
//   ReplyBuffer and ReplyOverrun as it assembles the reply, and ReplyInProgress, TimeoutCount,
//   TimeoutRounds and PendingWaitTicks. For the current half of a waveform it calls SendCommand,
//   which writes LastCommand (PollSending around it, ReplyHandled 0 after it); after a complete
//   reply of an integration-only run on classes 1-2 it calls ClearErrorQueue, which writes
//   RetryCount and the read window of ReplyBuffer and uses the link. ReaderInPass is its own.
// - Its hand-overs (Synchronize: the reply handlers and the given-up reply) run on the main
//   thread while the reader waits for them, and may write any member.
// - The main thread writes the rest of the time, chiefly on its own turn (SendPollQuery clears
//   ReplyText and sends the query, setting LastCommand).
// Only the turn guards ReplyText, ReplyLength, ReplyBuffer and LastCommand. On the receiver's turn
// of a GPIB or LAN run the main thread neither touches them nor calls SendCommand, outside the
// hand-overs (see IntegPollAwaitsReply); a deferred action first sets `IntegActionPending`, which
// idles the reader, and waits until ReplyInProgress and ReaderInPass are 0. Flags and counters are atomic.
struct TExchangeState {
    std::string ReplyText;
    std::string LastCommand;
    std::array<unsigned char, kReplyBufferSize> ReplyBuffer{};
    int ReplyLength = 0;
    std::atomic<byte> ReplyHandled{0};
    // 0 numeric, 1 harmonics, 2 waveform: the kind of reply the poll asks for next.
    std::atomic<int> ReplyMode{0};
    // Repeats of the exchange in progress; at 3 the next run start or poll tick reports the lost link.
    std::atomic<int> RetryCount{0};
    std::atomic<int> TimeoutCount{0};
    std::atomic<int> PendingWaitTicks{0};
    std::atomic<int> TimeoutRounds{0};
    std::atomic<byte> PollSending{0};
    std::atomic<byte> ReplyInProgress{0};
    // A reader pass is under way and may be using the link: a deferred action and the off-line
    // steps that need the link free wait for its end.
    std::atomic<byte> ReaderInPass{0};
    // Bytes of the reply in assembly were dropped at the buffer's bound: it can no longer complete.
    std::atomic<byte> ReplyOverrun{0};
};

class TVaComm;
class TIdTCPClient;
class TIdThreadComponent;
struct WaveDecodeResult;
class TLink;
struct SettingsDump1;
struct SettingsDump2;
struct SettingsDump34;
struct DisplayListDump;
struct DumpListRow;
struct DumpRatio;
struct DumpTime;

class TQELForm;
// The one main window, set before its constructor runs on.
extern TQELForm* QELForm;

class TQELForm : public TForm
{
public:
    explicit TQELForm(QWidget* owner = nullptr);
    ~TQELForm() override;

    // ==================================================================== app/
    // Window, pages and pop-up panels.
    TMenuItem* ConnectionSettingItem1 = nullptr;
    TMenuItem* SerialPort = nullptr;
    TMenuItem* TestReportItem2 = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPanel* QELFormPanel = nullptr;
    TPageControl* QELPage = nullptr;
    TTabSheet* MeasureTab = nullptr;
    TTabSheet* SysConfigTab = nullptr;
    TTabSheet* TestReportTab = nullptr;
    TTabSheet* SysConfigTab1 = nullptr;
    TPanel* LoadParaPanel = nullptr;

    TTimer* MeasTimer = nullptr;
    TTimer* LogTimer = nullptr;
    TTimer* WarnRangeTimer = nullptr;
    TTimer* ReportTestTimer = nullptr;

    std::unique_ptr<TSaveDialog> SysConfigSaveDialog;
    std::unique_ptr<TOpenDialog> SysConfigOpenDialog;
    std::unique_ptr<TSaveDialog> TestResultDialog;
    std::unique_ptr<TPrintDialog> PrintDialog1;
    std::unique_ptr<TPrinterSetupDialog> PrinterSetupDialog1;

    // Program-wide state.
    byte DecimalCommaLocale = 0;
    QString MsgCaption;
    std::string SysConfigFolder;
    std::string MeasResultFolder;
    std::string PatternViewFolder;
    std::string ReportConfigFolder;
    std::string ReportDataFolder;
    std::string ExeDateTime;
    std::string VersionText;
    std::string ModelName;
    std::string FirmwareVersionText;
    std::string SerialNumber;
    std::string Manufacturer;
    double FirmwareVersion = 0;
    int ModelClass = 0;
    byte HighCurrentModel = 0;
    byte InputInvalid = 0;
    byte LoadingConfig = 0;
    byte SysConfigLoadFailed = 0;

    void FormResize();
    void ReadProgramFileDate();
    void InitializeForm();
    void ResetMeasurementState();
    void ApplyModelLayout();
    // The harmonics grid with its data rows (the total, then the orders from 1) labelled and
    // cleared, and the charts' order axis.
    void SizeHarmonicsGrid(int rows);
    static constexpr int kClassOneHarmonicRows = 14;
    static constexpr int kHarmonicRows = 51;
    void ShowConnectionSummary();
    // Modal warning (OK) or question (OK and Cancel) with the caption MsgCaption.
    int MessageBox(const QString& text, int flags);
    // The warning box: warning icon and OK.
    void ShowWarning(const QString& text) { MessageBox(text, MB_OK | MB_ICONWARNING); }
    std::string NormalizeDecimalText(const std::string& text) const;

    // ==================================================================== link/
    // Connection panel.
    TPanel* ConnectionPanel = nullptr;
    TGroupBox* CommGroupBox = nullptr;
    TRadioGroup* IOType_RG = nullptr;
    TGroupBox* RS232USB_GB = nullptr;
    TComboBox* SetComPort = nullptr;
    TComboBox* BaudRate = nullptr;
    TGroupBox* LAN_GB = nullptr;
    TEdit* LANIPAddressEdit = nullptr;
    TEdit* LANIPPortEdit = nullptr;
    TGroupBox* GPIB_GB = nullptr;
    TComboBox* GPIBAddress = nullptr;
    TButton* SetConnectionOkBtn = nullptr;
    TButton* SetComPortCancelBtn = nullptr;

    // Link and exchange state.
    int IOType = 0;
    int BaudRateIndex = 0;
    int GpibDevice = 0;
    byte Connected = 0;
    byte TestReportMode = 0;
    int ReplyTerminator = 0;
    // Read by the reader threads, which also meet lost links.
    std::atomic<byte> OffLine{0};
    byte BulkSend = 0;
    TExchangeState ExchangeState;

    // The links: serial port (RS-232 and USB), TCP client, and the reader threads
    // of the GPIB and LAN links.
    std::unique_ptr<TVaComm> QELCom;
    std::unique_ptr<TIdTCPClient> IdLAN;
    std::unique_ptr<TIdThreadComponent> GpibThread;
    std::unique_ptr<TIdThreadComponent> LanThread;
    // The link every exchange uses, made from `IOType` when a link opens (none for a
    // value that names no link).
    std::unique_ptr<TLink> ActiveLink;
    void ChooseLink();
    // One message per loss: set by the first lost-link report, cleared when the user
    // starts a new connection attempt.
    byte LostLinkReported = 0;

    void SendCommand(const std::string& command);
    std::string ReadReply();
    void WaitSerialTransmit(unsigned len);

    void SerialPortClick();
    void IOType_RGClick();
    void SetComPortChange();
    void BaudRateChange();
    void GPIBAddressChange();
    void LANIPAddressEditEnter();
    void SetConnectionOkBtnClick();
    void SetComPortCancelBtnClick();
    void IdLANConnected();
    void IdLANDisconnected();
    void QELComDsr();
    void QELComError(int errors);
    void SetBaudRateIndex(unsigned index);
    int OpenComPort(int port);
    int CheckIPAddress(const std::string& text);
    void OpenGpibDevice(int address);

    void GoOffline();
    // Off-line steps that wait until a stopped reader has left the link: the exchange
    // state is cleared and the device given back. Main thread; nothing when none wait.
    void FinishGoingOffline();
    // Called by a stopped reader at the end of its last pass.
    void NoticeReaderLeft();
    void ReportConnectionLost();
    void ReportGpibError(int device, const std::string& text);
    void FormCloseQuery(bool& CanClose);

    int InitializeInstrument();

    // ==================================================================== measure/
    // Measure page.
    TPanel* MeasurePanel = nullptr;
    TPageControl* MeasResultPage = nullptr;
    TTabSheet* ListMeasTab = nullptr;
    TTabSheet* EnlargeTab = nullptr;
    TTabSheet* IntegratortTab = nullptr;
    TTabSheet* HarmonicsTab = nullptr;
    TPanel* ListMeasureDataPanel = nullptr;
    TStringGrid* ListMeasGrid = nullptr;
    TStringGrid* ListMeasGrid1 = nullptr;
    TPanel* EnlargePanel = nullptr;
    std::array<TItemBox, 5> ItemBoxes; // boxes 1 to 4
    TPanel* MeasureIntegratorPanel = nullptr;
    TPanel* THDPanel = nullptr;
    TButton* MeasItemStartBtn = nullptr;
    TButton* MeasItemStopBtn = nullptr;
    TGroupBox* MeasStatusLightGroupBox = nullptr;
    TGroupBox* MeasStatusLightGroupBox1 = nullptr;
    TGroupBox* MeasStatusLightGroupBox2 = nullptr;
    TGroupBox* MeasGroupBox = nullptr; // run buttons, range readouts and status lamps
    TPanel* GraphAreaPanel = nullptr;
    TCheckBox* ListMeasItemScreenSync = nullptr;
    TButton* InsertItemBtn = nullptr;
    TButton* DelItemBtn = nullptr;
    TBlinkLamp* MeasStatusLed = nullptr;
    TBlinkLamp* MeasStatusLed1 = nullptr;
    TBlinkLamp* MeasStatusLed2 = nullptr;
    TLabel* MeasIntegStatusLab = nullptr;
    TLabel* MeasIntegStatusLab1 = nullptr;
    TLabel* MeasIntegStatusLab2 = nullptr;
    TLabel* MeasPVStatusLab2 = nullptr;
    TLabel* MeasPIStatusLab2 = nullptr;
    TLabel* MeasPVStatusLab = nullptr;
    TLabel* MeasPIStatusLab = nullptr;
    TLabel* MeasPVStatusLab1 = nullptr;
    TLabel* MeasPIStatusLab1 = nullptr;
    std::array<TLabel*, 4> MeasPVnStatusLab{}; // MeasPV1StatusLab to MeasPV3StatusLab
    std::array<TLabel*, 4> MeasPInStatusLab{}; // MeasPI1StatusLab to MeasPI3StatusLab
    TGroupBox* MeasVoltRangeGroupBox = nullptr;
    TLabel* MeasVoltRangeLab = nullptr;
    TLabel* MeasVoltRangeUnitLab = nullptr;
    TLabel* MeasVoltRangeAutoLab = nullptr;
    TGroupBox* MeasCurrentRangeGroupBox = nullptr;
    TLabel* MeasCurrentRangeLab = nullptr;
    TLabel* MeasCurrentRangeUnitLab = nullptr;
    TLabel* MeasCurrentRangeAutoLab = nullptr;
    TLabel* MeasVTStatusLab = nullptr;
    TLabel* MeasCTStatusLab1 = nullptr;
    TLabel* MeasSFStatusLab = nullptr;
    TPanel* SetEnlargeItemPanel = nullptr;
    TPanel* SetEnlargeItemPanel1 = nullptr;
    TPanel* SetEnlargeItemPanel2 = nullptr;

    // Run and poll state.
    byte FirstReplyPending = 0;
    byte LedPhase = 0;
    std::atomic<byte> Measuring{0};
    byte StoppedWhileIntegrating = 0;
    byte ReplyRejected = 0;
    byte RangePollPaused = 0;
    std::atomic<int> WaveElement{0};
    int EnlargeItemIndex = 0;

    // List rows and the instrument's numeric item lists.
    static constexpr int kListRowLimit = 50;       // ListMeasGrid
    static constexpr int kListRowLimitMulti = 200; // ListMeasGrid1
    static constexpr int kDisplayRows = 10;        // rows the instrument's display can copy
    int ListItemCount = 0;
    std::array<int, kListRowLimitMulti + 1> ListItemCodes{};
    std::array<int, kListRowLimitMulti + 1> ListItemElements{};
    std::array<int, kDisplayRows + 1> SentDisplayItems{}; // rows 1..10
    std::array<int, kNumericItemListSize> NumericItemList{};
    std::array<int, kNumericItemListSize> SentNumericItems{};
    std::array<byte, kNumericItemListSize> ItemSlotChanged{};
    std::array<int, kNumericItemListSize2> NumericItemList2{};
    std::array<int, kNumericItemListSize2> SentNumericItems2{};
    std::array<byte, kNumericItemListSize2> ItemSlotChanged2{};

    // Item stores: class 1 by code + 1, classes 2-4 by slot + 1.
    TItemStore<kItemStoreSize> ItemStore;
    TItemStore<kItemStoreSize2> ItemStore2;

    // List rows to codes, the numeric item list and its set-up on the instrument.
    void ListItemToCode(int row);
    void BuildNumericItemList();
    void SaveSentItemList();
    void MarkChangedItems();
    void ConfigureNumericItems();
    void SetNumericNumber();
    void SendNumericItem(int position);
    void VerifyNumericHeader();
    // Marks the positions the last header check did not verify as not sent.
    void ForgetUnverifiedPositions();
    // The positions (marked 1) that the last header check could not verify.
    std::vector<uint8_t> UnverifiedPositions;
    void ClearListMeasResults();
    void ClearHarmonicsTexts();
    // Enlarge view.
    void BuildEnlargeBoxes();
    void UpdateItemBoxes(int box);
    void ShowItemBoxValues();

    // List grid, enlarge choosers, display sync, control states
    // (measure/ListGrid.cpp, EnlargeChooser.cpp, DisplaySync.cpp, ControlStates.cpp).
    // A `SentDisplayItems` entry whose display item is not known to show any code.
    static constexpr int kDisplayItemUnknown = -1;
    TLabel* Label6 = nullptr; // chooser titles: class 1, class 2, classes 3-4
    TLabel* Label5 = nullptr;
    TLabel* Label4 = nullptr;
    TRadioGroup* EnlargeFunRadioGroup = nullptr;
    TRadioGroup* EnlargeFunRadioGroup1 = nullptr;
    TRadioGroup* EnlargeFunRadioGroup2 = nullptr;
    TRadioGroup* EnlargeElemRadioGroup = nullptr;
    TButton* EnlargeFunOkBtn = nullptr;
    TButton* EnlargeFunCancelBtn = nullptr;
    TButton* VrShadowButton5 = nullptr; // class 2 OK
    TButton* VrShadowButton4 = nullptr; // class 2 Cancel
    TButton* VrShadowButton6 = nullptr; // classes 3-4 OK
    TButton* VrShadowButton3 = nullptr; // classes 3-4 Cancel

    void ConnectListGridEvents();
    void BuildEnlargeChoosers();
    // List grid handlers; the ListMeasGrid1 twins act on ListMeasGrid1.
    void InsertItemBtnClick();
    void DelItemBtnClick();
    void ListMeasGridKeyDown(int& Key);
    void ListMeasGrid1KeyDown(int& Key);
    void ListMeasGridAutoInsertRow(int ARow);
    void ListMeasGrid1AutoInsertRow(int ARow);
    void ListMeasGridAutoAddRow(int ARow);
    void ListMeasGrid1AutoAddRow(int ARow);
    void ListMeasGridCanDeleteRow(int ARow, bool& CanDelete);
    void ListMeasGrid1CanDeleteRow(int ARow, bool& CanDelete);
    void ListMeasGridAutoDeleteRow(int ARow);
    void ListMeasGrid1AutoDeleteRow(int ARow);
    void ListMeasGridCanEditCell(int ARow, int ACol, bool& CanEdit);
    void ListMeasGrid1CanEditCell(int ARow, int ACol, bool& CanEdit);
    void ListMeasGridGetEditorType(int ACol, TEditorType& AEditor);
    void ListMeasGrid1GetEditorType(int ACol, TEditorType& AEditor);
    void ListMeasGridComboChange(int ACol, int ARow, int AItemIndex, const QString& ASelection);
    void ListMeasGrid1ComboChange(int ACol, int ARow, int AItemIndex, const QString& ASelection);
    void ListMeasGridExit();
    void ListMeasGrid1Exit();
    void ListMeasGridGetAlignment(int ARow, int ACol, Qt::Alignment& HAlign);
    void ListMeasGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    // The list grid of the connected model class, its row limit and the names of a new row.
    TStringGrid* ListGridOfClass() const;
    int ListRowLimit(const TStringGrid* grid) const;
    void SetDefaultRowNames(TStringGrid* grid, int row);
    // Asks for a number of rows (1 to 10); 0 when the user gave none.
    int AskItemCount(const TStringGrid* grid, const QString& caption);
    // Asks for rows and adds them to a grid, as Add Item does; false when nothing was added.
    bool AddListRows(TStringGrid* grid, int& first, int& last);

    // Enlarge choosers.
    void FillEnlargeItems();
    void FillEnlargeItemsClass2();
    void FillEnlargeItemsMulti();
    void SelectEnlargeItem();
    void ApplyEnlargeItem();
    void Item1BoxClick();
    void Item2BoxClick();
    void Item3BoxClick();
    void Item4BoxClick();
    void OpenEnlargeChooser(int box);
    void EnlargeFunOkBtnClick();
    void EnlargeFunCancelBtnClick();
    void EnlargeElemRadioGroupIsEnabled(int Index, bool& Enabled);
    void MeasResultPageChange();
    TPanel* EnlargeChooserPanel() const;
    TRadioGroup* EnlargeFunctionGroup() const;
    void CloseEnlargeChooser();

    // Instrument display items. SetDisplayItem is true when the read-back matched.
    bool SetDisplayItem(int row, int code);
    bool IsDisplayableItem(int code);
    void SyncDisplayRow(int row);
    // The range-poll pause around a display copy: true when this copy set it.
    bool PauseRangePoll();
    void ResumeRangePoll(bool pausedHere);
    void ListMeasItemScreenSyncClick();

    // Control states while measuring.
    void SetMeasureControlsEnabled();
    void ColorSettingControls(const std::string& state);
    void SetMeasureLed(const std::string& color);
    // Every control the run state locks, in its idle state, as a new connection finds the
    // instrument (a run cut off by a lost link left them locked).
    void ShowIdleControls();
    // The controls ColorSettingControls paints on the page in use (settings page of the class, or
    // its test report twin), in its order, whatever their paint conditions say now.
    std::vector<QWidget*> PaintedSettingControls() const;

    // Measuring run, poll cycle and reply reception.
    bool RunInputsAccepted();
    void MeasItemStartBtnClick();
    void MeasItemStopBtnClick();
    void MeasTimerTimer();
    // Starts the one-second poll tick and the reader of the link in use, the time-out counters of
    // the last run cleared; nothing while the tick runs.
    void StartPollTimer();
    void SendPollQuery();
    // The serial receiver zeroes 3072 bytes of the data area when it moves on to the waveform.
    void NextReplyMode(int zeroBytes = 5120);
    void ClearErrorQueue();
    void QELComRxChar(int count);
    void GpibThreadRun();
    void LanThreadRun();
    void ProcessNumericReply();
    void SyncProcessNumericReply();
    // What the number formatters read and write for the connected class (`elapsed` takes the
    // integration time).
    NumericValueState NumericFormatState();
    NumericValueTargets NumericFormatTargets(unsigned& elapsed);
    void ShowIntegValues();
    // Stops the reader of the link in use and returns at once: the pass in progress ends on
    // its own, within one read time-out.
    void StopReaderThread();
    // A poll query is out: the turn goes to the receiving side (`ReplyHandled` 0), and a reader
    // that waits for its turn wakes.
    void HandOverTurn();
    // Lets a stopped reader finish the pass it was in before the main thread uses the link
    // (not from inside one of its own hand-overs, where it is parked and touches nothing),
    // then finishes the off-line steps that waited for it.
    void WaitForReaderIdle();
    void ConnectPollEvents();

    // ==================================================================== ranges/
    TPanel* SysConfigPanel = nullptr;
    TPanel* SysConfigPanel1 = nullptr;
    TRadioGroup* MeasMode = nullptr;
    TRadioGroup* MeasMode1 = nullptr;
    TRadioGroup* VoltRange = nullptr;
    TRadioGroup* CurrentRange = nullptr;
    TRadioGroup* VoltRange1 = nullptr;
    TRadioGroup* CurrentRange1 = nullptr;
    TRadioGroup* VoltRange2 = nullptr;
    TRadioGroup* CurrentRange2 = nullptr;
    TRadioGroup* Ext1Range = nullptr;
    TRadioGroup* Ext2Range = nullptr;
    TPanel* VASkippingEditPanel = nullptr;
    TPanel* VASkippingEditPanel1 = nullptr;
    TCheckGroup* VoltRangeConfig = nullptr;
    TCheckGroup* CurrentRangeConfig = nullptr;
    TCheckGroup* VoltRangeConfig1 = nullptr;
    TCheckGroup* CurrentRangeConfig1 = nullptr;
    TCheckGroup* VoltRangeConfig2 = nullptr;
    TCheckGroup* CurrentRangeConfig2 = nullptr;
    TGroupBox* Ext1RangeConfigGroupBox = nullptr;
    TGroupBox* Ext2RangeConfigGroupBox = nullptr;
    TButton* SkippConfigOkBtn1 = nullptr;
    TButton* SkippConfigCancelBtn1 = nullptr;
    TCheckBox* VAExtConfigCheckBox = nullptr;

    void QueryRangeWarning();
    void QueryRangeWarningMulti();
    // The query with its resends, for 4 or 8 flags.
    void QueryRangeWarningFlags(size_t count);
    // Lamps of the range warning flags (ranges/RangeLamps.cpp).
    void ShowRangeWarning(const std::string& flags);
    void ShowRangeWarningMulti(const std::string& flags);
    // The range readout while measuring (ranges/AutoRangeDisplay.cpp).
    void ShowAutoRange(const std::string& kind);
    // The waveform scale factor of the range the last reply reports, the readout left as it is.
    void FollowAutoRangeScale(const std::string& kind);

    // --- range tables, range set and read-back, range radio groups and range skipping
    // commands (ranges/RangeMapping.cpp, RangeCommands.cpp, RangeSkipping.cpp, RangePages.cpp) ---
    // Controls the range commands read that the page designs lack: the class 1 range skipping
    // box, the Ext check groups of the skipping panel, the current input choice (its handler
    // comes with the external sensors) and the test report twins of classes 1 and 2.
    TCheckBox* VAConfigCheckBox = nullptr;
    TCheckGroup* Ext1RangeConfig = nullptr;
    TCheckGroup* Ext2RangeConfig = nullptr;
    TRadioGroup* ExtState = nullptr;
    TRadioGroup* TestReportExtState = nullptr;
    TRadioGroup* TestReportVoltRange1 = nullptr;
    TRadioGroup* TestReportCurrentRange1 = nullptr;
    TRadioGroup* TestReportCFSetup = nullptr;
    TRadioGroup* TestReportCFSetup1 = nullptr;
    TCheckBox* TestReportVAConfigCheckBox = nullptr;
    void BuildRangeControls();
    void ConnectRangeEvents();

    // Range radio group item <-> range index, and the waveform scale factors.
    int RangeIndexOfItem(const std::string& kind, int itemIndex);
    int ItemIndexOfRange(const std::string& kind, int rangeIndex);
    void UpdateWaveScaleFactors(const std::string& kind);
    // The range radio group of a kind on the page in use (nullptr where the class has none).
    TRadioGroup* RangeGroupOf(RangeInput input);
    // The table choice of the connected instrument with the crest factor of the settings cache
    // (`CrestFactorSetting`) or of the crest factor group on the page in use.
    RangeTableChoice RangeChoiceOfCache();
    RangeTableChoice RangeChoiceOfPage();
    CrestFactor CrestFactorOfPage();
    // The range cache of an input in the connected class group (nullptr: no such input).
    int* RangeCacheOf(RangeInput input);
    // The skipping-on flag of the connected class group.
    bool RangeSkippingOn() const;

    // Range set and read-back.
    void SetInputRange(const std::string& kind, int rangeIndex);
    void QueryInputRange(const std::string& kind);
    // RangeIndex, radio selection, readout labels and scale factor of a confirmed range.
    void ShowConfirmedRange(RangeInput input, int rangeIndex, const RangeReplyText& reply);

    // Range radio groups and the range skipping commands.
    void FillRangeRadioGroups();
    void SetRangeConfigState();
    void SetRangeSkipList(const std::string& kind);
    void SetPeakOverJumpRange(const std::string& kind);

    // Range radio group handlers.
    void VoltRangeClick();
    void CurrentRangeClick();
    void VoltRange2Click();
    void CurrentRange2Click();
    void Ext1RangeClick();
    void Ext2RangeClick();
    // The shared steps of the six: item to index, range command, focus, warning poll.
    void RangeGroupClicked(TRadioGroup* group, const std::string& mappingKind, bool send);
    // The settings panel of the page in use.
    TPanel* SettingsPanelOfPage();
    // --- end of the range commands ---

    // --- measurement mode, auto range, range-warning poll, crest factor and the range skipping
    // panels (ranges/RangeModeAuto.cpp, RangeWarning.cpp, CrestFactor.cpp, RangeSkippingPanels.cpp) ---
    // Test report twins of the mode and auto range controls, the edit buttons of the skipping
    // panels and the mode and crest factor fields of the status strips.
    TRadioGroup* TestReportMeasMode = nullptr;
    TRadioGroup* TestReportMeasMode1 = nullptr;
    TCheckBox* TestReportVoltAutoCheckBox = nullptr;
    TCheckBox* TestReportCurrentAutoCheckBox = nullptr;
    TCheckBox* TestReportVoltAutoCheckBox1 = nullptr;
    TCheckBox* TestReportCurrentAutoCheckBox1 = nullptr;
    TButton* SkipEditBtn = nullptr;
    TButton* SkipEditBtn1 = nullptr;
    TButton* TestReportSkipEditBtn = nullptr;
    TButton* TestReportSkipEditBtn1 = nullptr;
    TLabel* MeasMeasModeStatusLab = nullptr;
    TLabel* MeasMeasModeStatusLab1 = nullptr;
    TLabel* MeasMeasModeStatusLab2 = nullptr;
    TLabel* ReportMeasMeasModeStatusLab = nullptr;
    TLabel* ReportMeasMeasModeStatusLab1 = nullptr;
    TLabel* MeasCFStatusLab = nullptr;
    TLabel* MeasCFStatusLab1 = nullptr;
    TLabel* MeasCFStatusLab2 = nullptr;
    TLabel* ReportMeasCFStatusLab = nullptr;
    TLabel* ReportMeasCFStatusLab1 = nullptr;
    // The skipping panels: titles, "All Range" boxes, the kinds' group boxes, the peak-over
    // jump boxes and the class 1 Ok and Cancel.
    TLabel* VASkippingEditTitleLab = nullptr;
    TLabel* VASkippingEditTitleLab1 = nullptr;
    TCheckBox* SkipAllRangeCheckBox = nullptr;
    TButton* SkippConfigOkBtn = nullptr;
    TButton* SkippConfigCancelBtn = nullptr;
    TGroupBox* VoltRangeConfigGroupBox = nullptr;
    TGroupBox* CurrentRangeConfigGroupBox = nullptr;
    TCheckBox* SkipAllRangeVoltCheckBox = nullptr;
    TCheckBox* SkipAllRangeCurrentCheckBox = nullptr;
    TCheckBox* SkipAllRangeExt1CheckBox = nullptr;
    TCheckBox* SkipAllRangeExt2CheckBox = nullptr;
    TComboBox* VoltPeakOver = nullptr;
    TComboBox* CurrentPeakOver = nullptr;
    TComboBox* Ext1PeakOver = nullptr;
    TComboBox* Ext2PeakOver = nullptr;
    void BuildRangeSkippingPanels();
    // The classes 2-4 panel of the E edition, which has no external inputs, is shorter.
    void LayoutRangeSkippingPanels();

    // Measurement mode and auto range; SetAutoRange is true when the instrument confirmed the
    // new state.
    void SetMeasureMode();
    bool SetAutoRange(const std::string& kind, const std::string& value);
    void StartRangeSettle(int target);
    // The auto range boxes of the page in use (nullptr: none, test report mode on classes 3-4).
    TCheckBox* VoltAutoBoxOfPage();
    TCheckBox* CurrentAutoBoxOfPage();
    void MeasModeClick();
    void VoltAutoCheckBoxClick();
    void CurrentAutoCheckBoxClick();
    void VAConfigCheckBoxClick();
    void WarnRangeTimerTimer();
    void QELPageChange();

    // Crest factor.
    void SetCrestFactor();
    void CFSetupClick();

    // Range skipping panels.
    void SkipEditBtnClick();
    void SkipEditBtn1Click();
    void VoltRangeConfigCheckBoxClick(int index);
    void CurrentRangeConfigCheckBoxClick(int index);
    void VoltRangeConfig1CheckBoxClick(int index);
    void CurrentRangeConfig1CheckBoxClick(int index);
    void VoltRangeConfig2CheckBoxClick(int index);
    void CurrentRangeConfig2CheckBoxClick(int index);
    void Ext1RangeConfigCheckBoxClick(int index);
    void Ext2RangeConfigCheckBoxClick(int index);
    void VoltRangeConfigIsEnabled(int Index, bool& Enabled);
    void CurrentRangeConfigIsEnabled(int Index, bool& Enabled);
    void VoltRangeConfig1IsEnabled(int Index, bool& Enabled);
    void CurrentRangeConfig1IsEnabled(int Index, bool& Enabled);
    void VoltRangeConfig2IsEnabled(int Index, bool& Enabled);
    void CurrentRangeConfig2IsEnabled(int Index, bool& Enabled);
    void SkipAllRangeCheckBoxClick();
    void SkipAllRangeVoltCheckBoxClick();
    void SkipAllRangeCurrentCheckBoxClick();
    void SkipAllRangeExt1CheckBoxClick();
    void SkipAllRangeExt2CheckBoxClick();
    void VoltPeakOverChange();
    void CurrentPeakOverChange();
    void Ext1PeakOverChange();
    void Ext2PeakOverChange();
    void VoltPeakOverCloseUp();
    void SkippConfigOkBtnClick();
    void SkippConfigCancelBtnClick();
    // The shared steps of the item handlers and of the "All Range" boxes of the classes 2-4 panel.
    void KeptRangeClicked(RangeInput input, TCheckGroup* group, int index, bool changeable);
    void AllRangesClicked(RangeInput input, TCheckGroup* group, TCheckBox* allBox);
    void StorePeakOverChoice(RangeInput input, TComboBox* box);
    // The check group and the peak-over box of a kind on the classes 2-4 panel.
    TCheckGroup* RangeConfigGroupOf(RangeInput input);
    TComboBox* PeakOverBoxOf(RangeInput input);
    void CloseRangeSkippingPanel();
    // --- end of the range pages ---

    TRangeState RangeState;

    // ==================================================================== settings/
    // A settings control's test report twin (nullptr: none; the control itself where both pages
    // share it), and the one of the two in use, by `TestReportMode` (settings/SettingControls.h).
    template <class Control>
    Control* Twin(Control* main) const;
    template <class Control>
    Control* Live(Control* main) const;
    // The same of a setting whose control on class 1 is `plain` and on classes 2-4 `one` (classes 3
    // and 4 have no test report: nullptr there while `TestReportMode` is set).
    template <class Control>
    Control* LiveOfClass(Control* plain, Control* one) const;

    // --- the integrator: the Integrator tab, its setters and its run control
    // (settings/Integrator.cpp, IntegratorPage.cpp, IntegratorRun.cpp) ---
    // Integrator tab.
    TRadioGroup* IntegMode = nullptr;
    TRadioGroup* IntegFunc = nullptr;
    TGroupBox* IntegSetTimeBox = nullptr;
    TEdit* IntegSetTimeHHEdit = nullptr;
    TEdit* IntegSetTimeMMEdit = nullptr;
    TEdit* IntegSetTimeSSEdit = nullptr;
    TGroupBox* IntegTestTimeBox = nullptr;
    TDigitReadout* IntegTestTimeHH = nullptr;
    TDigitReadout* IntegTestTimeMM = nullptr;
    TDigitReadout* IntegTestTimeSS = nullptr;
    TLabel* IntegStateHeaderLab = nullptr;
    TLabel* IntegStateLab = nullptr;
    TButton* IntegStartBtn = nullptr;
    TButton* IntegStopBtn = nullptr;
    TButton* IntegResetBtn = nullptr;
    TRadioGroup* IntegElementRadioGroup = nullptr;
    TPanel* IntegMeasViewPanel = nullptr;
    TPanel* IntegMeasViewPanel1 = nullptr;
    TImage* IntegDisplayElem = nullptr;
    TImage* IntegDisplay1Elem = nullptr;
    TImage* IntegDisplay2Elem = nullptr;
    TLabel* IntegDisplay = nullptr;
    TLabel* IntegDisplay1 = nullptr;
    TLabel* IntegDisplay2 = nullptr;
    TLabel* IntegMeas = nullptr;
    TLabel* IntegMeas1 = nullptr;
    TLabel* IntegMeas2 = nullptr;
    TLabel* IntegMeasUnit = nullptr;
    TLabel* IntegMeasUnit1 = nullptr;
    TLabel* IntegMeasUnit2 = nullptr;
    TStringGrid* IntegElemAllMeasGrid = nullptr;
    // Carries out a deferred Start, Stop or Reset between two polls.
    TTimer* IntegBtnTimer = nullptr;
    TIntegState IntegState;

    void ConnectIntegratorEvents();
    // The three set-and-verify setters of the integrator.
    void SetIntegMode();
    void SetIntegFunction();
    void SetIntegTimer();
    // The run buttons of a run state ("Start", "Stop", "Timeout", else reset), and the colour of
    // the integrator status label of the Measure page.
    void SetIntegButtons(const std::string& state);
    void ColorIntegStatus();
    // Integrator tab handlers.
    void IntegModeClick();
    void IntegFuncClick();
    void IntegSetTimeHHEditExit();
    void IntegSetTimeHHEditKeyDown(int& Key);
    void IntegSetTimeMMEditExit();
    void IntegSetTimeMMEditKeyDown(int& Key);
    void IntegSetTimeSSEditExit();
    void IntegSetTimeSSEditKeyDown(int& Key);
    void IntegElementRadioGroupClick();
    // The shared steps of the three set-time edits.
    void IntegSetTimeEditExit(TEdit* edit);
    void IntegSetTimeEditKeyDown(TEdit* edit, int& Key);
    // The element pictures of element n (1 to 3, 4 Sigma); a picture that cannot be read
    // leaves its place an empty frame.
    void LoadIntegElementPictures(int element);
    // Run control.
    void IntegStartBtnClick();
    void IntegStopBtnClick();
    void IntegResetBtnClick();
    // A reader thread is inside the integration's poll exchange: a command sent now would
    // meet its read.
    bool IntegPollAwaitsReply() const;
    // Brings the poll to rest as the end of the stop's closing polls does.
    void EndIntegrationPoll();
    // The deferred action, the set time, the time-out and the elapsed time.
    void IntegBtnTimerTimer();
    bool CheckIntegSetTime();
    void CheckIntegTimeout();
    std::string FormatIntegElapsed();
    void SendIntegControl(const std::string& word);
    // --- end of the integrator ---

    // Settings pages.
    TComboBox* DisplayPage = nullptr;
    TComboBox* DisplayPage1 = nullptr;
    TGroupBox* DisplayGroupBox1 = nullptr;
    TGroupBox* DACHGroupBox = nullptr;
    TGroupBox* DACHGroupBox1 = nullptr;
    std::array<TComboBox*, kDAChannels2 + 1> DACH{}; // DACH1 to DACH4 (class 2)
    // The class 3-4 channel combos last worked on, entries of DACH_1 and DACH_Elem.
    TComboBox* DAChannelCombo = nullptr;
    TComboBox* DAElementCombo = nullptr;
    TGroupBox* DAGroupBox = nullptr;
    TGroupBox* RatioGroupBox = nullptr;
    TRadioGroup* RatioElementRadioGroup = nullptr;
    TCheckBox* RatioVTCheck = nullptr;
    TCheckBox* RatioCTCheck = nullptr;
    TCheckBox* RatioSFCheck = nullptr;
    TEdit* RatioVTEdit = nullptr;
    TEdit* RatioCTEdit = nullptr;
    TEdit* RatioSFEdit = nullptr;
    TGroupBox* ExternalGroupBox = nullptr;
    TRadioGroup* ExtElementRadioGroup = nullptr;
    TEdit* Ext1Edit = nullptr;
    TEdit* Ext2Edit = nullptr;
    TGroupBox* HarmSetupGroupBox = nullptr;
    TEdit* HarmOrderSetupEdit = nullptr;
    TComboBox* HarmSyncStepComboBox = nullptr;
    TGroupBox* UpdateRateGroupBox = nullptr;
    TRadioGroup* UpdateTimeOutSetup = nullptr;
    TComboBox* UpdateTimeOutSyncSetupComboBox = nullptr;

    // --- scaling, external current sensors and analog output (settings/ScalingPage.cpp,
    // ExtSensorPage.cpp, AnalogOutputPage.cpp) ---
    // Scaling: PT and CT on class 1, VT, CT and SF on classes 2-4, and their test report twins.
    TGroupBox* PTCTGroupBox = nullptr;
    TCheckBox* PTCheck = nullptr;
    TCheckBox* CTCheck = nullptr;
    TEdit* PTEdit = nullptr;
    TEdit* CTEdit = nullptr;
    TGroupBox* TestReportPTCTGroupBox = nullptr;
    TCheckBox* TestReportPTCheck = nullptr;
    TCheckBox* TestReportCTCheck = nullptr;
    TEdit* TestReportPTEdit = nullptr;
    TEdit* TestReportCTEdit = nullptr;
    TCheckBox* TestReportRatioVTCheck = nullptr;
    TCheckBox* TestReportRatioCTCheck = nullptr;
    TCheckBox* TestReportRatioSFCheck = nullptr;
    TEdit* TestReportRatioVTEdit = nullptr;
    TEdit* TestReportRatioCTEdit = nullptr;
    TEdit* TestReportRatioSFEdit = nullptr;
    // Status strip labels of the scaling and of the current input in use.
    TLabel* MeasPTStatusLab = nullptr;
    TLabel* MeasCTStatusLab = nullptr;
    TLabel* ReportMeasPTStatusLab = nullptr;
    TLabel* ReportMeasCTStatusLab = nullptr;
    TLabel* MeasScalingStatusLab = nullptr;
    TLabel* MeasExtStatusLab = nullptr;
    TLabel* MeasExtStatusLab1 = nullptr;
    // External current sensors: the test report's ratio edits.
    TEdit* TestReportExt1Edit = nullptr;
    TEdit* TestReportExt2Edit = nullptr;
    byte ExtInputSwitched = 0;
    // Analog output: the format, the rated integration time and, on classes 3-4, the item and element
    // combos of channels 1 to 12 ("DACH<n>_1" and "DACH<n>_Elem").
    TRadioGroup* DAFormat = nullptr;
    TGroupBox* DAInteTime = nullptr;
    TEdit* DAInteg_H_Edit = nullptr;
    TEdit* DAInteg_M_Edit = nullptr;
    TEdit* DAInteg_S_Edit = nullptr;
    std::array<TComboBox*, kDAChannels34 + 1> DACH_1{};
    std::array<TComboBox*, kDAChannels34 + 1> DACH_Elem{};

    void BuildScalingControls();
    void BuildExtSensorControls();
    void BuildAnalogOutputControls();
    void ConnectScalingEvents();
    void ConnectExtSensorEvents();
    void ConnectAnalogOutputEvents();

    // Scaling. The kind is "PT" or "CT" on class 1, "VT", "CT" or "SF" on classes 2-4; the element
    // 0 (all elements) to 3.
    void SetPtCtState(const std::string& kind);
    void SetScalingState(const std::string& kind);
    void SetElementScalingState(int element, const std::string& kind);
    void ShowScalingState(int element, const std::string& kind);
    void SetPtCtRatio(const std::string& kind);
    void SetScalingRatio(const std::string& kind);
    void SetElementScalingRatio(int element, const std::string& kind);
    void ShowElementScalingRatio(int element, const std::string& kind);
    void PTCheckClick();
    void CTCheckClick();
    void RatioVTCheckClick();
    void RatioCTCheckClick();
    void RatioSFCheckClick();
    void PTEditExit();
    void PTEditKeyDown(int& Key);
    void CTEditExit();
    void CTEditKeyDown(int& Key);
    void RatioVTEditExit();
    void RatioVTEditKeyDown(int& Key);
    void RatioCTEditExit();
    void RatioCTEditKeyDown(int& Key);
    void RatioSFEditExit();
    void RatioSFEditKeyDown(int& Key);
    void RatioElementRadioGroupClick();
    void RatioElementRadioGroupIsEnabled(int Index, bool& Enabled);

    // External current sensors. The kind is "Ext1" or "Ext2".
    void ApplyExtSensorState();
    void SetExtSensorRatio(const std::string& kind);
    void SetElementExtRatio(int element, const std::string& kind);
    void ShowElementExtRatio(int element, const std::string& kind);
    void ExtStateClick();
    // The Save's check of a sensor ratio edit, which leaves the elements' own ratios alone.
    void CheckExtRatioEditForSave(const std::string& kind);
    void Ext1EditExit();
    void Ext1EditKeyDown(int& Key);
    void Ext2EditExit();
    void Ext2EditKeyDown(int& Key);
    void ExtElementRadioGroupClick();
    void ExtElementRadioGroupIsEnabled(int Index, bool& Enabled);

    // Analog output. Channels count from 1.
    void SetAnalogOutputPreset();
    void SetAnalogOutputPresetMulti();
    void SetIntegrationOutputTime();
    void SetAnalogOutputChannel(int channel);
    void SetAnalogOutputChannelMulti(int channel);
    void FillAnalogOutputItemLists(int channel);
    void DAFormatClick();
    // DACH1Change ... DACH4Change, and DACH1_1Change ... DACH12_1Change of both combos of a channel.
    void DACHChange(int channel);
    void DACH_1Change(int channel);
    void DAInteg_H_EditExit();
    void DAInteg_H_EditKeyDown(int& Key);
    void DAInteg_M_EditExit();
    void DAInteg_M_EditKeyDown(int& Key);
    void DAInteg_S_EditExit();
    void DAInteg_S_EditKeyDown(int& Key);
    // The shared steps of the ratio edits: leaving the edit checks its value and records the result
    // in InputInvalid; Enter (key code 13) checks it without recording and then moves the focus on.
    // An accepted value is sent by `send`.
    void RatioEditLeft(TEdit* edit, RatioBounds bounds, const QString& message,
                       const std::function<void()>& send);
    void RatioEditEntered(int Key, TEdit* edit, RatioBounds bounds, const QString& message,
                          const std::function<void()>& send);
    // The settings panel the focus goes to after a change of these settings.
    // The ratio the instrument holds for a ratio or sensor edit, in thousandths (0 before it is
    // read); an emptied edit takes it back.
    int HeldRatioOf(const TEdit* edit) const;
    void TakeBackRatio(TEdit* edit);
    void FocusRatioPanel();
    // --- end of scaling, external current sensors and analog output ---

    // --- settings caches and the set-and-verify exchange (settings/SettingExchange.cpp) ---
    // The value last sent or recalled per setting, one cache per class group; the entries are
    // named in settings/SettingsCache.h.
    std::array<int, Settings1::Count> SentSettings1{};
    std::array<int, Settings2::Count> SentSettings2{};
    std::array<int, Settings34::Count> SentSettings34{};
    // The entry of a setting in the connected class group's cache; nullptr where it has none.
    int* SettingEntry(Setting setting);
    const int* SettingEntry(Setting setting) const;
    int& SentMeasureMode();
    // The current input in use (0 shunt, 1 Ext1, 2 Ext2), classes 2-4; class 1 has none and its
    // callers take 0.
    int& CurrentInput();
    // One setting's set-and-verify exchange over the program's send and read paths.
    ExchangeResult SetAndVerify(const SettingExchange& setting);
    // A query asked until `accept` takes its reply (see QueryUntilAccepted).
    std::optional<std::string> QueryAndAccept(const std::string& query, int waitMs,
                                              const std::function<bool(const std::string&)>& accept);
    // The display page index last sent or recalled, of the connected class group.
    int& SentDisplayPage();
    // --- end of the settings caches ---

    // Settings controls the measuring run reads: harmonics formula, crest factor, auto range.
    TRadioGroup* THDSetup = nullptr;
    TRadioGroup* THDSetup1 = nullptr;
    TRadioGroup* CFSetup = nullptr;
    TRadioGroup* CFSetup1 = nullptr;
    TCheckBox* VoltAutoCheckBox = nullptr;
    TCheckBox* CurrentAutoCheckBox = nullptr;
    TCheckBox* VoltAutoCheckBox1 = nullptr;
    TCheckBox* CurrentAutoCheckBox1 = nullptr;
    void BuildRunSettingsControls();

    // --- the settings groups and their Default buttons (settings/SettingsGroups.cpp,
    // DefaultSettings.cpp) ---
    // Each settings page holds its controls in one group, which a run disables; its caption names
    // the configuration file last saved or loaded.
    TGroupBox* TempSysConfigGroupBox = nullptr;
    TGroupBox* TempSysConfigGroupBox1 = nullptr;
    TButton* ConfigDefaultBtn = nullptr;
    TButton* ConfigDefaultBtn1 = nullptr;
    void BuildSettingsGroups();
    void ConnectDefaultEvents();
    void ConfigDefaultBtnClick();
    void ConfigDefaultBtn1Click();
    // --- end of the settings groups ---

    // --- measuring setup: synchronisation, filters, zero, harmonics, update rate, averaging,
    // maximum hold, instrument screen and display page (settings/MeasureSetupPage.cpp,
    // SyncFilterSettings.cpp, RateAveragingSettings.cpp, ScreenSettings.cpp) ---
    // Class 1 page.
    TGroupBox* SetupGroupBox = nullptr;
    TRadioGroup* SyncSourceSetup = nullptr;
    TRadioGroup* FilterSetup = nullptr;
    TRadioGroup* AutoZeroSetup = nullptr;
    TRadioGroup* AVGSetup = nullptr;
    TRadioGroup* MaxHold = nullptr;
    TGroupBox* DisplayGroupBox = nullptr;
    TRadioGroup* ShowLCDScreen = nullptr;
    // Page of classes 2-4.
    TRadioGroup* SyncSourceSetup1 = nullptr;
    TRadioGroup* AutoZeroSetup1 = nullptr;
    TRadioGroup* MaxHold1 = nullptr;
    TGroupBox* FilterSetupGroupBox1 = nullptr;
    TRadioGroup* FilterLineSetup = nullptr;
    TRadioGroup* FilterFreqSetup = nullptr;
    TRadioGroup* UpdateSetup = nullptr;
    TGroupBox* AvgGroupBox = nullptr;
    TRadioGroup* AvgState = nullptr;
    TRadioGroup* AvgType = nullptr;
    TRadioGroup* AvgCount = nullptr;
    TRadioGroup* ShowLCDScreen1 = nullptr;
    // Test report twins, class 1.
    TGroupBox* TestReportSetupGroupBox = nullptr;
    TRadioGroup* TestReportSyncSourceSetup = nullptr;
    TRadioGroup* TestReportFilterSetup = nullptr;
    TRadioGroup* TestReportAutoZeroSetup = nullptr;
    TRadioGroup* TestReportTHDSetup = nullptr;
    TRadioGroup* TestReportAVGSetup = nullptr;
    TRadioGroup* TestReportMaxHold = nullptr;
    TGroupBox* TestReportDisplayGroupBox = nullptr;
    TRadioGroup* TestReportShowLCDScreen = nullptr;
    // Test report twins, class 2.
    TRadioGroup* TestReportSyncSourceSetup1 = nullptr;
    TRadioGroup* TestReportAutoZeroSetup1 = nullptr;
    TRadioGroup* TestReportMaxHold1 = nullptr;
    TGroupBox* TestReportFilterSetupGroupBox = nullptr;
    TRadioGroup* TestReportFilterLineSetup = nullptr;
    TRadioGroup* TestReportFilterFreqSetup = nullptr;
    TGroupBox* TestReportHarmSetupGroupBox = nullptr;
    TRadioGroup* TestReportTHDSetup1 = nullptr;
    TEdit* TestReportHarmOrderSetupEdit = nullptr;
    TGroupBox* TestReportUpdateSetupGroupBox = nullptr;
    TRadioGroup* TestReportUpdateSetup = nullptr;
    TRadioGroup* TestReportUpdateTimeOutSetup = nullptr;
    TGroupBox* TestReportAVGSetupGroupBox = nullptr;
    TRadioGroup* TestReportAvgState = nullptr;
    TRadioGroup* TestReportAvgType = nullptr;
    TRadioGroup* TestReportAvgCount = nullptr;
    TRadioGroup* TestReportShowLCDScreen1 = nullptr;
    // Status strip labels: Measure page per class group, test report page for classes 1 and 2.
    TLabel* MeasFilterStatusLab = nullptr;
    TLabel* MeasAvgStatusLab = nullptr;
    TLabel* MeasMaxHoldStatusLab = nullptr;
    TLabel* MeasSyncStatusLab = nullptr;
    TLabel* MeasLFStatusLab = nullptr;
    TLabel* MeasFFStatusLab = nullptr;
    TLabel* MeasHrmStatusLab = nullptr;
    TLabel* MeasUpdateStatusLab = nullptr;
    TLabel* MeasAvgStatusLab1 = nullptr;
    TLabel* MeasMaxHoldStatusLab1 = nullptr;
    TLabel* MeasSyncStatusLab1 = nullptr;
    TLabel* MeasLFStatusLab1 = nullptr;
    TLabel* MeasFFStatusLab1 = nullptr;
    TLabel* MeasHrmStatusLab1 = nullptr;
    TLabel* MeasUpdateStatusLab1 = nullptr;
    TLabel* MeasAvgStatusLab2 = nullptr;
    TLabel* MeasMaxHoldStatusLab2 = nullptr;
    TLabel* ReportMeasFilterStatusLab = nullptr;
    TLabel* ReportMeasAvgStatusLab = nullptr;
    TLabel* ReportMeasMaxHoldStatusLab = nullptr;
    TLabel* ReportMeasSyncStatusLab = nullptr;
    TLabel* ReportMeasLFStatusLab = nullptr;
    TLabel* ReportMeasFFStatusLab = nullptr;
    TLabel* ReportMeasHrmStatusLab = nullptr;
    TLabel* ReportMeasUpdateStatusLab = nullptr;
    TLabel* ReportMeasAvgStatusLab1 = nullptr;
    TLabel* ReportMeasMaxHoldStatusLab1 = nullptr;

    void BuildMeasureSetupControls();
    void ConnectMeasureSetupEvents();
    // After a page handler's setter: the focus to the settings panel of the page in use, unless off-line.
    void FocusSettingsPanel();
    // One choice's set-and-verify exchange: the header, a blank and the token, the token expected
    // back; `value` (the item index) is compared with and kept in the setting's cache entry.
    SettingExchange ChoiceExchange(Setting setting, const std::string& header, std::string_view token,
                                   int value, CacheVariant variant = CacheVariant::CacheFirst);
    // Runs it; true when the instrument confirmed the choice.
    bool SetChoice(Setting setting, const std::string& header, std::string_view token, int value,
                   CacheVariant variant = CacheVariant::CacheFirst);
    // The status labels a setter writes: the Measure strip's of the connected class and, on classes 1
    // and 2, their test report twins (the labels a class lacks are left out).
    std::vector<TLabel*> StatusLamps(TLabel* class1, TLabel* report1, TLabel* class2, TLabel* report2,
                                     TLabel* multi) const;

    // Setters of synchronisation, filters, zero and harmonics.
    void SetSyncSource();
    void SetFilter();
    void SetLineFreqFilter(int which);
    void SetAutoZero();
    void SetThdMode();
    void SetHarmonicsOrder();
    void SetHarmonicsPllSource();
    // Setters of update rate, averaging and maximum hold.
    void SetUpdateRate();
    void SetRateAutoTimeout();
    void SetRateAutoSync();
    void SetAveragingState();
    void SetAveragingType();
    void SetAveragingCount();
    void SetAveraging();
    void SetMaxHold();
    // Setters of the instrument's screen and display page, and the display page lists.
    void SetLCDScreenState();
    void SetDisplayPage();
    void FillDisplayPageItems();
    void FillAllDisplayPageItems();

    // Page handlers.
    void SyncSourceSetupClick();
    void AutoZeroSetupClick();
    void THDSetupClick();
    void FilterSetupClick();
    void FilterLineSetupClick();
    void FilterFreqSetupClick();
    void HarmOrderSetupEditExit();
    void HarmOrderSetupEditKeyDown(int& Key);
    void HarmSyncStepComboBoxChange();
    void HarmSyncStepComboBoxCloseUp();
    void AVGSetupClick();
    void MaxHoldClick();
    void UpdateSetupClick();
    void UpdateTimeOutSetupClick();
    void UpdateTimeOutSyncSetupComboBoxChange();
    void UpdateTimeOutSyncSetupComboBoxCloseUp();
    void AvgStateClick();
    void AvgTypeClick();
    void AvgCountClick();
    void ShowLCDScreenClick();
    void DisplayPageChange();
    void DisplayPage1CloseUp();
    // --- end of the measuring setup ---

    // ==================================================================== recall/
    CalCoefficientTables CalCoefficients;
    byte DAOptionFitted = 0;

    int RecallInstrumentSettings();
    // The bulk apply: every setting shown on the settings page sent to the instrument.
    void SendAllSettings();
    // One dump exchange: the dump, or empty when it did not come right or the link failed.
    std::string ReadSettingsDump(const std::string& query, int length);
    void ReadCalRecord();
    std::string QueryOptions();
    void QueryDA4Option();
    void QueryDA12Option();
    // The "*OPT?" reply's part of those two: the option group and the channel items it shows.
    void ApplyDA4Option(const std::string& reply);
    void ApplyDA12Option(const std::string& reply);

    // --- the settings recall of every class (recall/RecallSettings.cpp, RecallClass2.cpp,
    // RecallMultiElement.cpp, RecallShared.cpp) ---
    // The instrument's display list of classes 3 and 4 (second dump part): the item number and the
    // element byte of each of its four groups of ten rows, and the group in view (1 to 4).
    std::array<std::array<int, 10>, 4> DisplayListCodes{};
    std::array<std::array<int, 10>, 4> DisplayListElements{};
    int DisplayListGroup = 0;

    int RecallSettingsClass2();
    int RecallSettingsMultiElement();
    // The appliers: each puts a decoded dump into the controls, labels, range lists, list rows and
    // caches of its class, in the order of its steps. Nothing is sent and no handler runs.
    void ApplyRecalledSettings1(const SettingsDump1& recalled);
    void ApplyRecalledSettings2(const SettingsDump2& recalled);
    void ApplyRecalledSettings34(const SettingsDump34& recalled);
    void ApplyDisplayListTables(const DisplayListDump& recalled);

    // What a recalled range byte sets of one input: the auto boxes, the range groups enabled for a
    // fixed range and those disabled then (the other current inputs; all are disabled on Auto), the
    // Auto labels and the readout labels (number, and unit where the class shows one).
    struct TRecalledRangeControls {
        std::vector<TCheckBox*> AutoBoxes;
        std::vector<TRadioGroup*> Groups;
        std::vector<TRadioGroup*> OtherGroups;
        std::vector<TLabel*> AutoLabels;
        std::vector<TLabel*> NumberLabels;
        std::vector<TLabel*> UnitLabels;
    };
    // Shared steps of the appliers, the input as parameter.
    // The kept ranges of an input into its check group, and its peak-over chooser ("Off", then the
    // kept ranges; its text the range of peakOver, "Off" for 0, none beyond the table).
    void RecallKeptRanges(RangeInput input, bool cf6, TCheckGroup* checks, TComboBox* peakOver,
                          int peakOverByte);
    // A range byte: Auto, or a fixed range whose index goes into `RangeIndex` before the scale factors
    // and into the range slot. An index beyond the input's table names no range: the range index, its
    // slot, the scale factors and the readout keep their values.
    void RecallRangeByte(RangeInput input, bool automatic, int index, bool cf6,
                         const TRecalledRangeControls& controls);
    // A status label and its test report twin (nullptr: none): the text and font colour given.
    void RecallStatusPair(TLabel* label, TLabel* twin, const std::optional<QString>& text,
                          std::optional<TColor> color);
    // A ratio edit shows the ratio with three decimals.
    void RecallRatioEdit(TEdit* edit, const DumpRatio& ratio);
    // An edit enabled with its text (and caption) in lime, or disabled in grey.
    void RecallEditState(TEdit* edit, bool enabled, bool caption = true);
    // A check box ticked or cleared as a program action: its click handler does not run.
    void RecallCheckBox(TCheckBox* box, bool checked);
    // A radio group on the item of a recalled index (kept between no item and its last item).
    void RecallRadioItem(TRadioGroup* group, int item);
    // One list row into a grid and the list row members.
    void RecallListRow(TStringGrid* grid, int row, const DumpListRow& recalled, bool multi);
    // The integrator's mode, function and set time (common to every class).
    void RecallIntegrator(int mode, int function, const DumpTime& time);
    // The range-warning poll starts when the page control in view shows its first page.
    void StartRangePollOnFirstPage(bool testReportPage);
    // --- end of the settings recall ---

    // --- the bulk apply after a configuration load (recall/SendAllSettings.cpp) ---
    // The sequences of class 2 and of classes 3 and 4, called from SendAllSettings only.
    void SendAllSettingsClass2();
    void SendAllSettingsMultiElement();
    // The range settle running is the one that ends a configuration load.
    byte LoadSettling = 0;
    // --- end of the bulk apply ---

    // ==================================================================== charts/
    TPageControl* GraphPage = nullptr;
    TTabSheet* GraphVoltCurrentTab = nullptr;
    TTabSheet* GraphTHDTab = nullptr;
    TTabSheet* TrendPage = nullptr;
    TTabSheet* GraphVoltCurrentTab1 = nullptr;
    TTabSheet* GraphTHDTab1 = nullptr;
    TGroupBox* GraphGroupBox = nullptr;
    TCheckBox* VoltCurrentGraph = nullptr;
    TCheckBox* THDGraph = nullptr;
    TRadioGroup* GraphElementGroupBox = nullptr;
    TPanel* GraphVoltCurrentPanel = nullptr;
    TPanel* GraphTHDPanel = nullptr;
    TPanel* TrendPanel = nullptr;
    TChart* VoltChart = nullptr;
    TChart* CurrentChart = nullptr;
    TChart* VoltChart1 = nullptr;
    TChart* CurrentChart1 = nullptr;
    TChart* HarmonicsVChart = nullptr;
    TChart* HarmonicsIChart = nullptr;
    TChart* HarmonicsVChart1 = nullptr;
    TChart* HarmonicsIChart1 = nullptr;
    TChart* TrendChart = nullptr;
    TStringGrid* HarmonicsGrid = nullptr;
    TGroupBox* HarmElementGroupBox = nullptr;
    TEdit* HarmPFEdit = nullptr;
    TEdit* HarmFreqVEdit = nullptr;
    TEdit* HarmTHDVEdit = nullptr;
    TEdit* HarmFreqIEdit = nullptr;
    TEdit* HarmTHDIEdit = nullptr;
    TButton* TrendScaleBtn = nullptr;
    // The trend scale editor, over the window.
    TPanel* SetTrendPanel = nullptr;
    TRadioGroup* TrendType = nullptr;
    TGroupBox* TrendScalesGroupBox = nullptr;
    TRadioGroup* TrendAutoManual = nullptr;
    TComboBox* TrendUpperSymbol = nullptr;
    TComboBox* TrendLowerSymbol = nullptr;
    TEdit* TrendUpperEdit = nullptr;
    TEdit* TrendLowerEdit = nullptr;
    TLabel* TrendUpperUnit = nullptr;
    TLabel* TrendLowerUnit = nullptr;
    TButton* TrendOkBtn = nullptr;
    TButton* TrendCancelBtn = nullptr;

    std::array<std::array<double, kWavePointCapacity>, kWaveElementCount> WaveVolt{};
    std::array<std::array<double, kWavePointCapacity>, kWaveElementCount> WaveCurrent{};
    std::array<double, kWaveElementCount> WaveVoltScale{};
    std::array<double, kWaveElementCount> WaveCurrentScale{};
    std::array<std::string, kWaveElementCount> WaveVoltUnit;
    std::array<std::string, kWaveElementCount> WaveCurrentUnit;
    // Axis titles of the trend by type (0 V, 1 I, 2 P) and element.
    std::array<std::array<std::string, 3>, 3> TrendUnitText;
    int TrendPointCount = 0;
    // The trend panel as it was when it opened (Cancel puts it back).
    struct TTrendSettings {
        int TypeIndex = 0;
        int AutoManualIndex = 0;
        int UpperSignIndex = 0;
        int LowerSignIndex = 0;
        double Upper = 15.0;
        double Lower = 0.0;
    };
    TTrendSettings TrendSettingsBackup;
    std::array<std::string, kHarmElementCount> HarmVoltPrefix;
    std::array<std::string, kHarmElementCount> HarmCurrentPrefix;
    std::array<std::array<std::string, kHarmStoreOrders>, kHarmElementCount> HarmVoltText;
    std::array<std::array<std::string, kHarmStoreOrders>, kHarmElementCount> HarmCurrentText;
    std::array<std::array<std::string, kHarmStoreOrders>, kHarmElementCount> HarmVoltPctText;
    std::array<std::array<std::string, kHarmStoreOrders>, kHarmElementCount> HarmCurrentPctText;
    // Harmonics replies rejected one after the other; the third lets the poll go on.
    int HarmonicsRejections = 0;

    void ConnectChartEvents();

    // Harmonics and waveform poll replies: checks, decoding and the stores.
    void ProcessHarmonicsReply();
    void SyncProcessHarmonicsReply();
    void ProcessWaveformReply();
    void SyncProcessWaveformReplyLan();
    void SyncProcessWaveformReplyGpib();
    void UpdateWaveUnits(int element);
    // A harmonics reply that did not pass: true when it is the third in a row (the count starts again).
    bool CountHarmonicsRejection();

    // Waveform view.
    // Draws the element a reply has just filled: its points, or the chosen pair of the store.
    void DrawWaveformReply(const WaveDecodeResult& decoded);
    void DrawElementWaveCharts(int element);
    // Fills a waveform chart pair with the first points of one element row of the store.
    void FillWaveCharts(TChart* voltChart, TChart* currentChart, int element, int voltPoints,
                        int currentPoints);

    // Harmonics display.
    void ShowHarmonics();
    void ShowElementHarmonics(int element);
    void DrawElementHarmonicsCharts(int element);
    // Bars of orders 1 to n of one element row of the store, with its axis titles.
    void FillHarmonicsCharts(TChart* voltChart, TChart* currentChart, int element, int orders);
    // The grid rows and summary edits of one element from the store.
    void ShowHarmonicsGrid(int element, int orders);
    void ShowHarmonicsSummary(int element);

    // Trend chart.
    void TrendTypeClick();
    void TrendAutoManualClick();
    void TrendScaleBtnClick();
    void TrendOkBtnClick();
    void TrendCancelBtnClick();
    void ApplyTrendSettings();
    void AddTrendPoint();
    void AddTrendPointMulti();
    void ResetTrend();

    // Chart element selection and reset.
    void GraphElementGroupBoxClick();
    void GraphElementGroupBoxIsEnabled(int Index, bool& Enabled);
    void ResetCharts();
    // The element chosen for the charts (0 on classes 1-2).
    int ChartElement() const;
    // Every chart bitmap of the run into its path; returns the paths that could not be written
    // (empty when all were).
    std::vector<std::string> SaveGraphBitmaps();

    // What the charts read of the value store: text, number and exponent of an item slot
    // (class 1 by item code), and the harmonics formula last sent (0 FUND, 1 TOT, 2 OFF).
    const std::string& ChartValueText(int slot) const;
    double ChartItemValue(int slot) const;
    int ChartItemExp(int slot) const;
    int ChartThdFormula() const;

    // ==================================================================== logging/
    TGroupBox* LogGroupBox = nullptr;
    TCheckBox* LogCheck = nullptr;
    TEdit* LogFileNameEdit = nullptr;
    TEdit* LogTimeEdit = nullptr;
    TRadioGroup* LogFormat = nullptr;

    std::string LogName;
    // The folder of the logging run, made with its names.
    std::string LogFolder;
    LogFilePathTable LogFilePaths;
    TLogState LogState;
    FILE* IntegMeasFile = nullptr;
    FILE* ListMeasFile = nullptr;
    FILE* GraphVAMeasFile = nullptr;
    FILE* GraphTHDMeasFile = nullptr;

    void ConnectLogEvents();
    void LogCheckClick();
    // Validation of the log name and log time: leaving an edit records the result in
    // `InputInvalid`, Enter (key code 13) checks without recording.
    void LogFileNameEditExit();
    void LogFileNameEditKeyDown(int& Key);
    void LogFileNameEditKeyPress(char& Key);
    void LogTimeEditExit();
    void LogTimeEditKeyDown(int& Key);
    void LogTimerTimer();

    // The arms of the run handlers (list Start and Stop, integrator Start and Reset);
    // each changes the log state only with `LogCheck` ticked, except where it says.
    void ListLogArm();
    void IntegLogArm();
    void MeasStartLogArms();
    // Also, ticked or not: a new integration part is no longer pending when nothing runs.
    void MeasStopLogArms();
    // Called by the integrator's Start before it marks the integrator running.
    void IntegStartLogArms();
    // From the Stop or Timeout state only.
    void IntegResetLogArms();

    // Names and clocks of the logging run.
    void MakeLogFileNames();
    void MakeListSideLogNames();
    void StepListLogClock();
    void StepIntegLogClock();

    // The log files. Lines 1 to 5 of the common header of the file at `path`, dated now.
    std::string LogHeaderLines(const std::string& path) const;
    void WriteListMeasHeader(const std::string& path);
    void WriteListMeasRecord();
    void WriteIntegMeasHeader(const std::string& path);
    void WriteIntegMeasRecord();
    void NextIntegLogPart();
    void WriteGraphVAMeasHeader(const std::string& path);
    void WriteGraphVAMeasData();
    void WriteGraphTHDMeasHeader(const std::string& path);
    void WriteGraphTHDMeasData();
    void WriteGraphTHDMeasDataMulti();
    bool OpenLogFile(const std::string& selector);
    void CloseLogFile(const std::string& selector);
    void WriteLogEndMark(const std::string& selector);
    void WriteLogOffLineMark();

    // ==================================================================== config/
    // --- system configuration files: the Save and Load buttons of each settings page, and
    // the controls a file carries (config/SysConfigCommands.cpp, SysConfigControls.cpp) ---
    // The file buttons of the settings groups (whose captions name the file last saved or loaded).
    TButton* SysConfigSaveBtn = nullptr;
    TButton* SysConfigLoadBtn = nullptr;
    TButton* SysConfigSaveBtn1 = nullptr;
    TButton* SysConfigLoadBtn1 = nullptr;
    // Element scaling and sensor ratios of classes 3 and 4 as the last loaded file gives them, in
    // the element slots of `SentSettings34`: kept apart from the last-sent caches, they reach the
    // instrument and the caches through the element setters.
    std::array<int, Settings34::kElementSlots * ScalingEntry::Count> LoadedScaling{};
    std::array<int, Settings34::kElementSlots * ExtRatioEntry::Count> LoadedExtRatio{};
    byte ElementValuesLoaded = 0;

    // The control a file's column is bound to: one of its kinds is set.
    struct ConfigControl {
        TRadioGroup* Radio = nullptr;
        TCheckBox* Box = nullptr;
        TEdit* Edit = nullptr;
        TComboBox* Combo = nullptr;
        TCheckGroup* Checks = nullptr;
    };
    // A column's value as its control shows it, and the control set from a file's value without
    // the handlers a user's change would run (a peak-over box also stores its choice, which the
    // bulk apply sends); shared by the system and the test report configuration files.
    void ReadConfigControl(const ConfigControl& control, const ConfigColumn& column, int field,
                           ConfigValues& values);
    void ApplyConfigControl(const ConfigControl& control, const ConfigColumn& column, int field,
                            const ConfigValues& values);
    // The control a file's columns are taken from and set on, given the settings page's control:
    // the control itself for the system configuration file, its twin for the report's.
    using ConfigPageControl = QWidget* (*)(const TQELForm& form, QWidget* settingsControl);
    // The columns' values taken from the controls, and the controls and range members set from a
    // file's values in column order (the crest factor is sent at once).
    void TakeConfigColumns(const std::vector<ConfigColumn>& columns, ConfigPageControl page,
                           ConfigValues& values);
    void SetConfigColumns(const std::vector<ConfigColumn>& columns, ConfigPageControl page,
                          const ConfigValues& values);
    void BuildSysConfigFileControls();
    void ConnectSysConfigFileEvents();
    void SysConfigSaveBtnClick();
    void SysConfigLoadBtnClick();
    // The typed values checked before a file is saved or a test starts, as if each edit had been
    // left, in page order: those a system configuration file carries, or the test report twins'
    // with the stop time. The first that refuses its value (its message shown, the focus on its
    // edit) or that loses the link ends the check: false then, `InputInvalid` cleared.
    enum class TypedValueCheck { SysConfigSave, TestReport };
    bool TypedValuesAccepted(TypedValueCheck check);
    // A checked file is about to be applied: the loading notice up, the pages locked, the range
    // members of the last load cleared (system and test report configuration files alike).
    void BeginConfigLoad();
    // The layout and words of the connected instrument's files.
    SysConfigContext SysConfigContextOfModel() const;
    // The page controls, caches and list as a file carries them (the header's date, time and
    // path are the writer's).
    SysConfigContent SysConfigSnapshot();
    // Writes the file through a temporary file that replaces it only when it is whole; false
    // when it could not be written.
    bool WriteSysConfigFile(const std::string& path);
    // The whole file read and checked; nothing (with its message shown and `SysConfigLoadFailed`
    // set) when it is refused.
    std::optional<SysConfigContent> ReadSysConfigFile(const std::string& path);
    // Sets the controls, range members and list from a file in column order; the crest factor
    // is the one setting sent.
    void ApplySysConfig(const SysConfigContent& content);
    // Sends the loaded element values of the element slots firstSlot to lastSlot (0 all elements)
    // that differ from the instrument's (classes 3 and 4, while `ElementValuesLoaded` is set);
    // the page shows the chosen elements again afterwards.
    void SendLoadedElementValues(int firstSlot, int lastSlot);
    // --- end of the system configuration files ---

    // ==================================================================== report/
    TPageControl* TestReportPage = nullptr;
    TTabSheet* TestReportResultTab = nullptr;
    TTabSheet* ReportConfigTab = nullptr;
    TTabSheet* HistoryTab = nullptr;
    TTabSheet* TestReportTempTab = nullptr;
    TPageControl* TestReportResultPage = nullptr;
    TTabSheet* ReportResultMeasTab = nullptr;
    TTabSheet* ReportResultGraphTab = nullptr;
    TPageControl* TestReportConfigPage = nullptr;
    TTabSheet* TestReportConfigTab = nullptr;
    TTabSheet* SysTemConfigTab = nullptr;
    TTabSheet* SysTemConfigTab1 = nullptr;
    TPageControl* TestReportHistoryPage = nullptr;
    TTabSheet* HistoryMeasTab = nullptr;
    TTabSheet* HistoryGraphTab = nullptr;
    TPageControl* TestReportTempPage = nullptr;
    TTabSheet* TempAllTab = nullptr;
    TTabSheet* TempSeparateTab = nullptr;
    TPanel* TestReportResultMeasPanel = nullptr;
    TPanel* TestReportResultGraphPanel = nullptr;
    TPanel* TestReportConfigTestReportPanel = nullptr;
    TPanel* TestReportConfigSysPanel = nullptr;
    TPanel* TestReportConfigSysPanel1 = nullptr;
    TGroupBox* TestReportGroupBox = nullptr;
    TPanel* TestReportConfigPanel = nullptr;
    TButton* TestReportConfigDefaultBtn = nullptr;
    TButton* TestReportConfigLoadBtn = nullptr;
    TButton* TestReportConfigSaveBtn = nullptr;
    TButton* TestReportStartBtn = nullptr;
    TButton* TestReportStopBtn = nullptr;
    TButton* TestReportSaveBtn = nullptr;
    TButton* TestReportClearBtn = nullptr;
    TButton* TestReportPrintSetupbtn = nullptr;
    TButton* TestReportToMainTestBtn = nullptr;
    TPanel* ReportTestSavePanel = nullptr;
    TLabel* ReportTestSaveTitleLab = nullptr;
    TGroupBox* ReportTestSaveBox = nullptr;
    TEdit* ReportTestSaveFileNameEdit = nullptr;
    TButton* ReportTestSaveOkBtn = nullptr;
    TButton* ReportTestSaveCancelBtn = nullptr;
    TPanel* HistoryPanel = nullptr;
    TButton* HistoryReportLoadBtn = nullptr;
    TButton* HistoryReportClearBtn = nullptr;
    TButton* HistoryReportPrintBtn = nullptr;
    TImage* HistoryGraphImage = nullptr;
    TGroupBox* ReportMeasStatusLightGroupBox = nullptr;
    TGroupBox* ReportMeasStatusLightGroupBox1 = nullptr;
    TLabel* ReportMeasVTStatusLab = nullptr;
    TLabel* ReportMeasCTStatusLab1 = nullptr;
    TLabel* ReportMeasSFStatusLab = nullptr;
    TLabel* ReportMeasExtStatusLab = nullptr;
    TLabel* ReportMeasPVStatusLab = nullptr;
    TLabel* ReportMeasPIStatusLab = nullptr;
    TLabel* ReportMeasPVStatusLab1 = nullptr;
    TLabel* ReportMeasPIStatusLab1 = nullptr;
    TGroupBox* ReportMeasVoltRangeGroupBox = nullptr;
    TLabel* ReportMeasVoltRangeLab = nullptr;
    TLabel* ReportMeasVoltRangeUnitLab = nullptr;
    TLabel* ReportMeasVoltRangeAutoLab = nullptr;
    TGroupBox* ReportMeasCurrentRangeGroupBox = nullptr;
    TLabel* ReportMeasCurrentRangeLab = nullptr;
    TLabel* ReportMeasCurrentRangeUnitLab = nullptr;
    TLabel* ReportMeasCurrentRangeAutoLab = nullptr;
    TRadioGroup* TestReportVoltRange = nullptr;
    TRadioGroup* TestReportCurrentRange = nullptr;
    TRadioGroup* TestReportExt1Range = nullptr;
    TRadioGroup* TestReportExt2Range = nullptr;
    TGroupBox* TestReportExtSetupGroupBox = nullptr;
    TGroupBox* TestReportRatioGroupBox = nullptr;
    TGroupBox* TestReportDisplayGroupBox1 = nullptr;
    TComboBox* TestReportDisplayPage = nullptr;
    TComboBox* TestReportDisplayPage1 = nullptr;
    TCheckBox* TestReportVAExtConfigCheckBox = nullptr;
    TEdit* TestReportNoEdit = nullptr;
    TRadioGroup* TestReportMethodGroup = nullptr;
    TGroupBox* ReportStopTimeGroupBox = nullptr;
    TEdit* ReportStopHHEdit = nullptr;
    TEdit* ReportStopMMEdit = nullptr;
    TEdit* ReportStopSSEdit = nullptr;
    TDigitReadout* ReportTestHH = nullptr;
    TDigitReadout* ReportTestMM = nullptr;
    TDigitReadout* ReportTestSS = nullptr;
    TStringGrid* TestReportConfigGrid = nullptr;
    TStringGrid* TestReportConfig1Grid = nullptr;
    TStringGrid* ReportLimitGrid = nullptr;
    TStringGrid* ReportResultMeasGrid = nullptr;
    TStringGrid* ReportResultConfigGrid = nullptr;
    TStringGrid* ReportResultMeasGrid1 = nullptr;
    TStringGrid* ReportResultConfigGrid1 = nullptr;
    TStringGrid* HistoryReportResultConfigGrid = nullptr;
    TStringGrid* HistoryReportResultMeasGrid = nullptr;
    TStringGrid* TestReportTempGrid = nullptr;
    TChart* ReportChart = nullptr;

    // The report's state: sums and limits per item, the limit cell waiting for the normaliser,
    // the run's counters and the Result Interval statistics.
    TReportStats<kItemStoreSize> ReportStats;
    TReportStats<kReportSumSize2> ReportStats2;
    TLimitEditPosition LimitEditPosition;
    TReportRun ReportRun;
    TReportInterval ReportInterval;

    void ConnectReportEvents();

    // Test report mode (report/ReportMode.cpp, ReportTwins.cpp): entering and leaving the page and
    // the copies between the settings controls and their test report twins.
    void TestReportItem2Click();
    void TestReportToMainTestBtnClick();
    void CopySettingsToReport();
    void CopySettingsToReportClass2();
    void CopyReportToSettings();
    void CopyReportToSettingsClass2();

    // Report pages (report/ReportTemplate.cpp, ReportPages.cpp): template, defaults, the result
    // grids' preparation and clearing, page changes and the grids' cell rules.
    void InitTestReportTemplateGrid();
    void SetTestReportDefaults();
    void PrepareReportResult();
    void ClearReportResult();
    void TestReportClearBtnClick();
    void TestReportPageChange();
    void TestReportConfigPageChange();
    void TestReportConfigGridCanEditCell(int ARow, int ACol, bool& CanEdit);
    void TestReportConfig1GridCanEditCell(int ARow, int ACol, bool& CanEdit);
    void TestReportConfigGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    void TestReportConfig1GridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    void ReportResultConfigGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    void ReportResultConfigGrid1GetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    void ReportResultMeasGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    void TestReportTempGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);

    // Limits and judgement (report/ReportLimitGrid.cpp).
    void ReportLimitGridGetEditorType(int ACol, int ARow, TEditorType& AEditor);
    void ReportLimitGridCanEditCell(int ARow, int ACol, bool& CanEdit);
    void ReportLimitGridComboChange(int ACol, int ARow, int AItemIndex, const QString& ASelection);
    void ReportLimitGridSetEditText(int ACol, int ARow, const QString& Value);
    void ReportLimitGridKeyDown(int& Key);
    void ReportLimitGridClick();
    void ReportLimitGridExit();
    void NormalizeReportLimitGrid();
    // True when every limit that Start reads is a number; otherwise the reader's message is shown.
    bool CheckReportLimits();
    void ReadReportLimits();
    void JudgeReportResult();

    // The test run (report/ReportTestRun.cpp).
    void TestReportMethodGroupClick();
    void ReportStopHHEditExit();
    void ReportStopMMEditExit();
    void ReportStopSSEditExit();
    void ReportStopHHEditKeyDown(int& Key);
    void ReportStopMMEditKeyDown(int& Key);
    void ReportStopSSEditKeyDown(int& Key);
    void TestReportStartBtnClick();
    void TestReportStopBtnClick();
    void ReportTestTimerTimer();
    void CheckReportRunEnd();
    void SetReportNumericItems();
    void SetReportNumericItems2();
    void ResetReportTest();
    void ShowReportElapsedTime();
    void SetReportControlsEnabled();
    // Result files and the history (report/ReportResults.cpp).
    void BuildReportResultControls();
    void ConnectReportResultEvents();
    void TestReportSaveBtnClick();
    void ReportTestSaveFileNameEditKeyPress(char& Key);
    void ReportTestSaveFileNameEditKeyDown(int& Key);
    void ReportTestSaveFileNameEditExit();
    // The name check of Enter and leaving the edit; false (with its message shown) for a bad name.
    bool CheckReportTestSaveName();
    void ReportTestSaveOkBtnClick();
    void ReportTestSaveCancelBtnClick();
    void HistoryReportLoadBtnClick();
    void HistoryReportClearBtnClick();
    void HistoryReportResultMeasGridGetCellColor(int ARow, int ACol, TColor& Background, TColor& FontColor);
    // Writes the result file atomically from one clock reading; false when it could not be written.
    bool SaveTestReportResult(const QString& path, const QDateTime& now);
    void LoadHistoryReport(const QString& path);

    // The report configuration file (report/ReportConfig.cpp).
    TButton* TestReportConfigNewBtn = nullptr;
    void TestReportConfigSaveBtnClick();
    void TestReportConfigNewBtnClick();
    // The twins' settings as the file's columns carry them.
    ConfigValues ReportSettingsSnapshot();
    // Writes the file through a temporary file that replaces it only when whole; false when it could
    // not be written.
    bool SaveTestReportConfig(const QString& path);
    void TestReportConfigLoadBtnClick();
    // The whole file read and checked; nothing (with its message shown and `SysConfigLoadFailed`
    // set) when it is refused.
    std::optional<ReportConfigContent> ReadTestReportConfig(const QString& path);
    // Sets the report header, the limits, the twins and the range members from a read file in
    // column order; the crest factor is the one setting sent.
    void LoadTestReportConfig(const ReportConfigContent& content);

    // Printing (report/ReportPrint.cpp).
    void TestReportPrintSetupbtnClick();
    void HistoryReportPrintBtnClick();

    // The report Default button (report/ReportDefault.cpp).
    void TestReportConfigDefaultBtnClick();
    // The report chart's points, axis title and axis range.
    void AddReportChartPoint();
    void UpdateReportChartUnit();
    void ScaleReportChartAxis();

    // Readings and the Result Interval (report/ReportReadings.cpp). `HandleReportReply` is the
    // reception's report step for a complete numeric reply (main thread).
    void HandleReportReply(bool serial);
    void ProcessReportReply();
    void SyncProcessReportReply();
    void UpdateReportInterval();

private:
    // Window design, one builder per page, in the folder that owns the page.
    void BuildWindow();
    void BuildConnectionPanel();
    void ConnectLinkEvents();
    // The reader thread of the link in use (GPIB or LAN), or none.
    TIdThreadComponent* ReaderThread() const;
    void BuildMeasurePage();
    // Lays the labels of every status strip out in rows once all builders have made them.
    void ArrangeStatusStrips();
    void BuildSettingsPages();
    void BuildTestReportPage();
    void BuildIntegratorTab();
    void BuildGraphPages();
    void BuildLogGroup();
    // The members that the reset before each connection puts back to their start values.
    void ResetRunState();
    // Shows the settings and trend tabs of the model class; each shown tab takes the place
    // right after the first page, ahead of its hidden twin.
    void ArrangeClassTabs(bool settingsPages);
    int m_designedDisplayGroupTop = 0;
    int m_designedReportDisplayGroupTop = 0;
    // Going off-line left steps for the reader's end (see FinishGoingOffline).
    bool m_offLineStepsPending = false;
};
