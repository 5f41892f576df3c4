// The snapshot files of a logged list run's end: the last waveform (GraphVAMeas) and the
// last harmonics analysis (GraphTHDMeas), as the stores hold them at that tick.
#include "app/Qel.h"

#include "logging/LogFileIo.h"
#include "logging/LogLayouts.h"
#include "logging/LogNames.h"

namespace {

// Class 1 stores 481 points of which 480 are written; the other classes 600.
constexpr int kWaveRowsClass1 = 480;
constexpr int kWaveRows = 600;
// Class 1 rows run to order 13 and the other classes to order 50, in the single-group loop of
// WriteGraphTHDMeasData.
constexpr int kHarmOrdersClass1 = 13;
constexpr int kHarmOrders = 50;
constexpr int kElements = 3;

// Function indexes of the summary on classes 3-4: LAMB, FU, UTHD, FI, ITHD.
constexpr int kSummaryFunctions[kHarmSummaryTexts] = {21, 25, 27, 26, 28};
// Stride between elements in ItemStore2. The text of function f for element e (from 0) sits at e *
// 50 + f + 1, so function 27 of the second element is slot 78.
constexpr int kSlotsPerElementPart = 50;

// Columns of the harmonics table: voltage amplitude and percentage, current amplitude
// and percentage; row n + 1 holds order n.
constexpr int kVoltAmplitudeColumn = 1;
constexpr int kVoltPercentColumn = 2;
constexpr int kCurrentAmplitudeColumn = 3;
constexpr int kCurrentPercentColumn = 4;

std::string Text(const TEdit* edit) { return edit->Text().toStdString(); }

} // namespace

// Builds the whole head as one text. Its column row comes from the same class and layout choice
// that WriteGraphVAMeasData uses for its rows, so both must change together.
void TQELForm::WriteGraphVAMeasHeader(const std::string& path)
{
    CreateLogFileWhole(path, LogHeaderLines(path) + TestResultLine() +
                                 GraphVAMeasColumnRow(ModelClass, LogLayoutOf(LogFormat->ItemIndex())));
}

void TQELForm::WriteGraphVAMeasData()
{
    // The kind is tested first, so a run with another file kind never opens a file here. When
    // opening fails nothing is written and CloseLogFile is not called.
    if (LogState.LogFileKind != 2 || !OpenLogFile("NoInteg"))
        return;
    const LogLayout layout = LogLayoutOf(LogFormat->ItemIndex());
    const int rows = ModelClass == 1 ? kWaveRowsClass1 : kWaveRows;
    // Classes 1 and 2 fill one group, element 0; classes 3 and up fill one group per element.
    const int groups = ModelClass >= 3 ? kElements : 1;
    std::string text;
    WaveSample samples[kElements];
    for (int row = 1; row <= rows; ++row) {
        for (int e = 0; e < groups; ++e) {
            const size_t element = static_cast<size_t>(e);
            // The printed row counts from 1 and the stored points from 0: row 1 shows point 0.
            const size_t point = static_cast<size_t>(row - 1);
            samples[e] = {WaveVolt[element][point], WaveVoltUnit[element], WaveCurrent[element][point],
                          WaveCurrentUnit[element]};
        }
        text +=
            GraphVAMeasRow(row, std::span<const WaveSample>(samples, static_cast<size_t>(groups)), layout);
    }
    // The rows are gathered in memory and handed over in one write between open and close.
    WriteLogText(GraphVAMeasFile, text);
    CloseLogFile("NoInteg");
}

void TQELForm::WriteGraphTHDMeasHeader(const std::string& path)
{
    const LogLayout layout = LogLayoutOf(LogFormat->ItemIndex());
    std::string summary;
    if (ModelClass >= 3) {
        for (int e = 0; e < kElements; ++e) {
            std::array<std::string, kHarmSummaryTexts> texts;
            // For the third element (e = 2) the first text is slot 2 * 50 + 21 + 1 = 122.
            for (int i = 0; i < kHarmSummaryTexts; ++i)
                texts[static_cast<size_t>(i)] = ItemStore2.ItemValueText[static_cast<size_t>(
                    e * kSlotsPerElementPart + kSummaryFunctions[i] + 1)];
            summary += GraphTHDElementLine(e + 1, layout) + GraphTHDSummaryLines(texts, layout);
        }
    } else {
        // Classes 1 and 2 take the summary from the edit boxes. GraphTHDSummaryLines gets the
        // texts by position, so this order must stay that of kSummaryFunctions.
        const std::array<std::string, kHarmSummaryTexts> texts = {Text(HarmPFEdit), Text(HarmFreqVEdit),
                                                                  Text(HarmTHDVEdit), Text(HarmFreqIEdit),
                                                                  Text(HarmTHDIEdit)};
        summary = GraphTHDSummaryLines(texts, layout);
    }
    CreateLogFileWhole(path, LogHeaderLines(path) + TestResultLine() + summary +
                                 GraphTHDColumnRow(ModelClass, layout));
}

void TQELForm::WriteGraphTHDMeasData()
{
    // Branches off before any file is opened, because the multi-element writer makes its own kind
    // test and open.
    if (ModelClass >= 3) {
        WriteGraphTHDMeasDataMulti();
        return;
    }
    if (LogState.LogFileKind != 3 || !OpenLogFile("NoInteg"))
        return;
    const LogLayout layout = LogLayoutOf(LogFormat->ItemIndex());
    const int orders = ModelClass == 1 ? kHarmOrdersClass1 : kHarmOrders;
    std::string text;
    for (int order = 1; order <= orders; ++order) {
        // Order 1 is read from grid row 2.
        const int row = order + 1;
        auto cell = [&](int column) { return HarmonicsGrid->Cells(column, row).toStdString(); };
        // The grid cell holds number and prefix together; a current cell "1.5 m" becomes 1.5 and
        // mA.
        ValueUnit volt = HarmonicsAmplitudeCells(cell(kVoltAmplitudeColumn), 'V');
        ValueUnit current = HarmonicsAmplitudeCells(cell(kCurrentAmplitudeColumn), 'A');
        HarmonicsRowGroup group{
            volt.Value,    volt.Unit,    HarmonicsPercentCell(cell(kVoltPercentColumn)),
            current.Value, current.Unit, HarmonicsPercentCell(cell(kCurrentPercentColumn))};
        text += GraphTHDRow(order, std::span<const HarmonicsRowGroup>(&group, 1), ModelClass, layout);
    }
    WriteLogText(GraphTHDMeasFile, text);
    CloseLogFile("NoInteg");
}

void TQELForm::WriteGraphTHDMeasDataMulti()
{
    if (LogState.LogFileKind != 3 || !OpenLogFile("NoInteg"))
        return;
    const LogLayout layout = LogLayoutOf(LogFormat->ItemIndex());
    std::string text;
    HarmonicsRowGroup groups[kElements];
    for (int order = 1; order <= kHarmOrders; ++order) {
        const size_t index = static_cast<size_t>(order - 1);
        for (int e = 0; e < kElements; ++e) {
            const size_t element = static_cast<size_t>(e);
            // Texts go out as stored, without the trimming and "Null" of the grid path. One prefix
            // per element serves all orders; an empty one leaves plain V or A.
            groups[e] = {HarmVoltText[element][index],     HarmVoltPrefix[element] + "V",
                         HarmVoltPctText[element][index],  HarmCurrentText[element][index],
                         HarmCurrentPrefix[element] + "A", HarmCurrentPctText[element][index]};
        }
        text += GraphTHDRow(order, groups, ModelClass, layout);
    }
    WriteLogText(GraphTHDMeasFile, text);
    CloseLogFile("NoInteg");
}
