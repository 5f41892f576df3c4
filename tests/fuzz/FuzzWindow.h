// The main window for the readers that write into it: one offscreen window per model class, built
// once and kept for every input.
#pragma once

class TQELForm;

// The window laid out for `modelClass` (1 to 4; class 2 the QEL-4201, classes 3-4 standard current),
// made on first use. Makes an offscreen application first when the program has none.
TQELForm& FuzzWindow(int modelClass);
