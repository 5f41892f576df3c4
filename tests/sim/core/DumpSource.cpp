// Default sources of the long recall replies: the settings memory of a freshly
// started instrument in its present measurement mode, and its calibration record.
#include "core/DumpSource.h"

#include "dump/CalRecord.h"
#include "dump/FramDump.h"
#include "dump/SettingsState.h"

namespace sim {

std::string DefaultDumpReply(const ModelInfo& model, int measureMode, const std::string& upperQuery)
{
    SettingsState state = DefaultSettingsState(model);
    state.MeasureMode = measureMode;
    return DumpReply(state, model, upperQuery);
}

std::string DefaultCalRecordReply(const ModelInfo& model, const std::string& upperQuery)
{
    return CalRecordReply(model, upperQuery);
}

} // namespace sim
