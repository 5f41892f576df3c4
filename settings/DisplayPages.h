// The instrument's display pages offered per model class and edition.
#pragma once

#include <QStringList>

// Names of the display page combo: seven on class 1, nineteen on classes 2-4
// (entries 4 and 5 differ on classes 3-4; the E edition lacks four pages).
QStringList DisplayPageNames(int modelClass, bool eEdition);
