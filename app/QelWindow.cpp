// The window design: menu, status bar, the main page control and its pages, the
// progress notice, timers and dialogs. Each page's content is built by the folder
// that owns the page.
#include "app/Qel.h"

#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"
#include "platform/ThreadComponent.h"

// Builds the window in one pass: first the frame, menu and page control, then the contents of the
// pages, then timers, dialogs and link objects, and last the event handlers. The order carries the
// dependencies, because later steps use pointers that earlier ones set. A new control therefore
// has to be created before the focus order is set, and before the connect call that hooks its
// events.
void TQELForm::BuildWindow()
{
    setObjectName(QStringLiteral("QELForm"));
    SetCaption(QStringLiteral("Tessivar"));
    // No maximize hint is listed, so the title bar offers only minimize and close.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Tahoma 8 at 96 dpi, the font the geometry was drawn for, in every window of the program.
    UseProgramFont();
    setFont(ProgramFont());
    move(229, 64);

    // Main menu
    ConnectionSettingItem1 =
        new TMenuItem(this, "ConnectionSettingItem1", QStringLiteral("Connection Setting"));
    SerialPort = new TMenuItem(ConnectionSettingItem1, "SerialPort", QStringLiteral("Serial Port"));
    TestReportItem2 = new TMenuItem(this, "TestReportItem2", QStringLiteral("Test Report"));

    // Status bar
    StatusBar = new TStatusBar(this, "StatusBar");
    setStatusBar(StatusBar);

    // Client area
    QELFormPanel = new TPanel(this, "QELFormPanel");
    QELFormPanel->setFrameShape(QFrame::NoFrame);
    setCentralWidget(QELFormPanel);
    SetClientSize(1204, 681);

    QELPage = new TPageControl(QELFormPanel, "QELPage");
    // The client area is 681 high and the pages take 660, which leaves a strip of 21 below them.
    QELPage->SetBounds(0, 0, 1204, 660);
    MeasureTab = new TTabSheet(QELPage, "MeasureTab", QStringLiteral("Measure "));
    SysConfigTab = new TTabSheet(QELPage, "SysConfigTab", QStringLiteral("System Configuration "));
    TestReportTab = new TTabSheet(QELPage, "TestReportTab", QStringLiteral("Test Report "));
    // Carries the same caption as SysConfigTab, so code has to tell the two sheets apart by
    // pointer or object name, not by their text.
    SysConfigTab1 = new TTabSheet(QELPage, "SysConfigTab1", QStringLiteral("System Configuration "));

    // These calls rely on the sheets created above. The floating loop further down uses panels
    // that this function does not create itself, so their pointers must be set before that loop
    // runs.
    BuildMeasurePage();
    BuildSettingsPages();
    BuildRunSettingsControls();
    BuildTestReportPage();
    BuildScalingControls();
    BuildExtSensorControls();
    BuildAnalogOutputControls();
    BuildMeasureSetupControls();
    BuildRangeControls();
    BuildRangeSkippingPanels();
    BuildSettingsGroups();
    BuildSysConfigFileControls();
    ArrangeStatusStrips();

    // Pop-up panels lie over the pages.
    BuildConnectionPanel();
    LoadParaPanel = new TPanel(QELFormPanel, "LoadParaPanel");
    LoadParaPanel->SetBounds(410, 270, 390, 60);
    LoadParaPanel->SetCaption(QStringLiteral("Loading parameter .........."));
    LoadParaPanel->setVisible(false);
    for (TPanel* panel :
         {SetEnlargeItemPanel, SetEnlargeItemPanel1, SetEnlargeItemPanel2, SetTrendPanel, VASkippingEditPanel,
          VASkippingEditPanel1, ReportTestSavePanel, ConnectionPanel, LoadParaPanel})
        panel->SetFloating(true);

    // Timers, all off at start.
    MeasTimer = new TTimer(this, "MeasTimer", 1000);
    LogTimer = new TTimer(this, "LogTimer", 1000);
    WarnRangeTimer = new TTimer(this, "WarnRangeTimer", 2000);
    IntegBtnTimer = new TTimer(this, "IntegBtnTimer", 10);
    ReportTestTimer = new TTimer(this, "ReportTestTimer", 250);

    // The dialogs and link objects get no parent, so their unique_ptr holders own them, unlike the
    // controls and timers, which are handed a parent.
    SysConfigSaveDialog = std::make_unique<TSaveDialog>("SysConfigSaveDialog");
    SysConfigOpenDialog = std::make_unique<TOpenDialog>("SysConfigOpenDialog");
    TestResultDialog = std::make_unique<TSaveDialog>("TestResultDialog");
    PrintDialog1 = std::make_unique<TPrintDialog>("PrintDialog1");
    PrinterSetupDialog1 = std::make_unique<TPrinterSetupDialog>("PrinterSetupDialog1");

    // The links and the reader threads live on the main thread.
    QELCom = std::make_unique<TVaComm>();
    IdLAN = std::make_unique<TIdTCPClient>();
    GpibThread = std::make_unique<TIdThreadComponent>();
    LanThread = std::make_unique<TIdThreadComponent>();

    // Runs once the controls exist, since it is given only the form to work from.
    SetReadingFocusOrder(this);

    // Set this late, so the SetClientSize call above does not reach FormResize while the pages are
    // still missing.
    OnResize = [this] { FormResize(); };
    ConnectLinkEvents();
    ConnectPollEvents();
    ConnectLogEvents();
    ConnectRangeEvents();
    ConnectChartEvents();
    ConnectScalingEvents();
    ConnectExtSensorEvents();
    ConnectAnalogOutputEvents();
    ConnectMeasureSetupEvents();
    ConnectIntegratorEvents();
    ConnectDefaultEvents();
    ConnectSysConfigFileEvents();
    ConnectReportEvents();
}
