// Stand-in until the test report work lands: the copy of the settings controls into their test report twins.
#include "app/Qel.h"

void TQELForm::CopySettingsToReport() {}
