// Range texts with the range index and labels they give, by class, crest factor and input:
// one list for the pure readout and for the window that shows it.
#pragma once

#include <optional>
#include <string>

struct RangeCase {
    const char* Name;
    int ModelClass;
    bool HighCurrent;
    bool CurrentKind;
    int CurrentInput; // 0 shunt, 1 Ext1, 2 Ext2
    int CfItem;       // item index of the crest factor group; -1 none
    const char* Text;
    std::optional<int> Index;
    std::optional<std::string> Number;
    std::optional<std::string> Unit;
    const char* ScaleKind;
};

inline const std::optional<int> kNoMatch;
inline const std::optional<std::string> kLeave;

inline const RangeCase kRangeCases[] = {
    {"class 1 volt", 1, false, false, 0, 0, "150.00 V", 3, "150", kLeave, "Volt"},
    {"class 1 CF6 current", 1, false, true, 0, 1, "2.5000 mA", 0, "2.5", "mA", "Current"},
    {"class 1 10 A", 1, false, true, 0, 0, "10.000 A", 10, "10", "A", "Current"},
    {"class 2 500 mA CF3", 2, false, true, 0, 0, "500.00 mA", 6, "0.5", "A", "Current"},
    {"class 2 200 mA", 2, false, true, 0, 0, "200.00 mA", 5, "200", "mA", "Current"},
    {"class 2 5 A", 2, false, true, 0, 0, "5.0000 A", 9, "5", "A", "Current"},
    {"class 2 500 mA CF6", 2, false, true, 0, 1, "500.00 mA", 7, "0.5", "A", "Current"},
    {"class 2 250 mA CF6", 2, false, true, 0, 1, "250.00 mA", 6, "250", "mA", "Current"},
    {"class 3 HC 30 A", 3, true, true, 0, 1, "30.0000 A", 5, "30", "A", "Current"},
    {"class 3 500 mA CF3", 3, false, true, 0, 0, "500.00 mA", 0, "0.5", "A", "Current"},
    {"class 3 HC 1 A CF3", 3, true, true, 0, 0, "1.0000 A", 0, "1", "A", "Current"},
    {"class 4 HC 60 A", 4, true, true, 0, 0, "60.000 A", 5, "60", "A", "Current"},
    {"class 4 2.5 A CF6", 4, false, true, 0, 1, "2.5000 A", 3, "2.5", "A", "Current"},
    {"class 3 60 A without HC", 3, false, true, 0, 0, "60.000 A", kNoMatch, "60", kLeave, "Current"},
    {"class 3 500 mA CF6", 3, false, true, 0, 1, "500.00 mA", 1, "0.5", "A", "Current"},
    {"class 3 HC 500 mA CF6", 3, true, true, 0, 1, "500.00 mA", 0, "0.5", "A", "Current"},
    {"class 2 Ext1", 2, false, true, 1, 0, "2.5000 V", 0, "2", "V", "Ext1"},
    {"class 2 Ext2 CF6", 2, false, true, 2, 1, "0.5000 V", 4, "0.5", "V", "Ext2"},
    {"class 2 Ext2 mV", 2, false, true, 2, 0, "100.00 mV", 1, "100", "mV", "Ext2"},
    {"class 3 Ext2 mV", 3, false, true, 2, 0, "500.00 mV", 3, "500", "mV", "Ext2"},
    {"class 2 Ext2 1 V", 2, false, true, 2, 0, "1.0000 V", 4, "1", "V", "Ext2"},
    {"CF6A as CF6", 2, false, false, 0, 2, "7.5000 V", 0, "7.5", kLeave, "Volt"},
    {"class 1 1000 V outside window", 1, false, false, 0, 0, "1000.0 V", kNoMatch, "1000", kLeave, "Volt"},
    {"class 3 1000 V", 3, false, false, 0, 0, "1000.0 V", 6, "1000", kLeave, "Volt"},
    {"CF6 current with CF3 digits", 1, false, true, 0, 1, "10.000 A", kNoMatch, "10", kLeave, "Current"},
    {"CF6 10 A", 1, false, true, 0, 1, "10.0000 A", 11, "10", "A", "Current"},
    // Unknown texts leave the range index alone; the number labels still show the number.
    {"no match", 1, false, false, 0, 0, "15.0 V", kNoMatch, "15", kLeave, "Volt"},
    {"class 3 no match", 3, false, true, 0, 0, "0.7 A", kNoMatch, "0", kLeave, "Current"},
    {"class 3 1.2345 A", 3, false, true, 0, 0, "1.2345 A", kNoMatch, "1", kLeave, "Current"},
    {"error text", 2, false, true, 0, 0, "Error A", kNoMatch, "0", kLeave, "Current"},
    {"no crest factor", 3, false, true, 0, -1, "500.00 mA", kNoMatch, kLeave, kLeave, "Current"},
    // A voltage text renews the voltage scale also while an external sensor is in use.
    {"volt with Ext1", 2, false, false, 1, 0, "30.000 V", 1, "30", kLeave, "Volt"},
};
