// The identification at connection: the "*IDN?" reply's terminator (RS-232), its fields, the model,
// the firmware version and the firmware date reply.
//
// Input: link (bit 0: RS-232, where the terminator is learnt), then the "*IDN?" reply and the
// ":SYSTem:FIRMware:DATE?" reply, one line each.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "link/ExchangeRules.h"
#include "link/Identification.h"

TESSIVAR_FUZZ_TARGET(identification)
{
    FuzzInput in(data, size);
    const bool serial = in.Flag();
    const std::string text = in.Rest();
    const std::size_t cut = text.find('\n');
    std::string reply = cut == std::string::npos ? text : text.substr(0, cut + 1);
    const std::string date = cut == std::string::npos ? std::string() : text.substr(cut + 1);

    int terminator = kTerminatorCrLf;
    if (serial)
        terminator = LearnTerminator(reply, terminator);
    IdnFields fields = SplitIdentification(reply);
    std::optional<SupportedModel> model = LookupModel(fields.Model);
    const double version = FirmwareVersionOf(fields.Firmware);
    const long day = FirmwareDateOf(date);
    if (model)
        FirmwareAccepted(model->ModelClass, version, day);
}
