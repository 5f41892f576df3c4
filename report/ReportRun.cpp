// The standby power test run as pure steps: tick counters, whole seconds, the Sampling window and
// the Result Interval.
#include "report/ReportRun.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The range is chosen before rounding, so 9.99996 keeps four decimals and prints as "10.0000".
int SecondsDecimals(double seconds) { return seconds < 10 ? 4 : seconds < 100 ? 3 : seconds < 1000 ? 2 : 1; }

// Turns a shown text back into a number, so that sums and comparisons use the rounded value as
// shown.
double ReadBack(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

} // namespace

unsigned ReportStopSecondsOf(unsigned hours, unsigned minutes, unsigned seconds)
{
    return hours * 3600 + minutes * 60 + seconds;
}

// The method is saved across the wipe because the window start below depends on it. With Sampling
// and 900 s the label interval is 225 and the window opens at second 300.
void ResetReportRun(TReportRun& run, unsigned stopSeconds)
{
    const int method = run.SamplingMethod;
    run = TReportRun{};
    run.SamplingMethod = method;
    run.ReportStopSeconds = stopSeconds;
    run.ReportTicksPerSecond = kReportTicksPerSecond;
    run.ReportChartLabelEvery = stopSeconds < 4 ? 1 : static_cast<int>(stopSeconds / 4);
    if (method == 1)
        run.ReportWindowStart = stopSeconds < 3 ? 1 : stopSeconds / 3;
}

void CountReportTick(TReportRun& run)
{
    ++run.ReportTickCount;
    ++run.ReportTickCounter;
}

std::optional<ReportSecond> TakeReportSecond(TReportRun& run)
{
    // A run that has not been reset has zero ticks per second, and no second is counted for it.
    if (run.ReportTicksPerSecond <= 0 || run.ReportTickCounter < run.ReportTicksPerSecond)
        return std::nullopt;
    run.ReportSecondTick = true;
    // Taking off one second's ticks, rather than zeroing, keeps any surplus for the next second.
    run.ReportTickCounter -= run.ReportTicksPerSecond;
    ++run.ReportElapsedSeconds;
    ReportSecond second;
    second.WindowOpens = run.SamplingMethod == 1 && run.ReportElapsedSeconds == run.ReportWindowStart;
    second.StopReached = run.ReportElapsedSeconds == run.ReportStopSeconds;
    return second;
}

void CountReportAverageTick(TReportRun& run)
{
    // The tick that opens the window is counted as 1; the tick that reaches the stop time is left
    // out.
    if (run.ReportElapsedSeconds != run.ReportStopSeconds && run.SamplingMethod == 1 && run.ReportAveraging)
        ++run.ReportAverageCount;
}

std::string ReportElapsedText(unsigned seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string ReportSecondsText(double seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", SecondsDecimals(seconds), seconds);
    return text;
}

ReportIntervalShown StepReportInterval(TReportInterval& interval, TReportRun& run, uint32_t nowMs)
{
    auto& stamps = run.ReportTickStamps;
    stamps[kPresentTick] = nowMs;
    // On the first tick there is no last stamp yet, so the previous stamp is the one Start stored.
    if (run.ReportTickCount > 1)
        stamps[kPreviousTick] = stamps[kLastTick];
    stamps[kLastTick] = stamps[kPresentTick];
    // Unsigned: the wrap of the 32-bit tick count gives the true difference.
    const uint32_t elapsedMs = stamps[kPresentTick] - stamps[kPreviousTick];
    const double d = ReadBack(ReportSecondsText(elapsedMs * 0.001));

    const bool showExtremes = run.SamplingMethod == 0 || run.ReportAveraging;
    // The statistics begin again from this interval while they are still zero, or on the first
    // tick after the window opens, which drops the intervals before it.
    const bool restart = (interval.Mean == 0 && interval.Sum == 0) ||
                         (run.SamplingMethod == 1 && run.ReportAveraging && !interval.FirstValue);
    if (restart) {
        interval.Sum = interval.Mean = interval.Max = interval.Min = d;
        interval.ShownText = ReportSecondsText(d) + " S";
        interval.MaxText = interval.MinText = interval.ShownText;
        interval.FirstValue = true;
    } else {
        // The divisor counts this interval too: on tick 2 of an Average run, 0.25 and 0.27 s give
        // 0.52 / 2 = 0.2600.
        unsigned n = run.ReportAveraging ? run.ReportAverageCount : run.ReportTickCount;
        if (n == 0)
            n = 1;
        interval.Mean = ReadBack(ReportSecondsText((interval.Sum + d) / n));
        interval.Sum += d;
        interval.ShownText = ReportSecondsText(interval.Mean) + " S";
        if (showExtremes) {
            // The extremes follow the rounded running mean, not the single interval.
            if (interval.Mean > interval.Max) {
                interval.Max = interval.Mean;
                interval.MaxText = interval.ShownText;
            }
            if (interval.Mean < interval.Min) {
                interval.Min = interval.Mean;
                interval.MinText = interval.ShownText;
            }
        }
    }
    ReportIntervalShown shown;
    shown.Average = interval.ShownText;
    if (showExtremes) {
        shown.Maximum = interval.MaxText;
        shown.Minimum = interval.MinText;
    }
    return shown;
}
