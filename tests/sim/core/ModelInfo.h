// What the simulated instrument is: model, class, editions and firmware.
#pragma once

#include <string>

namespace sim {

struct ModelInfo {
    std::string Manufacturer = "QEL";
    std::string Model = "QEL-4102"; // as "*IDN?" reports it
    std::string SerialNumber = "SN000123";
    std::string Firmware = "V1.05"; // the firmware field as "*IDN?" reports it
    std::string FirmwareDate = "20181009";
    int ModelClass = 1;       // 1 basic single element, 2 single element, 3 three, 4 two elements
    bool HighCurrent = false; // the -HC editions
    bool EEdition = false;    // the QEL-4201E
    bool DAOption = false;    // analog output option fitted
};

} // namespace sim
