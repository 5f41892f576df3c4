// Stand-in until the bulk apply lands: SendAllSettings sends nothing yet.
#include "app/Qel.h"

void TQELForm::SendAllSettings() {}
