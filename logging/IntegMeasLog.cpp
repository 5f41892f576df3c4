// The IntegMeas file: its header, one record of the six integrated quantities per due
// integration tick, and the next part after a split or an integrator reset.
#include "app/Qel.h"

#include "common/Formats.h"
#include "logging/LogFileIo.h"
#include "logging/LogLayouts.h"
#include "logging/LogNames.h"
#include "logging/LogText.h"
#include "platform/Clock.h"

namespace {

constexpr int kIntegRecordsPerPart = 36000;

// WH, WHP, WHM, AH, AHP, AHM: item codes 20 to 25 on class 1, function indexes 32 to 37 on
// classes 2-4, where a slot is element part x 50 + function index.
constexpr int kFirstIntegItemClass1 = 20;
constexpr int kFirstIntegFunction = 32;
constexpr int kSlotsPerElementPart = 50;

std::vector<std::string> IntegTexts(const TQELForm& f)
{
    std::vector<std::string> texts;
    if (f.ModelClass == 1) {
        for (int q = 0; q < kIntegQuantities; ++q)
            texts.push_back(f.ItemStore.ItemValueText[static_cast<size_t>(kFirstIntegItemClass1 + q + 1)]);
        return texts;
    }
    const int parts = f.ModelClass >= 3 ? kIntegGroupsMulti : 1;
    for (int part = 0; part < parts; ++part)
        for (int q = 0; q < kIntegQuantities; ++q)
            texts.push_back(f.ItemStore2.ItemValueText[static_cast<size_t>(part * kSlotsPerElementPart +
                                                                           kFirstIntegFunction + q + 1)]);
    return texts;
}

} // namespace

void TQELForm::WriteIntegMeasHeader(const std::string& path)
{
    const int mode = IntegMode->ItemIndex();
    const char* modeText = mode == 0 ? "Manual" : (mode == 1 ? "Standard" : "Continuous");
    const char* functionText = IntegFunc->ItemIndex() == 1 ? "Ampere" : "Watt";
    // The set time exactly as typed.
    const std::string setTime = mode == 0 ? std::string("NULL")
                                          : IntegSetTimeHHEdit->Text().toStdString() + ":" +
                                                IntegSetTimeMMEdit->Text().toStdString() + ":" +
                                                IntegSetTimeSSEdit->Text().toStdString();
    CreateLogFileWhole(path, LogHeaderLines(path) + IntegMeasOwnHeaderLines(modeText, functionText, setTime) +
                                 TestResultLine() +
                                 IntegMeasColumnRow(ModelClass, LogLayoutOf(LogFormat->ItemIndex())));
}

void TQELForm::NextIntegLogPart()
{
    ++LogState.IntegLogPart;
    std::string& path = LogFilePaths[kIntegMeasPathEntry];
    path = NextPartPath(path, LogState.IntegLogPart, LogExtensionOf(LogLayoutOf(LogFormat->ItemIndex())));
}

void TQELForm::WriteIntegMeasRecord()
{
    TLogState& s = LogState;
    const LogLayout layout = LogLayoutOf(LogFormat->ItemIndex());
    if (s.IntegLogFileRecords >= kIntegRecordsPerPart) {
        WriteLogEndMark("Integ");
        s.IntegLogFileRecords = 0;
        NextIntegLogPart();
        WriteIntegMeasHeader(LogFilePaths[kIntegMeasPathEntry]);
    }
    if (!OpenLogFile("Integ"))
        return;
    // With the integration log not armed nothing was opened, and nothing is written.
    if (IntegMeasFile == nullptr)
        return;
    const QDateTime stamped = LogStampMoment(s.IntegLogStamp);
    const std::string time = FormatFileStamp(stamped.isValid() ? stamped : WallClockNow());
    ++s.IntegLogRecordNo;
    ++s.IntegLogFileRecords;
    std::vector<ValueUnit> cells;
    for (const std::string& text : IntegTexts(*this))
        cells.push_back(SplitValueUnit(text, UnitCut::FirstBlank));
    WriteLogText(IntegMeasFile, IntegMeasRecordLine(s.IntegLogRecordNo, cells, time, layout));
    CloseLogFile("Integ");
}
