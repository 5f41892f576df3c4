// Sleeps, waits, tick counts and timer intervals: all pass through here so that
// one setting (TESSIVAR_TIME_SCALE) can speed the program up under test while
// the code keeps the instrument's real pauses.
#pragma once

#include <cstdint>

// Factor applied to every pause, wait and timer interval (1 = real time).
// Read once from TESSIVAR_TIME_SCALE; tests may set it directly.
double TimeScale();
void SetTimeScale(double scale);

// Milliseconds of program time, scaled to real milliseconds (never below 0).
int ScaledMs(int ms);

// Blocks the calling thread; never runs the event loop, so nothing else of the
// program runs during an exchange with the instrument.
void Sleep(int ms);

// Milliseconds of program time since an arbitrary start: real time divided by the
// time scale, so that a wait measured with it matches the scaled sleeps.
uint32_t GetTickCount();
