// Stand-in for the chart bitmaps until the charts land: writes nothing, reports nothing unwritten.
#include "app/Qel.h"

std::vector<std::string> TQELForm::SaveGraphBitmaps() { return {}; }
