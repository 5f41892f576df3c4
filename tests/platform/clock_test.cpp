// The time scale shortens sleeps and stretches tick counts alike.
#include <chrono>

#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, ScaledSleepAndTicksAgree)
{
    double saved = TimeScale();
    SetTimeScale(0.1);
    auto start = std::chrono::steady_clock::now();
    uint32_t ticks = GetTickCount();
    Sleep(500);
    double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    uint32_t program = GetTickCount() - ticks;
    SetTimeScale(saved);
    EXPECT_GE(real, 49.0);
    // Far above the 50 ms a loaded machine may stretch, and below the 500 ms of an unscaled sleep.
    EXPECT_LT(real, 450.0);
    EXPECT_GE(program, 490u);
    EXPECT_EQ(ScaledMs(0), 0);
}
