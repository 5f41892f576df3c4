// The system configuration file as a whole: the header, the log options, the settings
// columns, the integrator and the list, written from plain values into one text and read
// back from a text into the same values, the whole file before anything is applied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/SysConfigColumns.h"

inline constexpr std::string_view kLogParameterMarker = "**********LogParameter**********";
inline constexpr std::string_view kSystemConfigurationMarker = "**********SystemConfiguration**********";
inline constexpr std::string_view kIntegratorMarker = "**********Integrator**********";
inline constexpr std::string_view kListMeasureMarker = "**********ListMeasure**********";
inline constexpr std::string_view kEndMarker = "**********END**********";

// The longest token (or header and log line) each section takes, in characters.
inline constexpr size_t kHeaderTokenLimit = 259;
inline constexpr size_t kLogTokenLimit = 99;
inline constexpr size_t kSettingsTokenLimit = 69;
inline constexpr size_t kIntegratorTokenLimit = 49;
inline constexpr size_t kListTokenLimit = 49;
// A list row whose first token is longer than this ends the list.
inline constexpr size_t kListRowNumberLength = 10;

// What a file is written and read for: the connected instrument.
struct SysConfigContext {
    SysConfigLayout Layout = SysConfigLayout::Class1;
    int ModelClass = 1;
    bool HighCurrent = false;
    std::string ModelName;
};
RangeWordContext RangeWordsFor(const SysConfigContext& context);

// Rows of the list after the reset, and the most a file may carry (the list grid's limit).
int ListResetRows(SysConfigLayout layout);
int ListRowLimit(SysConfigLayout layout);
// Tokens of a list row: number and function, and on classes 3 and 4 the element.
int ListRowTokens(SysConfigLayout layout);

// One list row as the grid shows it.
struct SysConfigListRow {
    std::string Number;
    std::string Function;
    std::string Element;
    bool operator==(const SysConfigListRow&) const = default;
};

// Everything a file holds. The header's date, time and path are written only; reading
// checks the model.
struct SysConfigContent {
    std::string Date; // yyyy/MM/dd
    std::string Time; // HH:mm:ss
    std::string Path;
    std::string Version;
    std::string ExeDateTime;
    std::string Model;

    bool LogOn = false;
    std::string LogTime;
    std::string LogFileName;

    // The settings columns and the integrator columns.
    ConfigValues Settings;
    std::vector<SysConfigListRow> List;
};

// The file's text, every line ending in CR LF.
std::string WriteSysConfigText(const SysConfigContent& content, const SysConfigContext& context);

// Why a file is refused.
enum class SysConfigRefusal {
    None,
    OtherModel, // the header names another model
    Damaged,    // a section's marker, a token or a line missing, out of place or too long, or too many rows
    LogName,    // the log file name would not pass the log name edit
    LogTime,    // the log time would not pass the log time edit
};
struct SysConfigParse {
    SysConfigRefusal Refusal = SysConfigRefusal::None;
    SysConfigContent Content;
};
// Reads a whole file's text; Content is complete when nothing is refused.
SysConfigParse ParseSysConfigText(std::string_view text, const SysConfigContext& context);
