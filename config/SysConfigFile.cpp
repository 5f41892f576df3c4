// Writing and reading the system configuration file's text.
#include "config/SysConfigFile.h"

#include <array>

#include <QString>

#include "config/ConfigText.h"
#include "logging/LogNames.h"

namespace {

constexpr std::array<std::string_view, 5> kMarkers{kLogParameterMarker, kSystemConfigurationMarker,
                                                   kIntegratorMarker, kListMeasureMarker, kEndMarker};
constexpr int kHeaderLines = 6;
// The header line that holds the file's path (the third).
constexpr size_t kFileNameLine = 2;
// Field widths of the frame's lines.
constexpr int kDateWidth = 15;
constexpr int kTimeWidth = 13;
constexpr int kPathWidth = 20;
constexpr int kVersionWidth = 16;
constexpr int kExeLabelWidth = 13;
constexpr int kModelWidth = 14;
constexpr int kLogParameterWidth = 32;
constexpr int kLogStateWidth = 9;
constexpr int kLogTimeWidth = 8;
constexpr int kLogNameWidth = 15;
constexpr int kSystemConfigurationWidth = 39;
constexpr int kIntegratorWidth = 30;
constexpr int kListMeasureWidth = 31;
constexpr int kEndWidth = 23;
constexpr int kListResetRows1 = 8;
constexpr int kListResetRows = 10;
constexpr int kListRowLimit = 50;
constexpr int kListRowLimitMulti = 200;
constexpr int kLogLines = 3;
// The labels the reader drops without comparing them.
constexpr size_t kModelLabelLength = 6;
constexpr size_t kLogStateLabelLength = 9;
constexpr size_t kLogTimeLabelLength = 8;
constexpr size_t kLogNameLabelLength = 15;

bool IsMarker(std::string_view token)
{
    for (std::string_view marker : kMarkers)
        if (token == marker)
            return true;
    return false;
}

std::string_view AfterLabel(std::string_view line, size_t label)
{
    return TrimConfigText(line.size() > label ? line.substr(label) : std::string_view{});
}

// The list names line per layout.
std::vector<ConfigFieldSpec> ListNames(SysConfigLayout layout)
{
    if (layout == SysConfigLayout::Class1)
        return {{"Item", 5}, {"Function", 8}};
    if (layout == SysConfigLayout::MultiElement)
        return {{"Item", 5}, {"Function", 9}, {"Element", 7}};
    return {{"Item", 5}, {"Function", 9}};
}

std::string ColumnsLine(const std::vector<ConfigColumn>& columns, const std::vector<std::string>& texts,
                        bool leadingBlank)
{
    std::vector<ConfigFieldSpec> fields;
    for (size_t i = 0; i < columns.size(); ++i)
        fields.push_back({texts[i], columns[i].Width});
    return ConfigFieldLine(fields, leadingBlank);
}

// Reads the token groups after the header and the log options; every token is bounded, no
// marker may stand inside a group and the text may not end before the END marker.
class SectionReader
{
public:
    SectionReader(std::string_view text, size_t offset) : m_tokens(text, offset) {}

    bool Damaged() const { return m_damaged; }

    // The next token of a group: none (and the file damaged) at the end, over the limit or when
    // it is a marker.
    std::optional<std::string_view> Inside(size_t limit)
    {
        std::optional<std::string_view> token = Any(limit);
        if (token && IsMarker(*token)) {
            m_damaged = true;
            return std::nullopt;
        }
        return token;
    }
    // The first token of a group, which may be a section's marker.
    std::optional<std::string_view> Any(size_t limit)
    {
        if (m_damaged)
            return std::nullopt;
        ConfigTokenReader::Result result = m_tokens.Next(limit);
        if (result.State != ConfigTokenReader::Status::Token) {
            m_damaged = true;
            return std::nullopt;
        }
        return result.Text;
    }
    // A names group of `count` tokens, not looked at.
    bool Names(size_t count, size_t limit)
    {
        for (size_t i = 0; i < count; ++i)
            if (!Inside(limit))
                return false;
        return true;
    }
    // The values of a group whose first token is read already: each read into the values in column order.
    bool Values(std::string_view first, const std::vector<ConfigColumn>& columns, ConfigValues& values,
                const RangeWordContext& words, size_t limit)
    {
        ReadColumnWord(columns[0], first, values, words);
        for (size_t i = 1; i < columns.size(); ++i) {
            std::optional<std::string_view> token = Inside(limit);
            if (!token)
                return false;
            ReadColumnWord(columns[i], *token, values, words);
        }
        return true;
    }
    void MarkDamaged() { m_damaged = true; }

private:
    ConfigTokenReader m_tokens;
    bool m_damaged = false;
};

// A section of one names group and value groups up to the next section's marker (at least one).
bool ReadValueSection(SectionReader& reader, const std::vector<ConfigColumn>& columns,
                      std::string_view nextMarker, ConfigValues& values, const RangeWordContext& words,
                      size_t limit)
{
    if (!reader.Names(columns.size(), limit))
        return false;
    int groups = 0;
    while (true) {
        std::optional<std::string_view> first = reader.Any(limit);
        if (!first)
            return false;
        if (*first == nextMarker) {
            if (groups == 0)
                reader.MarkDamaged();
            return groups > 0;
        }
        if (IsMarker(*first)) {
            reader.MarkDamaged();
            return false;
        }
        if (!reader.Values(*first, columns, values, words, limit))
            return false;
        ++groups;
    }
}

} // namespace

RangeWordContext RangeWordsFor(const SysConfigContext& context)
{
    RangeWordContext words;
    words.ModelClass = context.Layout == SysConfigLayout::Class2E ? 2 : context.ModelClass;
    words.HighCurrent = context.HighCurrent;
    return words;
}

int ListResetRows(SysConfigLayout layout)
{
    return layout == SysConfigLayout::Class1 ? kListResetRows1 : kListResetRows;
}

int ListRowLimit(SysConfigLayout layout)
{
    return layout == SysConfigLayout::MultiElement ? kListRowLimitMulti : kListRowLimit;
}

int ListRowTokens(SysConfigLayout layout) { return layout == SysConfigLayout::MultiElement ? 3 : 2; }

std::string WriteSysConfigText(const SysConfigContent& content, const SysConfigContext& context)
{
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += kConfigLineEnd;
    };
    line(RightJustified("Date:" + content.Date, kDateWidth));
    line(RightJustified("Time:" + content.Time, kTimeWidth));
    line(RightJustified("File_Name:" + content.Path, kPathWidth));
    line(RightJustified(content.Version, kVersionWidth));
    line(RightJustified("Exe_DateTime:", kExeLabelWidth) + RightJustified(content.ExeDateTime, 0));
    line(RightJustified("Model:" + content.Model, kModelWidth));
    line(RightJustified(kLogParameterMarker, kLogParameterWidth));
    line(RightJustified("LogState:", kLogStateWidth) + RightJustified(content.LogOn ? "On" : "Off", 0));
    line(RightJustified("LogTime:", kLogTimeWidth) + RightJustified(content.LogTime, 0));
    line(RightJustified("LogFileDirName:", kLogNameWidth) + RightJustified(content.LogFileName, 0));
    line(RightJustified(kSystemConfigurationMarker, kSystemConfigurationWidth));

    const RangeWordContext words = RangeWordsFor(context);
    for (int block = 0; block < SysConfigBlockCount(context.Layout); ++block) {
        const std::vector<ConfigColumn>& columns =
            SysConfigColumns(context.Layout, context.ModelClass, block);
        std::vector<std::string> names;
        std::vector<std::string> values;
        for (const ConfigColumn& column : columns) {
            names.push_back(column.Name);
            values.push_back(ColumnWord(column, content.Settings, words));
        }
        // The second block of classes 3 and 4 has a blank before its first field too.
        line(ColumnsLine(columns, names, block == 1));
        line(ColumnsLine(columns, values, block == 1));
    }

    line(RightJustified(kIntegratorMarker, kIntegratorWidth));
    const std::vector<ConfigColumn>& integrator = IntegratorColumns(context.Layout);
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const ConfigColumn& column : integrator) {
        names.push_back(column.Name);
        values.push_back(ColumnWord(column, content.Settings, words));
    }
    line(ColumnsLine(integrator, names, false));
    line(ColumnsLine(integrator, values, false));

    line(RightJustified(kListMeasureMarker, kListMeasureWidth));
    std::vector<ConfigFieldSpec> listFields = ListNames(context.Layout);
    line(ConfigFieldLine(listFields));
    for (const SysConfigListRow& row : content.List) {
        listFields[0].Text = row.Number;
        listFields[1].Text = row.Function;
        if (listFields.size() > 2)
            listFields[2].Text = row.Element;
        line(ConfigFieldLine(listFields));
    }
    line(RightJustified(kEndMarker, kEndWidth));
    return out;
}

SysConfigParse ParseSysConfigText(std::string_view text, const SysConfigContext& context)
{
    SysConfigParse parse;
    SysConfigContent& content = parse.Content;
    auto refuse = [&parse](SysConfigRefusal why) {
        parse.Refusal = why;
        return parse;
    };

    // Header and log options are read by whole lines, so a path or a log name with a blank in it
    // stays one text.
    ConfigLineReader lines(text);
    std::vector<std::string_view> header;
    while (true) {
        std::optional<std::string_view> line = lines.Next();
        // The path of the file is never used, and a folder may be as deep as the system allows:
        // its line is read whatever its length.
        const bool pathLine = header.size() == kFileNameLine;
        if (!line || (!pathLine && Utf8Length(*line) > kHeaderTokenLimit))
            return refuse(SysConfigRefusal::Damaged);
        if (*line == kLogParameterMarker)
            break;
        header.push_back(*line);
        if (header.size() > kHeaderLines)
            return refuse(SysConfigRefusal::Damaged);
    }
    if (header.size() != kHeaderLines)
        return refuse(SysConfigRefusal::Damaged);
    // The label of the model line is not compared, only what follows it.
    content.Model = std::string(AfterLabel(header[kHeaderLines - 1], kModelLabelLength));
    if (content.Model != context.ModelName)
        return refuse(SysConfigRefusal::OtherModel);

    std::vector<std::string_view> log;
    while (true) {
        std::optional<std::string_view> line = lines.Next();
        if (!line || Utf8Length(*line) > kLogTokenLimit)
            return refuse(SysConfigRefusal::Damaged);
        if (*line == kSystemConfigurationMarker)
            break;
        if (IsMarker(*line) || log.size() == kLogLines)
            return refuse(SysConfigRefusal::Damaged);
        log.push_back(*line);
    }
    if (log.size() != kLogLines)
        return refuse(SysConfigRefusal::Damaged);
    content.LogOn = AfterLabel(log[0], kLogStateLabelLength) == "On";
    content.LogTime = std::string(NullToEmpty(AfterLabel(log[1], kLogTimeLabelLength)));
    content.LogFileName = std::string(NullToEmpty(AfterLabel(log[2], kLogNameLabelLength)));

    SectionReader reader(text, lines.Offset());
    const RangeWordContext words = RangeWordsFor(context);
    ConfigValues& values = content.Settings;
    if (context.Layout == SysConfigLayout::MultiElement) {
        // Two blocks, each a names line and one values line, then the Integrator marker.
        for (int block = 0; block < 2; ++block) {
            const std::vector<ConfigColumn>& columns =
                SysConfigColumns(context.Layout, context.ModelClass, block);
            if (!reader.Names(columns.size(), kSettingsTokenLimit))
                return refuse(SysConfigRefusal::Damaged);
            std::optional<std::string_view> first = reader.Inside(kSettingsTokenLimit);
            if (!first || !reader.Values(*first, columns, values, words, kSettingsTokenLimit))
                return refuse(SysConfigRefusal::Damaged);
        }
        std::optional<std::string_view> marker = reader.Any(kSettingsTokenLimit);
        if (!marker || *marker != kIntegratorMarker)
            return refuse(SysConfigRefusal::Damaged);
    } else if (!ReadValueSection(reader, SysConfigColumns(context.Layout, context.ModelClass),
                                 kIntegratorMarker, values, words, kSettingsTokenLimit)) {
        return refuse(SysConfigRefusal::Damaged);
    }

    if (!ReadValueSection(reader, IntegratorColumns(context.Layout), kListMeasureMarker, values, words,
                          kIntegratorTokenLimit))
        return refuse(SysConfigRefusal::Damaged);

    const size_t rowTokens = static_cast<size_t>(ListRowTokens(context.Layout));
    if (!reader.Names(rowTokens, kListTokenLimit))
        return refuse(SysConfigRefusal::Damaged);
    while (true) {
        std::optional<std::string_view> first = reader.Any(kListTokenLimit);
        if (!first)
            return refuse(SysConfigRefusal::Damaged);
        if (*first == kEndMarker)
            break;
        if (IsMarker(*first))
            return refuse(SysConfigRefusal::Damaged);
        // A first token longer than a row number ends the list as the END marker does.
        if (Utf8Length(*first) > kListRowNumberLength)
            break;
        if (static_cast<int>(content.List.size()) == ListRowLimit(context.Layout))
            return refuse(SysConfigRefusal::Damaged);
        SysConfigListRow row;
        row.Number = std::string(NullToEmpty(*first));
        std::array<std::string*, 2> rest{&row.Function, &row.Element};
        for (size_t i = 1; i < rowTokens; ++i) {
            std::optional<std::string_view> token = reader.Inside(kListTokenLimit);
            if (!token)
                return refuse(SysConfigRefusal::Damaged);
            *rest[i - 1] = std::string(NullToEmpty(*token));
        }
        content.List.push_back(std::move(row));
    }

    // The log options must pass the log edits' own checks, and fit them.
    const QString logName =
        QString::fromUtf8(content.LogFileName.data(), static_cast<qsizetype>(content.LogFileName.size()));
    if (logName.size() > kLogNameMaxLength || !LogNameAccepted(content.LogFileName))
        return refuse(SysConfigRefusal::LogName);
    if (Utf8Length(content.LogTime) > static_cast<size_t>(kLogTimeMaxLength) ||
        CheckLogTime(content.LogTime) == LogTimeCheck::Refused)
        return refuse(SysConfigRefusal::LogTime);
    return parse;
}
