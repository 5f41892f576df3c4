// The test result file and its history reader.
#include "report/ReportResultFile.h"

#include <algorithm>

namespace {

const QString kForbidden = QStringLiteral("/:\\*?\"<>|");
// Two spellings of an empty cell: this one for value and limit cells, the quoted pair for the
// others. HeaderField turns both back into empty text.
constexpr const char* kNull = "(null)";
constexpr const char* kEmptyQuoted = "\"\"";
// A history line keeps at most this many characters.
constexpr std::size_t kHistoryLineLength = 199;

// Tells the header cells that hold report values from captions and blanks. Both ends of a range
// count: in column 1, row 5 is a value and row 6 is not.
bool IsValueCell(int column, int row)
{
    auto in = [row](std::initializer_list<std::pair<int, int>> ranges) {
        return std::any_of(ranges.begin(), ranges.end(),
                           [row](const auto& r) { return row >= r.first && row <= r.second; });
    };
    if (column == 1)
        return in({{0, 0}, {3, 5}, {9, 15}, {18, 24}});
    if (column == 3)
        return in({{3, 6}, {9, 14}, {18, 22}, {27, 27}});
    return false;
}

// Blanks and control characters at both ends.
std::string Trimmed(const std::string& text)
{
    // The unsigned type matters: as signed chars, the bytes of non-ASCII UTF-8 letters would be
    // negative and be cut off as blanks.
    auto blank = [](unsigned char c) { return c <= ' '; };
    std::size_t from = 0, to = text.size();
    while (from < to && blank(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && blank(static_cast<unsigned char>(text[to - 1])))
        --to;
    return text.substr(from, to - from);
}

// Chooses the spelling of one cell by its place. The text must already be trimmed, or a cell of
// blanks would not count as empty.
std::string FieldOf(int row, int column, const std::string& text)
{
    if (row < kResultHeaderRows && (column == 1 || column == 3)) {
        if (IsValueCell(column, row)) {
            if (text.empty())
                return kNull;
            // Only a text with a comma is quoted, so "Hall 2, Bay 4" stays one field when
            // SplitFields reads it back.
            return text.find(',') != std::string::npos ? "\"" + text + "\"" : text;
        }
        // A caption cell beside another: its text is not the report's.
        return text.empty() ? kEmptyQuoted : std::string();
    }
    // Limit rows mark empty cells from column 2 on with the null text, which ReadHistoryReport
    // looks for there.
    if (row > kResultLimitOffset && column >= 2)
        return text.empty() ? kNull : text;
    return text.empty() ? kEmptyQuoted : text;
}

// The fields of a line between its commas; a field that opens a quote runs to the field that closes
// it, however many commas lie between.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
            continue;
        }
        // A quote opens only as the first character of a field; in the middle of an unquoted one
        // it is plain text. The quotes stay in the field, so a,"b,c",d gives a, "b,c" and d.
        if (c == '"' && field.empty())
            quoted = true;
        else if (c == '"' && quoted)
            quoted = false;
        field += c;
    }
    // The text after the last comma is a field too, even when empty; a written line therefore
    // yields one field more than it has columns.
    fields.push_back(field);
    return fields;
}

QString HeaderField(std::string field)
{
    // The search from position 0 is a prefix test: a field that starts with the empty quotes
    // counts as empty whatever follows.
    if (field.rfind(kEmptyQuoted, 0) == 0 || field == kNull)
        return QString();
    if (field.size() > 2 && field.front() == '"' && field.back() == '"')
        field = field.substr(1, field.size() - 2);
    return QString::fromStdString(field);
}

} // namespace

bool IsForbiddenNameChar(QChar c) { return kForbidden.contains(c); }

bool ResultNameAcceptable(const QString& name)
{
    // Both names stand for directories and pass the character test, so they are refused
    // separately. An empty name is accepted here.
    if (name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return IsForbiddenNameChar(c); });
}

// Twelve digits, the length that HistoryFileNameValid counts on; "MM" is the month and "mm" the
// minutes.
QString ResultStamp(const QDateTime& now) { return now.toString(QStringLiteral("yyMMddHHmmss")); }

std::string ResultFileLine(int row, const ResultRow& cells)
{
    std::string line;
    // The last field gets its comma too. The reader drops lines with fewer commas than columns, so
    // this one must stay.
    for (int column = 0; column < kResultColumns; ++column)
        line += FieldOf(row, column, Trimmed(cells[static_cast<std::size_t>(column)].toStdString())) + ",";
    return line;
}

std::string ResultFileText(const ResultFileHeader& header, const std::vector<ResultRow>& rows)
{
    // Pads on the left and never shortens: a text already at the width, such as "Date:" with its
    // ten characters, is unchanged.
    auto padded = [](const std::string& text, std::size_t width) {
        return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
    };
    const std::string eol = "\r\n";
    std::string text;
    text += padded("Date:" + header.Now.toString(QStringLiteral("yyyy/MM/dd")).toStdString(), 15) + eol;
    text += padded("Time:" + header.Now.toString(QStringLiteral("HH:mm:ss")).toStdString(), 13) + eol;
    text += "File_Name:" + header.Path + eol;
    text += padded(header.VersionText, 16) + eol;
    text += "Exe_DateTime:" + header.ExeDateTime + eol;
    text += std::string(kResultMarker) + eol;
    // The row's position selects its spelling in FieldOf and its meaning in the reader, so rows
    // must come in grid order without gaps.
    for (std::size_t row = 0; row < rows.size(); ++row)
        text += ResultFileLine(static_cast<int>(row), rows[row]) + eol;
    text += std::string(kResultEndMarker) + eol;
    return text;
}

bool HistoryFileNameValid(const QString& path)
{
    // "TestReportMeas" + "-" + 12 digits + ".txt": the last 31 characters.
    constexpr int kTail = 31;
    // The count is 14 + 1 + 12 + 4. Shorter paths are refused first, which keeps the start
    // position below from going negative.
    if (path.size() < kTail)
        return false;
    // Only the fixed name part is compared; the dash, digits and extension are not looked at.
    return path.mid(path.size() - kTail, 14) == QLatin1String("TestReportMeas");
}

std::optional<HistoryReport> ReadHistoryReport(const std::string& content)
{
    std::size_t at = 0;
    // The marker stands as a word of its own; the reader then skips its whole line end.
    for (;;) {
        at = content.find(kResultMarker, at);
        if (at == std::string::npos)
            return std::nullopt;
        const std::size_t end = at + std::string(kResultMarker).size();
        const bool startsWord = at == 0 || static_cast<unsigned char>(content[at - 1]) <= ' ';
        const bool endsWord = end == content.size() || static_cast<unsigned char>(content[end]) <= ' ';
        if (startsWord && endsWord) {
            at = content.find('\n', end);
            at = at == std::string::npos ? content.size() : at + 1;
            break;
        }
        // The marker inside a longer word, as in the path line, does not count; the search goes on
        // behind it.
        at = end;
    }

    HistoryReport report;
    int row = 0;
    while (at < content.size()) {
        std::size_t end = content.find('\n', at);
        if (end == std::string::npos)
            end = content.size();
        // Only the copy is cut. The position still moves past the whole line, so the cut-off rest
        // is not read as a row.
        std::string line = content.substr(at, std::min(end - at, kHistoryLineLength));
        at = end + 1;
        // This also removes the carriage return, without which the end marker would not match.
        line = Trimmed(line);
        if (line == kResultEndMarker)
            break;
        // The number is used up before the line is checked, so a short line leaves its own row
        // empty and does not shift the following ones.
        const int j = row++;
        if (std::count(line.begin(), line.end(), ',') < kResultColumns)
            continue;
        const std::vector<std::string> fields = SplitFields(line);
        if (j < kResultHeaderRows) {
            const auto r = static_cast<std::size_t>(j);
            report.Header[r][0] = fields.size() > 1 ? HeaderField(fields[1]) : QString();
            report.Header[r][1] = fields.size() > 3 ? HeaderField(fields[3]) : QString();
        } else if (j > kResultLimitOffset && j < kResultRows) {
            // The row right after the offset goes to index 0.
            auto& limits = report.Limits[static_cast<std::size_t>(j - kResultLimitOffset - 1)];
            for (std::size_t k = 2; k <= 7; ++k) {
                const std::string field = k < fields.size() ? fields[k] : std::string();
                // Fields 2 to 7 fill slots 0 to 5. Unlike header fields, these keep any quotes.
                limits[k - 2] = field == kNull ? QString() : QString::fromStdString(field);
            }
        }
    }
    // A missing end marker is no failure: what was read up to the end of the content is returned.
    return report;
}
