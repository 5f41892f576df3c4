// The clock of a measurement log: the seconds counted from one log tick to the next,
// in wall-clock seconds rather than ticks.
#pragma once

#include <functional>
#include <string>

// Longest same-second wait, in 10 ms sleeps: the wall clock reaches the next second
// within about one second, so a clock that stands still cannot hold the tick for ever.
inline constexpr int kSameSecondSleeps = 150;
inline constexpr int kSameSecondSleepMs = 10;

// One step of `StepListLogClock` / `StepIntegLogClock`. `stamp` is this tick's stamp and
// `prevStamp` the previous tick's. An empty one counts as one second. Otherwise the
// difference in whole seconds counts; a tick in the same second as the one before
// waits in 10 ms sleeps for the next second (taking new stamps into `stamp`) and counts
// one. A difference of 2 or more (a late tick) counts whole; anything else counts one.
// Returns the seconds to add to the log's elapsed count.
int StepLogClock(std::string& stamp, const std::string& prevStamp,
                 const std::function<std::string()>& takeStamp, const std::function<void(int ms)>& sleep);
