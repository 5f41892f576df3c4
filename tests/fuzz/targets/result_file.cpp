// The test result file as the history reads it back: the header values and the limit rows of a
// file's bytes, and the writer and the reader together on a grid of cells.
//
// Input: mode (bit 0), then
//   mode 0: the file's bytes, read as the history reads them;
//   mode 1: grid cells separated by tabs (8 a row, 39 rows), written as a result file and read back;
//           what is read, written and read again must read the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "report/ReportResultFile.h"

namespace {

// A field never holds more than a line.
constexpr qsizetype kLineLength = 199;
// Cells short enough that a written row fits a history line.
constexpr std::size_t kCellLength = 20;

void CheckValue(const QString& value)
{
    if (value.size() > kLineLength || value.contains('\n')) {
        std::fprintf(stderr, "a value holds more than a line: '%s'\n", value.toStdString().c_str());
        std::abort();
    }
}

std::optional<HistoryReport> ReadAndCheck(const std::string& content)
{
    std::optional<HistoryReport> report = ReadHistoryReport(content);
    if (report) {
        for (const auto& row : report->Header)
            for (const QString& value : row)
                CheckValue(value);
        for (const auto& row : report->Limits)
            for (const QString& value : row)
                CheckValue(value);
    }
    return report;
}

std::string WrittenFile(const std::vector<ResultRow>& rows)
{
    const ResultFileHeader header{QDateTime(QDate(2025, 11, 26), QTime(10, 20, 30)),
                                  "/home/user/R-251126102030/R_TestReportMeas-251126102030.txt",
                                  "Tessivar V1.0", "2025/11/01-08:00:00"};
    return ResultFileText(header, rows);
}

// The grid the History page shows, as the rows of a result file.
std::vector<ResultRow> RowsOf(const HistoryReport& report)
{
    std::vector<ResultRow> rows(kResultRows);
    for (int row = 0; row < kResultHeaderRows; ++row) {
        rows[static_cast<std::size_t>(row)][1] = report.Header[static_cast<std::size_t>(row)][0];
        rows[static_cast<std::size_t>(row)][3] = report.Header[static_cast<std::size_t>(row)][1];
    }
    for (int row = 0; row < 9; ++row)
        for (int column = 2; column < kResultColumns; ++column)
            rows[static_cast<std::size_t>(row + kResultLimitOffset + 1)][static_cast<std::size_t>(column)] =
                report.Limits[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 2)];
    return rows;
}

void RoundTrip(const std::string& cellText)
{
    std::vector<ResultRow> rows(kResultRows);
    const std::vector<std::string> cells = FuzzSplit(cellText, '\t');
    for (std::size_t n = 0; n < cells.size() && n < kResultRows * kResultColumns; ++n) {
        // A cell is what an edit holds: one line of printable text. A quote is left out: a cell that
        // opens one is taken by the reader as a quoted field running on past its comma. Only the
        // header's values (columns 1 and 3) are the user's and quoted when they hold a comma; the
        // captions and the limit rows are the program's own texts, which hold none.
        const bool userValue =
            n / kResultColumns < kResultHeaderRows && (n % kResultColumns == 1 || n % kResultColumns == 3);
        std::string cell = cells[n].substr(0, kCellLength);
        for (char& c : cell)
            if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x7f || c == '"' ||
                (c == ',' && !userValue))
                c = ' ';
        rows[n / kResultColumns][n % kResultColumns] = QString::fromStdString(cell);
    }
    const std::optional<HistoryReport> first = ReadAndCheck(WrittenFile(rows));
    if (!first) {
        std::fprintf(stderr, "a written result file has no start marker\n");
        std::abort();
    }
    const std::optional<HistoryReport> second = ReadAndCheck(WrittenFile(RowsOf(*first)));
    if (!second || second->Header != first->Header || second->Limits != first->Limits) {
        std::fprintf(stderr, "a result file read, written and read again reads otherwise\n");
        for (int row = 0; second && row < kResultHeaderRows; ++row)
            for (int k = 0; k < 2; ++k)
                if (first->Header[row][k] != second->Header[row][k])
                    std::fprintf(stderr, "header %d/%d: '%s' then '%s'\n", row, k,
                                 first->Header[row][k].toStdString().c_str(),
                                 second->Header[row][k].toStdString().c_str());
        for (int row = 0; second && row < 9; ++row)
            for (int k = 0; k < 6; ++k)
                if (first->Limits[row][k] != second->Limits[row][k])
                    std::fprintf(stderr, "limit %d/%d: '%s' then '%s'\n", row, k,
                                 first->Limits[row][k].toStdString().c_str(),
                                 second->Limits[row][k].toStdString().c_str());
        std::abort();
    }
}

} // namespace

TESSIVAR_FUZZ_TARGET(result_file)
{
    FuzzInput in(data, size);
    if (in.Flag())
        RoundTrip(in.Rest());
    else
        ReadAndCheck(in.Rest());
}
