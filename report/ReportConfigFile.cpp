// The test report configuration file's writer.
#include "report/ReportConfigFile.h"

#include <algorithm>

#include "config/ConfigText.h"
#include "config/SysConfigFile.h"

namespace {

namespace F = ConfigField;

// The function word of each limit row (the grid shows it with blanks).
const char* const kLimitFunctionWords[] = {"Power",
                                           "Voltage",
                                           "Current",
                                           "Frequency",
                                           "PowerFactor",
                                           "VoltageCrestFactor",
                                           "CurrentCrestFactor",
                                           "VoltageTHD",
                                           "ResultInterval"};
// The limit table's fields: item, function, Max, its unit, Min, its unit.
constexpr int kLimitWidths[] = {5, 20, 9, 6, 9, 6};
// The report file keeps all twelve current names whole in a wider field.
constexpr int kReportCurrentConfigWidth = 56;
constexpr int kReportRangeSkippingWidth = 28;

bool LeftOut(int field)
{
    return field == F::GraphVA || field == F::GraphHarmonics ||
           (field >= F::DAFormat && field < F::LCDScreen);
}

std::vector<ConfigColumn> ReportTable(SysConfigLayout layout)
{
    std::vector<ConfigColumn> table;
    const int modelClass = layout == SysConfigLayout::Class1 ? 1 : 2;
    for (ConfigColumn column : SysConfigColumns(layout, modelClass)) {
        if (LeftOut(column.Field))
            continue;
        if (layout != SysConfigLayout::Class1 && column.Field == F::CurrentConfig)
            column.Width = kReportCurrentConfigWidth;
        if (layout == SysConfigLayout::Class2E && column.Field == F::RangeSkipping) {
            column.Name = "V/A/Ext_RangeSkippingConfig";
            column.Width = kReportRangeSkippingWidth;
        }
        table.push_back(column);
    }
    return table;
}

std::string Padded(int value, int digits)
{
    std::string text = std::to_string(value);
    return text.size() >= static_cast<size_t>(digits) ? text : std::string(digits - text.size(), '0') + text;
}

} // namespace

const std::vector<ConfigColumn>& ReportConfigColumns(SysConfigLayout layout)
{
    static const std::vector<ConfigColumn> class1 = ReportTable(SysConfigLayout::Class1);
    static const std::vector<ConfigColumn> class2 = ReportTable(SysConfigLayout::Class2);
    static const std::vector<ConfigColumn> class2E = ReportTable(SysConfigLayout::Class2E);
    if (layout == SysConfigLayout::Class1)
        return class1;
    return layout == SysConfigLayout::Class2E ? class2E : class2;
}

std::string ReportStopTimeText(int hours, int minutes, int seconds)
{
    return Padded(hours, 4) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
}

std::string WriteReportConfigText(const ReportConfigContent& c, SysConfigLayout layout,
                                  const RangeWordContext& words)
{
    const std::string eol(kConfigLineEnd);
    std::string text;
    auto line = [&](const std::string& s) { text += s + eol; };
    // A label written as wide as itself, then the value: the two touch.
    auto labelled = [&](const char* label, const std::string& value) {
        line(std::string(label) + RightJustified(value, 0));
    };
    line(RightJustified("Date:" + c.Date, 15));
    line(RightJustified("Time:" + c.Time, 13));
    line("File_Name:" + c.Path);
    line(RightJustified(c.Version, 16));
    labelled("Exe_DateTime:", c.ExeDateTime);
    line(RightJustified("Model:" + c.Model, 14));
    line(kReportConfigurationMarker);
    labelled("TestReportNo:", c.ReportNumber);
    line("StopTime:" + RightJustified(ReportStopTimeText(c.StopHours, c.StopMinutes, c.StopSeconds), 10));
    line("=====Customer=====");
    labelled("Name:", c.Customer[0]);
    labelled("Address:", c.Customer[1]);
    line(RightJustified(c.Customer[2], 0));
    line("=====UnitUnderTest=====");
    const char* const unitLabels[] = {
        "Manufacturer:",   "Description:",      "Model:", "SerialNumber:", "RatedVoltage:",
        "RatedFrequency:", "Documentation_Ref:"};
    for (size_t i = 0; i < c.UnitUnderTest.size(); ++i)
        labelled(unitLabels[i], c.UnitUnderTest[i]);
    line("=====TestConditions=====");
    const char* const conditionLabels[] = {
        "Time_of_Test:",       "TestVoltage:", "TestFrequency:", "VoltageDistortion:",
        "VoltageCrestFactor:", "Temperature:", "Humidity:"};
    for (size_t i = 0; i < c.TestConditions.size(); ++i)
        labelled(conditionLabels[i], c.TestConditions[i]);
    line("=====Issuer=====");
    labelled("Name:", c.Issuer[0]);
    labelled("Address:", c.Issuer[1]);
    line(RightJustified(c.Issuer[2], 0));
    labelled("Date_of_issue:", c.Issuer[3]);
    labelled("TestMethod:", c.Issuer[4]);
    line("=====TestOfficer=====");
    labelled("FullName:", c.TestOfficer);
    line("=====Limit=====");
    auto limitLine = [&](const std::array<std::string, 6>& fields) {
        std::vector<ConfigFieldSpec> specs;
        for (size_t i = 0; i < fields.size(); ++i)
            specs.push_back({fields[i], kLimitWidths[i]});
        line(ConfigFieldLine(specs));
    };
    limitLine({"Item", "Function", "Max.Limit", "Unit", "Min.Limit", "Unit"});
    for (size_t row = 0; row < c.Limits.size(); ++row)
        limitLine({std::to_string(row + 1), kLimitFunctionWords[row], c.Limits[row][0], c.Limits[row][1],
                   c.Limits[row][2], c.Limits[row][3]});
    line(std::string(kSystemConfigurationMarker));
    const std::vector<ConfigColumn>& columns = ReportConfigColumns(layout);
    std::vector<std::string> valueWords;
    for (const ConfigColumn& column : columns)
        valueWords.push_back(ColumnWord(column, c.Settings, words));
    std::vector<ConfigFieldSpec> names, values;
    for (size_t i = 0; i < columns.size(); ++i) {
        names.push_back({columns[i].Name, columns[i].Width});
        values.push_back({valueWords[i], columns[i].Width});
    }
    line(ConfigFieldLine(names));
    line(ConfigFieldLine(values));
    line(std::string(kEndMarker));
    return text;
}

std::string CompleteReportConfigName(const std::string& name)
{
    const std::string tag = "ReportConfig";
    const std::string txt = ".txt";
    if (name.size() >= txt.size() && name.compare(name.size() - txt.size(), txt.size(), txt) == 0) {
        const std::string stem = name.substr(0, name.size() - txt.size());
        if (stem.size() >= tag.size() && stem.compare(stem.size() - tag.size(), tag.size(), tag) == 0)
            return name;
        return stem + "_ReportConfig.txt";
    }
    if (name.size() >= tag.size() && name.compare(name.size() - tag.size(), tag.size(), tag) == 0)
        return name;
    return name + "_ReportConfig.txt";
}
