// The identification reply: its fields, the supported models, the firmware
// limits of each model class and the terminator the reply ends with.
#pragma once

#include <optional>
#include <string>

struct IdnFields {
    std::string Manufacturer;
    std::string Model;
    std::string SerialNumber;
    std::string Firmware;
};

// Cuts "maker,model,serial,firmware" at its first three commas: the maker trimmed,
// the model trimmed and upper-cased; an empty serial number ends the cut.
IdnFields SplitIdentification(const std::string& reply);

struct SupportedModel {
    int ModelClass = 0;
    bool HighCurrent = false;
};

// One of the 21 supported model names, exactly.
std::optional<SupportedModel> LookupModel(const std::string& model);

// The version number of a firmware field ("V1.05", "1.05", "T1.05" as the
// instrument writes it); 0 when it is no number.
double FirmwareVersionOf(const std::string& field);

// The firmware date reply as yyyymmdd; 0 unless it is exactly eight digits.
long FirmwareDateOf(const std::string& reply);

bool FirmwareAccepted(int modelClass, double version, long date);

// Removes the terminator the reply ends with and returns it (1 CR, 2 LF,
// 3 CR LF), or returns current when it ends with neither.
int LearnTerminator(std::string& reply, int current);
