// The lines of every log file in its two layouts: the common header, the marks, the
// ListMeas and IntegMeas column rows and records, and the rows of the GraphVAMeas and
// GraphTHDMeas snapshot files. Each file has one format table per layout.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logging/LogLine.h"
#include "logging/LogText.h"

enum class LogLayout { Txt, Csv };

// `LogFormat` item 1 is csv, anything else txt.
LogLayout LogLayoutOf(int logFormatIndex);
// ".csv" or ".txt".
std::string_view LogExtensionOf(LogLayout layout);

// Lines 1 to 5 of the common header; `date` "yyyy/MM/dd", `time` "HH:mm:ss".
struct LogHeaderTexts {
    std::string Date;
    std::string Time;
    std::string Path;
    std::string Version;
    std::string ExeDateTime;
};
std::string CommonHeaderLines(const LogHeaderTexts& texts);
// Line 6 of the common header.
std::string TestResultLine();
std::string EndMarkLine();
std::string OffLineMarkLine();

// ListMeas: a heading per list row, then per record a value and unit per row.
std::string ListMeasColumnRow(std::span<const std::string> headings, LogLayout layout);
std::string ListMeasRecordLine(int recordNo, std::span<const ValueUnit> cells, std::string_view time,
                               LogLayout layout);

// IntegMeas: its own header lines (mode, function, set time) and the 6 quantities, per
// element group 1, 2, 3 and Sigma on classes 3-4.
inline constexpr int kIntegQuantities = 6;
inline constexpr int kIntegGroupsMulti = 4;
std::string IntegMeasOwnHeaderLines(std::string_view mode, std::string_view function,
                                    std::string_view setTime);
std::string IntegMeasColumnRow(int modelClass, LogLayout layout);
std::string IntegMeasRecordLine(int recordNo, std::span<const ValueUnit> cells, std::string_view time,
                                LogLayout layout);

// GraphVAMeas: one group (classes 1-2) or three (classes 3-4) per sample row.
struct WaveSample {
    double Volt = 0;
    std::string_view VoltUnit;
    double Current = 0;
    std::string_view CurrentUnit;
};
std::string GraphVAMeasColumnRow(int modelClass, LogLayout layout);
std::string GraphVAMeasRow(int row, std::span<const WaveSample> groups, LogLayout layout);
// A waveform point: rounded to at most 3 decimals and 7 significant digits, written with
// exactly 3 decimals and "." (325.127, -0.250, 12345.680).
std::string FormatWavePoint(double value);

// GraphTHDMeas: the summary (PF, FreqV, THDV, FreqI, THDI texts), the element line of
// classes 3-4, the column row and one row per harmonic order.
inline constexpr int kHarmSummaryTexts = 5;
std::string GraphTHDSummaryLines(std::span<const std::string, kHarmSummaryTexts> texts, LogLayout layout);
std::string GraphTHDElementLine(int element, LogLayout layout);
std::string GraphTHDColumnRow(int modelClass, LogLayout layout);
struct HarmonicsRowGroup {
    std::string VoltAmplitude, VoltUnit, VoltPercent;
    std::string CurrentAmplitude, CurrentUnit, CurrentPercent;
};
std::string GraphTHDRow(int order, std::span<const HarmonicsRowGroup> groups, int modelClass,
                        LogLayout layout);
