/*
 * Finds a control's font colour by trying the known kinds in turn with dynamic_cast and asking the
 * first that matches; a null pointer or another kind falls through to -1.
 */
#include "support/ControlColors.h"

TColor FontOf(QWidget* control)
{
    if (auto* edit = dynamic_cast<TEdit*>(control))
        return edit->FontColor();
    if (auto* combo = dynamic_cast<TComboBox*>(control))
        return combo->FontColor();
    if (auto* check = dynamic_cast<TCheckBox*>(control))
        return check->FontColor();
    if (auto* radio = dynamic_cast<TRadioGroup*>(control))
        return radio->FontColor();
    if (auto* checks = dynamic_cast<TCheckGroup*>(control))
        return checks->FontColor();
    if (auto* box = dynamic_cast<TGroupBox*>(control))
        return box->FontColor();
    return -1;
}
