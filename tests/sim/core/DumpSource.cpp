// Default sources of the long recall replies.
#include "core/DumpSource.h"

#include "core/DumpStandIn.h"

namespace sim {

std::string DefaultDumpReply(const ModelInfo& model, int measureMode, const std::string& upperQuery)
{
    return StandInDumpReply(model, measureMode, upperQuery);
}

std::string DefaultCalRecordReply(const ModelInfo& model, const std::string& upperQuery)
{
    return StandInCalRecordReply(model, upperQuery);
}

} // namespace sim
