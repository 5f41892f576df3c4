// The time scale shortens sleeps and stretches tick counts alike; the wall clock follows.
#include <chrono>

#include <gtest/gtest.h>

#include <QDateTime>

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

TEST(Clock, TheWallClockIsTheRealTimeAtScaleOne)
{
    double saved = TimeScale();
    SetTimeScale(1.0);
    ReleaseWallClock();
    const int64_t before = QDateTime::currentMSecsSinceEpoch();
    const int64_t wall = WallClockMs();
    const int64_t after = QDateTime::currentMSecsSinceEpoch();
    SetTimeScale(saved);
    EXPECT_GE(wall, before);
    EXPECT_LE(wall, after);
}

// Under a time scale a wall-clock second passes with a scaled second of the timers.
TEST(Clock, TheWallClockRunsWithProgramTimeUnderAScale)
{
    double saved = TimeScale();
    SetTimeScale(0.05);
    SetWallClock(QDateTime(QDate(2025, 11, 26), QTime(14, 3, 7)));
    const int64_t start = WallClockMs();
    Sleep(2000); // 100 ms of real time
    const int64_t passed = WallClockMs() - start;
    ReleaseWallClock();
    SetTimeScale(saved);
    // A real-time clock would show the 100 ms that really passed.
    EXPECT_GE(passed, 2000);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(start).toString("HH:mm:ss"), "14:03:07");
}

TEST(Clock, AHeldWallClockMovesOnlyWithTheProgramsSleeps)
{
    double saved = TimeScale();
    SetTimeScale(0.01);
    const QDateTime moment(QDate(2025, 11, 26), QTime(14, 3, 7, 250));
    HoldWallClock(moment);
    EXPECT_EQ(WallClockNow(), moment);
    EXPECT_EQ(WallClockNow(), moment);
    Sleep(10);
    Sleep(740);
    EXPECT_EQ(WallClockNow(), QDateTime(QDate(2025, 11, 26), QTime(14, 3, 8)));
    ReleaseWallClock();
    SetTimeScale(saved);
}
