// The harmonics display figures of one element: the readings the amplitudes are scaled to (from the
// value texts the numeric reply gave), the order values, the totals and percentages.
//
// Input: model class (0-3 for 1-4), reference (bit 0: the fundamental), then four lines: the
// voltage and current fields of the numeric reply as the instrument sent them, and the voltage and
// current order texts of an accepted harmonics reply, comma-separated.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "charts/HarmonicsDisplay.h"
#include "charts/HarmonicsReply.h"
#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"

namespace {

// The store row of an accepted reply: the orders of the class, missing ones empty.
std::vector<std::string> OrderRow(const std::string& line, int orders)
{
    std::vector<std::string> row = FuzzSplit(line, ',');
    row.resize(static_cast<std::size_t>(kHarmStoreOrders));
    row.resize(static_cast<std::size_t>(orders));
    return row;
}

} // namespace

TESSIVAR_FUZZ_TARGET(harmonics_display)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const bool fundamental = in.Flag();
    std::vector<std::string> lines = FuzzSplit(in.Rest(), '\n');
    lines.resize(4);

    // The value texts come from the numeric formatter, as the program shows them.
    NumericValueState state;
    state.ModelClass = modelClass;
    const int voltCode = modelClass == 1 ? kCodeU : kFuncU;
    const int currentCode = modelClass == 1 ? kCodeI : kFuncI;
    const std::string voltText = ReadNumericField(state, voltCode, lines[0]).DisplayText;
    const std::string currentText = ReadNumericField(state, currentCode, lines[1]).DisplayText;

    const int orders = HarmonicsOrderCount(modelClass);
    const std::vector<std::string> rawVolt = OrderRow(lines[2], orders);
    const std::vector<std::string> rawCurrent = OrderRow(lines[3], orders);
    ComputeHarmonicsFigures(rawVolt, rawCurrent, orders, voltText, currentText, fundamental);
    for (const std::string& text : rawVolt)
        ScaleHarmonicValue("Volt", HarmonicTextValue(text));
    for (const std::string& text : rawCurrent)
        ScaleHarmonicValue("Current", HarmonicTextValue(text));
    HarmonicsVoltReading(voltText);
    HarmonicsCurrentReading(currentText);
}
