// The warning beep of a refused key.
#pragma once

// Sounds the desktop's warning beep and counts it.
void WarningBeep();
// Beeps sounded since the program started (tests).
int WarningBeepCount();
