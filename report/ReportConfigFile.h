// The test report configuration file: the report header, the limit table and the test report
// twins' settings, written as one text in the frame of the system configuration file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "config/SysConfigColumns.h"

inline constexpr const char* kReportConfigurationMarker = "**********ReportConfiguration**********";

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

// The Save button's name rule: "_ReportConfig.txt" completes a name that does not end in it.
std::string CompleteReportConfigName(const std::string& name);
