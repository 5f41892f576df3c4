// The column tables of the four layouts and the writing and reading of one column's word.
#include "config/SysConfigColumns.h"

#include <algorithm>

#include "common/NumberText.h"
#include "config/ConfigText.h"
#include "settings/AnalogOutputItems.h"
#include "settings/DisplayPages.h"
#include "settings/RatioText.h"

namespace {

using Words = std::span<const std::string_view>;

// The one model name of class 2 that SysConfigLayoutOf gives the Class2E layout; the match is
// exact.
constexpr std::string_view kEEdition = "QEL-4201E";

// In this and the following word lists the position of a word is the item number kept in
// ConfigValues. Reordering a list or inserting a word changes what a stored item means, and the
// fallback positions in the tables below would point at other words.
constexpr std::array<std::string_view, 3> kMeasModes1{"DC", "AC", "AC+DC"};
constexpr std::array<std::string_view, 4> kMeasModes{"DC", "AC", "AC+DC", "V-MEAN"};
constexpr std::array<std::string_view, 2> kCrestFactors1{"CF3", "CF6"};
constexpr std::array<std::string_view, 3> kCrestFactors{"CF3", "CF6", "CF6A"};
constexpr std::array<std::string_view, 3> kSyncSourceWords{"V", "I", "Off"};
// "On" is item 0 and "Off" item 1 here, the reverse of the tick columns, where the value 1 is
// written as "On".
constexpr std::array<std::string_view, 2> kOnOff{"On", "Off"};
constexpr std::array<std::string_view, 3> kHarmonicsWords{"IEC", "CSA", "Off"};
constexpr std::array<std::string_view, 7> kAverages1{"1", "2", "4", "8", "16", "32", "64"};
constexpr std::array<std::string_view, 4> kAvgCounts{"8", "16", "32", "64"};
constexpr std::array<std::string_view, 9> kUpdateRates{"0.1s", "0.25s", "0.5s", "1s",  "2s",
                                                       "5s",   "10s",   "20s",  "Auto"};
constexpr std::array<std::string_view, 4> kTimeOuts{"1s", "5s", "10s", "20s"};
constexpr std::array<std::string_view, 2> kAvgTypes{"Linear", "Exponent"};
constexpr std::array<std::string_view, 3> kExtStates{"OFF", "Ext1", "Ext2"};
constexpr std::array<std::string_view, 2> kDAFormats{"Normal", "Integrator"};
constexpr std::array<std::string_view, 4> kElementChoices{"All", "1", "2", "3"};
// The positions also serve as the items that DAPresetItem supplies when a channel word is unknown,
// so this order has to agree with the presets.
constexpr std::array<std::string_view, 18> kDAItemWords{"V",   "I",   "P",   "VA",  "VAR", "PF",
                                                        "DEG", "VHz", "IHz", "Vpk", "Ipk", "WP",
                                                        "WP+", "WP-", "q",   "q+",  "q-",  "Off"};
constexpr std::array<std::string_view, 4> kDAElementWords{"1", "2", "3", "Sigma"};
constexpr std::array<std::string_view, 6> kSyncWords3{"V1", "V2", "V3", "I1", "I2", "I3"};
// Class 4 has no entries for element 2, so item 1 is "V3" here but "V2" in the class 3 list.
constexpr std::array<std::string_view, 4> kSyncWords4{"V1", "V3", "I1", "I3"};
constexpr std::array<std::string_view, 2> kIntegModes1{"Manual", "Standard"};
constexpr std::array<std::string_view, 3> kIntegModes{"Manual", "Standard", "Continuous"};
constexpr std::array<std::string_view, 2> kIntegFunctions{"Watt", "Ampere"};

// Defaults of the ratios a word that is no decimal gives, in thousandths.
constexpr int kRatioFallback = 1000;
// Ten as a ratio, since ratios are counted in thousandths. The three fallbacks after it are plain
// numbers.
constexpr int kExt2RatioFallback = 10000;
constexpr int kHarmOrderFallback = 50;
constexpr int kDAHoursFallback = 1;
// These numbers run parallel to the words of kAverages1: 16 is at position 4 in both.
// ReadColumnWord finds the item here and ColumnWord writes the word from the other list, so the
// two must change together.
constexpr std::array<int, 7> kAverageValues1{1, 2, 4, 8, 16, 32, 64};
// Parallel to kAvgCounts in the same way; 32 is item 2 in both.
constexpr std::array<int, 4> kAvgCountValues{8, 16, 32, 64};

// The word list is handed on as a span and not copied, so it must outlive the table. What `arg`
// means depends on the kind: a DA channel number, a RangeInput or a CurrentSearch.
ConfigColumn Column(std::string name, int width, ColumnKind kind, int field, Words words = {},
                    int fallback = 0, int arg = 0)
{
    return ConfigColumn{std::move(name), width, kind, field, words, fallback, arg};
}

// `fallback` is a position in `words`, taken by ReadColumnWord when the word read is not in the
// list.
ConfigColumn ChoiceColumn(std::string name, int width, int field, Words words, int fallback)
{
    return Column(std::move(name), width, ColumnKind::Choice, field, words, fallback);
}

// The fallback 1 is "Off", so an unknown word switches the setting off.
ConfigColumn OnOffColumn(std::string name, int width, int field)
{
    return ChoiceColumn(std::move(name), width, field, kOnOff, 1);
}

// No word list or fallback is needed: any word but "On" reads as 0.
ConfigColumn TickColumn(std::string name, int width, int field)
{
    return Column(std::move(name), width, ColumnKind::Tick, field);
}

// The input is stored twice: it selects the field, and as `Arg` it selects the entry of
// `values.Kept` and the captions that make up the list.
ConfigColumn KeptColumn(std::string name, int width, RangeInput input)
{
    return Column(std::move(name), width, ColumnKind::KeptList, ConfigField::KeptList(input), {}, 0,
                  static_cast<int>(input));
}

// The input in `Arg` tells ReadColumnWord which captions the word is checked against.
ConfigColumn PeakOverColumn(std::string name, int width, RangeInput input)
{
    return Column(std::move(name), width, ColumnKind::PeakOver, ConfigField::PeakOver(input), {}, 0,
                  static_cast<int>(input));
}

// CrestFactor stands before the range columns because ReadColumnWord looks up range captions by
// the crest factor already in the values. Reading the columns in table order therefore has it in
// place. An unknown current range falls back to the first range here, as the search is
// CurrentOnly.
std::vector<ConfigColumn> Class1Table()
{
    namespace F = ConfigField;
    return {
        ChoiceColumn("MeasureMode", 12, F::MeasMode, kMeasModes1, 2),
        ChoiceColumn("CrestFactor", 11, F::CrestFactor, kCrestFactors1, 1),
        Column("VoltageRange", 12, ColumnKind::VoltRange, F::VoltRange),
        Column("CurrentRange", 12, ColumnKind::CurrentRange, F::CurrentRange, {}, 0,
               static_cast<int>(CurrentSearch::CurrentOnly)),
        ChoiceColumn("SyncSource", 10, F::SyncSource, kSyncSourceWords, 2),
        OnOffColumn("Filter", 6, F::Filter),
        OnOffColumn("AutoZero", 8, F::AutoZero),
        ChoiceColumn("Harmonics", 9, F::Harmonics, kHarmonicsWords, 2),
        Column("Average", 7, ColumnKind::AverageClass1, F::Average, kAverages1),
        TickColumn("PTState", 7, F::PTState),
        Column("PTRatio", 7, ColumnKind::Text, F::PTRatio),
        TickColumn("CTState", 7, F::CTState),
        Column("CTRatio", 7, ColumnKind::Text, F::CTRatio),
        OnOffColumn("ShowLCDScreen", 13, F::LCDScreen),
        Column("DisplayPage", 13, ColumnKind::ComboWord, F::DisplayPage,
               ConfigWords::DisplayPages(SysConfigLayout::Class1), 0),
        TickColumn("GraphVA", 7, F::GraphVA),
        TickColumn("GraphHarmonics", 14, F::GraphHarmonics),
        OnOffColumn("MaxHold", 7, F::MaxHold),
        TickColumn("V/A_RangeSkippingConfig", 23, F::RangeSkipping),
        KeptColumn("VoltageConfig", 30, RangeInput::Voltage),
        KeptColumn("CurrentConfig", 55, RangeInput::Current),
    };
}

// The fallbacks differ from class 1: an unknown measure mode becomes "V-MEAN" and an unknown crest
// factor "CF6A", the last words of the longer lists. The current range word may also name a range
// of an external input, since the search is AllInputs.
std::vector<ConfigColumn> Class2Table()
{
    namespace F = ConfigField;
    std::vector<ConfigColumn> table = {
        ChoiceColumn("MeasureMode", 12, F::MeasMode, kMeasModes, 3),
        ChoiceColumn("CrestFactor", 11, F::CrestFactor, kCrestFactors, 2),
        Column("VoltageRange", 12, ColumnKind::VoltRange, F::VoltRange),
        Column("CurrentRange", 12, ColumnKind::CurrentRange, F::CurrentRange, {}, 0,
               static_cast<int>(CurrentSearch::AllInputs)),
        ChoiceColumn("SyncSource", 10, F::SyncSource, kSyncSourceWords, 2),
        OnOffColumn("LineFilter", 11, F::LineFilter),
        OnOffColumn("FreqFilter", 11, F::FreqFilter),
        ChoiceColumn("Harmonics", 10, F::Harmonics, kHarmonicsWords, 2),
        Column("HarmonicsOrder", 15, ColumnKind::WholeNumber, F::HarmOrder, {}, kHarmOrderFallback),
        OnOffColumn("AutoZero", 9, F::AutoZero),
        OnOffColumn("MaxHold", 8, F::MaxHold),
        ChoiceColumn("UpdateRate", 11, F::UpdateRate, kUpdateRates, 1),
        ChoiceColumn("TimeOut", 8, F::TimeOut, kTimeOuts, 0),
        OnOffColumn("AverageState", 13, F::AvgState),
        ChoiceColumn("AverageType", 12, F::AvgType, kAvgTypes, 0),
        Column("AverageCount", 13, ColumnKind::AverageCount, F::AvgCount, kAvgCounts),
        TickColumn("VTState", 8, F::VTState),
        Column("VTRatio", 8, ColumnKind::DecimalNumber, F::VTRatio, {}, kRatioFallback),
        TickColumn("CTState", 8, F::ScalingCTState),
        Column("CTRatio", 8, ColumnKind::DecimalNumber, F::ScalingCTRatio, {}, kRatioFallback),
        TickColumn("SFState", 8, F::SFState),
        Column("SFRatio", 8, ColumnKind::DecimalNumber, F::SFRatio, {}, kRatioFallback),
        ChoiceColumn("ExtState", 9, F::ExtState, kExtStates, 0),
        Column("Ext1Ratio", 10, ColumnKind::DecimalNumber, F::Ext1Ratio, {}, kRatioFallback),
        Column("Ext2Ratio", 10, ColumnKind::DecimalNumber, F::Ext2Ratio, {}, kExt2RatioFallback),
        ChoiceColumn("DA_Format", 10, F::DAFormat, kDAFormats, 0),
        Column("DA_Rated_Integ(HH)", 19, ColumnKind::WholeNumber, F::DAIntegHH, {}, kDAHoursFallback),
        Column("DA_Rated_Integ(MM)", 19, ColumnKind::WholeNumber, F::DAIntegMM, {}, 0),
        Column("DA_Rated_Integ(SS)", 19, ColumnKind::WholeNumber, F::DAIntegSS, {}, 0),
    };
    // Channels count from 1, and the number is passed on as `Arg` for the preset lookup. These
    // columns follow DA_Format because the preset for an unknown word depends on the format
    // already read.
    for (int channel = 1; channel <= kDAChannels2; ++channel)
        table.push_back(Column("DA_Ch" + std::to_string(channel), 7, ColumnKind::DAChannelWord,
                               F::DAChannel(channel), kDAItemWords, 0, channel));
    std::vector<ConfigColumn> rest = {
        OnOffColumn("ShowLCDScreen", 14, F::LCDScreen),
        Column("DisplayPage", 21, ColumnKind::ComboWord, F::DisplayPage,
               ConfigWords::DisplayPages(SysConfigLayout::Class2), 0),
        TickColumn("GraphVA", 8, F::GraphVA),
        TickColumn("GraphHarmonics", 14, F::GraphHarmonics),
        TickColumn("V/A/Ext_RangeSkippingConfig", 28, F::RangeSkipping),
        KeptColumn("VoltageConfig", 30, RangeInput::Voltage),
        PeakOverColumn("VoltagePeakOver", 15, RangeInput::Voltage),
        KeptColumn("CurrentConfig", 55, RangeInput::Current),
        PeakOverColumn("CurrentPeakOver", 16, RangeInput::Current),
        KeptColumn("Ext1Config", 15, RangeInput::Ext1),
        PeakOverColumn("Ext1PeakOver", 13, RangeInput::Ext1),
        KeptColumn("Ext2Config", 32, RangeInput::Ext2),
        PeakOverColumn("Ext2PeakOver", 13, RangeInput::Ext2),
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

// The E edition keeps the class 2 columns of the hardware it has, in the same order; a few of
// them differ in width, name, word list or lookup.
std::vector<ConfigColumn> Class2ETable()
{
    namespace F = ConfigField;
    // This list fixes both the choice and the order of the E columns. The ratio, external input
    // and DA columns of class 2 are left out.
    static constexpr std::array<int, 25> kFields{
        F::MeasMode,      F::CrestFactor, F::VoltRange,    F::CurrentRange,  F::SyncSource,
        F::LineFilter,    F::FreqFilter,  F::Harmonics,    F::HarmOrder,     F::AutoZero,
        F::MaxHold,       F::UpdateRate,  F::TimeOut,      F::AvgState,      F::AvgType,
        F::AvgCount,      F::LCDScreen,   F::DisplayPage,  F::GraphVA,       F::GraphHarmonics,
        F::RangeSkipping, F::VoltConfig,  F::VoltPeakOver, F::CurrentConfig, F::CurrentPeakOver};
    const std::vector<ConfigColumn> class2 = Class2Table();
    std::vector<ConfigColumn> table;
    for (int field : kFields) {
        // The column is a copy, so the changes below do not reach the class 2 table. The lookup
        // result is dereferenced without a test: a field listed above must have a column in
        // Class2Table.
        ConfigColumn column = *FindColumn(class2, field);
        switch (field) {
        case F::CurrentRange:
            // Only the current input is searched, and an unknown word selects the highest range
            // instead of the first one.
            column.Arg = static_cast<int>(CurrentSearch::CurrentOnlyTop);
            break;
        case F::DisplayPage:
            column.Words = ConfigWords::DisplayPages(SysConfigLayout::Class2E);
            break;
        case F::GraphHarmonics:
            column.Width = 15;
            break;
        case F::RangeSkipping:
            column.Name = "V/A_RangeSkippingConfig";
            column.Width = 25;
            break;
        default:
            break;
        }
        table.push_back(column);
    }
    return table;
}

// The class matters only for the words of the two sync columns; names, widths and order are the
// same for classes 3 and 4.
std::vector<ConfigColumn> MultiBlock1Table(int modelClass)
{
    namespace F = ConfigField;
    const Words sync = ConfigWords::SyncSources(modelClass);
    std::vector<ConfigColumn> table = {
        ChoiceColumn("MeasureMode", 12, F::MeasMode, kMeasModes, 3),
        ChoiceColumn("CrestFactor", 11, F::CrestFactor, kCrestFactors, 2),
        Column("VoltageRange", 12, ColumnKind::VoltRange, F::VoltRange),
        Column("CurrentRange", 12, ColumnKind::CurrentRange, F::CurrentRange, {}, 0,
               static_cast<int>(CurrentSearch::AllInputs)),
        ChoiceColumn("SyncSource", 10, F::SyncSource, kSyncSourceWords, 2),
        OnOffColumn("LineFilter", 11, F::LineFilter),
        OnOffColumn("FreqFilter", 11, F::FreqFilter),
        ChoiceColumn("Harmonics", 10, F::Harmonics, kHarmonicsWords, 2),
        Column("HarmonicsOrder", 15, ColumnKind::WholeNumber, F::HarmOrder, {}, kHarmOrderFallback),
        Column("HarmonicsSync", 14, ColumnKind::ComboWord, F::HarmSync, sync, 0),
        OnOffColumn("AutoZero", 8, F::AutoZero),
        OnOffColumn("MaxHold", 7, F::MaxHold),
        ChoiceColumn("UpdateRate", 10, F::UpdateRate, kUpdateRates, 1),
        ChoiceColumn("TimeOut", 7, F::TimeOut, kTimeOuts, 0),
        Column("TimeOutSync", 11, ColumnKind::ComboWord, F::TimeOutSync, sync, 0),
        OnOffColumn("AVG_State", 9, F::AvgState),
        ChoiceColumn("AVG_Type", 8, F::AvgType, kAvgTypes, 0),
        Column("Avg_Count", 9, ColumnKind::AverageCountMulti, F::AvgCount, kAvgCounts),
        ChoiceColumn("RatioElemCh", 11, F::RatioElement, kElementChoices, 0),
    };
    // States at the even entries, ratios at the odd ones.
    static constexpr std::array<const char*, ConfigField::kScalingEntries> kScalingNames{
        "VT_State", "VT_Ratio", "CT_State", "CT_Ratio", "SF_State", "SF_Ratio"};
    // Slot 0 gets the suffix "A", and the other slots their element number. The order matches
    // kElementChoices, where item 0 is "All".
    static constexpr std::array<const char*, ConfigField::kElementSlots> kElementSuffixes{"A", "1", "2", "3"};
    // The entries of one slot stay together: VT_StateA, VT_RatioA and so on to SF_RatioA, then
    // VT_State1. The kind alternates with the entry number, and the ratio fallback passed to the
    // state columns has no effect, as ElementState does not use it.
    for (int element = 0; element < ConfigField::kElementSlots; ++element)
        for (int entry = 0; entry < ConfigField::kScalingEntries; ++entry)
            table.push_back(Column(std::string(kScalingNames[static_cast<size_t>(entry)]) +
                                       kElementSuffixes[static_cast<size_t>(element)],
                                   9, entry % 2 == 0 ? ColumnKind::ElementState : ColumnKind::ElementRatio,
                                   F::Scaling(element, entry), {}, kRatioFallback));
    table.push_back(ChoiceColumn("ExtState", 8, F::ExtState, kExtStates, 0));
    table.push_back(ChoiceColumn("ExtElemCh", 9, F::ExtElement, kElementChoices, 0));
    // The names come out as Ext1Ratio_A, Ext2Ratio_A, Ext1Ratio_1 and so on. An unreadable ratio
    // becomes 1 for Ext1 and 10 for Ext2.
    for (int element = 0; element < ConfigField::kElementSlots; ++element)
        for (int x = 0; x < ConfigField::kSensorEntries; ++x)
            table.push_back(Column("Ext" + std::to_string(x + 1) + "Ratio_" +
                                       kElementSuffixes[static_cast<size_t>(element)],
                                   11, ColumnKind::ElementRatio, F::SensorRatio(element, x), {},
                                   x == 0 ? kRatioFallback : kExt2RatioFallback));
    return table;
}

// The second block is shared by classes 3 and 4. As in class 2, DA_Format comes before the
// channels whose presets depend on it.
std::vector<ConfigColumn> MultiBlock2Table()
{
    namespace F = ConfigField;
    std::vector<ConfigColumn> table = {
        ChoiceColumn("DA_Format", 12, F::DAFormat, kDAFormats, 0),
        Column("DA_Integ(HH)", 12, ColumnKind::WholeNumber, F::DAIntegHH, {}, kDAHoursFallback),
        Column("DA_Integ(MM)", 12, ColumnKind::WholeNumber, F::DAIntegMM, {}, 0),
        Column("DA_Integ(SS)", 12, ColumnKind::WholeNumber, F::DAIntegSS, {}, 0),
    };
    // Each channel word is followed directly by the word of its element, as DA_Ch1, Elem1, DA_Ch2,
    // Elem2. Both carry the channel number, since their presets are looked up by it.
    for (int channel = 1; channel <= kDAChannels34; ++channel) {
        table.push_back(Column("DA_Ch" + std::to_string(channel), 7, ColumnKind::DAChannelWord,
                               F::DAChannel(channel), kDAItemWords, 0, channel));
        table.push_back(Column("Elem" + std::to_string(channel), 6, ColumnKind::DAElementWord,
                               F::DAElement(channel), kDAElementWords, 0, channel));
    }
    std::vector<ConfigColumn> rest = {
        OnOffColumn("ShowLCDScreen", 14, F::LCDScreen),
        Column("DisplayPage", 21, ColumnKind::ComboWord, F::DisplayPage,
               ConfigWords::DisplayPages(SysConfigLayout::MultiElement), 0),
        TickColumn("GraphVA", 8, F::GraphVA),
        TickColumn("GraphHarmonics", 14, F::GraphHarmonics),
        TickColumn("V/A/Ext_RangeSkippingConfig", 28, F::RangeSkipping),
        KeptColumn("VoltConfig", 35, RangeInput::Voltage),
        PeakOverColumn("VoltPeakOver", 12, RangeInput::Voltage),
        KeptColumn("CurrentConfig", 25, RangeInput::Current),
        PeakOverColumn("CurrentPeakOver", 16, RangeInput::Current),
        KeptColumn("Ext1Config", 15, RangeInput::Ext1),
        PeakOverColumn("Ext1PeakOver", 13, RangeInput::Ext1),
        KeptColumn("Ext2Config", 32, RangeInput::Ext2),
        PeakOverColumn("Ext2PeakOver", 13, RangeInput::Ext2),
    };
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

// Class 1 has a narrower Mode column without "Continuous". An unknown mode becomes "Standard" on
// class 1 and "Continuous" elsewhere, and an unknown function becomes "Ampere". The three time
// fields are plain texts and are not checked on reading.
std::vector<ConfigColumn> IntegratorTable(bool class1)
{
    namespace F = ConfigField;
    return {
        class1 ? ChoiceColumn("Mode", 9, F::IntegMode, kIntegModes1, 1)
               : ChoiceColumn("Mode", 11, F::IntegMode, kIntegModes, 2),
        ChoiceColumn("Function", 8, F::IntegFunction, kIntegFunctions, 1),
        Column("SetTime_HH", 10, ColumnKind::Text, F::IntegHH),
        Column("SetTime_MM", 10, ColumnKind::Text, F::IntegMM),
        Column("SetTime_SS", 10, ColumnKind::Text, F::IntegSS),
    };
}

// The comparison is exact, upper and lower case included, so "on" is not found in a list that
// holds "On". The callers replace the -1 with their fallback or preset.
int PositionOf(Words words, std::string_view word)
{
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == word)
            return static_cast<int>(i);
    return -1;
}

// An item outside the list, a negative one included, gives the last word: item 5 of the on/off
// list is written as "Off". An empty list gives an empty word.
std::string_view ItemWord(Words words, int item)
{
    if (words.empty())
        return {};
    if (item < 0 || static_cast<size_t>(item) >= words.size())
        return words.back();
    return words[static_cast<size_t>(item)];
}

// Returns the position of `value` in `counts`, not a quantity; -1 when it is not there. For 16 in
// the class 1 averages that is 4.
int Count(int value, std::span<const int> counts)
{
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] == value)
            return static_cast<int>(i);
    return -1;
}

// The way back from the stored current input to the range kind, where any number but 1 and 2 means
// the direct current input. It must agree with the subtraction in ReadCurrentRange that produces
// the number.
RangeInput InputOfCurrentInput(int currentInput)
{
    return currentInput == 1 ? RangeInput::Ext1
                             : (currentInput == 2 ? RangeInput::Ext2 : RangeInput::Current);
}

// Sets the input and the range from one caption. The auto flag is the caller's business, and the
// caller has already dealt with "Auto".
void ReadCurrentRange(const ConfigColumn& column, std::string_view word, ConfigValues& values,
                      const RangeTableChoice& choice)
{
    namespace F = ConfigField;
    const auto search = static_cast<CurrentSearch>(column.Arg);
    const int currents = RangeCount(RangeInput::Current, choice.ModelClass);
    // Assumed matched from the start; only the fallback at the end of the method takes it back, so
    // the early returns need not set it.
    values.CurrentRangeMatched = true;
    if (search == CurrentSearch::AllInputs) {
        // The range number runs outside and the inputs inside, so the first range of all three
        // inputs is tried before the second of any. If a caption occurs more than once, the lowest
        // range wins, and at equal range the current input wins before Ext1 and Ext2.
        for (int index = 0; index < currents; ++index) {
            for (RangeInput input : {RangeInput::Current, RangeInput::Ext1, RangeInput::Ext2}) {
                if (RangeCaption(input, choice, index) == word) {
                    // Gives 0 for Current, 1 for Ext1 and 2 for Ext2. This needs the three
                    // enumerators to stay consecutive and in this order.
                    values.Value[F::CurrentInput] =
                        static_cast<int>(input) - static_cast<int>(RangeInput::Current);
                    values.Value[F::CurrentRange] = index;
                    return;
                }
            }
        }
    } else {
        const int index = RangeOfCaption(RangeInput::Current, choice, word);
        values.Value[F::CurrentInput] = 0;
        if (index >= 0) {
            values.Value[F::CurrentRange] = index;
            return;
        }
    }
    // An unknown caption selects the direct current input, with the first range for CurrentOnly
    // and the highest range for the other two searches.
    values.Value[F::CurrentInput] = 0;
    values.Value[F::CurrentRange] = search == CurrentSearch::CurrentOnly ? 0 : currents - 1;
    values.CurrentRangeMatched = false;
}

} // namespace

// Tells a highest range that was really named in the file from one put in for an unknown caption.
// Columns with the CurrentOnly search fall back to the first range, so for them the answer is
// false.
bool CurrentRangeReadAsTop(const ConfigColumn& column, const ConfigValues& values)
{
    return !values.CurrentRangeMatched &&
           static_cast<CurrentSearch>(column.Arg) != CurrentSearch::CurrentOnly;
}

// The model name counts only within class 2. Any class other than 1 and 2 gets the layout with two
// blocks.
SysConfigLayout SysConfigLayoutOf(int modelClass, std::string_view modelName)
{
    if (modelClass == 1)
        return SysConfigLayout::Class1;
    if (modelClass == 2)
        return modelName == kEEdition ? SysConfigLayout::Class2E : SysConfigLayout::Class2;
    return SysConfigLayout::MultiElement;
}

int SysConfigBlockCount(SysConfigLayout layout) { return layout == SysConfigLayout::MultiElement ? 2 : 1; }

// `modelClass` and `block` matter only for the multi-element layout; the others have a single
// table. Blocks count from 0, and block 1 is the same table for classes 3 and 4.
const std::vector<ConfigColumn>& SysConfigColumns(SysConfigLayout layout, int modelClass, int block)
{
    // The tables are built together on the first call and kept until the program ends, so the
    // returned references, and pointers from FindColumn into them, stay valid.
    static const std::vector<ConfigColumn> class1 = Class1Table();
    static const std::vector<ConfigColumn> class2 = Class2Table();
    static const std::vector<ConfigColumn> class2E = Class2ETable();
    static const std::vector<ConfigColumn> multi3 = MultiBlock1Table(3);
    static const std::vector<ConfigColumn> multi4 = MultiBlock1Table(4);
    static const std::vector<ConfigColumn> multi2 = MultiBlock2Table();
    switch (layout) {
    case SysConfigLayout::Class1:
        return class1;
    case SysConfigLayout::Class2:
        return class2;
    case SysConfigLayout::Class2E:
        return class2E;
    case SysConfigLayout::MultiElement:
        break;
    }
    if (block == 1)
        return multi2;
    return modelClass == 4 ? multi4 : multi3;
}

// The pointer leads into `table` and lives no longer than it; nothing is returned as a null
// pointer when no column has the field. If several columns had the same field, the first would be
// found.
const ConfigColumn* FindColumn(const std::vector<ConfigColumn>& table, int field)
{
    auto it =
        std::find_if(table.begin(), table.end(), [field](const ConfigColumn& c) { return c.Field == field; });
    return it == table.end() ? nullptr : &*it;
}

const std::vector<ConfigColumn>& IntegratorColumns(SysConfigLayout layout)
{
    static const std::vector<ConfigColumn> class1 = IntegratorTable(true);
    static const std::vector<ConfigColumn> others = IntegratorTable(false);
    return layout == SysConfigLayout::Class1 ? class1 : others;
}

// The crest factor comes from the values being written or read and not from the context. It must
// therefore be in `values` before a range word is turned into a number or back.
RangeTableChoice RangeWordsOf(const RangeWordContext& context, const ConfigValues& values)
{
    RangeTableChoice choice;
    choice.ModelClass = context.ModelClass;
    // Item 0 names the CF3 ranges; any other (CF6 and CF6A) the CF6 ranges.
    choice.CF6 = values.Value[ConfigField::CrestFactor] != 0;
    choice.HighCurrent = context.HighCurrent;
    return choice;
}

// The kind decides which half of the values counts: item and tick kinds are written from `Value`,
// text, number and combo kinds from `Text`. The combo kinds rely on ReadColumnWord, or whoever
// fills the values, keeping the text in step with the item.
std::string ColumnWord(const ConfigColumn& column, const ConfigValues& values,
                       const RangeWordContext& context)
{
    namespace F = ConfigField;
    const int value = values.Value[static_cast<size_t>(column.Field)];
    const std::string& text = values.Text[static_cast<size_t>(column.Field)];
    switch (column.Kind) {
    case ColumnKind::Choice:
    case ColumnKind::AverageClass1:
    case ColumnKind::AverageCount:
    case ColumnKind::AverageCountMulti:
        return std::string(ItemWord(column.Words, value));
    case ColumnKind::Tick:
    case ColumnKind::ElementState:
        // Only 1 counts as on; any other value is written as "Off".
        return value == 1 ? "On" : "Off";
    case ColumnKind::ComboWord:
    case ColumnKind::DAChannelWord:
    case ColumnKind::DAElementWord:
    case ColumnKind::Text:
    case ColumnKind::WholeNumber:
    case ColumnKind::DecimalNumber:
    case ColumnKind::PeakOver:
        return text;
    case ColumnKind::VoltRange:
        // "Auto" takes the place of the range word, so the range held behind it does not reach the
        // line.
        if (values.Value[F::VoltAuto] == 1)
            return "Auto";
        return std::string(RangeCaption(RangeInput::Voltage, RangeWordsOf(context, values), value));
    case ColumnKind::CurrentRange: {
        if (values.Value[F::CurrentAuto] == 1)
            return "Auto";
        // With the two current-only searches the stored current input is ignored, and the caption
        // comes from the direct current ranges.
        const bool allInputs = static_cast<CurrentSearch>(column.Arg) == CurrentSearch::AllInputs;
        const RangeInput input =
            allInputs ? InputOfCurrentInput(values.Value[F::CurrentInput]) : RangeInput::Current;
        return std::string(RangeCaption(input, RangeWordsOf(context, values), value));
    }
    case ColumnKind::KeptList: {
        const auto input = static_cast<RangeInput>(column.Arg);
        const RangeTableChoice choice = RangeWordsOf(context, values);
        const std::vector<bool>& kept = values.Kept[static_cast<size_t>(column.Arg)];
        std::string list;
        // A range beyond the end of the kept flags counts as not kept, so a short or empty vector
        // cannot be read past its end. The captions are joined by commas without blanks.
        for (int range = 0; range < RangeCount(input, context.ModelClass); ++range) {
            if (static_cast<size_t>(range) >= kept.size() || !kept[static_cast<size_t>(range)])
                continue;
            if (!list.empty())
                list += ',';
            list += RangeCaption(input, choice, range);
        }
        return list;
    }
    case ColumnKind::ElementRatio:
        // The stored thousandths are written in their shortest form: 1500 becomes "1.5" and 1000
        // becomes "1".
        return ShortestThousandths(value);
    }
    return {};
}

// The counterpart of ColumnWord: any word is accepted, and what cannot be understood ends in a
// fallback rather than an error. Range words and DA presets depend on CrestFactor and DAFormat in
// `values`, so those columns have to be read earlier.
void ReadColumnWord(const ConfigColumn& column, std::string_view word, ConfigValues& values,
                    const RangeWordContext& context)
{
    namespace F = ConfigField;
    int& value = values.Value[static_cast<size_t>(column.Field)];
    std::string& text = values.Text[static_cast<size_t>(column.Field)];
    switch (column.Kind) {
    case ColumnKind::Choice: {
        const int position = PositionOf(column.Words, word);
        // An unknown measure mode in class 1, for example, gives position 2, which is "AC+DC".
        value = position >= 0 ? position : column.Fallback;
        return;
    }
    case ColumnKind::ComboWord:
    case ColumnKind::DAChannelWord:
    case ColumnKind::DAElementWord: {
        int position = PositionOf(column.Words, word);
        if (position < 0) {
            // Any format value but 1 is treated as format 0 for the presets.
            const int format = values.Value[F::DAFormat] == 1 ? 1 : 0;
            // A plain combo falls back to a fixed item of its column. An unknown DA channel or
            // element word gets the preset of that channel, whose number the column carries in
            // `Arg`.
            position = column.Kind == ColumnKind::ComboWord
                           ? column.Fallback
                           : (column.Kind == ColumnKind::DAChannelWord
                                  ? DAPresetItem(format, context.ModelClass, column.Arg)
                                  : DAPresetElement(column.Arg));
        }
        // The combo then shows the word of its item.
        value = position;
        // The text is taken from the list and not from the word read, so item and text agree after
        // a fallback too.
        text = std::string(ItemWord(column.Words, position));
        return;
    }
    case ColumnKind::Tick:
    case ColumnKind::ElementState:
        value = word == "On" ? 1 : 0;
        return;
    case ColumnKind::Text:
        // Turns the placeholder that RightJustified writes for an empty text back into an empty
        // text; other words are kept unchecked.
        text = std::string(NullToEmpty(word));
        return;
    case ColumnKind::WholeNumber:
        // The number is kept as text after passing through an int. In HarmonicsOrder a word such
        // as "abc" becomes "50".
        text = std::to_string(WholeNumberOf(word).value_or(column.Fallback));
        return;
    case ColumnKind::DecimalNumber:
        // The fallback goes through the same formatting as a number that was read, so both end up
        // in the same form.
        text = ThousandthsText(DecimalThousandthsOf(word).value_or(column.Fallback));
        return;
    case ColumnKind::AverageClass1: {
        // Three outcomes: "16" is found and gives item 4, "5" is a number but no count and gives
        // item 1, the word "2", and "Off" is no number and gives item 0, the word "1".
        if (IsNumericText(0, word) != 1) {
            value = 0;
            return;
        }
        // Digits too many for a number are a number of no count.
        const std::optional<int> number = WholeNumberOf(word);
        const int item = number ? Count(*number, kAverageValues1) : -1;
        value = item >= 0 ? item : 1;
        return;
    }
    case ColumnKind::AverageCount:
    case ColumnKind::AverageCountMulti: {
        // A word that is no number selects item 0, the count 8, on both kinds.
        if (IsNumericText(0, word) != 1) {
            value = 0;
            return;
        }
        const std::optional<int> number = WholeNumberOf(word);
        const int item = number ? Count(*number, kAvgCountValues) : -1;
        // "32" gives item 2. For a number that is no count, such as "10", the multi-element kind
        // goes to item 0, while the class 2 kind keeps the item it had before.
        if (item >= 0)
            value = item;
        else if (column.Kind == ColumnKind::AverageCountMulti)
            value = 0;
        return;
    }
    case ColumnKind::VoltRange: {
        // Only the flag is set; the range number held before stays as it was.
        if (word == "Auto") {
            values.Value[F::VoltAuto] = 1;
            return;
        }
        values.Value[F::VoltAuto] = 0;
        const int index = RangeOfCaption(RangeInput::Voltage, RangeWordsOf(context, values), word);
        // An unknown caption selects the first voltage range, with auto off.
        value = index >= 0 ? index : 0;
        return;
    }
    case ColumnKind::CurrentRange:
        // As with the voltage, "Auto" touches only its flag: range, input and the matched mark
        // keep their earlier values.
        if (word == "Auto") {
            values.Value[F::CurrentAuto] = 1;
            return;
        }
        values.Value[F::CurrentAuto] = 0;
        ReadCurrentRange(column, word, values, RangeWordsOf(context, values));
        return;
    case ColumnKind::KeptList: {
        const auto input = static_cast<RangeInput>(column.Arg);
        const RangeTableChoice choice = RangeWordsOf(context, values);
        const int ranges = RangeCount(input, context.ModelClass);
        // The flags get one entry per range of this class, all off at first, whatever size the
        // stored vector had.
        std::vector<bool> kept(static_cast<size_t>(ranges), false);
        bool any = false;
        size_t start = 0;
        // The test includes the end of the word, so an empty word makes one pass with an empty
        // name. For "a,b" the starts are 0 and 2, and the next start, 4, lies beyond the length 3
        // and ends the loop.
        while (start <= word.size()) {
            size_t comma = word.find(',', start);
            if (comma == std::string_view::npos)
                comma = word.size();
            // Blanks around a name are dropped first. A name that is no range is passed over
            // without spoiling the others in the list.
            const int range =
                RangeOfCaption(input, choice, TrimConfigText(word.substr(start, comma - start)));
            if (range >= 0) {
                kept[static_cast<size_t>(range)] = true;
                any = true;
            }
            start = comma + 1;
        }
        // A list that names no range of the kind (an empty list among them) keeps every range, so a
        // loaded set-up never leaves a kind without a range.
        if (!any)
            kept.assign(static_cast<size_t>(ranges), true);
        values.Kept[static_cast<size_t>(column.Arg)] = kept;
        return;
    }
    case ColumnKind::PeakOver: {
        const auto input = static_cast<RangeInput>(column.Arg);
        // The word must be a caption of this input under the crest factor in the values. Anything
        // else becomes "Off", and the word "Off" itself takes the same path.
        const bool range = RangeOfCaption(input, RangeWordsOf(context, values), word) >= 0;
        text = range ? std::string(word) : std::string("Off");
        return;
    }
    case ColumnKind::ElementRatio:
        // Kept as a number of thousandths, unlike the DecimalNumber kind, which stores a text:
        // "1.5" becomes 1500.
        value = DecimalThousandthsOf(word).value_or(column.Fallback);
        return;
    }
}

namespace ConfigWords {

// Only the E edition passes true as the second argument; the multi-element layout takes the class
// 3 words for class 4 as well.
std::span<const std::string_view> DisplayPages(SysConfigLayout layout)
{
    switch (layout) {
    case SysConfigLayout::Class1:
        return DisplayPageWords(1, false);
    case SysConfigLayout::Class2:
        return DisplayPageWords(2, false);
    case SysConfigLayout::Class2E:
        return DisplayPageWords(2, true);
    case SysConfigLayout::MultiElement:
        break;
    }
    return DisplayPageWords(3, false);
}

// Any class but 4 gets the six-word list of class 3. The spans point at constants with static
// lifetime, so tables can keep them.
std::span<const std::string_view> SyncSources(int modelClass)
{
    return modelClass == 4 ? Words(kSyncWords4) : Words(kSyncWords3);
}

std::span<const std::string_view> DAItems() { return kDAItemWords; }
std::span<const std::string_view> DAElements() { return kDAElementWords; }

} // namespace ConfigWords
