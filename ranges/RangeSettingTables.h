// The tokens, cache codes and texts of the range settings that the pages change:
// measurement mode, crest factor, the parts of a range caption, the settle of a
// current auto change and the peak-over jump lists of the range skipping panels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranges/RangeTables.h"

// One item of a mode group: the token of ":MODE", the code cached in `SentMeasureMode` and the
// text of the mode status label.
struct MeasureModeChoice {
    std::string Token;
    int Code = 0;
    std::string StatusText;
};
// Class 1 offers DC, AC, AC+DC ("ACDC"); classes 2 to 4 also V-MEAN and send AC+DC as "RMS".
// Nothing for an item the class does not offer.
std::optional<MeasureModeChoice> MeasureModeOfItem(int modelClass, int item);

// One item of a crest factor group: the token of ":CFACTOR" (also the reply looked for), the value
// cached in `CrestFactorSetting` and the status text.
struct CrestFactorChoice {
    std::string Token;
    int Value = 0;
    std::string StatusText;
};
// Class 1 offers CF3 and CF6, classes 2 to 4 also CF6A ("A6"). Nothing for any other item.
std::optional<CrestFactorChoice> CrestFactorOfItem(int modelClass, int item);

// A range caption split into its number and its unit: "0.25A" gives "0.25" and "A", "50mV" gives
// "50" and "mV".
struct CaptionParts {
    std::string Number;
    std::string Unit;
};
CaptionParts SplitRangeCaption(std::string_view caption);

// Poll ticks a range settle lasts after the current auto range was switched: 5 while the settings
// page's current group lists more than 6 ranges (classes 1 and 2) or any range at all (classes 3
// and 4), else 2.
int CurrentAutoSettleTarget(int modelClass, int listedCurrentRanges);

// The text a peak-over box shows for a jump choice: "Off" for 0, else the caption of range
// choice - 1; empty for a choice outside the kind's ranges.
std::string PeakOverText(RangeInput input, const RangeTableChoice& choice, int jumpChoice);
// The list of a peak-over box: "Off", then the captions of the ranges whose keep flag is 1.
std::vector<std::string> PeakOverList(RangeInput input, const RangeTableChoice& choice,
                                      const std::vector<int>& keepFlags);
// The jump choice a peak-over text names among "Off" and every caption of the kind: 0 for "Off",
// j for the caption of range j - 1; nothing for a text that names none.
std::optional<int> PeakOverChoiceOfText(RangeInput input, const RangeTableChoice& choice,
                                        std::string_view text);
