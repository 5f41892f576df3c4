// The tokens, cache codes and texts of the range settings that the pages change.
#include "ranges/RangeSettingTables.h"

#include <cctype>

namespace {

// Fixed lookups from a model class and an item or choice number to tokens, codes and texts. The
// peak-over functions share one numbering, in which 0 is "Off" and j stands for range j - 1, and
// they turn a choice into text and back.
const char* const kOff = "Off";

} // namespace

std::optional<MeasureModeChoice> MeasureModeOfItem(int modelClass, int item)
{
    const bool class1 = modelClass == 1;
    switch (item) {
    case 0:
        return MeasureModeChoice{"DC", 0, "DC"};
    case 1:
        return MeasureModeChoice{"AC", 1, "AC"};
    case 2:
        // Only the token depends on the class; the code 2 and the status text are the same for
        // all.
        return MeasureModeChoice{class1 ? "ACDC" : "RMS", 2, "AC+DC"};
    case 3:
        if (class1)
            return std::nullopt;
        return MeasureModeChoice{"VME", 3, "V-MEAN"};
    default:
        return std::nullopt;
    }
}

std::optional<CrestFactorChoice> CrestFactorOfItem(int modelClass, int item)
{
    switch (item) {
    case 0:
        return CrestFactorChoice{"3", 0, "CF3"};
    case 1:
        return CrestFactorChoice{"6", 1, "CF6"};
    case 2:
        if (modelClass == 1)
            return std::nullopt;
        return CrestFactorChoice{"A6", 2, "CF6A"};
    default:
        return std::nullopt;
    }
}

CaptionParts SplitRangeCaption(std::string_view caption)
{
    size_t unit = caption.size();
    // Steps back over the trailing letters. The cast is needed because std::isalpha is undefined
    // for negative char values. A caption without letters gets an empty unit.
    while (unit > 0 && std::isalpha(static_cast<unsigned char>(caption[unit - 1])))
        --unit;
    return {std::string(caption.substr(0, unit)), std::string(caption.substr(unit))};
}

int CurrentAutoSettleTarget(int modelClass, int listedCurrentRanges)
{
    const bool many = modelClass <= 2 ? listedCurrentRanges > 6 : listedCurrentRanges >= 1;
    return many ? 5 : 2;
}

std::string PeakOverText(RangeInput input, const RangeTableChoice& choice, int jumpChoice)
{
    if (jumpChoice == 0)
        return kOff;
    return std::string(RangeCaption(input, choice, jumpChoice - 1));
}

// A position in this list is not a jump choice. With keep flags 1, 0, 1 the third entry is range
// 2, whose choice is 3, so a selected text has to go through PeakOverChoiceOfText.
std::vector<std::string> PeakOverList(RangeInput input, const RangeTableChoice& choice,
                                      const std::vector<int>& keepFlags)
{
    std::vector<std::string> list{kOff};
    for (size_t range = 0; range < keepFlags.size(); ++range)
        if (keepFlags[range] == 1) {
            std::string_view caption = RangeCaption(input, choice, static_cast<int>(range));
            // Flags beyond the ranges that have a caption add no blank line.
            if (!caption.empty())
                list.emplace_back(caption);
        }
    return list;
}

std::optional<int> PeakOverChoiceOfText(RangeInput input, const RangeTableChoice& choice,
                                        std::string_view text)
{
    if (text == kOff)
        return 0;
    // Searches all ranges of the kind, kept or not, so the caption of a range that is no longer
    // kept still gives its choice.
    const int count = RangeCount(input, choice.ModelClass);
    for (int range = 0; range < count; ++range)
        if (RangeCaption(input, choice, range) == text)
            return range + 1;
    return std::nullopt;
}
