// The instrument models the simulator can play and their defaults.
#pragma once

#include <string>
#include <vector>

#include "core/ModelInfo.h"

namespace sim {

struct SupportedModel {
    const char* name;
    int modelClass;
    bool highCurrent;
};

// The 21 model names the program accepts, with their class and edition.
const std::vector<SupportedModel>& SupportedModels();

// A model by name with the defaults of its class (firmware and date the program accepts).
// An unknown name keeps class 1 unless modelClass is given (1..4).
ModelInfo ModelInfoFor(const std::string& name, int modelClass = 0);

// The firmware version number the firmware field stands for: "V1.05" and "1.05" give
// 1.05, "T1.05" gives 1.0 (first and last characters dropped); anything else 0.
double FirmwareNumber(const std::string& firmwareField);

// Elements the class measures: 1 on classes 1-2, 3 on class 3, 2 on class 4.
int ElementCount(int modelClass);

// Whether element part e (0..2; 3 the sum) exists on the class: class 4 has elements 1 and 3.
bool ElementExists(int modelClass, int elementPart);

} // namespace sim
