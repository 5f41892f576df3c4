// The ListMeas file: its header and one record per due list tick, in parts of 36000 records.
#include "app/Qel.h"

#include "common/Formats.h"
#include "logging/LogFileIo.h"
#include "logging/LogLayouts.h"
#include "logging/LogNames.h"
#include "logging/LogText.h"
#include "platform/Clock.h"

namespace {

// Turns the rows of the on-screen list grid into log lines. The header takes its column headings
// from the same grid rows that later supply the values, so both must walk the rows alike. A record
// first moves to a new part if the current one is full, then opens the file, numbers and writes
// one line, and closes it again.
constexpr int kListRecordsPerPart = 36000;

// Grid columns of the item name, the element (classes 3-4) and the present value.
constexpr int kNameColumn = 1;
constexpr int kElementColumn = 2;

} // namespace

void TQELForm::WriteListMeasHeader(const std::string& path)
{
    const bool multi = ModelClass >= 3;
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    std::vector<std::string> headings;
    // Row 0 is skipped. The row number keeps headings distinct when an item is listed twice: "X"
    // in rows 1 and 2 gives "X_1" and "X_2".
    for (int row = 1; row < grid->RowCount(); ++row) {
        std::string heading = grid->Cells(kNameColumn, row).toStdString() + "_" + std::to_string(row);
        if (multi)
            heading += "_" + grid->Cells(kElementColumn, row).toStdString();
        headings.push_back(heading);
    }
    CreateLogFileWhole(path, LogHeaderLines(path) + TestResultLine() +
                                 ListMeasColumnRow(headings, LogLayoutOf(LogFormat->ItemIndex())));
}

void TQELForm::WriteListMeasRecord()
{
    TLogState& s = LogState;
    // Only the ListMeas file takes a list record, never a snapshot file.
    if (s.LogFileKind != 1)
        return;
    const LogLayout layout = LogLayoutOf(LogFormat->ItemIndex());
    // Checked before writing, so record 36001 opens the new part. The end mark must go out before
    // the path changes, or it would miss the full file.
    if (s.ListLogFileRecords >= kListRecordsPerPart) {
        WriteLogEndMark("NoInteg");
        s.ListLogFileRecords = 0;
        ++s.ListLogPart;
        std::string& path = LogFilePaths[kListMeasPathEntry];
        path = NextPartPath(path, s.ListLogPart, LogExtensionOf(layout));
        WriteListMeasHeader(path);
    }
    // Leaving before the counters advance means a failed open uses up no record number.
    if (!OpenLogFile("NoInteg"))
        return;
    const QDateTime stamped = LogStampMoment(s.ListLogStamp);
    const std::string time = FormatFileStamp(stamped.isValid() ? stamped : WallClockNow());
    // This number runs on across parts; only the per-file count restarts.
    ++s.ListLogRecordNo;
    ++s.ListLogFileRecords;

    const bool multi = ModelClass >= 3;
    TStringGrid* grid = multi ? ListMeasGrid1 : ListMeasGrid;
    const int valueColumn = multi ? 3 : 2;
    std::vector<ValueUnit> cells;
    for (int row = 1; row < grid->RowCount(); ++row)
        cells.push_back(
            SplitValueUnit(grid->Cells(valueColumn, row).toStdString(), UnitCut::FirstBlankNotLast));
    WriteLogText(ListMeasFile, ListMeasRecordLine(s.ListLogRecordNo, cells, time, layout));
    CloseLogFile("NoInteg");
}
