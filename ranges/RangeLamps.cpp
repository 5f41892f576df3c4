// The over-range and peak-over lamps from a text of '0' and '1' flags.
#include "app/Qel.h"

namespace {

// Turns a text of warning flags into font colors on the readouts. A '1' paints red; other
// characters paint the idle color, lime for the range readouts and gray for the peak lamps.
// ShowRangeWarning handles classes 1 and 2 with four flags and hands class 3 and up to
// ShowRangeWarningMulti, which reads up to eight and adds two summary lamps. The Paint helper
// takes labels and group boxes mixed in one list.
void Paint(std::initializer_list<QWidget*> labels, TColor color)
{
    for (QWidget* label : labels) {
        // A widget that is neither a label nor a group box fails both casts and is skipped, as is
        // a null pointer.
        if (auto* text = dynamic_cast<TLabel*>(label))
            text->SetFontColor(color);
        else if (auto* box = dynamic_cast<TGroupBox*>(label))
            box->SetFontColor(color);
    }
}

} // namespace

void TQELForm::ShowRangeWarning(const std::string& flags)
{
    if (ModelClass >= 3) {
        ShowRangeWarningMulti(flags);
        return;
    }
    // A short text leaves the lamps of the missing positions as they were: "01" paints the voltage
    // readouts lime and the current readouts red, and does not touch the peak lamps.
    for (size_t p = 0; p < flags.size() && p < 4; ++p) {
        bool set = flags[p] == '1';
        switch (p) {
        case 0:
            Paint({MeasVoltRangeGroupBox, MeasVoltRangeLab, MeasVoltRangeUnitLab, MeasVoltRangeAutoLab,
                   ReportMeasVoltRangeGroupBox, ReportMeasVoltRangeLab, ReportMeasVoltRangeUnitLab,
                   ReportMeasVoltRangeAutoLab},
                  set ? clRed : clLime);
            break;
        case 1:
            Paint({MeasCurrentRangeGroupBox, MeasCurrentRangeLab, MeasCurrentRangeUnitLab,
                   MeasCurrentRangeAutoLab, ReportMeasCurrentRangeGroupBox, ReportMeasCurrentRangeLab,
                   ReportMeasCurrentRangeUnitLab, ReportMeasCurrentRangeAutoLab},
                  set ? clRed : clLime);
            break;
        case 2:
            if (ModelClass == 1)
                Paint({MeasPVStatusLab, ReportMeasPVStatusLab}, set ? clRed : clGray);
            else
                Paint({MeasPVStatusLab1, ReportMeasPVStatusLab1}, set ? clRed : clGray);
            break;
        case 3:
            if (ModelClass == 1)
                Paint({MeasPIStatusLab, ReportMeasPIStatusLab}, set ? clRed : clGray);
            else
                Paint({MeasPIStatusLab1, ReportMeasPIStatusLab1}, set ? clRed : clGray);
            break;
        }
    }
}

void TQELForm::ShowRangeWarningMulti(const std::string& flags)
{
    int voltagePeaks = 0;
    int currentPeaks = 0;
    for (size_t p = 0; p < flags.size() && p < 8; ++p) {
        bool set = flags[p] == '1';
        if (p == 0) {
            Paint({MeasVoltRangeGroupBox, MeasVoltRangeLab, MeasVoltRangeUnitLab, MeasVoltRangeAutoLab},
                  set ? clRed : clLime);
        } else if (p == 1) {
            Paint({MeasCurrentRangeGroupBox, MeasCurrentRangeLab, MeasCurrentRangeUnitLab,
                   MeasCurrentRangeAutoLab},
                  set ? clRed : clLime);
        } else if (p <= 4) {
            // Positions 2 to 4 go to entries 1 to 3, so entry 0 of the array is not used here.
            MeasPVnStatusLab[p - 1]->SetFontColor(set ? clRed : clGray);
            voltagePeaks += set;
        } else {
            // Positions 5 to 7 go to entries 1 to 3.
            MeasPInStatusLab[p - 4]->SetFontColor(set ? clRed : clGray);
            currentPeaks += set;
        }
    }
    // One set flag is enough for red. The summary lamps are painted even for an empty text, which
    // counts no peaks and gives gray.
    MeasPVStatusLab2->SetFontColor(voltagePeaks > 0 ? clRed : clGray);
    MeasPIStatusLab2->SetFontColor(currentPeaks > 0 ? clRed : clGray);
}
