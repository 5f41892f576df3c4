// Figures of the harmonics display.
#include "charts/HarmonicsDisplay.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/NumberText.h"
#include "common/Prefixes.h"

namespace {

// The whole text must be one finite number. Anything else gives 0.0, be it an empty text, trailing
// characters or a value too large for a double, so the sums built on it never meet a NaN or an
// infinity.
double PlainNumber(std::string_view text)
{
    if (IsNumericText(2, text) != 1)
        return 0.0;
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return 0.0;
    return value;
}

// Number is a view into the text given to Split and is valid only as long as that text.
struct SplitText {
    bool HasBlank = false;
    std::string_view Number;
    char Unit = '\0'; // the character after the first blank; '\0' when there is none
};

SplitText Split(std::string_view valueText)
{
    SplitText split;
    // "12.3 kV" splits into "12.3" and 'k'. "12.3 " has a blank but no unit character, and a text
    // that starts with a blank has an empty number, which PlainNumber reads as 0.
    std::size_t blank = valueText.find(' ');
    if (blank == std::string_view::npos)
        return split;
    split.HasBlank = true;
    split.Number = valueText.substr(0, blank);
    if (blank + 1 < valueText.size())
        split.Unit = valueText[blank + 1];
    return split;
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double RootSumSquare(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v * v;
    return std::sqrt(sum);
}

} // namespace

double HarmonicTextValue(std::string_view text)
{
    // "ERROR" in any case is not digits, so the plain-number rule covers it.
    return PlainNumber(text);
}

// Voltages come in volts and currents in milliamperes, hence the "m" at the start of the current
// prefixes. "Volt" with 12345 takes one step and gives "12.345 k"; "Current" with 12345 gives
// "12.345 " with an empty prefix. "NoTrans" leaves the value unscaled and adds no prefix.
std::string ScaleHarmonicValue(std::string_view kind, double value)
{
    static const char* const kCurrentPrefixes[] = {"m", "", "k", "M", "G", "T", "P", "E", "Z", "Y"};
    static const char* const kVoltPrefixes[] = {"", "k", "M", "G", "T", "P", "E", "Z", "Y"};
    const bool noTrans = kind == "NoTrans";
    const bool current = kind == "Current";
    double x = value;
    int step = 0;
    if (!noTrans && std::isfinite(x)) {
        double magnitude = std::fabs(x);
        // From 1e30 on no step is taken, so the value stays above 10000 and gets no number text.
        // Below that the count stops at 9, the last index of the current prefixes.
        if (magnitude < 1e30) {
            for (double threshold = 1e3; step < 9 && magnitude >= threshold; threshold *= 1e3)
                ++step;
        }
        // The voltage prefixes end at "Y": a voltage of 1e27 and more stays in "Y" and reads 1000
        // and more there (no number text from 10000 "Y" on).
        if (!current && step > 8)
            step = 8;
        x /= std::pow(10.0, 3 * step);
    }
    std::string number;
    if (std::isfinite(x)) {
        double magnitude = std::fabs(x);
        // Fewer decimals for larger values keep about five significant digits: 9.8765, 98.765,
        // 987.65. The choice is made before rounding, so 9.99996 prints as "10.0000".
        int decimals = magnitude < 10      ? 4
                       : magnitude < 100   ? 3
                       : magnitude < 1000  ? 2
                       : magnitude < 10000 ? 1
                                           : -1;
        if (decimals >= 0)
            number = Fixed(x, decimals);
    }
    if (noTrans)
        return number;
    number += ' ';
    number += current ? kCurrentPrefixes[step] : kVoltPrefixes[step];
    return number;
}

HarmonicsReading HarmonicsVoltReading(std::string_view valueText)
{
    HarmonicsReading reading;
    SplitText split = Split(valueText);
    if (!split.HasBlank)
        return reading;
    int power = PrefixPower(split.Unit);
    if (power != 0) {
        reading.Prefix = std::string(1, split.Unit);
        reading.Factor = std::pow(10.0, power);
        reading.HasFactor = true;
    } else if (split.Unit != 'V' && split.Unit != '\0') {
        reading.Prefix = std::string(1, split.Unit);
    }
    double number = PlainNumber(split.Number);
    reading.Reading = reading.HasFactor ? number * reading.Factor : number;
    return reading;
}

// Works like HarmonicsVoltReading but in milliamperes: "250 mA" stays 250, and "2 A" becomes 2000
// with the factor 1000 and no prefix set.
HarmonicsReading HarmonicsCurrentReading(std::string_view valueText)
{
    HarmonicsReading reading;
    SplitText split = Split(valueText);
    if (!split.HasBlank)
        return reading;
    int power = PrefixPower(split.Unit);
    if (split.Unit == 'm') {
        reading.Prefix.assign(1, split.Unit);
    } else if (power != 0) {
        // Milliamperes: every prefix lies three decades above its power in amperes.
        reading.Prefix = std::string(1, split.Unit);
        reading.Factor = std::pow(10.0, power + 3);
        reading.HasFactor = true;
    } else {
        reading.Factor = 1e3;
        reading.HasFactor = true;
    }
    double number = PlainNumber(split.Number);
    reading.Reading = reading.HasFactor ? number * reading.Factor : number;
    return reading;
}

HarmonicsElementFigures ComputeHarmonicsFigures(std::span<const std::string> rawVolt,
                                                std::span<const std::string> rawCurrent, int n,
                                                std::string_view voltValueText,
                                                std::string_view currentValueText, bool fundamentalReference)
{
    HarmonicsElementFigures figures;
    if (n < 0)
        n = 0;
    // The result has exactly n values: missing texts count as 0 and texts beyond n are ignored.
    auto raw = [n](std::span<const std::string> texts) {
        std::vector<double> values(static_cast<std::size_t>(n), 0.0);
        for (std::size_t k = 0; k < values.size() && k < texts.size(); ++k)
            values[k] = HarmonicTextValue(texts[k]);
        return values;
    };
    auto scaled = [](const std::vector<double>& values, double reading) {
        double root = RootSumSquare(values);
        std::vector<double> result(values.size(), 0.0);
        // When all raw values are 0 the result stays at zeros, as dividing by the root would give
        // NaN.
        if (root != 0.0)
            for (std::size_t k = 0; k < values.size(); ++k)
                result[k] = values[k] / root * reading;
        return result;
    };

    HarmonicsReading volt = HarmonicsVoltReading(voltValueText);
    HarmonicsReading current = HarmonicsCurrentReading(currentValueText);
    figures.VoltPrefix = volt.Prefix;
    figures.CurrentPrefix = current.Prefix;
    std::vector<double> sv = scaled(raw(rawVolt), volt.Reading);
    std::vector<double> si = scaled(raw(rawCurrent), current.Reading);
    double tv = RootSumSquare(sv);
    double ti = RootSumSquare(si);
    if (fundamentalReference) {
        // The first value is taken as the fundamental, so the raw texts must start with it.
        tv = sv.empty() ? 0.0 : sv[0];
        ti = si.empty() ? 0.0 : si[0];
    }
    figures.VoltTotal = ScaleHarmonicValue("Volt", tv);
    figures.CurrentTotal = ScaleHarmonicValue("Current", ti);

    auto fill = [](const std::vector<double>& values, const HarmonicsReading& reading, double reference,
                   std::vector<std::string>& texts, std::vector<std::string>& percentages) {
        for (double v : values) {
            // Dividing by the factor returns to the prefix of the displayed value: 1500 V with the
            // factor 1000 reads "1.5000" beside "k". The totals choose their own prefix, which may
            // differ.
            texts.push_back(ScaleHarmonicValue("NoTrans", reading.HasFactor ? v / reading.Factor : v));
            percentages.push_back(Fixed(reference > 0.0 ? v / reference * 100.0 : 0.0, 2));
        }
    };
    fill(sv, volt, tv, figures.VoltText, figures.VoltPct);
    fill(si, current, ti, figures.CurrentText, figures.CurrentPct);
    return figures;
}
