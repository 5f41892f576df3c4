// The wall-clock seconds between two log ticks.
#include "logging/LogClock.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "logging/LogText.h"

// Compares two parsed stamps and, when they fall in the same second, polls for a fresh one through
// the callbacks it is given.
int StepLogClock(std::string& stamp, const std::string& prevStamp,
                 const std::function<std::string()>& takeStamp, const std::function<void(int ms)>& sleep)
{
    if (stamp.empty() || prevStamp.empty())
        return 1;
    std::optional<int64_t> now = ParseLogStamp(stamp);
    std::optional<int64_t> before = ParseLogStamp(prevStamp);
    if (!now || !before)
        return 1;
    // A clock set back 5 seconds between ticks still counts 5.
    int64_t d = std::llabs(*now - *before);
    if (d == 0) {
        for (int sleeps = 0; d == 0 && sleeps < kSameSecondSleeps; ++sleeps) {
            sleep(kSameSecondSleepMs);
            std::string fresh = takeStamp();
            if (std::optional<int64_t> later = ParseLogStamp(fresh)) {
                // Signed here, unlike above: a clock set back during the wait gives a negative
                // value, which ends the loop and counts as one.
                d = *later - *before;
                if (d != 0)
                    stamp = fresh;
            }
        }
    }
    return d >= 2 ? static_cast<int>(std::min<int64_t>(d, INT_MAX)) : 1;
}
