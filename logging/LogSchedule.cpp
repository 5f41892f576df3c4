// The logging run: the arms the run handlers call, the names of the run, the log
// timer's tick and the two clocks that count its seconds.
#include "app/Qel.h"

#include "logging/LogClock.h"
#include "logging/LogLayouts.h"
#include "logging/LogNames.h"
#include "logging/LogText.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

namespace {

// A stamp that reads back as a date and time; four attempts.
bool TakeLogStamp(std::string& stamp)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        stamp = LogStampOf(WallClockNow());
        if (ParseLogStamp(stamp))
            return true;
    }
    return false;
}

int StepLogElapsed(std::string& stamp, const std::string& prevStamp)
{
    return StepLogClock(
        stamp, prevStamp, [] { return LogStampOf(WallClockNow()); }, [](int ms) { Sleep(ms); });
}

// Integration values are complete from the third poll of an integration.
constexpr int kIntegPollsBeforeRecord = 3;

// A second run of names in the same second would meet the first one's files.
constexpr int kFreshNameTries = 60;

} // namespace

void TQELForm::ListLogArm()
{
    TLogState& s = LogState;
    s.ListLogRecordNo = 0;
    s.ListLogFileRecords = 0;
    s.ListLogPart = 1;
    s.ListLogFirstRecord = 1;
    s.ListLogFinalSnapshot = 0;
    s.ListLogTickSkip = 0;
    s.LogFileKind = 1;
    s.ListLogElapsed = 0;
    s.ListLogStamp.clear();
    s.ListLogPrevStamp.clear();
    s.ListLogStampValid = 0;
}

void TQELForm::IntegLogArm()
{
    TLogState& s = LogState;
    s.IntegLogFirstRecord = 1;
    s.IntegLogTickSkip = 0;
    s.IntegLogRecordNo = 0;
    s.IntegLogFileRecords = 0;
    s.IntegLogging = 1;
    s.IntegLogElapsed = 0;
    s.IntegLogStamp.clear();
    s.IntegLogPrevStamp.clear();
    s.IntegLogStampValid = 0;
}

void TQELForm::MeasStartLogArms()
{
    if (!LogCheck->Checked())
        return;
    TLogState& s = LogState;
    ListLogArm();
    if (!s.IntegLogging && IntegState.Integrating) {
        s.IntegLogStop = 0;
        s.IntegLogEndWritten = 0;
        IntegLogArm();
    }
    if (!IntegState.Integrating && !IntegState.IntegStopping) {
        s.LogNamesMade = 0;
        if (!s.IntegLogNewPart)
            s.IntegLogPart = 1;
    }
    if (!LogTimer->Enabled()) {
        s.LogStopRequested = 0;
        s.LogInterval = LogTimeEdit->IntValue();
        LogTimer->SetEnabled(true);
    }
}

void TQELForm::MeasStopLogArms()
{
    TLogState& s = LogState;
    if (LogCheck->Checked()) {
        if (!IntegState.Integrating)
            s.LogStopRequested = 1;
        s.ListLogFinalSnapshot = 1;
    }
    if (!Measuring && !IntegState.Integrating)
        s.IntegLogNewPart = 0;
}

void TQELForm::IntegStartLogArms()
{
    if (!LogCheck->Checked())
        return;
    TLogState& s = LogState;
    s.IntegLogStop = 0;
    s.IntegLogEndWritten = 0;
    if (!LogTimer->Enabled()) {
        s.LogStopRequested = 0;
        LogTimer->SetEnabled(true);
    }
    if (!IntegState.Integrating && !IntegState.IntegStopping) {
        if (!Measuring) {
            s.LogInterval = LogTimeEdit->IntValue();
            s.LogNamesMade = 0;
            s.IntegLogNewPart = 0;
        }
        IntegLogArm();
        if (!s.IntegLogNewPart)
            s.IntegLogPart = 1;
    }
    if (s.LogFileKind == 0)
        ListLogArm();
}

void TQELForm::IntegResetLogArms()
{
    if (!LogCheck->Checked())
        return;
    TLogState& s = LogState;
    if (!s.IntegLogEndWritten) {
        WriteLogEndMark("Integ");
        s.IntegLogEndWritten = 1;
    }
    s.IntegLogging = 0;
    if (Measuring) {
        s.IntegLogNewPart = 1;
        NextIntegLogPart();
    }
}

void TQELForm::MakeLogFileNames()
{
    const QDateTime now = WallClockNow();
    const QString typed = LogFileNameEdit->Text();
    LogName = typed.isEmpty() ? std::string("Temp") : typed.toStdString();
    const std::string stampText = LogStampTextOf(now);
    LogFolder = LogFolderOf(MeasResultFolder, LogName, stampText);
    // One level: the data folder exists from the start. A failure shows later as opens that fail.
    if (!FolderExists(LogFolder))
        ForceFolder(LogFolder);
    LogNameParts parts{LogFolder,
                       LogName,
                       stampText,
                       LogState.ListLogPart,
                       LogState.IntegLogPart,
                       LogExtensionOf(LogLayoutOf(LogFormat->ItemIndex())),
                       ModelClass};
    MakeLogPaths(parts, LogNameSide::All, LogFilePaths);
    LogState.ListLogNamesUsed = 0;
}

void TQELForm::MakeListSideLogNames()
{
    // The run keeps its folder and its IntegMeas file; the list side is named from now,
    // a second later while the names would meet files already there.
    QDateTime moment = WallClockNow();
    LogNameParts parts{LogFolder,
                       LogName,
                       LogStampTextOf(moment),
                       LogState.ListLogPart,
                       LogState.IntegLogPart,
                       LogExtensionOf(LogLayoutOf(LogFormat->ItemIndex())),
                       ModelClass};
    LogFilePathTable paths = LogFilePaths;
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
        MakeLogPaths(parts, LogNameSide::ListSide, paths);
        if (!FileExists(paths[kListMeasPathEntry]) && !FileExists(paths[kGraphVAMeasPathEntry]) &&
            !FileExists(paths[kGraphTHDMeasPathEntry]))
            break;
        moment = moment.addSecs(1);
        parts.StampText = LogStampTextOf(moment);
    }
    if (!FolderExists(LogFolder))
        ForceFolder(LogFolder);
    LogFilePaths = paths;
    LogState.ListLogNamesUsed = 0;
}

void TQELForm::StepListLogClock()
{
    LogState.ListLogElapsed += StepLogElapsed(LogState.ListLogStamp, LogState.ListLogPrevStamp);
}

void TQELForm::StepIntegLogClock()
{
    LogState.IntegLogElapsed += StepLogElapsed(LogState.IntegLogStamp, LogState.IntegLogPrevStamp);
}

void TQELForm::LogTimerTimer()
{
    TLogState& s = LogState;
    // Returning ends the tick: every later step, the timer stop at the end included, is skipped.
    const bool listArmed = Measuring && s.LogFileKind == 1;
    if (listArmed && s.ListLogTickSkip != 1) {
        ++s.ListLogTickSkip;
        return;
    }
    if (IntegState.Integrating && s.IntegLogging && s.IntegLogTickSkip != 1) {
        ++s.IntegLogTickSkip;
        return;
    }
    if (listArmed && s.ListLogFirstRecord) {
        const QString firstValue = ModelClass >= 3 ? ListMeasGrid1->Cells(3, 1) : ListMeasGrid->Cells(2, 1);
        if (firstValue.isEmpty())
            return;
    }
    // A list run that was never armed for logging (the box ticked while it ran) has no
    // files of its own to end: its stop must not write into an earlier run's.
    if (s.ListLogFinalSnapshot && s.LogFileKind != 1)
        s.ListLogFinalSnapshot = 0;

    if (listArmed || s.ListLogFinalSnapshot) {
        if (!TakeLogStamp(s.ListLogStamp))
            return;
        if (s.ListLogStampValid) {
            StepListLogClock();
            s.ListLogPrevStamp = s.ListLogStamp;
        } else {
            s.ListLogPrevStamp = s.ListLogStamp;
            s.ListLogStampValid = 1;
        }
        if (s.ListLogElapsed >= s.LogInterval || s.ListLogFirstRecord || s.ListLogFinalSnapshot) {
            s.ListLogElapsed = 0;
            if (s.ListLogFirstRecord) {
                if (!s.LogNamesMade) {
                    s.LogNamesMade = 1;
                    MakeLogFileNames();
                } else if (s.ListLogNamesUsed) {
                    MakeListSideLogNames();
                }
                WriteListMeasHeader(LogFilePaths[kListMeasPathEntry]);
                s.ListLogNamesUsed = 1;
                s.ListLogFirstRecord = 0;
            }
            WriteListMeasRecord();
        }
        if (s.ListLogFinalSnapshot) {
            WriteLogEndMark("NoInteg");
            s.LogFileKind = 2;
            WriteGraphVAMeasHeader(LogFilePaths[kGraphVAMeasPathEntry]);
            WriteGraphVAMeasData();
            WriteLogEndMark("NoInteg");
            s.LogFileKind = 3;
            WriteGraphTHDMeasHeader(LogFilePaths[kGraphTHDMeasPathEntry]);
            WriteGraphTHDMeasData();
            WriteLogEndMark("NoInteg");
            // A bitmap that cannot be written is left out like every other log file that cannot
            // be: the snapshot ends here all the same and is never repeated.
            const std::vector<std::string> unwritten = SaveGraphBitmaps();
            (void)unwritten;
            s.LogFileKind = 0;
            s.ListLogFinalSnapshot = 0;
        }
    }

    if ((IntegState.Integrating && s.IntegLogging) || s.IntegLogStop || s.IntegLogNewPart) {
        if (!TakeLogStamp(s.IntegLogStamp))
            return;
        if (s.IntegLogStampValid) {
            StepIntegLogClock();
            s.IntegLogPrevStamp = s.IntegLogStamp;
        } else {
            s.IntegLogPrevStamp = s.IntegLogStamp;
            s.IntegLogStampValid = 1;
        }
        if (s.IntegLogElapsed >= s.LogInterval || s.IntegLogFirstRecord || s.IntegLogStop ||
            s.IntegLogNewPart) {
            s.IntegLogElapsed = 0;
            // An integration that ended before its third poll never gets complete values: its
            // record is left out and its end is taken as any other, so that the timer stops.
            if (IntegState.IntegPollCount < kIntegPollsBeforeRecord) {
                if (!s.IntegLogStop)
                    return;
            } else {
                if (s.IntegLogFirstRecord) {
                    if (!s.LogNamesMade) {
                        s.LogNamesMade = 1;
                        MakeLogFileNames();
                    }
                    WriteIntegMeasHeader(LogFilePaths[kIntegMeasPathEntry]);
                    s.IntegLogFirstRecord = 0;
                }
                if (s.IntegLogNewPart) {
                    WriteIntegMeasHeader(LogFilePaths[kIntegMeasPathEntry]);
                    s.IntegLogNewPart = 0;
                }
                WriteIntegMeasRecord();
            }
        }
        if (s.IntegLogStop) {
            if (IntegMode->ItemIndex() >= 1 && IntegStateLab->Caption() == QStringLiteral("Timeout") &&
                !s.IntegLogEndWritten) {
                WriteLogEndMark("Integ");
                s.IntegLogEndWritten = 1;
            }
            s.IntegLogStop = 0;
        }
    }

    if (s.LogStopRequested)
        LogTimer->SetEnabled(false);
}
