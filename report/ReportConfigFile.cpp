// The test report configuration file's writer and reader.
#include "report/ReportConfigFile.h"

#include <algorithm>
#include <optional>
#include <span>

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
// One more than the 27 characters of "V/A/Ext_RangeSkippingConfig", the name ReportTable gives
// this column in the Class2E layout.
constexpr int kReportRangeSkippingWidth = 28;

// Decides which system configuration columns the report file omits; ReportTable is its only
// caller, so writer and reader omit the same ones.
bool LeftOut(int field)
{
    // The range test leans on the numeric order of ConfigField: DAFormat itself is dropped and
    // LCDScreen is kept. A field inserted between the two disappears from the report file as well.
    return field == F::GraphVA || field == F::GraphHarmonics ||
           (field >= F::DAFormat && field < F::LCDScreen);
}

// Derives the report's columns from the system configuration table, keeping their order. The
// reader finds values by position alone, so changing what is dropped here changes which files can
// be read.
std::vector<ConfigColumn> ReportTable(SysConfigLayout layout)
{
    std::vector<ConfigColumn> table;
    // Class2 and Class2E both ask for the columns of model class 2; only the layout tells them
    // apart.
    const int modelClass = layout == SysConfigLayout::Class1 ? 1 : 2;
    // The column is taken by value, so the new widths and name below stay in the report's own
    // table.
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

// The report part's section markers, in the order the file holds them.
constexpr std::string_view kCustomerMarker = "=====Customer=====";
constexpr std::string_view kUnitUnderTestMarker = "=====UnitUnderTest=====";
constexpr std::string_view kTestConditionsMarker = "=====TestConditions=====";
constexpr std::string_view kIssuerMarker = "=====Issuer=====";
constexpr std::string_view kTestOfficerMarker = "=====TestOfficer=====";
constexpr std::string_view kLimitMarker = "=====Limit=====";
// Used to spot a marker where a value should stand. A new section needs its marker here too, or a
// damaged section could swallow that marker as a cell.
constexpr std::array<std::string_view, 9> kReportMarkers{kReportConfigurationMarker,
                                                         kCustomerMarker,
                                                         kUnitUnderTestMarker,
                                                         kTestConditionsMarker,
                                                         kIssuerMarker,
                                                         kTestOfficerMarker,
                                                         kLimitMarker,
                                                         kSystemConfigurationMarker,
                                                         kEndMarker};
// Date, time, file name, version, program date and model, as WriteReportConfigText puts them
// before the first marker.
constexpr size_t kHeaderLines = 6;
// The length of "Model:".
constexpr size_t kModelLabelLength = 6;
// The words of the limit table's title line, which ReadLimits steps over by count.
constexpr size_t kLimitTokens = 6;
// ReadLimits uses the row count as an index into Limits, so this must not exceed that array's
// size.
constexpr size_t kLimitRows = 9;
// The labels the reader cuts off each line of a section, by length (0: the line has none).
constexpr size_t kNumberCuts[] = {13, 9};
// "Name:" has 5 characters and "Address:" 8; the third line carries on the address without a
// label.
constexpr size_t kCustomerCuts[] = {5, 8, 0};
// One cut for each entry of unitLabels in the writer, in the same order: "Manufacturer:" is 13,
// "Description:" 12, "Model:" 6. Rewording a label there means changing its length here.
constexpr size_t kUnitUnderTestCuts[] = {13, 12, 6, 13, 13, 15, 18};
// Paired in the same way with the writer's conditionLabels, from "Time_of_Test:" (13) to
// "Humidity:" (9).
constexpr size_t kTestConditionsCuts[] = {13, 12, 14, 18, 19, 12, 9};
constexpr size_t kIssuerCuts[] = {5, 8, 0, 14, 11};
constexpr size_t kTestOfficerCuts[] = {9};
// The stop time's parts: first character and length, and the value of a part that is no number.
struct StopPart {
    size_t From;
    size_t Length;
    int Fallback;
};
// Fits the form "0012:05:07": hours at 0 to 3, minutes at 5 and 6, seconds at 8 and 9. The colons
// at 4 and 7 are stepped over, not checked.
constexpr StopPart kStopParts[] = {{0, 4, 0}, {5, 2, 15}, {8, 2, 0}};

// Only an exact match counts; a line that merely contains a marker is ordinary text.
bool IsReportMarker(std::string_view text)
{
    return std::find(kReportMarkers.begin(), kReportMarkers.end(), text) != kReportMarkers.end();
}

// The text after its first `count` characters (bytes: the labels are plain ASCII, so a label
// written back is cut the same way).
std::string_view AfterCharacters(std::string_view text, size_t count)
{
    // A line shorter than its label gives an empty text; a bare substr would throw once the start
    // lies past the end.
    return count < text.size() ? text.substr(count) : std::string_view{};
}

std::string_view CharactersOf(std::string_view text, size_t from, size_t count)
{
    // substr shortens the count to what is left, so a text that ends early gives a shorter or
    // empty part.
    return AfterCharacters(text, from).substr(0, count);
}

// A line of a section without its label, "(null)" read as an empty text.
std::string CellOf(std::string_view line, size_t cut)
{
    // The label is cut by length and never compared. Trimming comes after the cut, so blanks
    // between label and value go too, and before the "(null)" test, so padding does not hide that
    // word.
    return std::string(NullToEmpty(TrimConfigText(AfterCharacters(line, cut))));
}

// Reads a section in groups of as many lines as it has labels, up to the marker that follows it;
// the last group stands. A marker in place of a line, or the text's end, damages the file. A line of
// blanks is a cell that holds nothing (a cell without a label is written as it stands).
bool ReadSection(ConfigLineReader& lines, std::string_view endMarker, std::span<const size_t> cuts,
                 std::span<std::string> cells)
{
    constexpr ConfigLineReader::Skip kSkip = ConfigLineReader::Skip::Empty;
    int groups = 0;
    while (true) {
        // The closing marker is accepted only here, at the start of a group. With three cuts, six
        // lines make two groups and the second overwrites the first; with four lines the marker
        // turns up inside the second group and the read fails.
        std::optional<std::string_view> first = lines.Next(kSkip);
        if (!first)
            return false;
        // A section with no lines at all is refused.
        if (*first == endMarker)
            return groups > 0;
        if (IsReportMarker(*first))
            return false;
        // The cells are filled by the index of the cuts, so the caller must pass at least as many
        // cells as cuts.
        cells[0] = CellOf(*first, cuts[0]);
        for (size_t i = 1; i < cuts.size(); ++i) {
            std::optional<std::string_view> line = lines.Next(kSkip);
            if (!line || IsReportMarker(*line))
                return false;
            cells[i] = CellOf(*line, cuts[i]);
        }
        ++groups;
    }
}

// Reads the token groups of the limit table and the settings; every token is bounded, and a
// marker inside a group damages the file.
class ReportTokens
{
public:
    ReportTokens(std::string_view text, size_t offset) : m_tokens(text, offset) {}

    // Lets markers through, for the places where one may rightly end a table. Whatever state the
    // reader reports other than a token, the end of the text included, comes back as nullopt.
    std::optional<std::string_view> Any(size_t limit)
    {
        ConfigTokenReader::Result result = m_tokens.Next(limit);
        if (result.State != ConfigTokenReader::Status::Token)
            return std::nullopt;
        return result.Text;
    }
    // For places in the middle of a group, where a marker means that words are lacking.
    std::optional<std::string_view> Inside(size_t limit)
    {
        std::optional<std::string_view> token = Any(limit);
        if (token && IsReportMarker(*token))
            return std::nullopt;
        return token;
    }
    // Steps over words whose meaning is fixed by their place; their content is not compared, but a
    // marker among them still fails.
    bool Skip(size_t count, size_t limit)
    {
        for (size_t i = 0; i < count; ++i)
            if (!Inside(limit))
                return false;
        return true;
    }

private:
    ConfigTokenReader m_tokens;
};

// Reads rows of six words: number, function, then four cells. For "1 Power 100 W 0 W" the first
// word is taken by Any, "Power" is skipped, and "100", "W", "0", "W" go into Limits[0]. Fewer than
// nine rows are accepted, and the remaining ones keep what the content already held.
bool ReadLimits(ReportTokens& tokens, ReportConfigContent& content)
{
    if (!tokens.Skip(kLimitTokens, kLimitTokenLimit))
        return false;
    size_t rows = 0;
    while (true) {
        std::optional<std::string_view> first = tokens.Any(kLimitTokenLimit);
        if (!first)
            return false;
        // Consumes the marker, so the same token reader stands at the settings' column names when
        // ReadSettings takes over.
        if (*first == kSystemConfigurationMarker)
            return rows > 0;
        // The grid has nine limit rows: a tenth has no place.
        if (IsReportMarker(*first) || rows == kLimitRows)
            return false;
        // The row number and the function word are known by the row's place.
        if (!tokens.Skip(1, kLimitTokenLimit))
            return false;
        // A failure here leaves the row half filled; the caller then discards the whole content.
        for (std::string& cell : content.Limits[rows]) {
            std::optional<std::string_view> token = tokens.Inside(kLimitTokenLimit);
            if (!token)
                return false;
            cell = std::string(NullToEmpty(*token));
        }
        ++rows;
    }
}

// Reads the line of names, then groups of one word for each column, all into the same values. The
// columns must be those the writer used for this layout, since nothing but the count ties a word
// to its field.
bool ReadSettings(ReportTokens& tokens, SysConfigLayout layout, const RangeWordContext& words,
                  ConfigValues& values)
{
    const std::vector<ConfigColumn>& columns = ReportConfigColumns(layout);
    // The names are known by position.
    if (!tokens.Skip(columns.size(), kSettingsTokenLimit))
        return false;
    int groups = 0;
    while (true) {
        std::optional<std::string_view> first = tokens.Any(kSettingsTokenLimit);
        if (!first)
            return false;
        // A first word no value of the first column comes near ends the settings as END does.
        if (*first == kEndMarker || Utf8Length(*first) > kReportSettingsFirstLength)
            return groups > 0;
        // END is one of the report markers too, so it has to be tested first, as above; here it
        // would count as damage.
        if (IsReportMarker(*first))
            return false;
        // The first column's word was already taken to test for the end, so the loop below starts
        // at the second column.
        ReadColumnWord(columns[0], *first, values, words);
        for (size_t i = 1; i < columns.size(); ++i) {
            std::optional<std::string_view> token = tokens.Inside(kSettingsTokenLimit);
            if (!token)
                return false;
            ReadColumnWord(columns[i], *token, values, words);
        }
        ++groups;
    }
}

// Fills with zeros on the left and never shortens: 5 in two digits gives "05", 12345 in four stays
// "12345".
std::string Padded(int value, int digits)
{
    std::string text = std::to_string(value);
    return text.size() >= static_cast<size_t>(digits) ? text : std::string(digits - text.size(), '0') + text;
}

} // namespace

// Model class 1 decides before the name is looked at; any other class counts as class 2, where one
// exact model name selects the E layout.
SysConfigLayout ReportConfigLayoutOf(int modelClass, std::string_view modelName)
{
    if (modelClass == 1)
        return SysConfigLayout::Class1;
    return modelName == "QEL-4201E" ? SysConfigLayout::Class2E : SysConfigLayout::Class2;
}

// The first call builds all three tables; they then live until the program ends, so callers may
// keep the reference.
const std::vector<ConfigColumn>& ReportConfigColumns(SysConfigLayout layout)
{
    static const std::vector<ConfigColumn> class1 = ReportTable(SysConfigLayout::Class1);
    static const std::vector<ConfigColumn> class2 = ReportTable(SysConfigLayout::Class2);
    static const std::vector<ConfigColumn> class2E = ReportTable(SysConfigLayout::Class2E);
    if (layout == SysConfigLayout::Class1)
        return class1;
    return layout == SysConfigLayout::Class2E ? class2E : class2;
}

// 12, 5 and 7 give "0012:05:07", the positions ReportStopTimeOf reads back.
std::string ReportStopTimeText(int hours, int minutes, int seconds)
{
    return Padded(hours, 4) + ":" + Padded(minutes, 2) + ":" + Padded(seconds, 2);
}

// Writes what ParseReportConfigText reads back by position. The order of lines, the length of
// labels and the number of words in the tables are therefore part of the format, and a change here
// needs its match in the reader.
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
    // Must remain the last header line: the parser takes the model from the sixth line and refuses
    // the file if it differs from the current model.
    line(RightJustified("Model:" + c.Model, 14));
    line(kReportConfigurationMarker);
    labelled("TestReportNo:", c.ReportNumber);
    // Ten characters are exactly the width of "0012:05:07", so the time follows its label
    // directly.
    line("StopTime:" + RightJustified(ReportStopTimeText(c.StopHours, c.StopMinutes, c.StopSeconds), 10));
    // The section markers written as literals here must equal the constants above, because the
    // reader compares whole lines.
    line("=====Customer=====");
    labelled("Name:", c.Customer[0]);
    labelled("Address:", c.Customer[1]);
    line(RightJustified(c.Customer[2], 0));
    line("=====UnitUnderTest=====");
    // Needs at least as many labels as UnitUnderTest has entries, since the loop takes its bound
    // from the content.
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
    // Titles and rows share one set of widths, so they stay aligned.
    auto limitLine = [&](const std::array<std::string, 6>& fields) {
        std::vector<ConfigFieldSpec> specs;
        for (size_t i = 0; i < fields.size(); ++i)
            specs.push_back({fields[i], kLimitWidths[i]});
        line(ConfigFieldLine(specs));
    };
    // No title contains a blank, so the line splits into the six words that ReadLimits skips.
    limitLine({"Item", "Function", "Max.Limit", "Unit", "Min.Limit", "Unit"});
    // Rows are numbered from 1, and Limits may not have more rows than kLimitFunctionWords has
    // words.
    for (size_t row = 0; row < c.Limits.size(); ++row)
        limitLine({std::to_string(row + 1), kLimitFunctionWords[row], c.Limits[row][0], c.Limits[row][1],
                   c.Limits[row][2], c.Limits[row][3]});
    line(std::string(kSystemConfigurationMarker));
    const std::vector<ConfigColumn>& columns = ReportConfigColumns(layout);
    std::vector<std::string> valueWords;
    for (const ConfigColumn& column : columns)
        valueWords.push_back(ColumnWord(column, c.Settings, words));
    std::vector<ConfigFieldSpec> names, values;
    // Each name and its value get the same width, and both lines hold one field for each column,
    // the count ReadSettings relies on.
    for (size_t i = 0; i < columns.size(); ++i) {
        names.push_back({columns[i].Name, columns[i].Width});
        values.push_back({valueWords[i], columns[i].Width});
    }
    line(ConfigFieldLine(names));
    line(ConfigFieldLine(values));
    line(std::string(kEndMarker));
    return text;
}

// Completes a file name without doubling the tag: "a" and "a.txt" both become
// "a_ReportConfig.txt", while "a_ReportConfig.txt" and "a_ReportConfig" come back unchanged. The
// comparison is case sensitive.
std::string CompleteReportConfigName(const std::string& name)
{
    const std::string tag = "ReportConfig";
    const std::string txt = ".txt";
    // The size is tested first because the unsigned subtraction would wrap around for a name
    // shorter than the extension.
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

// Each part falls back on its own: in "0012:xx:07" only the minutes are no number, so they become
// 15 while hours and seconds are kept.
std::array<int, 3> ReportStopTimeOf(std::string_view text)
{
    std::array<int, 3> parts{};
    for (size_t i = 0; i < parts.size(); ++i) {
        const StopPart& part = kStopParts[i];
        parts[i] = WholeNumberOf(CharactersOf(text, part.From, part.Length)).value_or(part.Fallback);
    }
    return parts;
}

// Looks for the tag just before the last four characters, which may be anything:
// "x_ReportConfig.txt" has 18, so the tag is sought at 18 - 4 - 12 = 2.
bool IsReportConfigFileName(std::string_view name)
{
    const std::string_view tag = "ReportConfig";
    constexpr size_t kExtension = 4;
    // Keeps the start position below from wrapping around; the shortest name that passes has 16
    // characters.
    if (name.size() < tag.size() + kExtension)
        return false;
    return name.substr(name.size() - kExtension - tag.size(), tag.size()) == tag;
}

// Works in two passes over one text: whole lines for the header and the labelled sections, then
// words for the limits and settings. The result is all or nothing, since each refusal empties the
// content read so far.
ReportConfigParse ParseReportConfigText(std::string_view text, const SysConfigContext& context)
{
    ReportConfigParse parse;
    ReportConfigContent& c = parse.Content;
    auto refuse = [&parse](ReportConfigRefusal why) {
        parse.Refusal = why;
        parse.Content = {};
        return parse;
    };

    // The header is read by whole lines, so a path with a blank in it stays one line.
    ConfigLineReader lines(text);
    std::vector<std::string_view> header;
    while (true) {
        std::optional<std::string_view> line = lines.Next();
        if (!line)
            return refuse(ReportConfigRefusal::Damaged);
        if (*line == kReportConfigurationMarker)
            break;
        header.push_back(*line);
        // Stops at the seventh line, so a long text without the marker is not collected to its
        // end.
        if (header.size() > kHeaderLines)
            return refuse(ReportConfigRefusal::Damaged);
    }
    if (header.size() != kHeaderLines)
        return refuse(ReportConfigRefusal::Damaged);
    // The model line's label is not compared, only what follows it.
    c.Model = std::string(TrimConfigText(AfterCharacters(header[kHeaderLines - 1], kModelLabelLength)));
    // Checked before the sections, so a file of another model is reported as such even if it is
    // damaged further on.
    if (c.Model != context.ModelName)
        return refuse(ReportConfigRefusal::OtherModel);

    std::array<std::string, 2> number;
    // The marker passed is that of the section that follows, while the cuts belong to the section
    // being read. Each call consumes that marker, so the calls must keep the file's order.
    if (!ReadSection(lines, kCustomerMarker, kNumberCuts, number))
        return refuse(ReportConfigRefusal::Damaged);
    c.ReportNumber = number[0];
    const std::array<int, 3> stop = ReportStopTimeOf(number[1]);
    c.StopHours = stop[0];
    c.StopMinutes = stop[1];
    c.StopSeconds = stop[2];
    // The short circuit stops at the first damaged section, so no later call reads from a wrong
    // place.
    if (!ReadSection(lines, kUnitUnderTestMarker, kCustomerCuts, c.Customer) ||
        !ReadSection(lines, kTestConditionsMarker, kUnitUnderTestCuts, c.UnitUnderTest) ||
        !ReadSection(lines, kIssuerMarker, kTestConditionsCuts, c.TestConditions) ||
        !ReadSection(lines, kTestOfficerMarker, kIssuerCuts, c.Issuer))
        return refuse(ReportConfigRefusal::Damaged);
    std::array<std::string, 1> officer;
    if (!ReadSection(lines, kLimitMarker, kTestOfficerCuts, officer))
        return refuse(ReportConfigRefusal::Damaged);
    c.TestOfficer = officer[0];

    // The last section read consumed the limit marker, so the words start with the limit table's
    // titles.
    ReportTokens tokens(text, lines.Offset());
    if (!ReadLimits(tokens, c))
        return refuse(ReportConfigRefusal::Damaged);
    const SysConfigLayout layout = ReportConfigLayoutOf(context.ModelClass, context.ModelName);
    RangeWordContext words;
    // The same mapping as in ReportTable: Class2E reads its range words as model class 2.
    words.ModelClass = layout == SysConfigLayout::Class1 ? 1 : 2;
    words.HighCurrent = context.HighCurrent;
    if (!ReadSettings(tokens, layout, words, c.Settings))
        return refuse(ReportConfigRefusal::Damaged);
    return parse;
}
