// The connection panel: link choice, serial port and baud rate, IP address and
// port, GPIB address.
#include "app/Qel.h"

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
    IOType_RG->Items().Assign({"RS232", "USB", "LAN", "GPIB"});
    IOType_RG->SetItemIndex(0);

    // RS232USB_GB
    RS232USB_GB = new TGroupBox(CommGroupBox, "RS232USB_GB");
    RS232USB_GB->SetBounds(8, 56, 320, 68);
    RS232USB_GB->SetCaption(QStringLiteral("RS232"));
    SetComPort = new TComboBox(RS232USB_GB, "SetComPort");
    SetComPort->SetBounds(24, 38, 80, 22);
    for (int port = 1; port <= 30; ++port)
        SetComPort->Items().Add(QString::number(port));
    SetComPort->SetLabelCaption(QStringLiteral("Com Port"));
    SetComPort->SetItemIndex(0);
    BaudRate = new TComboBox(RS232USB_GB, "BaudRate");
    BaudRate->SetBounds(170, 38, 110, 22);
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
    GPIBAddress->SetItemIndex(14);
    GPIB_GB->SetEnabled(false);

    SetConnectionOkBtn = new TButton(ConnectionPanel, "SetConnectionOkBtn");
    SetConnectionOkBtn->SetBounds(50, 312, 86, 30);
    SetConnectionOkBtn->SetCaption(QStringLiteral("Ok"));
    SetComPortCancelBtn = new TButton(ConnectionPanel, "SetComPortCancelBtn");
    SetComPortCancelBtn->SetBounds(204, 312, 86, 30);
    SetComPortCancelBtn->SetCaption(QStringLiteral("Cancel"));
}
