// The serial port in use.
#include "app/Qel.h"

int TQELForm::ComPortNumber() const { return SetComPort->ItemIndex() + 1; }
