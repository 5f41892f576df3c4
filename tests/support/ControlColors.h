// The font colour a settings control was painted in, whatever its kind.
#pragma once

#include "platform/Controls.h"

class QWidget;

// The control's font colour; -1 for a kind of control that has none.
TColor FontOf(QWidget* control);
