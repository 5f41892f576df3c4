// The status strip texts a settings recall writes, from the item a control ends up showing.
#pragma once

#include <optional>
#include <string>

// Measurement mode: "DC" for item 0, "AC" for 1; on model class 1 "AC+DC" for any other item, on
// classes 2 to 4 "AC+DC" for 2 and "V-MEAN" for any other.
std::string MeasureModeStatusText(int modelClass, int item);

// Crest factor: "CF3", "CF6", "CF6A" for `CrestFactorSetting` 0, 1 and 2 (any other value "CF3").
std::string CrestFactorStatusText(int crestFactorSetting);

// Averaging count: model class 1 "AVG-1" to "AVG-64" for the items 0 to 6 of `AVGSetup`; classes 2 to 4
// "AVG-8" to "AVG-64" for the items 0 to 3 of `AvgCount`. Empty for any other item.
std::string AveragingStatusText(int modelClass, int item);

// Update rate: "Update 0.1s" to "Update 20s" for items 0 to 7 and "Update Auto" for item 8; nothing for
// any other item (the label keeps its text).
std::optional<std::string> UpdateRateStatusText(int item);

// Synchronisation source and harmonics formula: "SYNC.V" or "HRM.I" for item 0, empty above item 1,
// "SYNC.I" or "HRM.C" otherwise (no item included). Lit in lime unless empty.
std::string SyncStatusText(int item);
std::string HarmonicsStatusText(int item);
