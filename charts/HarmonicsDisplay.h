// Figures of the harmonics display: the value rule of an order text, the readings the amplitudes are
// scaled to, the number texts with their prefix steps, and one element's display texts and percentages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// An order or display text as a number: 0 for "ERROR" in any case, for an empty text and for anything
// that is not a plain unsigned decimal (digits with at most one point).
double HarmonicTextValue(std::string_view text);

// `ScaleHarmonicValue`: kind "Volt" or "Current" divides by the prefix step of the magnitude (the current
// path counts milliamperes, so its prefixes lie one step lower) and ends in one blank and the prefix;
// "NoTrans" gives the number text alone. Four to one decimals by magnitude; empty from 10000 on.
std::string ScaleHarmonicValue(std::string_view kind, double value);

// The reading the amplitudes of one quantity are scaled to, from the value text of its numeric item.
struct HarmonicsReading {
    std::string Prefix; // "" for the base unit, otherwise the prefix letter
    double Factor = 1.0;
    bool HasFactor = false; // the number times `Factor` is the reading
    double Reading = 0.0;   // volts, or milliamperes for the current
};
// Voltage in volts: "k" ... "Y" 1e3 ... 1e24, "m" 1e-3, "u", "n", "p" 1e-6 ... 1e-12; "V" and any other
// character no factor. A text without a blank reads 0 with no prefix.
HarmonicsReading HarmonicsVoltReading(std::string_view valueText);
// Current in milliamperes: "m" no factor, "u", "n", "p" 1e-3 ... 1e-9, "k" ... "Y" 1e6 ... 1e27, the unit
// letter (any other character) 1e3 with no prefix.
HarmonicsReading HarmonicsCurrentReading(std::string_view valueText);

// What one accepted reply makes of an element's raw order texts.
struct HarmonicsElementFigures {
    std::vector<std::string> VoltText;    // n display texts, numbers in the element's prefix
    std::vector<std::string> CurrentText; // n display texts
    std::vector<std::string> VoltPct;     // n percentages of the reference, two decimals
    std::vector<std::string> CurrentPct;
    std::string VoltTotal;    // `ScaleHarmonicValue("Volt", ...)`
    std::string CurrentTotal; // `ScaleHarmonicValue("Current", ...)`
    std::string VoltPrefix;
    std::string CurrentPrefix;
};

// Scales orders 1 to n so that their root-sum-square is the reading, with the fundamental as the
// reference of the totals and percentages under FUND (`fundamentalReference`), else the root-sum-square.
HarmonicsElementFigures ComputeHarmonicsFigures(std::span<const std::string> rawVolt,
                                                std::span<const std::string> rawCurrent, int n,
                                                std::string_view voltValueText,
                                                std::string_view currentValueText, bool fundamentalReference);
