// Waveform poll replies: the sample layout per link and class, word decoding and the point values.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kWaveElementCount = 3;
inline constexpr int kWavePointCapacity = 600; // `WaveVolt`/`WaveCurrent` [3][600]

// Where the words of a block lie (byte positions from 0) and how many points a reply carries.
struct WaveformLayout {
    int VoltFirst = 0;
    int CurrentFirst = 0;
    int Step = 2;       // 2 bytes, or 4 hexadecimal digits on GPIB
    int PointCount = 0; // 481 on class 1, 600 on classes 2-4
    int TailBytes = 6;  // the walk ends `TailBytes` before the held length
};
WaveformLayout WaveformLayoutFor(int modelClass, bool gpib);

// `HexDigitValue`: position of the character in "0123456789ABCDEF"; 0 for any other (callers upper-case).
int HexDigitValue(char c);
// Serial and LAN word: high byte first, both unsigned.
unsigned SerialWord(std::uint8_t high, std::uint8_t low);
// GPIB word: four hexadecimal digits, most significant first, each upper-cased.
unsigned GpibWord(std::span<const std::uint8_t, 4> digits);

// Calibration of one converter channel (`PositiveGain`, `NegativeGain`, `ZeroCode`).
struct WaveCoefficients {
    double PositiveGain = 1.0;
    double NegativeGain = 1.0;
    int ZeroCode = 32768;
};

// Everything one channel's point value depends on.
struct WaveChannelScaling {
    WaveCoefficients Coefficients;
    double AdScale = 0.0;   // `AdVoltScale` or `AdCurrentScale`
    bool ScalingOn = false; // PT/VT or CT scaling of the element
    int Ratio = 1000;       // scaling ratio x 1000
    int ExtInput = 0;       // current channel on classes 2-4: 1 Ext1, 2 Ext2, 0 the shunt
    int ExtRatio = 1000;    // ratio x 1000 of the external input in use
    double Divisor = 0.0;   // `WaveVoltScale`/`WaveCurrentScale` of the row; 0 none
};

// Value of one word: (w - C) x A above the zero code, (w - C) x B otherwise, x the converter scale,
// x the scaling ratio, through the external sensor ratio, / the divisor. A GPIB word 0 is the point 0.
// An external ratio of 0 or less is no ratio: its factor is skipped rather than dividing by zero.
double WavePointValue(unsigned word, const WaveChannelScaling& scaling, bool gpib);

struct WaveDecodeResult {
    int VoltPoints = 0;
    int CurrentPoints = 0;
};

// Decodes the block of `held` bytes (the data area of `ReplyBuffer`) into one element row of
// `WaveVolt` and `WaveCurrent`. Points a short block does not cover keep their values; nothing is read
// past `held` or the span, nothing written past the rows.
WaveDecodeResult DecodeWaveformBlock(std::span<const std::uint8_t> area, int held, int modelClass, bool gpib,
                                     const WaveChannelScaling& volt, const WaveChannelScaling& current,
                                     std::span<double> voltRow, std::span<double> currentRow);

// `UpdateWaveUnits` for one text: the unit of the row and its divisor from the character after the first
// blank of the element's value text. No blank (or nothing after it): divisor unchanged, unit empty.
struct WaveUnitUpdate {
    std::string Unit;
    std::optional<double> Divisor; // nothing = keep the row's divisor
};
// Voltage points are in volts: "V" none, "k" ... "Y" 1E3 ... 1E24, and "m", "u", "n", "p" 1E-3 ... 1E-12.
WaveUnitUpdate WaveVoltUnitOf(std::string_view valueText);
// Current points are in milliamperes: "A" 1000, "m" none, "u" ... "p" 1E-3 ... 1E-9, "k" ... "Y" 1E6 ...
// 1E27.
WaveUnitUpdate WaveCurrentUnitOf(std::string_view valueText);
