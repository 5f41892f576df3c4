// Which list items may go to the instrument's own display, and the ":DISPLAY:ITEM" texts for them.
#pragma once

#include <string>
#include <string_view>

// `IsDisplayableItem`: class 1 codes 0-18; classes 2-4 functions 0-2, 8-10, 16-30, the mode-bound
// 3-6 and 11-14 only under their measurement mode (`SentMeasureMode` 0 DC, 1 AC, 2 AC+DC, 3 V-MEAN),
// and 41 on classes 3-4.
bool IsDisplayableItem(int modelClass, int code, int sentMeasureMode);

// Keyword of an item on the display: every voltage kind "U", every current kind "I"; empty for
// items the display does not take.
std::string_view DisplayKeyword(int modelClass, int code);

// Parameter P: class 1 the keyword, class 2 keyword + ",1", classes 3-4 keyword + "," + "1" | "2" | "3" |
// "SIGM".
std::string DisplayItemParameter(int modelClass, int code);

// Number of display rows copied from the list: 8 on class 1, 10 otherwise.
int DisplayRowCount(int modelClass);

// ":DISPLAY:ITEM<row> P" and ":DISPLAY:ITEM<row>?".
std::string DisplayItemCommand(int row, std::string_view parameter);
std::string DisplayItemQuery(int row);
