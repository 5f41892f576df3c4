// Identification of the instrument and the start-up sequence.
#include "app/Qel.h"

int TQELForm::InitializeInstrument() { return 0; }
