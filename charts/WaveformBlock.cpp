// Waveform poll replies: the sample layout per link and class, word decoding and the point values.
#include "charts/WaveformBlock.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/Prefixes.h"

namespace {

// "12.3 mV" has its first blank at position 4, so the result is 'm'. A text with no blank, or
// whose first blank is its last character, gives nothing, which the two unit functions turn into
// an unchanged divisor.
std::optional<char> UnitPart(std::string_view valueText)
{
    std::size_t blank = valueText.find(' ');
    if (blank == std::string_view::npos || blank + 1 >= valueText.size())
        return std::nullopt;
    return valueText[blank + 1];
}

} // namespace

// Class 1 on a serial link puts the first current word at 3 + 481 * 2 + 2 * 3 = 971; class 3 on
// GPIB puts it at 4 + 600 * 4 + 2 * 4 = 2412.
WaveformLayout WaveformLayoutFor(int modelClass, bool gpib)
{
    WaveformLayout layout;
    layout.Step = gpib ? 4 : 2;
    // A block of classes 2-4 fills the store.
    layout.PointCount = modelClass == 1 ? 481 : kWavePointCapacity;
    bool multi = modelClass >= 3;
    layout.VoltFirst = multi ? 4 : 3;
    layout.TailBytes = multi ? 7 : 6;
    // Each block is framed by 3 bytes before and after (4 on classes 3-4).
    int frame = multi ? 4 : 3;
    layout.CurrentFirst = layout.VoltFirst + layout.PointCount * layout.Step + 2 * frame;
    return layout;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

unsigned SerialWord(std::uint8_t high, std::uint8_t low) { return static_cast<unsigned>(high) * 256u + low; }

unsigned GpibWord(std::span<const std::uint8_t, 4> digits)
{
    // Each digit shifts the earlier ones up by four bits: "8001" gives 32769. The upper-casing
    // matters because HexDigitValue reads a lower-case letter as 0.
    unsigned word = 0;
    for (std::uint8_t d : digits)
        word = word * 16u + static_cast<unsigned>(HexDigitValue(static_cast<char>(std::toupper(d))));
    return word;
}

double WavePointValue(unsigned word, const WaveChannelScaling& s, bool gpib)
{
    // Without this exit a GPIB word 0 would count as a full deflection below the zero code.
    if (gpib && word == 0)
        return 0.0;
    // The word is made signed before the subtraction, since an unsigned difference would wrap for
    // words below the zero code.
    double delta = static_cast<double>(static_cast<long>(word) - s.Coefficients.ZeroCode);
    double x = static_cast<long>(word) > s.Coefficients.ZeroCode ? delta * s.Coefficients.PositiveGain
                                                                 : delta * s.Coefficients.NegativeGain;
    x *= s.AdScale;
    // Ratios are held times 1000. Word 33768 with zero code 32768, gain 1 and converter scale 0.01
    // gives 10, and a ratio of 2000 then makes it 20.
    if (s.ScalingOn)
        x *= s.Ratio * 0.001;
    if (s.ExtRatio > 0) {
        if (s.ExtInput == 1)
            x *= 1.0 / (s.ExtRatio * 0.001);
        else if (s.ExtInput == 2)
            x *= 1000.0 / (s.ExtRatio * 0.001);
    }
    // The divisor brings the point into the unit of the axis: 0.005 V with the divisor 0.001 of
    // "mV" plots as 5.
    if (s.Divisor > 0.0)
        x /= s.Divisor;
    return x;
}

WaveDecodeResult DecodeWaveformBlock(std::span<const std::uint8_t> area, int held, int modelClass, bool gpib,
                                     const WaveChannelScaling& volt, const WaveChannelScaling& current,
                                     std::span<double> voltRow, std::span<double> currentRow)
{
    WaveDecodeResult result;
    WaveformLayout layout = WaveformLayoutFor(modelClass, gpib);
    // Neither the claimed length nor the span alone bounds the reads; the smaller of the two does.
    long available = std::min<long>(held, static_cast<long>(area.size()));
    long last = available - layout.TailBytes; // last position the walk visits

    // Both channels go through the same walk and differ only in start, scaling and row. It stops
    // at the first word that does not fit, so the rest of the row is left untouched.
    auto decode = [&](int first, const WaveChannelScaling& scaling, std::span<double> row) {
        int points = 0;
        for (int k = 0; k < layout.PointCount; ++k) {
            long pos = first + static_cast<long>(k) * layout.Step;
            if (pos > last || pos + layout.Step > available)
                break;
            unsigned word = gpib ? GpibWord(std::span<const std::uint8_t, 4>(area.data() + pos, 4))
                                 : SerialWord(area[pos], area[pos + 1]);
            // A row shorter than the layout loses the surplus points, yet they still count in the
            // returned number.
            if (static_cast<std::size_t>(k) < row.size())
                row[k] = WavePointValue(word, scaling, gpib);
            ++points;
        }
        return points;
    };
    result.VoltPoints = decode(layout.VoltFirst, volt, voltRow);
    result.CurrentPoints = decode(layout.CurrentFirst, current, currentRow);
    return result;
}

WaveUnitUpdate WaveVoltUnitOf(std::string_view valueText)
{
    std::optional<char> part = UnitPart(valueText);
    if (!part)
        return {"", std::nullopt};
    char c = *part;
    if (c == 'V')
        return {"V", 0.0};
    // "5.2 mV" gives power -3 and so the divisor 0.001. A letter that is no prefix has power 0 and
    // gets the divisor 0, which WavePointValue takes as no division.
    int power = PrefixPower(c); // points shown in the reading's own small prefix
    return {std::string(1, c) + "V", power == 0 ? 0.0 : std::pow(10.0, power)};
}

WaveUnitUpdate WaveCurrentUnitOf(std::string_view valueText)
{
    std::optional<char> part = UnitPart(valueText);
    if (!part)
        return {"", std::nullopt};
    char c = *part;
    if (c == 'A')
        return {"A", 1000.0};
    if (c == 'm')
        return {"mA", 0.0};
    // For "u" the power -6 becomes 10^-3, and for "k" the power 3 becomes 10^6.
    int power = PrefixPower(c);
    // The points count milliamperes, so every prefix divides three decades less.
    return {std::string(1, c) + "A", power == 0 ? 0.0 : std::pow(10.0, power + 3)};
}
