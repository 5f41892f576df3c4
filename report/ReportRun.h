// The standby power test run as pure steps: the counters of the 250 ms tick, whole seconds, the
// Sampling window, the stop time, and the Result Interval statistics from the tick stamps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// Ticks that make one second.
inline constexpr int kReportTicksPerSecond = 4;

// The run's counters (members of the window under these names).
struct TReportRun {
    int SamplingMethod = 0; // 1 Sampling, 0 Average
    unsigned ReportStopSeconds = 0;
    int ReportTicksPerSecond = 0;
    int ReportTickCounter = 0;     // ticks since the last whole second
    unsigned ReportTickCount = 0;  // ticks since Start
    bool ReportSecondTick = false; // a whole second's chart point from the reply side is due
    unsigned ReportElapsedSeconds = 0;
    std::string ReportElapsedText; // "hhhh:mm:ss" of the last whole second
    int ReportChartPointCount = 0;
    int ReportChartLabelEvery = 0;
    // Tick counts in milliseconds: previous, present and last tick (wrap-safe differences).
    std::array<uint32_t, 3> ReportTickStamps{};
    unsigned ReportWindowStart = 0;  // Sampling: the second the averaging window opens
    unsigned ReportAverageCount = 0; // ticks since the Sampling window opened
    bool ReportAveraging = false;    // the Sampling window is open
    bool ReportFirstSample = false;  // the first reply inside the open window has been taken
};

inline constexpr int kPreviousTick = 0;
inline constexpr int kPresentTick = 1;
inline constexpr int kLastTick = 2;

// The stop time of the three edits (hours, minutes, seconds; an empty edit counts 0).
unsigned ReportStopSecondsOf(unsigned hours, unsigned minutes, unsigned seconds);

// `ResetReportTest`: every counter to its start, the stop seconds, the chart label interval and the
// Sampling window's start. The method stays.
void ResetReportRun(TReportRun& run, unsigned stopSeconds);

// What the whole-second part of a tick found.
struct ReportSecond {
    bool WindowOpens = false; // Sampling: the averaging window opens at this second
    bool StopReached = false; // the elapsed time has reached the stop time
};

// The start of a tick: one more tick in the run and since the last whole second.
void CountReportTick(TReportRun& run);
// A whole second when the ticks since the last one make a second: counts it and tells what it
// opens or ends. None otherwise.
std::optional<ReportSecond> TakeReportSecond(TReportRun& run);
// The end of a tick's count: a tick inside the open Sampling window (not the stop's) counts
// towards the window's divisor.
void CountReportAverageTick(TReportRun& run);

// Elapsed time as hours (4 digits, more as they are), minutes and seconds: 3909 s "0001:05:09".
std::string ReportElapsedText(unsigned seconds);

// The Result Interval statistics (`ReportInterval`), seconds.
struct TReportInterval {
    std::string ShownText, MaxText, MinText;
    double Sum = 0, Mean = 0, Max = 0, Min = 0;
    double MaxLimit = 0, MinLimit = 0;
    bool FirstValue = false; // a first value has been taken since the last restart
};

// A number of seconds with 4 decimals below 10, 3 below 100, 2 below 1000, 1 above.
std::string ReportSecondsText(double seconds);

// What one tick's interval update shows.
struct ReportIntervalShown {
    std::string Average;
    // Maximum and minimum texts, when the run shows them (Average, or the Sampling window open).
    std::optional<std::string> Maximum, Minimum;
};

// `UpdateReportInterval` as a step: the present stamp `nowMs` moves the stamps on, the time since the
// previous tick (unsigned 32-bit difference) enters the mean, maximum and minimum.
ReportIntervalShown StepReportInterval(TReportInterval& interval, TReportRun& run, uint32_t nowMs);
