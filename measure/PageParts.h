// Parts that the Measure page and the test report page build alike.
#pragma once

#include <QString>

#include "platform/Controls.h"

// A range readout: a group box with the range number, its unit and "Auto" (hidden).
TGroupBox* BuildRangeReadout(QWidget* parent, const char* box, const char* number, const char* unitName,
                             const char* autoName, const QString& caption, const QString& unit, int left,
                             int top, TLabel*& numberLab, TLabel*& unitLab, TLabel*& autoLab);
