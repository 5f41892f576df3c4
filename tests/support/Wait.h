// Runs the event loop until a condition holds, for tests that wait on timers,
// serial events or notices queued to the main thread.
#pragma once

#include <functional>

// True when the condition held within realMs milliseconds of real time.
bool WaitUntil(const std::function<bool()>& condition, int realMs = 20000);

// Runs the event loop for realMs milliseconds of real time.
void PumpEvents(int realMs);

// Waits without running the event loop, as the program's synchronous reads do.
bool WaitWithoutEvents(const std::function<bool()>& condition, int realMs = 5000);
