// Default sources of the long recall replies: the instrument's settings memory in its
// present measurement mode, and its calibration record.
#include "core/DumpSource.h"

#include "dump/CalRecord.h"
#include "dump/FramDump.h"
#include "dump/SettingsState.h"

namespace sim {

std::string MemoryDumpReply(const ModelInfo& model, SettingsState memory, int measureMode,
                            const std::string& upperQuery)
{
    memory.MeasureMode = measureMode;
    return DumpReply(memory, model, upperQuery);
}

std::string DefaultCalRecordReply(const ModelInfo& model, const std::string& upperQuery)
{
    return CalRecordReply(model, upperQuery);
}

} // namespace sim
