// The test result file: the result name's rules, the time stamp and names, the report grid's rows as
// comma-terminated fields, and the history reader that takes them back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>

// The report grid: 8 columns and 39 rows; limit row r is grid row r + 29.
inline constexpr int kResultColumns = 8;
inline constexpr int kResultRows = 39;
inline constexpr int kResultHeaderRows = 28;
inline constexpr int kResultLimitOffset = 29;

inline constexpr const char* kResultMarker = "**********Standby_Power_Measurement**********";
inline constexpr const char* kResultEndMarker = "**********END**********";

// One of / : \ * ? " < > | (dropped as typed).
bool IsForbiddenNameChar(QChar c);
// A name that stays inside its folder: none of the forbidden characters, not "." or "..".
bool ResultNameAcceptable(const QString& name);

// yyMMddHHmmss of the local clock.
QString ResultStamp(const QDateTime& now);

struct ResultNames {
    QString Folder;   // <data folder>/<name>-<stamp>, with "-2", "-3" ... when that folder exists
    QString TextFile; // <folder>/<name>_TestReportMeas-<stamp>.txt
    QString Bitmap;   // the same with .bmp
};
// `exists` tells whether a folder is there already.
template <class Exists>
ResultNames MakeResultNames(const QString& dataFolder, const QString& name, const QString& stamp,
                            Exists exists)
{
    ResultNames names;
    const QString base = dataFolder + "/" + name + "-" + stamp;
    names.Folder = base;
    for (int n = 2; exists(names.Folder); ++n)
        names.Folder = base + "-" + QString::number(n);
    const QString file = names.Folder + "/" + name + "_TestReportMeas-" + stamp;
    names.TextFile = file + ".txt";
    names.Bitmap = file + ".bmp";
    return names;
}

using ResultRow = std::array<QString, kResultColumns>;

// One grid row as its file line, without the line end: every field followed by a comma.
std::string ResultFileLine(int row, const ResultRow& cells);

struct ResultFileHeader {
    QDateTime Now;
    std::string Path;
    std::string VersionText;
    std::string ExeDateTime;
};
// The whole file, CR LF line ends.
std::string ResultFileText(const ResultFileHeader& header, const std::vector<ResultRow>& rows);

// The history name check: "TestReportMeas", a dash, the 12-digit stamp and ".txt" end the name.
bool HistoryFileNameValid(const QString& path);

// What a result file gives the history grids: columns 1 and 3 of header rows 0-27, and columns 2-7
// of limit rows 1-9.
struct HistoryReport {
    std::array<std::array<QString, 2>, kResultHeaderRows> Header;
    std::array<std::array<QString, 6>, 9> Limits;
};
// None when the file has no start marker.
std::optional<HistoryReport> ReadHistoryReport(const std::string& content);
