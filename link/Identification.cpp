// Identification reply rules.
#include "link/Identification.h"

#include <cstdlib>

#include "common/NumberText.h"

// Turns the identification and firmware replies into values the start-up sequence can test.
// LearnTerminator should run before SplitIdentification, or the line ending stays in the last
// field. The model field then goes to LookupModel, whose class selects the limits in
// FirmwareAccepted. Texts that cannot be read as a version or date become 0, which those limits
// refuse.
IdnFields SplitIdentification(const std::string& reply)
{
    IdnFields fields;
    size_t first = reply.find(',');
    fields.Manufacturer = std::string(TrimBlanks(reply.substr(0, first)));
    if (first == std::string::npos)
        return fields;
    size_t second = reply.find(',', first + 1);
    // Without a second comma the model runs to the end of the reply.
    size_t modelLength = second == std::string::npos ? std::string::npos : second - first - 1;
    std::string model = UpperCase(std::string(TrimBlanks(reply.substr(first + 1, modelLength))));
    if (!model.empty())
        fields.Model = model;
    if (second == std::string::npos)
        return fields;
    size_t third = reply.find(',', second + 1);
    std::string serial =
        reply.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    // Firmware stays empty too in this case, even if a fourth field follows.
    if (serial.empty())
        return fields;
    fields.SerialNumber = serial;
    if (third != std::string::npos)
        fields.Firmware = reply.substr(third + 1);
    return fields;
}

std::optional<SupportedModel> LookupModel(const std::string& model)
{
    static const struct {
        const char* Name;
        int ModelClass;
        bool HighCurrent;
    } models[] = {
        {"QEL-4102", 1, false},   {"VX9K4410", 1, false},    {"WBDT-4102", 1, false},
        {"QEL-54102", 1, false},  {"QEL-4201", 2, false},    {"VX9K4420", 2, false},
        {"WBDT-4201", 2, false},  {"QEL-54201", 2, false},   {"QEL-4201E", 2, false},
        {"QEL-4203", 3, false},   {"WBDT-4203", 3, false},   {"QEL-54203", 3, false},
        {"QEL-4203-HC", 3, true}, {"WBDT-4203-HC", 3, true}, {"QEL-54203-HC", 3, true},
        {"QEL-4202", 4, false},   {"WBDT-4202", 4, false},   {"QEL-54202", 4, false},
        {"QEL-4202-HC", 4, true}, {"WBDT-4202-HC", 4, true}, {"QEL-54202-HC", 4, true},
    };
    // The whole name must match, so "QEL-4203-HC" is not taken for "QEL-4203".
    for (const auto& entry : models)
        if (model == entry.Name)
            return SupportedModel{entry.ModelClass, entry.HighCurrent};
    return std::nullopt;
}

double FirmwareVersionOf(const std::string& field)
{
    std::string text;
    if (!field.empty() && field[0] == 'T')
        text = field.size() >= 2 ? field.substr(1, field.size() - 2) : std::string();
    else if (!field.empty() && field[0] == 'V')
        text = field.substr(1);
    else
        text = field;
    if (IsNumericText(2, text) != 1)
        return 0;
    char* end = nullptr;
    double version = std::strtod(text.c_str(), &end);
    // The number must use up the whole text; a partly read one counts as 0.
    if (end == text.c_str() || *end != '\0' || text == ".")
        return 0;
    return version;
}

long FirmwareDateOf(const std::string& reply)
{
    // Eight digits in yyyymmdd order let dates be compared as plain integers.
    if (reply.size() != 8 || IsNumericText(1, reply) != 1)
        return 0;
    return std::strtol(reply.c_str(), nullptr, 10);
}

bool FirmwareAccepted(int modelClass, double version, long date)
{
    // Version and date must both pass: class 2 with 1.02 and 20200813 is refused. Classes other
    // than 1 and 2 also have an upper limit, which excludes 1.2 itself.
    switch (modelClass) {
    case 1:
        return version >= 1.05 && date >= 20181009;
    case 2:
        return version >= 1.02 && date >= 20200814;
    default:
        return version >= 1.0 && version < 1.2 && date >= 20230426;
    }
}

int LearnTerminator(std::string& reply, int current)
{
    // CR LF is tested before the single characters; otherwise its LF would match alone and leave
    // the CR in the reply.
    if (reply.size() >= 2 && reply.compare(reply.size() - 2, 2, "\r\n") == 0) {
        reply.resize(reply.size() - 2);
        return 3;
    }
    if (!reply.empty() && reply.back() == '\r') {
        reply.pop_back();
        return 1;
    }
    if (!reply.empty() && reply.back() == '\n') {
        reply.pop_back();
        return 2;
    }
    return current;
}
