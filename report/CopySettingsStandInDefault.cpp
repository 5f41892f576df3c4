// Stand-in until the test report work lands: CopySettingsToReport copies nothing yet.
#include "app/Qel.h"

void TQELForm::CopySettingsToReport() {}
