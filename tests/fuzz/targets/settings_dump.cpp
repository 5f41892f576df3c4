// The settings memory dumps of every model class: ":RECALL:FRAM?" and, on classes 3-4, both parts of
// ":RECALL:FRAM? n".
//
// Input: model class (0-3 for 1-4), firmware (a version the identification accepts), edition (bit 0:
// the QEL-4201E on class 2, a high-current model on classes 3-4), part (bit 0: the display lists of
// classes 3-4), fit (bit 0: the text is cut or padded with '0' to the length the program expects, so
// that the decoders see more than the length check), then the dump text.
#include <span>
#include <string>

#include "FuzzTarget.h"
#include "recall/SettingsDump.h"

namespace {

constexpr double kFirmware1[] = {1.05, 1.06, 2.0};
constexpr double kFirmware2[] = {1.02, 1.07, 1.08, 1.5};
constexpr double kFirmware34[] = {1.0, 1.05, 1.11, 1.12, 1.19};

} // namespace

TESSIVAR_FUZZ_TARGET(settings_dump)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const double firmware = modelClass == 1   ? in.Pick(std::span<const double>(kFirmware1))
                            : modelClass == 2 ? in.Pick(std::span<const double>(kFirmware2))
                                              : in.Pick(std::span<const double>(kFirmware34));
    const bool edition = in.Flag();
    const int part = modelClass >= 3 && in.Flag() ? 2 : 1;
    const bool fit = in.Flag();
    std::string dump = in.Rest();
    if (fit)
        dump.resize(static_cast<std::size_t>(ExpectedDumpLength(modelClass, firmware, part)), '0');

    for (int n = 0; n < 400; n += 37)
        DumpByte(dump, n);
    switch (modelClass) {
    case 1:
        DecodeSettingsDump1(dump);
        break;
    case 2:
        DecodeSettingsDump2(dump, edition ? "QEL-4201E" : "QEL-4201");
        break;
    default:
        if (part == 1) {
            if (std::optional<SettingsDump34> recalled = DecodeSettingsDump34(dump, firmware, edition))
                IntegDisplayPictureFiles(recalled->IntegElement);
        } else {
            DecodeDisplayListDump(dump, firmware);
        }
        break;
    }
}
