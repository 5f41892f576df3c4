// Neutral settings dump and calibration record of the right sizes.
#include "core/DumpStandIn.h"

#include <cstdio>

#include "core/Models.h"
#include "core/Scpi.h"

namespace sim {

namespace {

std::string Bytes(int count, int modeByte, int modeValue)
{
    std::string text;
    text.reserve(count * 3);
    for (int n = 0; n < count; ++n) {
        char field[8];
        std::snprintf(field, sizeof field, "%03d", n == modeByte ? modeValue : 1);
        text += field;
    }
    return text;
}

// The argument after the query, "" when none.
std::string Argument(const std::string& upperQuery)
{
    size_t mark = upperQuery.find('?');
    return mark == std::string::npos ? std::string() : Trim(upperQuery.substr(mark + 1));
}

std::string CalTriples(int ranges)
{
    std::string text;
    for (int r = 0; r < ranges; ++r) {
        if (!text.empty())
            text += ',';
        text += "1.0000,1.0000,32768";
    }
    return text;
}

} // namespace

std::string StandInDumpReply(const ModelInfo& model, int measureMode, const std::string& upperQuery)
{
    std::string argument = Argument(upperQuery);
    int modeValue = measureMode + 1;
    switch (model.ModelClass) {
    case 1:
        return argument.empty() ? Bytes(199, 72, modeValue) : std::string();
    case 2:
        return argument.empty() ? Bytes(396, 151, modeValue) : std::string();
    default:
        if (argument == "1")
            return Bytes(FirmwareNumber(model.Firmware) >= 1.12 ? 311 : 310, 237, modeValue);
        if (argument == "2")
            return Bytes(211, -1, 0);
        return {};
    }
}

std::string StandInCalRecordReply(const ModelInfo& model, const std::string& upperQuery)
{
    std::string argument = Argument(upperQuery);
    switch (model.ModelClass) {
    case 1:
        // Volt ranges 0-5 and current ranges 0-11: 54 fields.
        return argument.empty() ? CalTriples(18) : std::string();
    case 2:
        // Volt 6, current 12, Ext1 3, Ext2 6 ranges, then two closing fields: 83 fields.
        return argument.empty() ? "CAL:E1:" + CalTriples(27) + ",END,0" : std::string();
    default:
        if (argument != "1" && argument != "2" && argument != "3")
            return {};
        if (model.ModelClass == 4 && argument == "2")
            return {};
        // Volt 7, current 6, Ext1 3, Ext2 6 ranges and two closing fields: 68 fields.
        return "CAL:E" + argument + ":" + CalTriples(22) + ",END,0";
    }
}

} // namespace sim
