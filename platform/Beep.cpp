// The warning beep.
#include "platform/Beep.h"

#include <atomic>

#include <QApplication>

namespace {
// Sounds the desktop beep and keeps an atomic count of calls.
std::atomic<int> beeps{0};
}

void WarningBeep()
{
    ++beeps;
    QApplication::beep();
}

int WarningBeepCount() { return beeps.load(); }
