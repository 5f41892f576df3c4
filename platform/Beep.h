// The warning beep of a refused key.
#pragma once

// Sounds the window system's warning beep.
void WarningBeep();
// Beeps sounded since the program started (tests).
int WarningBeepCount();
