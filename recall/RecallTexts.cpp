// The status strip texts a settings recall writes.
#include "recall/RecallTexts.h"

#include <array>

// Turns item numbers into short fixed status texts through comparisons and small tables, with each
// function settling for itself what an item outside its list gives.
std::string MeasureModeStatusText(int modelClass, int item)
{
    if (item == 0)
        return "DC";
    if (item == 1)
        return "AC";
    // Items 0 and 1 are settled above, so on class 1 this catches whatever is left, including -1.
    if (modelClass == 1 || item == 2)
        return "AC+DC";
    return "V-MEAN";
}

std::string CrestFactorStatusText(int crestFactorSetting)
{
    if (crestFactorSetting == 1)
        return "CF6";
    if (crestFactorSetting == 2)
        return "CF6A";
    return "CF3";
}

std::string AveragingStatusText(int modelClass, int item)
{
    static const std::array<const char*, 7> basic = {"AVG-1",  "AVG-2",  "AVG-4", "AVG-8",
                                                     "AVG-16", "AVG-32", "AVG-64"};
    // The shorter table starts at a count of 8, so item 0 is "AVG-8" here but "AVG-1" in the class
    // 1 table.
    static const std::array<const char*, 4> multi = {"AVG-8", "AVG-16", "AVG-32", "AVG-64"};
    if (modelClass == 1)
        return item >= 0 && item < static_cast<int>(basic.size()) ? basic[static_cast<size_t>(item)] : "";
    return item >= 0 && item < static_cast<int>(multi.size()) ? multi[static_cast<size_t>(item)] : "";
}

std::optional<std::string> UpdateRateStatusText(int item)
{
    static const std::array<const char*, 9> rates = {"0.1s", "0.25s", "0.5s", "1s",  "2s",
                                                     "5s",   "10s",   "20s",  "Auto"};
    // No value differs from an empty text: RecallStatusPair keeps the old caption for the first
    // and blanks it for the second.
    if (item < 0 || item >= static_cast<int>(rates.size()))
        return std::nullopt;
    return std::string("Update ") + rates[static_cast<size_t>(item)];
}

std::string SyncStatusText(int item)
{
    if (item == 0)
        return "SYNC.V";
    return item > 1 ? "" : "SYNC.I";
}

std::string HarmonicsStatusText(int item)
{
    if (item == 0)
        return "HRM.I";
    return item > 1 ? "" : "HRM.C";
}
