// The range model every part of the program shares: range kinds, range indexes
// and the caption, echo and full-scale forms of every range of every model class,
// crest factor and edition.
#pragma once

#include <string_view>

// The input a range belongs to, in the order of `RangeIndex`.
enum class RangeInput { Voltage, Current, Ext1, Ext2 };
// The crest factor that chooses a range table: CF6A uses the CF6 tables; None when
// no crest factor item is chosen.
enum class CrestFactor { None, CF3, CF6 };

// The kind text of the range operations: "Volt", "Current", "Ext1", and any other text Ext2.
RangeInput RangeInputOfKind(std::string_view kind);
// Kind text of an input as the range operations take it.
std::string_view RangeKindText(RangeInput input);

// The input a kind names on a model class: "Volt" (currentKind false) the voltage; "Current"
// the internal current on class 1, on classes 2-4 the input of `CurrentInput` (0 shunt, 1 Ext1,
// any other value Ext2).
RangeInput RangeInputOf(int modelClass, bool currentKind, int currentInput);

// Crest factor from the item index of a crest factor group (`CFSetup`, `CFSetup1` and their test
// report twins): 0 CF3, 1 and above CF6 (CF6A reads as CF6), below 0 none.
CrestFactor CrestFactorFromItem(int itemIndex);

// Number of ranges of an input on a model class: voltage 6 (classes 1-2) or 7; current 12 or 6;
// Ext1 3 and Ext2 6 on classes 2-4, none on class 1.
int RangeCount(RangeInput input, int modelClass);

// The Ext2 ranges under CF6 are echoed in the older form ("0.50V", "1.00V" at the top) by model
// class 2 below firmware 1.08; every kept list, jump range and range command uses this one rule.
bool UsesOldExt2Form(int modelClass, double firmwareVersion);

// What picks one range's texts: on classes 3 and 4 the current range index r is entry
// r + `HighCurrentModel` of the seven-entry table.
struct RangeTableChoice {
    int ModelClass = 1;
    bool CF6 = false;
    bool HighCurrent = false;
    bool OldExt2Form = false; // see UsesOldExt2Form
};

// Caption form ("15V", "0.5A", "50mV") of a range index; empty when the index is not a range.
std::string_view RangeCaption(RangeInput input, const RangeTableChoice& choice, int index);
// Echo form ("15.0V", "500.0mA", "2.50V"): the parameter of the range commands and the
// instrument's own notation; empty when the index is not a range.
std::string_view RangeEcho(RangeInput input, const RangeTableChoice& choice, int index);
// The first range index whose caption is `caption`, searching the whole table; -1 when none is.
int RangeOfCaption(RangeInput input, const RangeTableChoice& choice, std::string_view caption);
// The first range index whose echo is `echo`; -1 when none is.
int RangeOfEcho(RangeInput input, const RangeTableChoice& choice, std::string_view echo);

// Full-scale number of a range (V for voltage, mA for current, mV of sensor output for Ext1 and
// Ext2); CF6 ranges take the number of the CF3 range at the same index. 0 for no range.
double RangeFullScale(RangeInput input, int modelClass, bool highCurrent, int index);

// The A/D scale factor of a waveform sample in a range: full scale × 3 / 32768, on model class 1
// for voltage and current further × 1.414. 0 for no range.
double WaveScaleFactor(RangeInput input, int modelClass, bool highCurrent, int index);
