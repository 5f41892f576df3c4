// Default source of the calibration record reply.
#include "core/DumpSource.h"

#include "dump/CalRecord.h"
#include "dump/FramDump.h"
#include "dump/SettingsState.h"

namespace sim {

std::string DefaultCalRecordReply(const ModelInfo& model, const std::string& upperQuery)
{
    return CalRecordReply(model, upperQuery);
}

} // namespace sim
