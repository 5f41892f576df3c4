// Format tables and line builders of the log files.
#include "logging/LogLayouts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns values and texts into finished lines of the log files, as fixed-width text or as cells
// ended by commas. LayoutIndex picks the entry of a format table, and a builder then feeds cell
// after cell to a LogLine with the formats of that entry. The column row and the data rows of one
// log share a table, so texts that fit their widths stand under their headings. The common header,
// the marks and the IntegMeas header lines take no layout. The builders keep no state and open no
// file; they return their text with its line ends.
constexpr CellFormat kCsv{0, ","};
// The last cell of a csv row keeps its comma too, so a row ends in "," and CR LF.
constexpr CellFormat kCsvEnd{0, ",\n"};

// The tables indexed with this hold the fixed-width entry first and the csv entry second; a new
// table must keep that order.
int LayoutIndex(LogLayout layout) { return layout == LogLayout::Csv ? 1 : 0; }

// The common header and the marks: the same in both layouts.
constexpr CellFormat kDateLine{15, "\n"};
// "Time:" and an 8-character time fill the 13 exactly, so such a line gets no padding.
constexpr CellFormat kTimeLine{13, "\n"};
constexpr CellFormat kFileNameLine{0, "\n"};
constexpr CellFormat kVersionLine{16, "\n"};
// As wide as "Exe_DateTime:" itself, with no tail, so the text follows straight after the colon.
constexpr CellFormat kExeLabel{13, ""};
constexpr CellFormat kExeText{0, "\n"};
// This width and those of the next two marks equal the length of their texts, so the marks start
// at the left edge.
constexpr CellFormat kTestResultLine{30, "\n"};
constexpr CellFormat kEndLine{23, "\n"};
constexpr CellFormat kOffLineLine{27, "\n"};

// A record of a measurement log: number, value and unit per item, time.
struct RecordFormats {
    CellFormat First, Value, Unit, Time;
};
constexpr RecordFormats kListMeasFormats[] = {
    {{10, " "}, {12, " "}, {6, " "}, {22, "\n"}},
    {kCsv, kCsv, kCsv, kCsvEnd},
};
constexpr RecordFormats kIntegMeasFormats[] = {
    {{10, " "}, {12, " "}, {6, " "}, {22, "\n"}},
    {kCsv, kCsv, kCsv, kCsvEnd},
};

// IntegMeas lines 6 to 8: a label and its text.
struct LabelledLine {
    CellFormat Label, Text;
};
// The label widths of these three lines equal the label lengths; padding appears only between the
// colon and a short text. A mode of five characters gets three blanks before it.
constexpr LabelledLine kIntegModeLine{{5, ""}, {8, "\n"}};
constexpr LabelledLine kIntegFunctionLine{{9, ""}, {6, "\n"}};
constexpr LabelledLine kIntegSetTimeLine{{8, ""}, {10, "\n"}};

// GraphVAMeas: the row number, then per element group voltage, unit, current, unit;
// the last group's current unit ends the line.
struct WaveFormats {
    CellFormat First, Volt, VoltUnit, Current, CurrentUnit, LastCurrentUnit;
};
constexpr WaveFormats kGraphVAMeasFormats[] = {
    {{10, " "}, {12, " "}, {4, " "}, {12, " "}, {4, " "}, {4, "\n"}},
    {kCsv, kCsv, kCsv, kCsv, kCsv, kCsvEnd},
};

// GraphTHDMeas rows: the order, then per element group amplitude, unit, percentage, "%"
// for voltage and for current; the last "%" ends the line. Classes 3-4 write the
// percentages narrower.
struct HarmonicsFormats {
    CellFormat First, Amplitude, Unit, Percent, Sign, LastSign;
};
constexpr HarmonicsFormats kGraphTHDSingleFormats[] = {
    {{10, " "}, {12, " "}, {4, " "}, {12, " "}, {4, " "}, {4, "\n"}},
    {kCsv, kCsv, kCsv, kCsv, kCsv, kCsvEnd},
};
constexpr HarmonicsFormats kGraphTHDMultiFormats[] = {
    {{10, " "}, {12, " "}, {4, " "}, {8, " "}, {4, " "}, {4, "\n"}},
    {kCsv, kCsv, kCsv, kCsv, kCsv, kCsvEnd},
};

// GraphTHDMeas summary: label and text per line, in the order PF, FreqV, THDV, FreqI, THDI.
struct SummaryFormats {
    // In the txt entry these are the lengths of the labels in kSummaryLabels, index by index; a
    // changed label needs its width changed here.
    CellFormat Labels[kHarmSummaryTexts];
    CellFormat Text;
    CellFormat Element;
};
constexpr SummaryFormats kGraphTHDSummaryFormats[] = {
    {{{3, ""}, {6, ""}, {5, ""}, {6, ""}, {5, ""}}, {12, "\n"}, {12, "\n"}},
    {{kCsv, kCsv, kCsv, kCsv, kCsv}, kCsvEnd, kCsvEnd},
};
constexpr std::string_view kSummaryLabels[kHarmSummaryTexts] = {"PF:", "FreqV:", "THDV:", "FreqI:", "THDI:"};

// The headings follow this order, while records carry only values, so the cells of a record must
// be passed in the same order.
constexpr std::string_view kIntegQuantityNames[kIntegQuantities] = {"WP", "WP+", "WP-", "q", "q+", "q-"};
constexpr std::string_view kIntegGroupSuffixes[kIntegGroupsMulti] = {"1", "2", "3", "Sigma"};

// The waveform and harmonics rows have no Sigma group, hence three here against the four of
// kIntegGroupsMulti.
constexpr int kElementGroupsMulti = 3;

// Shared by the ListMeas and IntegMeas records. The number of cells is not compared with the
// column row, so the caller must pass one cell per heading. In csv, record 7 with the single cell
// "1.5" and "V" gives "7,1.5,V,", then the time, a comma and CR LF. An empty unit is written as
// "(null)", which just fills the txt unit width of 6.
std::string RecordLine(const RecordFormats& f, int recordNo, std::span<const ValueUnit> cells,
                       std::string_view time)
{
    LogLine line;
    line.Cell(std::to_string(recordNo), f.First);
    for (const ValueUnit& cell : cells)
        line.Cell(cell.Value, f.Value).Cell(cell.Unit, f.Unit);
    line.Cell(time, f.Time);
    return line.Text();
}

} // namespace

LogLayout LogLayoutOf(int logFormatIndex) { return logFormatIndex == 1 ? LogLayout::Csv : LogLayout::Txt; }

std::string_view LogExtensionOf(LogLayout layout) { return layout == LogLayout::Csv ? ".csv" : ".txt"; }

// Date, time and path are joined to their labels before the cell is written, so the width covers
// both, and an empty one leaves the bare label instead of "(null)".
std::string CommonHeaderLines(const LogHeaderTexts& texts)
{
    LogLine line;
    line.Cell("Date:" + texts.Date, kDateLine);
    line.Cell("Time:" + texts.Time, kTimeLine);
    line.Cell("File_Name:" + texts.Path, kFileNameLine);
    line.Cell(texts.Version, kVersionLine);
    // The text is a cell of its own here, so an empty one shows as "(null)" after the label.
    line.Cell("Exe_DateTime:", kExeLabel).Cell(texts.ExeDateTime, kExeText);
    return line.Text();
}

std::string TestResultLine()
{
    return LogLine().Cell("**********TestResult**********", kTestResultLine).Text();
}

std::string EndMarkLine() { return LogLine().Cell("**********END**********", kEndLine).Text(); }

std::string OffLineMarkLine() { return LogLine().Cell("**********OffLine**********", kOffLineLine).Text(); }

// Uses the same table as ListMeasRecordLine, so a changed width moves headings and values
// together.
std::string ListMeasColumnRow(std::span<const std::string> headings, LogLayout layout)
{
    const RecordFormats& f = kListMeasFormats[LayoutIndex(layout)];
    LogLine line;
    line.Cell("Record_No", f.First);
    for (const std::string& heading : headings)
        line.Cell(heading, f.Value).Cell("Unit", f.Unit);
    line.Cell("Time", f.Time);
    return line.Text();
}

std::string ListMeasRecordLine(int recordNo, std::span<const ValueUnit> cells, std::string_view time,
                               LogLayout layout)
{
    return RecordLine(kListMeasFormats[LayoutIndex(layout)], recordNo, cells, time);
}

std::string IntegMeasOwnHeaderLines(std::string_view mode, std::string_view function,
                                    std::string_view setTime)
{
    LogLine line;
    line.Cell("Mode:", kIntegModeLine.Label).Cell(mode, kIntegModeLine.Text);
    line.Cell("Function:", kIntegFunctionLine.Label).Cell(function, kIntegFunctionLine.Text);
    line.Cell("SetTime:", kIntegSetTimeLine.Label).Cell(setTime, kIntegSetTimeLine.Text);
    return line.Text();
}

// Writes 6 heading pairs for classes below 3 and 24 for the others, named like "WP+_2" or
// "q_Sigma".
std::string IntegMeasColumnRow(int modelClass, LogLayout layout)
{
    const RecordFormats& f = kIntegMeasFormats[LayoutIndex(layout)];
    LogLine line;
    line.Cell("Record_No", f.First);
    const int groups = modelClass >= 3 ? kIntegGroupsMulti : 1;
    // Groups are the outer loop: all six quantities of group 1 come first, then those of group 2.
    // The cells given to IntegMeasRecordLine need that order.
    for (int g = 0; g < groups; ++g) {
        for (std::string_view name : kIntegQuantityNames) {
            std::string heading(name);
            if (modelClass >= 3)
                heading += "_" + std::string(kIntegGroupSuffixes[g]);
            line.Cell(heading, f.Value).Cell("Unit", f.Unit);
        }
    }
    line.Cell("Time", f.Time);
    return line.Text();
}

std::string IntegMeasRecordLine(int recordNo, std::span<const ValueUnit> cells, std::string_view time,
                                LogLayout layout)
{
    return RecordLine(kIntegMeasFormats[LayoutIndex(layout)], recordNo, cells, time);
}

std::string GraphVAMeasColumnRow(int modelClass, LogLayout layout)
{
    const WaveFormats& f = kGraphVAMeasFormats[LayoutIndex(layout)];
    LogLine line;
    line.Cell("Record_No", f.First);
    const int groups = modelClass >= 3 ? kElementGroupsMulti : 1;
    for (int g = 0; g < groups; ++g) {
        // Element numbers start at 1, so g = 0 gives "_1"; a single group has no suffix.
        std::string suffix = modelClass >= 3 ? "_" + std::to_string(g + 1) : std::string();
        line.Cell("Voltage" + suffix, f.Volt).Cell("Unit", f.VoltUnit);
        line.Cell("Current" + suffix, f.Current)
            .Cell("Unit", g + 1 == groups ? f.LastCurrentUnit : f.CurrentUnit);
    }
    return line.Text();
}

// The group count comes from the span and not from a model class, so it must match the class given
// to GraphVAMeasColumnRow. Only the last group writes the line end: an empty span yields the row
// number alone, without CR LF.
std::string GraphVAMeasRow(int row, std::span<const WaveSample> groups, LogLayout layout)
{
    const WaveFormats& f = kGraphVAMeasFormats[LayoutIndex(layout)];
    LogLine line;
    line.Cell(std::to_string(row), f.First);
    for (size_t g = 0; g < groups.size(); ++g) {
        const WaveSample& s = groups[g];
        line.Cell(FormatWavePoint(s.Volt), f.Volt).Cell(s.VoltUnit, f.VoltUnit);
        line.Cell(FormatWavePoint(s.Current), f.Current)
            .Cell(s.CurrentUnit, g + 1 == groups.size() ? f.LastCurrentUnit : f.CurrentUnit);
    }
    return line.Text();
}

std::string FormatWavePoint(double value)
{
    // NaN and the infinities have no decimal form for the column; they are written as "0.000".
    if (!std::isfinite(value))
        value = 0;
    // Seven significant digits first, then three decimals.
    char text[64];
    std::snprintf(text, sizeof text, "%.6e", value);
    double rounded = std::strtod(text, nullptr);
    std::snprintf(text, sizeof text, "%.3f", rounded);
    std::string result(text);
    // A small negative such as -0.0002 rounds to zero but keeps its sign in the printed text, so
    // the sign is removed here.
    if (result == "-0.000")
        result = "0.000";
    return result;
}

// The span has a fixed extent of five, so label, format and text can share one index without a
// size check.
std::string GraphTHDSummaryLines(std::span<const std::string, kHarmSummaryTexts> texts, LogLayout layout)
{
    const SummaryFormats& f = kGraphTHDSummaryFormats[LayoutIndex(layout)];
    LogLine line;
    for (int i = 0; i < kHarmSummaryTexts; ++i)
        line.Cell(kSummaryLabels[i], f.Labels[i]).Cell(texts[static_cast<size_t>(i)], f.Text);
    return line.Text();
}

// Label and number form one cell: "Element:1" has 9 characters and gets three blanks in front in
// txt.
std::string GraphTHDElementLine(int element, LogLayout layout)
{
    return LogLine()
        .Cell("Element:" + std::to_string(element), kGraphTHDSummaryFormats[LayoutIndex(layout)].Element)
        .Text();
}

std::string GraphTHDColumnRow(int modelClass, LogLayout layout)
{
    const bool multi = modelClass >= 3;
    // GraphTHDRow makes the same choice from the class; both must change together or the
    // percentage columns drift apart.
    const HarmonicsFormats& f = (multi ? kGraphTHDMultiFormats : kGraphTHDSingleFormats)[LayoutIndex(layout)];
    LogLine line;
    line.Cell("THD_No", f.First);
    const int groups = multi ? kElementGroupsMulti : 1;
    for (int g = 0; g < groups; ++g) {
        std::string suffix = multi ? "_" + std::to_string(g + 1) : std::string();
        line.Cell("Voltage" + suffix, f.Amplitude).Cell("Unit", f.Unit);
        line.Cell("V_Hdf" + suffix, f.Percent).Cell("Unit", f.Sign);
        line.Cell("Current" + suffix, f.Amplitude).Cell("Unit", f.Unit);
        // The headings of the percentage sign columns also read "Unit", and the last one closes
        // the row.
        line.Cell("I_Hdf" + suffix, f.Percent).Cell("Unit", g + 1 == groups ? f.LastSign : f.Sign);
    }
    return line.Text();
}

// The class only selects the widths here, while the span decides how many groups are written. The
// caller keeps the two in agreement, one group below class 3 and three from there on.
std::string GraphTHDRow(int order, std::span<const HarmonicsRowGroup> groups, int modelClass,
                        LogLayout layout)
{
    const HarmonicsFormats& f =
        (modelClass >= 3 ? kGraphTHDMultiFormats : kGraphTHDSingleFormats)[LayoutIndex(layout)];
    LogLine line;
    line.Cell(std::to_string(order), f.First);
    for (size_t g = 0; g < groups.size(); ++g) {
        const HarmonicsRowGroup& h = groups[g];
        line.Cell(h.VoltAmplitude, f.Amplitude).Cell(h.VoltUnit, f.Unit);
        line.Cell(h.VoltPercent, f.Percent).Cell("%", f.Sign);
        line.Cell(h.CurrentAmplitude, f.Amplitude).Cell(h.CurrentUnit, f.Unit);
        line.Cell(h.CurrentPercent, f.Percent).Cell("%", g + 1 == groups.size() ? f.LastSign : f.Sign);
    }
    return line.Text();
}
