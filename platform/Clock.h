// Sleeps, waits, tick counts, timer intervals and the wall clock: all pass through
// here so that one setting (TESSIVAR_TIME_SCALE) can speed the program up under
// test while the code keeps the instrument's real pauses.
#pragma once

#include <cstdint>

#include <QDateTime>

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
// Tests: the tick count runs `offset` milliseconds ahead, to meet the wrap of its 32 bits.
void SetTickCountOffset(uint32_t offset);

// The program's wall clock (log stamps, file names, header dates), in milliseconds
// since 1970-01-01 UTC. At scale 1 it is the real time. At any other scale it is the
// real time of its first use plus the program time since, so that a log interval
// counted in wall-clock seconds passes with the scaled timers.
int64_t WallClockMs();
// The same as a local date and time.
QDateTime WallClockNow();

// Tests: from now on the wall clock reads `start` plus the program time since.
void SetWallClock(const QDateTime& start);
// Tests: the wall clock stands at `time` and moves only with the program's own
// sleeps, so a run reads the same stamps each time.
void HoldWallClock(const QDateTime& time);
// Tests: back to the program's own wall clock.
void ReleaseWallClock();
