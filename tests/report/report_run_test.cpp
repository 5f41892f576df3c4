// The standby power test run stepped tick by tick: stop time, whole seconds, the Sampling window and its
// divisor, the elapsed text, and the Result Interval from the tick stamps.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/ReportRun.h"

namespace {

TReportRun Started(int method, unsigned stopSeconds)
{
    TReportRun run;
    run.SamplingMethod = method;
    // What a previous run left must not carry over.
    run.ReportSecondTick = true;
    run.ReportElapsedSeconds = 77;
    run.ReportAveraging = true;
    ResetReportRun(run, stopSeconds);
    return run;
}

// The steps of one tick as the window takes them (the interval aside).
struct TickResult {
    bool Second = false;
    bool WindowOpens = false;
    bool Stop = false;
};

TickResult Tick(TReportRun& run)
{
    TickResult result;
    CountReportTick(run);
    if (std::optional<ReportSecond> second = TakeReportSecond(run)) {
        result.Second = true;
        result.WindowOpens = second->WindowOpens;
        result.Stop = second->StopReached;
        if (second->WindowOpens) {
            run.ReportAveraging = true;
            run.ReportFirstSample = false;
        }
        if (second->StopReached)
            run.ReportAverageCount = 0;
    }
    CountReportAverageTick(run);
    return result;
}

} // namespace

TEST(ReportRun, TheResetDerivesStopLabelsAndTheWindow)
{
    struct Case {
        int Method;
        unsigned Stop;
        int LabelEvery;
        unsigned WindowStart;
    } cases[] = {
        {0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1},      {1, 2, 1, 1},       {1, 3, 1, 1},
        {0, 8, 2, 0}, {1, 8, 2, 2}, {0, 1200, 300, 0}, {1, 900, 225, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Method) + " " + std::to_string(c.Stop));
        TReportRun run = Started(c.Method, c.Stop);
        EXPECT_EQ(run.SamplingMethod, c.Method);
        EXPECT_EQ(run.ReportStopSeconds, c.Stop);
        EXPECT_EQ(run.ReportTicksPerSecond, 4);
        EXPECT_EQ(run.ReportChartLabelEvery, c.LabelEvery);
        EXPECT_EQ(run.ReportWindowStart, c.WindowStart);
        EXPECT_EQ(run.ReportTickCount, 0u);
        EXPECT_EQ(run.ReportElapsedSeconds, 0u);
        EXPECT_FALSE(run.ReportSecondTick);
        EXPECT_FALSE(run.ReportAveraging);
    }
    EXPECT_EQ(ReportStopSecondsOf(0, 20, 0), 1200u);
    EXPECT_EQ(ReportStopSecondsOf(9999, 59, 59), 35999999u);
}

TEST(ReportRun, WholeSecondsEveryFourTicksUntilTheStop)
{
    TReportRun run = Started(0, 2);
    std::vector<int> seconds;
    std::vector<int> stops;
    for (int tick = 1; tick <= 8; ++tick) {
        TickResult result = Tick(run);
        if (result.Second)
            seconds.push_back(tick);
        if (result.Stop)
            stops.push_back(tick);
        EXPECT_FALSE(result.WindowOpens);
        EXPECT_EQ(run.ReportTickCount, static_cast<unsigned>(tick));
    }
    EXPECT_EQ(seconds, (std::vector<int>{4, 8}));
    EXPECT_EQ(stops, (std::vector<int>{8}));
    EXPECT_EQ(run.ReportElapsedSeconds, 2u);
    EXPECT_EQ(run.ReportTickCounter, 0);
    EXPECT_TRUE(run.ReportSecondTick);
    EXPECT_EQ(run.ReportAverageCount, 0u);
}

TEST(ReportRun, TheSamplingWindowCountsItsOwnTicks)
{
    // A 9 s Sampling run: the window opens at second 3 (tick 12) and the run ends at second 9
    // (tick 36).
    TReportRun run = Started(1, 9);
    for (int tick = 1; tick <= 11; ++tick) {
        EXPECT_FALSE(Tick(run).WindowOpens) << tick;
        EXPECT_EQ(run.ReportAverageCount, 0u) << tick;
    }
    TickResult opening = Tick(run);
    EXPECT_TRUE(opening.WindowOpens);
    EXPECT_TRUE(run.ReportAveraging);
    EXPECT_EQ(run.ReportAverageCount, 1u);
    for (int tick = 13; tick <= 35; ++tick)
        EXPECT_FALSE(Tick(run).Stop) << tick;
    EXPECT_EQ(run.ReportAverageCount, 24u);
    TickResult last = Tick(run);
    EXPECT_TRUE(last.Stop);
    EXPECT_EQ(run.ReportAverageCount, 0u);

    // A 1 s Sampling run: the window opens in the second that ends the run.
    TReportRun shortRun = Started(1, 1);
    Tick(shortRun);
    Tick(shortRun);
    Tick(shortRun);
    TickResult end = Tick(shortRun);
    EXPECT_TRUE(end.WindowOpens);
    EXPECT_TRUE(end.Stop);
    EXPECT_EQ(shortRun.ReportAverageCount, 0u);

    // A zero stop time never ends the run from the tick: the first reply ends it.
    TReportRun zero = Started(0, 0);
    for (int tick = 1; tick <= 4; ++tick)
        EXPECT_FALSE(Tick(zero).Stop);
}

TEST(ReportRun, ElapsedTextAndSecondsTexts)
{
    EXPECT_EQ(ReportElapsedText(0), "0000:00:00");
    EXPECT_EQ(ReportElapsedText(59), "0000:00:59");
    EXPECT_EQ(ReportElapsedText(3909), "0001:05:09");
    EXPECT_EQ(ReportElapsedText(9999 * 3600 + 59 * 60 + 59), "9999:59:59");
    EXPECT_EQ(ReportElapsedText(10000 * 3600), "10000:00:00");

    EXPECT_EQ(ReportSecondsText(0.25), "0.2500");
    EXPECT_EQ(ReportSecondsText(12.3456), "12.346");
    EXPECT_EQ(ReportSecondsText(123.456), "123.46");
    EXPECT_EQ(ReportSecondsText(1200.0), "1200.0");
}

namespace {

// Ticks at the given stamps (the first is Start's); the texts each tick shows.
std::vector<ReportIntervalShown> IntervalsAt(TReportRun& run, TReportInterval& interval,
                                             const std::vector<uint32_t>& stamps)
{
    run.ReportTickStamps[kPreviousTick] = stamps.front();
    std::vector<ReportIntervalShown> shown;
    for (size_t i = 1; i < stamps.size(); ++i) {
        CountReportTick(run);
        shown.push_back(StepReportInterval(interval, run, stamps[i]));
        TakeReportSecond(run);
        CountReportAverageTick(run);
    }
    return shown;
}

} // namespace

TEST(ReportRun, TheResultIntervalFromTheTickStamps)
{
    struct Case {
        const char* Name;
        std::vector<uint32_t> Stamps;
        std::string Average, Maximum, Minimum;
    } cases[] = {
        {"ticks 250 ms apart", {1000, 1250, 1500, 1750}, "0.2500 S", "0.2500 S", "0.2500 S"},
        {"the mean and its extremes", {0, 200, 500, 750}, "0.2500 S", "0.2500 S", "0.2000 S"},
        {"a pause of 1200 s", {0, 1200000}, "1200.0 S", "1200.0 S", "1200.0 S"},
        {"across the wrap of the tick count",
         {0xFFFFFF00u, 0x00000000u, 0x000000FAu},
         "0.2530 S",
         "0.2560 S",
         "0.2530 S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TReportRun run = Started(0, 1200);
        TReportInterval interval;
        std::vector<ReportIntervalShown> shown = IntervalsAt(run, interval, c.Stamps);
        const ReportIntervalShown& last = shown.back();
        EXPECT_EQ(last.Average, c.Average);
        ASSERT_TRUE(last.Maximum && last.Minimum);
        EXPECT_EQ(*last.Maximum, c.Maximum);
        EXPECT_EQ(*last.Minimum, c.Minimum);
    }
}

TEST(ReportRun, TheSamplingWindowsIntervalIsNotDilutedByTheTicksBefore)
{
    // A 3 s Sampling run: the window opens at second 1 (tick 4). Before it the ticks come 1 s
    // apart, inside it 250 ms apart.
    TReportRun run = Started(1, 3);
    TReportInterval interval;
    std::vector<uint32_t> stamps{0, 1000, 2000, 3000, 4000};
    for (uint32_t t = 4250; t <= 6000; t += 250)
        stamps.push_back(t);
    run.ReportTickStamps[kPreviousTick] = stamps.front();
    std::vector<ReportIntervalShown> shown;
    for (size_t i = 1; i < stamps.size(); ++i) {
        CountReportTick(run);
        shown.push_back(StepReportInterval(interval, run, stamps[i]));
        if (std::optional<ReportSecond> second = TakeReportSecond(run); second && second->WindowOpens) {
            run.ReportAveraging = true;
            interval.FirstValue = false;
        }
        CountReportAverageTick(run);
    }
    // Before the window: the mean only, no extremes shown.
    EXPECT_EQ(shown[2].Average, "1.0000 S");
    EXPECT_FALSE(shown[2].Maximum);
    // The window's first tick restarts; then the mean of the window's intervals alone.
    EXPECT_EQ(shown[4].Average, "0.2500 S");
    EXPECT_EQ(shown.back().Average, "0.2500 S");
    ASSERT_TRUE(shown.back().Maximum);
    EXPECT_EQ(*shown.back().Maximum, "0.2500 S");
    EXPECT_EQ(*shown.back().Minimum, "0.2500 S");
}
