// Model table and model defaults.
#include "core/Models.h"

#include <cctype>
#include <cstdlib>

namespace sim {

// Holds the table of model names and derives an instrument's defaults from it. ModelInfoFor looks
// a name up in the table, settles the class, and lets the class pick the firmware and its date.
// FirmwareNumber turns such a firmware field into a number that can be compared, while
// ElementCount and ElementExists depend on the class alone. The table is built on the first call
// and shared by later ones.
const std::vector<SupportedModel>& SupportedModels()
{
    static const std::vector<SupportedModel> models = {
        {"QEL-4102", 1, false},   {"VX9K4410", 1, false},    {"WBDT-4102", 1, false},
        {"QEL-54102", 1, false},  {"QEL-4201", 2, false},    {"VX9K4420", 2, false},
        {"WBDT-4201", 2, false},  {"QEL-54201", 2, false},   {"QEL-4201E", 2, false},
        {"QEL-4203", 3, false},   {"WBDT-4203", 3, false},   {"QEL-54203", 3, false},
        {"QEL-4203-HC", 3, true}, {"WBDT-4203-HC", 3, true}, {"QEL-54203-HC", 3, true},
        {"QEL-4202", 4, false},   {"WBDT-4202", 4, false},   {"QEL-54202", 4, false},
        {"QEL-4202-HC", 4, true}, {"WBDT-4202-HC", 4, true}, {"QEL-54202-HC", 4, true},
    };
    return models;
}

ModelInfo ModelInfoFor(const std::string& name, int modelClass)
{
    ModelInfo info;
    info.Model = name;
    int found = 0;
    bool highCurrent = false;
    for (const SupportedModel& model : SupportedModels()) {
        if (name == model.name) {
            found = model.modelClass;
            highCurrent = model.highCurrent;
        }
    }
    // An explicit class of 1 to 4 wins over the table's. The high-current flag still follows the
    // name, so "QEL-4203-HC" asked for as class 2 stays high-current.
    info.ModelClass = modelClass >= 1 && modelClass <= 4 ? modelClass : (found != 0 ? found : 1);
    info.HighCurrent = highCurrent;
    info.EEdition = name == "QEL-4201E";
    switch (info.ModelClass) {
    case 1:
        info.Firmware = "V1.05";
        info.FirmwareDate = "20181009";
        break;
    case 2:
        info.Firmware = "V1.08";
        info.FirmwareDate = "20200814";
        break;
    default:
        info.Firmware = "V1.12";
        info.FirmwareDate = "20230426";
        break;
    }
    return info;
}

double FirmwareNumber(const std::string& firmwareField)
{
    std::string text = firmwareField;
    if (!text.empty() && text[0] == 'T')
        text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    else if (!text.empty() && text[0] == 'V')
        text = text.substr(1);
    int points = 0;
    if (text.empty())
        return 0;
    // strtod alone would accept a sign, an exponent or trailing text, so anything but digits and
    // points is refused first: "1.05B" gives 0, not 1.05.
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
    }
    if (points > 1)
        return 0;
    return std::strtod(text.c_str(), nullptr);
}

int ElementCount(int modelClass) { return modelClass == 3 ? 3 : (modelClass == 4 ? 2 : 1); }

// Counting parts up to ElementCount does not replace this check: class 4 has a count of 2, but its
// parts are 0 and 2.
bool ElementExists(int modelClass, int elementPart)
{
    if (modelClass <= 2)
        return elementPart == 0;
    if (elementPart == 3)
        return true;
    if (modelClass == 4)
        return elementPart == 0 || elementPart == 2;
    return elementPart >= 0 && elementPart <= 2;
}

} // namespace sim
