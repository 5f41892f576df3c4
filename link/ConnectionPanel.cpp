// The connection panel: link choice, serial port and baud rate, IP address and
// port, GPIB address.
#include "app/Qel.h"

#include <cstdio>
#include <exception>

#include "common/NumberText.h"
#include "link/ExchangeRules.h"
#include "link/IoType.h"
#include "link/Link.h"
#include "platform/GpibLibrary.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"

// Lets the user pick RS232, USB, LAN or GPIB and turns that choice into a live connection. The
// controls are built first and wired afterwards; opening the panel locks the main page until Ok or
// Cancel releases it. Ok stores the choice in IOType, makes ActiveLink from it, opens the matching
// port, device or socket and then initializes the instrument. Connected is the shared state: link
// events read it to tell a lost connection from an ordinary close, and it is set when
// initialization succeeds or, on LAN, as soon as the socket connects.
void TQELForm::BuildConnectionPanel()
{
    ConnectionPanel = new TPanel(QELFormPanel, "ConnectionPanel");
    ConnectionPanel->SetBounds(430, 112, 340, 358);
    ConnectionPanel->setVisible(false);
    auto* title = new TLabel(ConnectionPanel, "ConnectionPanelTitle");
    title->SetCaption(QStringLiteral("Connection Condition Setting"));
    title->SetBounds(8, 2, 324, 16);
    title->setAlignment(Qt::AlignCenter);
    ConnectionPanel->setAccessibleName(title->Caption());

    // CommGroupBox
    CommGroupBox = new TGroupBox(ConnectionPanel, "CommGroupBox");
    CommGroupBox->SetBounds(2, 20, 336, 274);

    IOType_RG = new TRadioGroup(CommGroupBox, "IOType_RG");
    IOType_RG->SetBounds(8, 12, 320, 40);
    IOType_RG->SetColumns(4);
    // The order matters: IOType is the item index plus one, and IOType_RGClick switches on the
    // same index.
    IOType_RG->Items().Assign({"RS232", "USB", "LAN", "GPIB"});
    IOType_RG->SetItemIndex(0);

    // RS232USB_GB
    RS232USB_GB = new TGroupBox(CommGroupBox, "RS232USB_GB");
    RS232USB_GB->SetBounds(8, 56, 320, 68);
    RS232USB_GB->SetCaption(QStringLiteral("RS232"));
    SetComPort = new TComboBox(RS232USB_GB, "SetComPort");
    SetComPort->SetBounds(24, 38, 80, 22);
    // Item n stands for port n + 1, and the Ok handler turns the index back into a port number
    // that way, so the list must start at 1 and have no gaps.
    for (int port = 1; port <= 30; ++port)
        SetComPort->Items().Add(QString::number(port));
    SetComPort->SetLabelCaption(QStringLiteral("Com Port"));
    SetComPort->SetItemIndex(0);
    BaudRate = new TComboBox(RS232USB_GB, "BaudRate");
    BaudRate->SetBounds(170, 38, 110, 22);
    // The rate is taken by index from the table in SetBaudRateIndex, not from this text, so both
    // lists must keep the same order and length.
    BaudRate->Items().Assign({"9600", "19200", "38400", "57600", "115200 "});
    BaudRate->SetLabelCaption(QStringLiteral("Baud Rate"));
    BaudRate->SetItemIndex(4);

    // LAN_GB
    LAN_GB = new TGroupBox(CommGroupBox, "LAN_GB");
    LAN_GB->SetBounds(8, 128, 320, 68);
    LAN_GB->SetCaption(QStringLiteral("LAN"));
    LANIPAddressEdit = new TEdit(LAN_GB, "LANIPAddressEdit");
    LANIPAddressEdit->SetBounds(24, 38, 150, 22);
    LANIPAddressEdit->SetLabelCaption(QStringLiteral("IP Address"));
    LANIPAddressEdit->SetText(QStringLiteral("192.168.1.100"));
    LANIPPortEdit = new TEdit(LAN_GB, "LANIPPortEdit");
    LANIPPortEdit->SetBounds(200, 38, 80, 22);
    LANIPPortEdit->SetLabelCaption(QStringLiteral("Port "));
    LANIPPortEdit->SetNumeric(99999);
    LANIPPortEdit->SetMaxLength(5);
    LANIPPortEdit->SetText(QStringLiteral("23"));
    // LAN and GPIB start disabled to match the RS232 choice made above; IOType_RGClick switches
    // the groups from then on.
    LAN_GB->SetEnabled(false);

    // GPIB_GB
    GPIB_GB = new TGroupBox(CommGroupBox, "GPIB_GB");
    GPIB_GB->SetBounds(8, 202, 320, 64);
    GPIB_GB->SetCaption(QStringLiteral("GPIB"));
    GPIBAddress = new TComboBox(GPIB_GB, "GPIBAddress");
    GPIBAddress->SetBounds(24, 34, 80, 22);
    for (int address = 1; address <= 30; ++address)
        GPIBAddress->Items().Add(QString::number(address));
    GPIBAddress->SetLabelCaption(QStringLiteral("GPIB Address"));
    // Index 14 is address 15, since the list starts at 1.
    GPIBAddress->SetItemIndex(14);
    GPIB_GB->SetEnabled(false);

    SetConnectionOkBtn = new TButton(ConnectionPanel, "SetConnectionOkBtn");
    SetConnectionOkBtn->SetBounds(50, 312, 86, 30);
    SetConnectionOkBtn->SetCaption(QStringLiteral("Ok"));
    SetComPortCancelBtn = new TButton(ConnectionPanel, "SetComPortCancelBtn");
    SetComPortCancelBtn->SetBounds(204, 312, 86, 30);
    SetComPortCancelBtn->SetCaption(QStringLiteral("Cancel"));
}

// The handlers are attached straight to the controls and link objects, so BuildConnectionPanel
// must have run and QELCom and IdLAN must exist before this call.
void TQELForm::ConnectLinkEvents()
{
    SerialPort->OnClick = [this] { SerialPortClick(); };
    IOType_RG->OnClick = [this] { IOType_RGClick(); };
    SetComPort->OnChange = [this] { SetComPortChange(); };
    BaudRate->OnChange = [this] { BaudRateChange(); };
    GPIBAddress->OnChange = [this] { GPIBAddressChange(); };
    LANIPAddressEdit->OnEnter = [this] { LANIPAddressEditEnter(); };
    SetConnectionOkBtn->OnClick = [this] { SetConnectionOkBtnClick(); };
    SetComPortCancelBtn->OnClick = [this] { SetComPortCancelBtnClick(); };
    IdLAN->OnConnected = [this] { IdLANConnected(); };
    IdLAN->OnDisconnected = [this] { IdLANDisconnected(); };
    QELCom->OnDsr = [this] { QELComDsr(); };
    QELCom->OnError = [this](int errors) { QELComError(errors); };
    OnCloseQuery = [this](bool& CanClose) { FormCloseQuery(CanClose); };
}

// Reads IOType, so a new choice must be stored there first, as the Ok handler does.
void TQELForm::ChooseLink()
{
    ActiveLink = MakeLink(IOType, {*QELCom, *IdLAN, GpibDevice, *GpibThread, *LanThread});
}

// Makes the panel behave like a modal dialog inside the window: the button and the main page stay
// disabled until closePanel in the Ok handler or the Cancel handler enables both again.
void TQELForm::SerialPortClick()
{
    SerialPort->SetEnabled(false);
    QELPage->SetEnabled(false);
    ConnectionPanel->SetVisible(true);
    ConnectionPanel->raise();
    ConnectionPanel->SetFocus();
}

// Enables the group of the chosen link and disables the other two. RS232 and USB share one group
// and one port list, and differ here in the caption and in whether the rate can be chosen.
void TQELForm::IOType_RGClick()
{
    int index = IOType_RG->ItemIndex();
    switch (index) {
    case 0:
    case 1:
        RS232USB_GB->SetEnabled(true);
        RS232USB_GB->SetCaption(index == 0 ? QStringLiteral("RS232") : QStringLiteral("USB"));
        GPIB_GB->SetEnabled(false);
        LAN_GB->SetEnabled(false);
        BaudRate->SetVisible(index == 0);
        if (BaudRate->ComboLabel() != nullptr)
            BaudRate->ComboLabel()->SetVisible(index == 0);
        // USB offers no choice of rate, so it is fixed at index 4, which is 115200.
        if (index == 1)
            SetBaudRateIndex(4);
        LANIPAddressEdit->SetFontColor(clGray);
        LANIPAddressEdit->SetLabelFontColor(clGray);
        RS232USB_GB->SetFocus();
        break;
    case 2:
        RS232USB_GB->SetEnabled(false);
        GPIB_GB->SetEnabled(false);
        LAN_GB->SetEnabled(true);
        LANIPAddressEdit->SetFontColor(clBlack);
        LANIPAddressEdit->SetLabelFontColor(clBlack);
        LANIPPortEdit->SetFontColor(clBlack);
        LANIPPortEdit->SetLabelFontColor(clBlack);
        LAN_GB->SetFocus();
        break;
    case 3:
        RS232USB_GB->SetEnabled(false);
        GPIB_GB->SetEnabled(true);
        LAN_GB->SetEnabled(false);
        LANIPAddressEdit->SetFontColor(clGray);
        LANIPAddressEdit->SetLabelFontColor(clGray);
        GPIB_GB->SetFocus();
        break;
    }
    IOType = index + 1;
}

// Takes the keyboard focus off the list once a value is picked; the next two handlers do the same
// for their lists.
void TQELForm::SetComPortChange() { ConnectionPanel->SetFocus(); }

void TQELForm::BaudRateChange() { ConnectionPanel->SetFocus(); }

void TQELForm::GPIBAddressChange() { ConnectionPanel->SetFocus(); }

// Runs when the field is entered and only warns: the result is dropped here, and the Ok handler
// checks the address again before using it.
void TQELForm::LANIPAddressEditEnter() { CheckIPAddress(LANIPAddressEdit->Text().toStdString()); }

// Sets the port's rate from a table index and remembers the index. An index above 4 leaves the
// port's rate alone but is still remembered; an empty selection of -1, cast to unsigned by the
// caller, becomes a huge number and takes that path instead of reading outside the table.
void TQELForm::SetBaudRateIndex(unsigned index)
{
    static const int rates[] = {9600, 19200, 38400, 57600, 115200};
    if (index <= 4) {
        try {
            QELCom->SetBaudrate(rates[index]);
        } catch (const EComPortError&) {
            // A line that hung up refuses any rate. Off-line its port is closed, to be opened again
            // at the rate by the next connection; on-line the next exchange meets the lost line.
            if (!Connected) {
                QELCom->Close();
                QELCom->SetBaudrate(rates[index]);
            }
        }
    }
    BaudRateIndex = static_cast<int>(index);
}

// Returns 1 when the port was opened and 0 when it was not; the user has been told by then, so
// callers need no message of their own.
int TQELForm::OpenComPort(int port)
{
    if (QELCom->Active()) {
        ShowWarning(QStringLiteral("Com port have been opened !"));
        return 0;
    }
    try {
        // The number and the USB flag are set before Open so that it works with them, while DTR
        // and RTS are raised afterwards, on the open port.
        QELCom->SetPortNum(port);
        QELCom->SetUsbPort(IOType == kIoUsb);
        QELCom->Open();
        QELCom->SetDTR(true);
        QELCom->SetRTS(true);
        return 1;
    } catch (const EComPortError& error) {
        // Without the right to use the device the user must be told which one and why.
        std::string why = error.what();
        // The match is on the exception's wording, so a change to that text in the serial port
        // code would silence this warning.
        if (why.find("permission denied") != std::string::npos)
            ShowWarning(QString::fromStdString(why));
        ReportConnectionLost();
        return 0;
    }
}

int TQELForm::CheckIPAddress(const std::string& text)
{
    int dots = 0;
    for (char c : text)
        dots += c == '.';
    if (IsNumericText(4, text) == 1 && text.size() <= 15 && dots == 3)
        return 1;
    ShowWarning(QStringLiteral("''IP Address'' Error!"));
    return 0;
}

// Opens the device and proves that it answers. GpibDevice is zeroed first and set only after the
// last step, so it stays 0 on each failure path, and the caller tests for exactly that.
void TQELForm::OpenGpibDevice(int address)
{
    GpibDevice = 0;
    if (!Gpib.Load()) {
        ShowWarning(QString::fromStdString(Gpib.LoadError()));
        GoOffline();
        return;
    }
    // The arguments are board 0, the primary address, no secondary address, a 3 second timeout,
    // EOI sent with the last byte, and no end-of-string character.
    int device = Gpib.ibdev(0, address, 0, GPIB_T3s, 1, 0);
    // ibdev returns a descriptor, so its error must be read from the status word; the calls
    // further down return that status themselves.
    if (Gpib.Ibsta() & GPIB_ERR) {
        char status[16];
        std::snprintf(status, sizeof status, "%x", static_cast<unsigned>(Gpib.Ibsta()));
        ShowWarning(QString("Unable to open device \n ibsta = 0x") + status +
                    "iberr = " + QString::number(Gpib.Iberr()) + "\n");
        GoOffline();
        return;
    }
    // From here on a descriptor exists, so failures go through ReportGpibError with it rather than
    // straight to GoOffline.
    if (Gpib.ibclr(device) & GPIB_ERR) {
        ReportGpibError(device, "Unable to clear device");
        return;
    }
    // The length 7 counts the five characters of the query plus CR and LF, without the terminating
    // null.
    if (Gpib.ibwrt(device, "*IDN?\r\n", 7) & GPIB_ERR) {
        ReportGpibError(device, "Unable to write to identification query");
        return;
    }
    char reply[256];
    // The reply is not looked at: a read without error is the proof wanted, and it also takes the
    // answer out of the way of later queries. The buffer is not null-terminated, so it must not be
    // used as a string as it stands.
    if (Gpib.ibrd(device, reply, sizeof reply) & GPIB_ERR) {
        ReportGpibError(device, "Unable to read data from the device");
        return;
    }
    Gpib.ibconfig(device, GPIB_IbcTMO, GPIB_T3s);
    GpibDevice = device;
}

void TQELForm::SetComPortCancelBtnClick()
{
    ArrangeClassTabs(true);
    ConnectionPanel->SetVisible(false);
    SerialPort->SetEnabled(true);
    QELPage->SetEnabled(true);
}

void TQELForm::IdLANConnected() { Connected = 1; }

void TQELForm::IdLANDisconnected()
{
    // The instrument closing its end while connected is a lost link like a serial hang-up: a run
    // or a setting under way has ended, and the window says so. The program's own close on
    // leaving comes with Connected already cleared.
    if (Connected) {
        ReportConnectionLost();
        return;
    }
    GoOffline();
}

// Connected is still 0 while a serial port is being opened and initialized, so line changes during
// that time are not reported as a loss.
void TQELForm::QELComDsr()
{
    if (QELCom->Active() && Connected)
        ReportConnectionLost();
}

void TQELForm::QELComError(int) { ReportConnectionLost(); }

// Runs the whole connection attempt in one blocking call. A refused address or port number returns
// with the panel still open so it can be corrected; a link that fails to open closes the panel
// first.
void TQELForm::SetConnectionOkBtnClick()
{
    auto closePanel = [this] {
        ConnectionPanel->SetVisible(false);
        SerialPort->SetEnabled(true);
        QELPage->SetEnabled(true);
    };
    // A reader stopped by going off-line ends its read before the link is opened again.
    WaitForReaderIdle();
    // A new attempt tells its own failure, whatever an earlier attempt showed.
    LostLinkReported = 0;
    int choice = IOType_RG->ItemIndex();
    IOType = choice + 1;
    ChooseLink();
    if (IOType == kIoRs232 || IOType == kIoUsb) {
        // OpenComPort refuses a port that is already active, so one left open by an earlier
        // attempt is closed first. While on-line it is left open.
        if (!Connected)
            QELCom->Close();
        SetBaudRateIndex(IOType == kIoUsb ? 4u : static_cast<unsigned>(BaudRate->ItemIndex()));
        if (OpenComPort(SetComPort->ItemIndex() + 1) != 1) {
            closePanel();
            return;
        }
    } else if (IOType == kIoGpib) {
        OpenGpibDevice(GPIBAddress->ItemIndex() + 1);
        // OpenGpibDevice has already told the user what failed, so only the panel is left to
        // close.
        if (GpibDevice == 0) {
            closePanel();
            return;
        }
    } else {
        std::string address = LANIPAddressEdit->Text().toStdString();
        if (CheckIPAddress(address) != 1)
            return;
        // Only a real IPv4 address and port reach the socket.
        if (!IsIPv4Address(address)) {
            ShowWarning(QStringLiteral("''IP Address'' Error!"));
            return;
        }
        if (!IsTcpPort(LANIPPortEdit->Text().toStdString())) {
            ShowWarning(QStringLiteral("''Port'' Error!"));
            return;
        }
        if (!IdLAN->Connected()) {
            try {
                // The host and port must be in place before Connect. A socket that is still
                // connected skips this block and is used as it is.
                IdLAN->SetHost(address);
                IdLAN->SetPort(LANIPPortEdit->IntValue());
                IdLAN->Connect();
            } catch (const std::exception&) {
                ReportConnectionLost();
                closePanel();
                return;
            }
        }
    }
    // A terminator learnt on an earlier RS-232 connection does not hold for the
    // other links, which always end their replies with CR LF.
    if (IOType != kIoRs232)
        ReplyTerminator = kTerminatorCrLf;

    LoadParaPanel->SetCaption(QStringLiteral("Connecting .........."));
    LoadParaPanel->SetVisible(true);
    LoadParaPanel->raise();
    // Repaint draws at once. Initialization below runs inside this handler, so an ordinary update
    // request would wait until it was over and the message would not be seen in time.
    LoadParaPanel->Repaint();
    closePanel();
    repaint();
    ResetMeasurementState();
    // With any result other than 1 the controls below stay as they were, and only the progress
    // message is removed.
    if (InitializeInstrument() == 1) {
        ConnectionSettingItem1->SetEnabled(false);
        // On LAN the socket's connect event has set this already; for the serial and GPIB links
        // this is where the session starts to count as connected.
        Connected = 1;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 EnlargePanel, ListMeasureDataPanel, MeasureIntegratorPanel, THDPanel, LogGroupBox,
                 MeasItemStartBtn, GraphGroupBox, GraphVoltCurrentPanel})
            control->setEnabled(true);
        // Class 1 has its own settings panel and gets no trend panel here; the other classes share
        // SysConfigPanel1.
        if (ModelClass == 1) {
            SysConfigPanel->SetEnabled(true);
        } else {
            TrendPanel->SetEnabled(true);
            SysConfigPanel1->SetEnabled(true);
        }
        // The standby power test serves classes 1 and 2; a class 1 or 2 instrument connected
        // after a class 3 or 4 one offers it again.
        TestReportItem2->SetVisible(ModelClass != 3 && ModelClass != 4);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 TestReportResultMeasPanel, TestReportResultGraphPanel, TestReportConfigTestReportPanel,
                 ModelClass == 1 ? TestReportConfigSysPanel : TestReportConfigSysPanel1,
                 TestReportConfigDefaultBtn, TestReportConfigLoadBtn, TestReportConfigSaveBtn,
                 TestReportStartBtn})
            control->setEnabled(true);
        TestReportStopBtn->SetEnabled(false);
        TestReportSaveBtn->SetEnabled(true);
        TestReportClearBtn->SetEnabled(true);
        TestReportPrintSetupbtn->SetEnabled(true);
        const std::string reference[] = {Manufacturer, "Power Analyzer",    ModelName,
                                         SerialNumber, FirmwareVersionText, VersionText};
        // Row 9 takes entry 0 and row 14 entry 5, so the array must hold six texts in the order of
        // the grid rows; row 11, for example, shows ModelName. The three grids get the same texts.
        for (int row = 9; row <= 14; ++row) {
            QString text = QString::fromStdString(reference[row - 9]);
            TestReportTempGrid->SetCells(3, row, text);
            ReportResultConfigGrid->SetCells(3, row, text);
            ReportResultConfigGrid1->SetCells(3, row, text);
        }
        ShowConnectionSummary();
        if (QELPage->ActivePage() == TestReportTab)
            TestReportMode = 1;
        // A run cut off by a lost link left its controls locked: the instrument is idle now.
        ShowIdleControls();
        // This model gets a taller panel, with both buttons moved down to 300 so that they sit
        // near the foot of its 350 pixels.
        if (ModelName == "QEL-4201E") {
            VASkippingEditPanel1->SetHeight(350);
            SkippConfigOkBtn1->SetTop(300);
            SkippConfigCancelBtn1->SetTop(300);
        }
    }
    LoadParaPanel->SetVisible(false);
}
