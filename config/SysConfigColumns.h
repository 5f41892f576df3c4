// The columns of the settings sections of the configuration files: per layout one table of
// entries (name, width, words, fallback, the setting it carries and how its word is read),
// the settings as plain values, and the writing and reading of one column's word.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ranges/RangeTables.h"

// The four layouts, chosen by the connected instrument.
enum class SysConfigLayout { Class1, Class2, Class2E, MultiElement };
SysConfigLayout SysConfigLayoutOf(int modelClass, std::string_view modelName);

// The settings a column carries, by the control it comes from and goes to. The D/A channels,
// the element scaling and the sensor ratios are runs of entries.
namespace ConfigField {
inline constexpr int kDAChannels = 12;
inline constexpr int kElementSlots = 4; // all elements, then elements 1 to 3
inline constexpr int kScalingEntries = 6;
inline constexpr int kSensorEntries = 2;
enum : int {
    MeasMode,
    CrestFactor,
    VoltAuto,
    VoltRange, // range index
    CurrentAuto,
    CurrentInput, // 0 the current, 1 Ext1, 2 Ext2: the input a CurrentRange word names
    CurrentRange, // range index of that input
    SyncSource,
    Filter,
    LineFilter,
    FreqFilter,
    Harmonics,
    HarmOrder,
    HarmSync,
    AutoZero,
    MaxHold,
    Average,
    UpdateRate,
    TimeOut,
    TimeOutSync,
    AvgState,
    AvgType,
    AvgCount,
    PTState,
    PTRatio,
    CTState,
    CTRatio,
    VTState,
    VTRatio,
    ScalingCTState,
    ScalingCTRatio,
    SFState,
    SFRatio,
    ExtState,
    Ext1Ratio,
    Ext2Ratio,
    RatioElement,
    ExtElement,
    DAFormat,
    DAIntegHH,
    DAIntegMM,
    DAIntegSS,
    DAChannelFirst,                                // channels 1 to 12
    DAElementFirst = DAChannelFirst + kDAChannels, // channels 1 to 12
    LCDScreen = DAElementFirst + kDAChannels,
    DisplayPage,
    GraphVA,
    GraphHarmonics,
    RangeSkipping,
    VoltConfig, // kept ranges, in the order of RangeInput
    CurrentConfig,
    Ext1Config,
    Ext2Config,
    VoltPeakOver, // peak-over texts, in the order of RangeInput
    CurrentPeakOver,
    Ext1PeakOver,
    Ext2PeakOver,
    ScalingFirst, // element slots 0 (all) to 3, six entries each
    SensorRatioFirst = ScalingFirst + kElementSlots * kScalingEntries, // Ext1 and Ext2 of each slot
    IntegMode = SensorRatioFirst + kElementSlots * kSensorEntries,
    IntegFunction,
    IntegHH,
    IntegMM,
    IntegSS,
    Count
};
constexpr int DAChannel(int channel) { return DAChannelFirst + channel - 1; }
constexpr int DAElement(int channel) { return DAElementFirst + channel - 1; }
// Entry j of element slot e in the order VT state, VT ratio, CT state, CT ratio, SF state, SF ratio.
constexpr int Scaling(int element, int entry) { return ScalingFirst + element * kScalingEntries + entry; }
// Ext1 (x 0) or Ext2 (x 1) of element slot e.
constexpr int SensorRatio(int element, int x) { return SensorRatioFirst + element * kSensorEntries + x; }
constexpr int KeptList(RangeInput input) { return VoltConfig + static_cast<int>(input); }
constexpr int PeakOver(RangeInput input) { return VoltPeakOver + static_cast<int>(input); }
} // namespace ConfigField

// An entry that reading leaves as the control has it.
inline constexpr int kKeepValue = -1;

// The settings of a file as plain values: items of radio groups and combos, 0 or 1 for a
// tick, range indexes, thousandths of the element ratios (by ConfigField entry); the texts of
// edits and combos; the kept ranges of each range kind.
struct ConfigValues {
    std::array<int, ConfigField::Count> Value{};
    std::array<std::string, ConfigField::Count> Text{};
    std::array<std::vector<bool>, 4> Kept{};
    // Reading: whether the CurrentRange word named a range (a word that names none gives the
    // top current range).
    bool CurrentRangeMatched = true;
    ConfigValues() { Value.fill(kKeepValue); }
};

// How a column's word is written and read.
enum class ColumnKind {
    Choice,        // item n: word n (an item past the words: the last); a word: its item, else Fallback
    Tick,          // "On" when ticked, else "Off"; "On" ticks, any other word unticks
    ComboWord,     // the combo's text; a word: its item, else Fallback
    DAChannelWord, // ComboWord whose fallback follows the channel (Arg) and the D/A format read before
    DAElementWord, // ComboWord whose fallback follows the channel (Arg)
    Text,          // the text as it stands ("(null)" reads back empty)
    WholeNumber,   // the text; a whole number gives its value, any other word Fallback
    DecimalNumber, // the text; a decimal number gives its value with three decimals, else Fallback
                   // (thousandths)
    AverageClass1, // the count; digits give a number (1 4 8 16 32 64 their item, any other 1), else item 0
    AverageCount,  // the count; 8 16 32 64 their item, no whole number item 0, any other number kept
    AverageCountMulti, // the same, any other number item 0
    VoltRange,         // "Auto" or the voltage range's name
    CurrentRange,      // "Auto" or the name of a range of the input in use; Arg is the CurrentSearch
    KeptList,          // the kept ranges' names joined by ","; Arg is the RangeInput
    PeakOver,          // the combo's text; a range name of the input (Arg) or "Off"
    ElementState,      // "On" when the cached state is 1
    ElementRatio,      // the cached thousandths as the shortest decimal; a decimal, else Fallback
};

// How a CurrentRange word is looked up.
enum class CurrentSearch {
    CurrentOnly,    // the current names; a word that names none gives index 0 (class 1)
    CurrentOnlyTop, // the current names; none gives the top range (the E edition)
    AllInputs,      // position by position the current, Ext1 and Ext2 names; none gives the top current range
};

struct ConfigColumn {
    std::string Name;
    int Width = 0;
    ColumnKind Kind = ColumnKind::Choice;
    int Field = 0;
    std::span<const std::string_view> Words;
    int Fallback = 0;
    int Arg = 0;
};

// The columns of a layout's SystemConfiguration section: one block, or two on classes 3 and 4
// (block 0 and 1). The sync words of classes 3 and 4 differ, so those tables are per class.
int SysConfigBlockCount(SysConfigLayout layout);
const std::vector<ConfigColumn>& SysConfigColumns(SysConfigLayout layout, int modelClass, int block = 0);
// The Integrator section's five columns.
const std::vector<ConfigColumn>& IntegratorColumns(SysConfigLayout layout);
// The entry of a field in a table, for tables made from another one's entries; nothing when
// the table has none.
const ConfigColumn* FindColumn(const std::vector<ConfigColumn>& table, int field);

// What the range names of the columns are looked up in: the range tables of a class (the E
// edition's are class 2's) and the edition's current window; the crest factor is the value of
// the CrestFactor column.
struct RangeWordContext {
    int ModelClass = 1;
    bool HighCurrent = false;
};
RangeTableChoice RangeWordsOf(const RangeWordContext& context, const ConfigValues& values);

// The word a column writes from the values.
std::string ColumnWord(const ConfigColumn& column, const ConfigValues& values,
                       const RangeWordContext& context);
// Reads a column's word into the values; the columns before it in the table have been read.
void ReadColumnWord(const ConfigColumn& column, std::string_view word, ConfigValues& values,
                    const RangeWordContext& context);
// The CurrentRange word read named no range and was taken for the top current range (every search
// but the class 1 one's): the top range then stands for the range in use before the file too.
bool CurrentRangeReadAsTop(const ConfigColumn& column, const ConfigValues& values);

// The word lists of the file, which are its own vocabulary (the tests hold them). The display
// pages are the names the display page combo offers.
namespace ConfigWords {
std::span<const std::string_view> DisplayPages(SysConfigLayout layout);
std::span<const std::string_view> SyncSources(int modelClass);
std::span<const std::string_view> DAItems();
std::span<const std::string_view> DAElements();
} // namespace ConfigWords
