// Stand-in until the test report copy lands: CopySettingsToReport copies nothing yet.
#include "app/Qel.h"

void TQELForm::CopySettingsToReport() {}
