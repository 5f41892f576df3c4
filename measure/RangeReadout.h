// Range texts the instrument reports (URAN, IRAN) back to range indexes and range labels.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class RangeInput { Voltage, Current, Ext1, Ext2 };
enum class CrestFactor { None, CF3, CF6 };

// The exact range texts of one input and crest factor, index 0 first (empty for `CrestFactor::None`).
std::span<const std::string_view> RangeTextTable(RangeInput input, CrestFactor crestFactor);

// Crest factor from the item index of the crest factor group in use (`CFSetup`, `CFSetup1`,
// `TestReportCFSetup`, `TestReportCFSetup1`): 0 CF3, 1 and above CF6 (CF6A reads as CF6); -1 none.
CrestFactor CrestFactorFromItem(int itemIndex);

// The input a kind reads: "Volt" the voltage table; "Current" the current table on class 1, and on
// classes 2-4 the table of `CurrentInput` (0 shunt, 1 Ext1, other Ext2).
RangeInput RangeInputOf(int modelClass, bool currentKind, int currentInput);

// The table entries searched and how an entry becomes the range index.
struct RangeSearchWindow {
    int First = 0;
    int Last = -1;
    int IndexOffset = 0; // range index = entry - IndexOffset
};
RangeSearchWindow RangeSearchWindowOf(RangeInput input, int modelClass, bool highCurrentModel);

// Range index of a text: the first equal entry of the window; nothing when no entry is equal
// (or no crest factor applies).
std::optional<int> MatchRangeText(std::string_view text, RangeInput input, CrestFactor crestFactor,
                                  int modelClass, bool highCurrentModel);

struct RangeReadoutQuery {
    int ModelClass = 1;
    bool HighCurrentModel = false;
    bool TestReportMode = false;
    bool CurrentKind = false; // "Current"; false = "Volt"
    int CurrentInput = 0;
    CrestFactor CF = CrestFactor::None; // of the page in use
    std::string_view SourceText;        // URAN or IRAN value text of element 1
};

// What `ShowAutoRange` does with one source text.
struct RangeReadout {
    bool Ended = true; // empty source text: nothing changes, no scale factor is recomputed
    RangeInput Input = RangeInput::Voltage;
    // The range index for `RangeIndex`, the class cache and the radio group; nothing when the text
    // matches no entry, and then all three stay as they were.
    std::optional<int> RangeIndex;
    // Number labels of the input (measure page and test report page); nothing = leave them.
    std::optional<std::string> NumberLabel;
    // Unit labels (current and external inputs; the voltage unit labels keep "V"); nothing = leave them.
    std::optional<std::string> UnitLabel;
    // Kind for `UpdateWaveScaleFactors`: "Volt", "Current", "Ext1" or "Ext2".
    std::string ScaleKind;
};

RangeReadout ReadAutoRange(const RangeReadoutQuery& query);

// Kind text of an input as `ItemIndexOfRange` and `UpdateWaveScaleFactors` take it.
std::string_view RangeKindText(RangeInput input);
