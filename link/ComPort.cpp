// The serial port in use.
#include "app/Qel.h"

#include "platform/SerialPort.h"

int TQELForm::ComPortNumber() const { return QELCom->PortNum(); }
