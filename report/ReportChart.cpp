// The report chart's rules.
#include "report/ReportChart.h"

#include <QString>

#include "report/ReportRun.h"

namespace {
constexpr int kMilliExponent = -3;
constexpr double kMilli = 0.001;
constexpr int kWattDecimals = 4;

// Only exponent -3 is scaled: 500 at -3 gives 0.5, while 2 at 3 stays 2. The axis rule therefore
// compares exponents as well as numbers.
double InWatts(double number, int exponent) { return exponent == kMilliExponent ? number * kMilli : number; }
} // namespace

// 1234.56 at exponent -3 becomes 1.23456, is printed as "1.2346" and read back as 1.2346.
double ReportChartValue(double number, int exponent)
{
    if (exponent != kMilliExponent)
        return number;
    // Held as the text the point would show, so that the plotted value is the one printed.
    return QString::number(number * kMilli, 'f', kWattDecimals).toDouble();
}

bool TakeReportChartLabel(TReportRun& run, bool measuring)
{
    // The count moves before the test, so from 0 and with ReportChartLabelEvery at 3 the third
    // point is labelled. A label given by the last line leaves the count running.
    ++run.ReportChartPointCount;
    if (run.ReportChartPointCount == run.ReportChartLabelEvery) {
        run.ReportChartPointCount = 0;
        return true;
    }
    return run.ReportElapsedSeconds == 1 || !measuring;
}

std::string ReportChartUnitTitle(int exponent, const std::string& valueText, const std::string& current)
{
    if (exponent == kMilliExponent)
        return "(W)";
    if (valueText.empty())
        return current;
    const std::size_t blank = valueText.find(' ');
    std::string unit = blank == std::string::npos ? std::string() : valueText.substr(blank + 1);
    if (unit == "mW")
        unit = "W";
    return "(" + unit + ")";
}

ReportAxisRange ReportChartAxisRange(double maximum, int maximumExponent, double minimum, int minimumExponent,
                                     double shownMinimum)
{
    ReportAxisRange range;
    const double high = InWatts(maximum, maximumExponent);
    const double low = InWatts(minimum, minimumExponent);
    auto both = [&] {
        range.AutoMinimum = range.AutoMaximum = false;
        range.Minimum = low;
        range.Maximum = high;
    };
    if (maximum == 0 && minimum == 0)
        return range;
    if (maximum == 0) {
        range.AutoMinimum = false;
        range.Minimum = low;
    } else if (minimum == 0) {
        range.AutoMaximum = false;
        range.Maximum = high;
    } else if (high > low && maximumExponent >= minimumExponent) {
        both();
    } else if (high < low && maximumExponent <= minimumExponent) {
        // A maximum of 300 mW with a minimum of 1 W is 0.3 against 1: only the maximum is applied
        // and the lower end stays automatic.
        range.AutoMaximum = false;
        range.Maximum = high;
    } else if (high < shownMinimum && low < high) {
        both();
    } else {
        // 2 kW over 500 W arrives as 2 and 500 with exponents 3 and 0, which no branch above
        // accepts, so neither end is applied.
        range.Keep = true;
    }
    return range;
}
