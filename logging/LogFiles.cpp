// Opening and closing the log files, and the END and OffLine marks that close a
// part or a log cut off by a lost link.
#include "app/Qel.h"

#include "logging/LogFileIo.h"
#include "logging/LogLayouts.h"
#include "logging/LogNames.h"
#include "platform/Clock.h"

namespace {

// The handle a selector names, or none: "Integ" the IntegMeas file while the integration
// log is armed, anything else the current file of `LogFileKind`.
FILE** SelectedHandle(TQELForm& f, const std::string& selector)
{
    if (selector == "Integ")
        return f.LogState.IntegLogging ? &f.IntegMeasFile : nullptr;
    switch (f.LogState.LogFileKind) {
    case 1:
        return &f.ListMeasFile;
    case 2:
        return &f.GraphVAMeasFile;
    case 3:
        return &f.GraphTHDMeasFile;
    default:
        return nullptr;
    }
}

const std::string& SelectedPath(const TQELForm& f, const std::string& selector)
{
    return f.LogFilePaths[static_cast<size_t>(selector == "Integ" ? kIntegMeasPathEntry
                                                                  : f.LogState.LogFileKind)];
}

// A mark belongs in a file of the current run: the ListMeas or IntegMeas file only once its
// first record has begun it, never the file an earlier run left under the held names.
bool MarkTargetBegun(const TQELForm& f, const std::string& selector)
{
    if (selector == "Integ")
        return !f.LogState.IntegLogFirstRecord;
    return f.LogState.LogFileKind != 1 || !f.LogState.ListLogFirstRecord;
}

// False when the selected file could not be opened.
bool WriteMarkTo(TQELForm& f, const std::string& selector, const std::string& mark)
{
    if (!f.OpenLogFile(selector))
        return false;
    if (FILE** handle = SelectedHandle(f, selector))
        WriteLogText(*handle, mark);
    f.CloseLogFile(selector);
    return true;
}

} // namespace

std::string TQELForm::LogHeaderLines(const std::string& path) const
{
    const QDateTime now = WallClockNow();
    LogHeaderTexts texts;
    texts.Date = now.toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    texts.Time = now.toString(QStringLiteral("HH:mm:ss")).toStdString();
    texts.Path = path;
    texts.Version = VersionText;
    texts.ExeDateTime = ExeDateTime;
    return CommonHeaderLines(texts);
}

bool TQELForm::OpenLogFile(const std::string& selector)
{
    FILE** handle = SelectedHandle(*this, selector);
    if (handle == nullptr)
        return true;
    *handle = OpenLogForAppend(SelectedPath(*this, selector));
    return *handle != nullptr;
}

void TQELForm::CloseLogFile(const std::string& selector)
{
    FILE** handle = SelectedHandle(*this, selector);
    if (handle != nullptr && *handle != nullptr) {
        std::fclose(*handle);
        *handle = nullptr;
    }
}

void TQELForm::WriteLogEndMark(const std::string& selector)
{
    if (!MarkTargetBegun(*this, selector))
        return;
    WriteMarkTo(*this, selector, EndMarkLine());
}

void TQELForm::WriteLogOffLineMark()
{
    if (LogState.IntegLogging && MarkTargetBegun(*this, "Integ") &&
        WriteMarkTo(*this, "Integ", OffLineMarkLine()))
        WriteLogEndMark("Integ");
    // A snapshot file (kind 2 or 3) gets no OffLine mark.
    if (LogState.LogFileKind == 1 && MarkTargetBegun(*this, "NoInteg") &&
        WriteMarkTo(*this, "NoInteg", OffLineMarkLine()))
        WriteLogEndMark("NoInteg");
}
