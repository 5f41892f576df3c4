// The test report configuration file: the report header, the limit table and the test report
// twins' settings, written as one text in the frame of the system configuration file and read
// back whole before anything is applied.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/SysConfigColumns.h"
#include "config/SysConfigFile.h"

inline constexpr const char* kReportConfigurationMarker = "**********ReportConfiguration**********";
// The report part's longest token in the limit table.
inline constexpr size_t kLimitTokenLimit = 49;
// A settings group whose first token is longer than this ends the settings.
inline constexpr size_t kReportSettingsFirstLength = 10;

// The layout of the report file for the connected instrument: class 1, the E edition or class 2.
SysConfigLayout ReportConfigLayoutOf(int modelClass, std::string_view modelName);

// The SystemConfiguration columns of the report file for a layout: the system file's columns of the
// twin controls, without the graph and analog output columns (19, 36 or 23).
const std::vector<ConfigColumn>& ReportConfigColumns(SysConfigLayout layout);

// Everything the file holds, as the controls show it.
struct ReportConfigContent {
    std::string Date; // yyyy/MM/dd
    std::string Time; // HH:mm:ss
    std::string Path;
    std::string Version;
    std::string ExeDateTime;
    std::string Model;
    std::string ReportNumber;
    int StopHours = 0, StopMinutes = 0, StopSeconds = 0;
    std::array<std::string, 3> Customer;       // name, address, second address line
    std::array<std::string, 7> UnitUnderTest;  // rows 6-12
    std::array<std::string, 7> TestConditions; // rows 15-21
    std::array<std::string, 5> Issuer;         // name, address, second line, date of issue, method
    std::string TestOfficer;
    // Max, its unit, Min, its unit of limit rows 1-9.
    std::array<std::array<std::string, 4>, 9> Limits;
    ConfigValues Settings;
};

// "0000:20:00": hours padded to 4 digits, minutes and seconds to 2.
std::string ReportStopTimeText(int hours, int minutes, int seconds);

// The file's text, every line ending in CR LF.
std::string WriteReportConfigText(const ReportConfigContent& content, SysConfigLayout layout,
                                  const RangeWordContext& words);

// Why a file is refused.
enum class ReportConfigRefusal {
    None,
    OtherModel, // the header names another model
    Damaged, // a section's marker, a line or a token missing, out of place or too long, or a tenth limit row
};
struct ReportConfigParse {
    ReportConfigRefusal Refusal = ReportConfigRefusal::None;
    ReportConfigContent Content;
};
// Reads a whole file's text for the connected instrument (its layout, model name and range tables);
// Content is complete when nothing is refused. The header's date, time and path are not kept.
ReportConfigParse ParseReportConfigText(std::string_view text, const SysConfigContext& context);

// The stop time read from "hhhh:mm:ss" by position; a part that is no whole number counts as 0
// hours, 15 minutes or 0 seconds.
std::array<int, 3> ReportStopTimeOf(std::string_view text);

// The Load button's name check: "ReportConfig" just in front of a four-character extension.
bool IsReportConfigFileName(std::string_view name);

// The Save button's name rule: "_ReportConfig.txt" completes a name that does not end in it.
std::string CompleteReportConfigName(const std::string& name);
