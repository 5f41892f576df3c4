// Range texts the instrument reports (URAN, IRAN) back to range indexes and range labels.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ranges/RangeTables.h"

// The exact range texts of one input and crest factor, index 0 first (empty for `CrestFactor::None`).
std::span<const std::string_view> RangeTextTable(RangeInput input, CrestFactor crestFactor);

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
