// The report chart's rules: a power reading as the point it plots, which points carry a time label,
// the value axis title from the reading's unit, and the value axis range from the power limits.
#pragma once

#include <string>

struct TReportRun;

// The y of a point: milliwatts become watts held to 4 decimals; other prefixes plot as they are held.
double ReportChartValue(double number, int exponent);

// Counts one more point and tells whether it is labelled: every `ReportChartLabelEvery`-th point (the
// count then restarts), the points of the first second and those added after the run has stopped.
bool TakeReportChartLabel(TReportRun& run, bool measuring);

// The value axis title for the power reading (exponent, shown text), or `current` when it stays:
// "(W)" for milliwatts and watts, the prefixed unit in parentheses above ("(kW)").
std::string ReportChartUnitTitle(int exponent, const std::string& valueText, const std::string& current);

// How the value axis is set from the Power row's limits.
struct ReportAxisRange {
    bool AutoMinimum = true;
    bool AutoMaximum = true;
    bool Keep = false; // the axis keeps its present range, not automatic
    double Minimum = 0;
    double Maximum = 0;
};
// `maximum`/`minimum` are the limits' numbers (0 for none) with their exponents; `shownMinimum` is
// the axis's present minimum. A pair of ends is only ever applied together and as a range (minimum
// below maximum); a pair the table would leave inverted keeps the present range.
ReportAxisRange ReportChartAxisRange(double maximum, int maximumExponent, double minimum, int minimumExponent,
                                     double shownMinimum);
