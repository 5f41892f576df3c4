// The columns of every layout: names and widths in order, every word each column knows and
// what any other word gives, and the range, list, ratio and D/A rules.
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "config/SysConfigColumns.h"

namespace {

namespace F = ConfigField;

// The expected heading and field width of one column; the order of a list of these is the order of
// the columns in the file.
struct NameWidth {
    std::string Name;
    int Width;
};

// A wrong count is reported without ending the test, so the loop stops at the shorter list and
// never indexes past either one. The index or name in the message shows where the two lists first
// part, which is what helps when a column is added in the middle.
void ExpectColumns(const std::vector<ConfigColumn>& columns, const std::vector<NameWidth>& expected)
{
    EXPECT_EQ(columns.size(), expected.size());
    for (size_t i = 0; i < std::min(columns.size(), expected.size()); ++i) {
        EXPECT_EQ(columns[i].Name, expected[i].Name) << i;
        EXPECT_EQ(columns[i].Width, expected[i].Width) << expected[i].Name;
    }
}

// What picks a set of columns and words. Kind and ModelClass choose the columns, while HighCurrent
// changes only the words of the current ranges, so it reaches the code under test through WordsOf
// and not through the column lookup.
struct Layout {
    SysConfigLayout Kind;
    int ModelClass;
    bool HighCurrent = false;
};

// Looks through the blocks of the layout in order and then the integrator columns, and takes the
// first match, so a name used twice would hide its later column. The reference returned points
// into the lists that SysConfigColumns and IntegratorColumns give, which therefore have to outlive
// the call.
const ConfigColumn& ColumnNamed(const Layout& layout, const std::string& name)
{
    for (int block = 0; block < SysConfigBlockCount(layout.Kind); ++block)
        for (const ConfigColumn& column : SysConfigColumns(layout.Kind, layout.ModelClass, block))
            if (column.Name == name)
                return column;
    for (const ConfigColumn& column : IntegratorColumns(layout.Kind))
        if (column.Name == name)
            return column;
    // After a failed lookup the caller still gets a valid column to refer to. It is static because
    // the reference outlives this function, and the failure recorded below marks the test as
    // failed even if later checks pass.
    static ConfigColumn none;
    ADD_FAILURE() << "no column " << name;
    return none;
}

// Gives the reading and writing calls the class number and the high current flag they choose words
// by. The E edition counts as class 2 here; what sets it apart is its own column list.
RangeWordContext WordsOf(const Layout& layout)
{
    return {layout.Kind == SysConfigLayout::Class2E ? 2 : layout.ModelClass, layout.HighCurrent};
}

// Reads one word of a column into values that hold the given crest factor item.
ConfigValues Read(const Layout& layout, const std::string& column, const std::string& word,
                  int crestFactor = 0, ConfigValues values = {})
{
    // This overwrites any crest factor already in the values passed in, so a test that needs
    // another one has to use the parameter. It is set before the word is read because range names
    // depend on it: "75V" is voltage range 3 at item 1 and no range at item 0.
    values.Value[F::CrestFactor] = crestFactor;
    ReadColumnWord(ColumnNamed(layout, column), word, values, WordsOf(layout));
    return values;
}

// Unlike Read, this sets no crest factor: the word is chosen by the one already in the values,
// which a test has to fill in first or take over from an earlier Read.
std::string Write(const Layout& layout, const std::string& column, const ConfigValues& values)
{
    return ColumnWord(ColumnNamed(layout, column), values, WordsOf(layout));
}

// Each layout pairs a file format with the class that uses it. Classes 3 and 4 share one format
// and differ in words such as the sync sources, and the last entry is class 3 again with the high
// current ranges.
const Layout kClass1{SysConfigLayout::Class1, 1};
const Layout kClass2{SysConfigLayout::Class2, 2};
const Layout kClass2E{SysConfigLayout::Class2E, 2};
const Layout kClass3{SysConfigLayout::MultiElement, 3};
const Layout kClass4{SysConfigLayout::MultiElement, 4};
const Layout kClass3High{SysConfigLayout::MultiElement, 3, true};

// A choice column: the words it writes for items 0, 1, ..., and the item any other word gives.
struct ChoiceCase {
    // The position of a word in Words is its item number, so the lists have to follow the order of
    // the control's items. Fallback is an item number too, not a position from the end.
    const char* Column;
    std::vector<const char*> Words;
    int Fallback;
};

// Checks a choice column both ways: each word reads to its item and is written back from it, an
// unknown word or one in the wrong case reads to the fallback, and for radio groups an item beyond
// the list writes the last word. The field number comes from the column itself, so the cases name
// only the heading.
void ExpectChoices(const Layout& layout, const std::vector<ChoiceCase>& cases)
{
    for (const ChoiceCase& c : cases) {
        const ConfigColumn& column = ColumnNamed(layout, c.Column);
        const int field = column.Field;
        // A radio group writes its item's word; a combo box writes its text.
        const bool radio = column.Kind == ColumnKind::Choice;
        for (size_t item = 0; item < c.Words.size(); ++item) {
            EXPECT_EQ(Read(layout, c.Column, c.Words[item]).Value[static_cast<size_t>(field)],
                      static_cast<int>(item))
                << c.Column << " " << c.Words[item];
            ConfigValues values;
            // For a radio group this number alone decides the word written, so the text is left
            // empty.
            values.Value[static_cast<size_t>(field)] = static_cast<int>(item);
            // For a combo box the word comes from the text, so it has to be supplied as the window
            // would hold it. Without this line the column would have no text to write.
            if (!radio)
                values.Text[static_cast<size_t>(field)] = c.Words[item];
            EXPECT_EQ(Write(layout, c.Column, values), c.Words[item]) << c.Column;
        }
        EXPECT_EQ(Read(layout, c.Column, "xyz").Value[static_cast<size_t>(field)], c.Fallback) << c.Column;
        // Words are compared exactly.
        std::string lower = c.Words[0];
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Words without capitals, such as "0.1s" or "1s", do not change in lower case and would
        // read to their own item, so the check applies only where the text differs.
        if (lower != c.Words[0]) {
            EXPECT_EQ(Read(layout, c.Column, lower).Value[static_cast<size_t>(field)], c.Fallback)
                << c.Column;
        }
        // An item past the words writes the last word ("any other").
        if (!radio)
            continue;
        // One past the end: for {"On", "Off"} this is item 2, which has no word of its own and is
        // written as "Off".
        ConfigValues past;
        past.Value[static_cast<size_t>(field)] = static_cast<int>(c.Words.size());
        EXPECT_EQ(Write(layout, c.Column, past), c.Words.back()) << c.Column;
    }
}

const std::vector<const char*> kOnOff{"On", "Off"};
// Nine rates, items 0 to 8, with "Auto" last. An unknown word gives item 1, "0.25s", and not the
// first or last entry as in most columns.
const std::vector<const char*> kUpdateRates{"0.1s", "0.25s", "0.5s", "1s", "2s", "5s", "10s", "20s", "Auto"};
const std::vector<const char*> kTimeOuts{"1s", "5s", "10s", "20s"};
// The numbers expected in the analog output test are positions in this list: 0 is V, 1 is I, 2 is
// P, 7 is VHz, 11 is WP, 14 is q and 17 is Off. An item put in the middle would shift all those
// after it.
const std::vector<const char*> kDAItems{"V",   "I",   "P",  "VA",  "VAR", "PF", "DEG", "VHz", "IHz",
                                        "Vpk", "Ipk", "WP", "WP+", "WP-", "q",  "q+",  "q-",  "Off"};

} // namespace

// The expected lists are written out in full instead of being built from the code under test, so
// that any change of a heading, a width or the order shows up here. Such a change alters the file
// format itself.
TEST(SysConfigColumns, NamesAndWidthsOfEveryLayoutInOrder)
{
    // Class 1 has a single Filter column where class 2 has LineFilter and FreqFilter, and it names
    // its voltage scaling PT where class 2 says VT. MaxHold stands near the end here, after the
    // graph columns.
    ExpectColumns(SysConfigColumns(SysConfigLayout::Class1, 1), {{"MeasureMode", 12},
                                                                 {"CrestFactor", 11},
                                                                 {"VoltageRange", 12},
                                                                 {"CurrentRange", 12},
                                                                 {"SyncSource", 10},
                                                                 {"Filter", 6},
                                                                 {"AutoZero", 8},
                                                                 {"Harmonics", 9},
                                                                 {"Average", 7},
                                                                 {"PTState", 7},
                                                                 {"PTRatio", 7},
                                                                 {"CTState", 7},
                                                                 {"CTRatio", 7},
                                                                 {"ShowLCDScreen", 13},
                                                                 {"DisplayPage", 13},
                                                                 {"GraphVA", 7},
                                                                 {"GraphHarmonics", 14},
                                                                 {"MaxHold", 7},
                                                                 {"V/A_RangeSkippingConfig", 23},
                                                                 {"VoltageConfig", 30},
                                                                 {"CurrentConfig", 55}});
    // Widths are not shared between classes even where the heading is the same: Harmonics is 9
    // wide in class 1 and 10 here, AutoZero 8 and 9. A column therefore cannot be moved from one
    // list to the other by name alone.
    ExpectColumns(SysConfigColumns(SysConfigLayout::Class2, 2), {{"MeasureMode", 12},
                                                                 {"CrestFactor", 11},
                                                                 {"VoltageRange", 12},
                                                                 {"CurrentRange", 12},
                                                                 {"SyncSource", 10},
                                                                 {"LineFilter", 11},
                                                                 {"FreqFilter", 11},
                                                                 {"Harmonics", 10},
                                                                 {"HarmonicsOrder", 15},
                                                                 {"AutoZero", 9},
                                                                 {"MaxHold", 8},
                                                                 {"UpdateRate", 11},
                                                                 {"TimeOut", 8},
                                                                 {"AverageState", 13},
                                                                 {"AverageType", 12},
                                                                 {"AverageCount", 13},
                                                                 {"VTState", 8},
                                                                 {"VTRatio", 8},
                                                                 {"CTState", 8},
                                                                 {"CTRatio", 8},
                                                                 {"SFState", 8},
                                                                 {"SFRatio", 8},
                                                                 {"ExtState", 9},
                                                                 {"Ext1Ratio", 10},
                                                                 {"Ext2Ratio", 10},
                                                                 {"DA_Format", 10},
                                                                 {"DA_Rated_Integ(HH)", 19},
                                                                 {"DA_Rated_Integ(MM)", 19},
                                                                 {"DA_Rated_Integ(SS)", 19},
                                                                 {"DA_Ch1", 7},
                                                                 {"DA_Ch2", 7},
                                                                 {"DA_Ch3", 7},
                                                                 {"DA_Ch4", 7},
                                                                 {"ShowLCDScreen", 14},
                                                                 {"DisplayPage", 21},
                                                                 {"GraphVA", 8},
                                                                 {"GraphHarmonics", 14},
                                                                 {"V/A/Ext_RangeSkippingConfig", 28},
                                                                 {"VoltageConfig", 30},
                                                                 {"VoltagePeakOver", 15},
                                                                 {"CurrentConfig", 55},
                                                                 {"CurrentPeakOver", 16},
                                                                 {"Ext1Config", 15},
                                                                 {"Ext1PeakOver", 13},
                                                                 {"Ext2Config", 32},
                                                                 {"Ext2PeakOver", 13}});
    // This is the class 2 list without the scaling, external sensor and analog output columns,
    // which brings 46 columns down to 25. Two more things differ: GraphHarmonics is 15 wide
    // instead of 14, and the range skipping heading loses its "/Ext" and is 25 wide instead of 28.
    ExpectColumns(SysConfigColumns(SysConfigLayout::Class2E, 2),
                  {{"MeasureMode", 12},    {"CrestFactor", 11},     {"VoltageRange", 12},
                   {"CurrentRange", 12},   {"SyncSource", 10},      {"LineFilter", 11},
                   {"FreqFilter", 11},     {"Harmonics", 10},       {"HarmonicsOrder", 15},
                   {"AutoZero", 9},        {"MaxHold", 8},          {"UpdateRate", 11},
                   {"TimeOut", 8},         {"AverageState", 13},    {"AverageType", 12},
                   {"AverageCount", 13},   {"ShowLCDScreen", 14},   {"DisplayPage", 21},
                   {"GraphVA", 8},         {"GraphHarmonics", 15},  {"V/A_RangeSkippingConfig", 25},
                   {"VoltageConfig", 30},  {"VoltagePeakOver", 15}, {"CurrentConfig", 55},
                   {"CurrentPeakOver", 16}});
    // The first of two blocks. It ends up with 53 columns: these 19, then 24 for scaling, 2 for
    // the external input and 8 sensor ratios. "Avg_Count" is spelled unlike "AVG_State" and
    // "AVG_Type", and headings are compared exactly.
    std::vector<NameWidth> block1 = {
        {"MeasureMode", 12},    {"CrestFactor", 11},   {"VoltageRange", 12}, {"CurrentRange", 12},
        {"SyncSource", 10},     {"LineFilter", 11},    {"FreqFilter", 11},   {"Harmonics", 10},
        {"HarmonicsOrder", 15}, {"HarmonicsSync", 14}, {"AutoZero", 8},      {"MaxHold", 7},
        {"UpdateRate", 10},     {"TimeOut", 7},        {"TimeOutSync", 11},  {"AVG_State", 9},
        {"AVG_Type", 8},        {"Avg_Count", 9},      {"RatioElemCh", 11}};
    // Element by element, and within each one state before ratio: VT_StateA, VT_RatioA, CT_StateA
    // and so on up to SF_Ratio3. Swapping the two loops would group the columns by kind and no
    // longer match.
    for (const char* element : {"A", "1", "2", "3"})
        for (const char* kind : {"VT_State", "VT_Ratio", "CT_State", "CT_Ratio", "SF_State", "SF_Ratio"})
            block1.push_back({std::string(kind) + element, 9});
    block1.push_back({"ExtState", 8});
    block1.push_back({"ExtElemCh", 9});
    // The sensor ratios also go by element, Ext1 before Ext2, and have an underscore before the
    // element that the scaling headings lack.
    for (const char* name : {"Ext1Ratio_A", "Ext2Ratio_A", "Ext1Ratio_1", "Ext2Ratio_1", "Ext1Ratio_2",
                             "Ext2Ratio_2", "Ext1Ratio_3", "Ext2Ratio_3"})
        block1.push_back({name, 11});
    ExpectColumns(SysConfigColumns(SysConfigLayout::MultiElement, 3, 0), block1);
    // Class 4 is held to the very same headings as class 3, including those of element 2, although
    // its sync lists name only V1, V3, I1 and I3.
    ExpectColumns(SysConfigColumns(SysConfigLayout::MultiElement, 4, 0), block1);
    // The second block has 41 columns: these 4, then 24 for the twelve analog channels and 13 for
    // the display and the range lists.
    std::vector<NameWidth> block2 = {
        {"DA_Format", 12}, {"DA_Integ(HH)", 12}, {"DA_Integ(MM)", 12}, {"DA_Integ(SS)", 12}};
    // Each channel column is followed at once by the column of the element it shows: DA_Ch1,
    // Elem1, DA_Ch2, Elem2 and so on.
    for (int channel = 1; channel <= 12; ++channel) {
        block2.push_back({"DA_Ch" + std::to_string(channel), 7});
        block2.push_back({"Elem" + std::to_string(channel), 6});
    }
    for (NameWidth nw : std::vector<NameWidth>{{"ShowLCDScreen", 14},
                                               {"DisplayPage", 21},
                                               {"GraphVA", 8},
                                               {"GraphHarmonics", 14},
                                               {"V/A/Ext_RangeSkippingConfig", 28},
                                               {"VoltConfig", 35},
                                               {"VoltPeakOver", 12},
                                               {"CurrentConfig", 25},
                                               {"CurrentPeakOver", 16},
                                               {"Ext1Config", 15},
                                               {"Ext1PeakOver", 13},
                                               {"Ext2Config", 32},
                                               {"Ext2PeakOver", 13}})
        block2.push_back(nw);
    ExpectColumns(SysConfigColumns(SysConfigLayout::MultiElement, 3, 1), block2);
    // The integrator columns are a list of their own beside the settings blocks. Mode is 9 wide
    // here and 11 in the layout below, where the word "Continuous" with its ten letters also has
    // to fit.
    ExpectColumns(IntegratorColumns(SysConfigLayout::Class1),
                  {{"Mode", 9}, {"Function", 8}, {"SetTime_HH", 10}, {"SetTime_MM", 10}, {"SetTime_SS", 10}});
    ExpectColumns(
        IntegratorColumns(SysConfigLayout::MultiElement),
        {{"Mode", 11}, {"Function", 8}, {"SetTime_HH", 10}, {"SetTime_MM", 10}, {"SetTime_SS", 10}});
}

TEST(SysConfigColumns, ChoiceWordsAndWhatAnyOtherWordGives)
{
    // An unknown word mostly gives the last item in class 1, such as "Off" or "AC+DC". DisplayPage
    // is the exception and goes back to its first page.
    ExpectChoices(kClass1, {{"MeasureMode", {"DC", "AC", "AC+DC"}, 2},
                            {"CrestFactor", {"CF3", "CF6"}, 1},
                            {"SyncSource", {"V", "I", "Off"}, 2},
                            {"Filter", kOnOff, 1},
                            {"AutoZero", kOnOff, 1},
                            {"Harmonics", {"IEC", "CSA", "Off"}, 2},
                            {"ShowLCDScreen", kOnOff, 1},
                            {"DisplayPage",
                             {"Measurement", "Enlarge", "Integrator", "System_Info", "System_Config", "Setup",
                              "Setup1"},
                             0},
                            {"MaxHold", kOnOff, 1},
                            {"Mode", {"Manual", "Standard"}, 1},
                            {"Function", {"Watt", "Ampere"}, 1}});
    // Columns whose words agree in class 2, its E edition and class 3. Compared with class 1 there
    // is one more measuring mode, one more crest factor and the mode "Continuous", and the
    // fallback moves along to the new last item: an unknown crest factor now gives 2, CF6A.
    const std::vector<ChoiceCase> shared = {
        {"MeasureMode", {"DC", "AC", "AC+DC", "V-MEAN"}, 3},
        {"CrestFactor", {"CF3", "CF6", "CF6A"}, 2},
        {"SyncSource", {"V", "I", "Off"}, 2},
        {"LineFilter", kOnOff, 1},
        {"FreqFilter", kOnOff, 1},
        {"Harmonics", {"IEC", "CSA", "Off"}, 2},
        {"AutoZero", kOnOff, 1},
        {"MaxHold", kOnOff, 1},
        {"UpdateRate", kUpdateRates, 1},
        {"TimeOut", kTimeOuts, 0},
        {"ShowLCDScreen", kOnOff, 1},
        {"Mode", {"Manual", "Standard", "Continuous"}, 2},
        {"Function", {"Watt", "Ampere"}, 1},
    };
    for (const Layout& layout : {kClass2, kClass2E, kClass3})
        ExpectChoices(layout, shared);
    // Class 3 is left out because its headings are AVG_State and AVG_Type; the words and fallbacks
    // it is tested with further down are the same.
    for (const Layout& layout : {kClass2, kClass2E})
        ExpectChoices(layout, {{"AverageState", kOnOff, 1}, {"AverageType", {"Linear", "Exponent"}, 0}});
    // The external input and the D/A format use "OFF" and "Normal" for item 0 and fall back to it.
    // "OFF" is all capitals here, unlike the "Off" of other columns, and the exact comparison
    // makes that matter.
    ExpectChoices(kClass2,
                  {{"ExtState", {"OFF", "Ext1", "Ext2"}, 0},
                   {"DA_Format", {"Normal", "Integrator"}, 0},
                   {"DisplayPage",
                    {"Measurement", "Enlarge", "Integrator", "System_Info", "System_Config", "SCPI", "Setup",
                     "Average", "V/A_Range_Config", "Extern_Range_Config", "Ratio", "External", "Save/Load",
                     "D/A", "HARDCOPY", "MATH", "Graph", "Harmonics_Graph", "Harmonics_List_Graph"},
                    0}});
    // Leaving out the external, ratio and D/A pages shifts the later ones: "Save/Load" is item 12
    // in class 2 and item 9 here. A page number therefore means something only together with its
    // layout.
    ExpectChoices(kClass2E, {{"DisplayPage",
                              {"Measurement", "Enlarge", "Integrator", "System_Info", "System_Config", "SCPI",
                               "Setup", "Average", "V/A_Range_Config", "Save/Load", "HARDCOPY", "MATH",
                               "Graph", "Harmonics_Graph", "Harmonics_List_Graph"},
                              0}});
    // The page list has System_Config1 and System_Config2 in place of System_Config and has no
    // SCPI page, so "Setup" is still item 6 while its neighbours differ from class 2.
    ExpectChoices(kClass3, {{"AVG_State", kOnOff, 1},
                            {"AVG_Type", {"Linear", "Exponent"}, 0},
                            {"RatioElemCh", {"All", "1", "2", "3"}, 0},
                            {"ExtState", {"OFF", "Ext1", "Ext2"}, 0},
                            {"ExtElemCh", {"All", "1", "2", "3"}, 0},
                            {"DA_Format", {"Normal", "Integrator"}, 0},
                            {"HarmonicsSync", {"V1", "V2", "V3", "I1", "I2", "I3"}, 0},
                            {"TimeOutSync", {"V1", "V2", "V3", "I1", "I2", "I3"}, 0},
                            {"DisplayPage",
                             {"Measurement", "Enlarge", "Integrator", "System_Info", "System_Config1",
                              "System_Config2", "Setup", "Average", "V/A_Range_Config", "Extern_Range_Config",
                              "Ratio", "External", "Save/Load", "D/A", "HARDCOPY", "MATH", "Graph",
                              "Harmonics_Graph", "Harmonics_List_Graph"},
                             0}});
    // Without element 2 the positions close up: "V3" is item 1 here but item 2 in class 3, and
    // "I1" is item 2 instead of 3.
    ExpectChoices(kClass4, {{"HarmonicsSync", {"V1", "V3", "I1", "I3"}, 0},
                            {"TimeOutSync", {"V1", "V3", "I1", "I3"}, 0}});
    // A class 2 page the edition lacks, and the plain names the classes 3-4 list replaces.
    EXPECT_EQ(Read(kClass2E, "DisplayPage", "D/A").Value[F::DisplayPage], 0);
    EXPECT_EQ(Read(kClass3, "DisplayPage", "System_Config").Value[F::DisplayPage], 0);
    EXPECT_EQ(Read(kClass3, "DisplayPage", "SCPI").Value[F::DisplayPage], 0);
    EXPECT_EQ(Read(kClass4, "HarmonicsSync", "V2").Value[F::HarmSync], 0);
    // Read sets the crest factor to item 0 before the word is taken, so the 2 found here must come
    // from the fallback and is not a value left standing.
    EXPECT_EQ(Read(kClass2E, "CrestFactor", "cf3").Value[F::CrestFactor], 2);
}

TEST(SysConfigColumns, TicksTextsAndNumbers)
{
    // Tick columns know one word only: "On" sets the tick and anything else, "on" included, clears
    // it. Writing gives "On" or "Off" from the number.
    for (const char* column :
         {"PTState", "CTState", "GraphVA", "GraphHarmonics", "V/A_RangeSkippingConfig"}) {
        const int field = ColumnNamed(kClass1, column).Field;
        EXPECT_EQ(Read(kClass1, column, "On").Value[static_cast<size_t>(field)], 1) << column;
        EXPECT_EQ(Read(kClass1, column, "on").Value[static_cast<size_t>(field)], 0) << column;
        EXPECT_EQ(Read(kClass1, column, "Off").Value[static_cast<size_t>(field)], 0) << column;
        ConfigValues ticked;
        ticked.Value[static_cast<size_t>(field)] = 1;
        EXPECT_EQ(Write(kClass1, column, ticked), "On");
        ticked.Value[static_cast<size_t>(field)] = 0;
        EXPECT_EQ(Write(kClass1, column, ticked), "Off");
    }
    // Class 1 ratios are texts as they stand; "(null)" is an empty text again.
    EXPECT_EQ(Read(kClass1, "PTRatio", "12.5").Text[F::PTRatio], "12.5");
    EXPECT_EQ(Read(kClass1, "PTRatio", "abc").Text[F::PTRatio], "abc");
    // Reading "(null)" back as an empty text undoes what writing an empty field does, so an empty
    // edit survives a save and a load.
    EXPECT_EQ(Read(kClass1, "CTRatio", "(null)").Text[F::CTRatio], "");
    // The set times are kept as typed, leading zeros included, whereas the whole number columns
    // below would turn "0012" into "12".
    for (const char* column : {"SetTime_HH", "SetTime_MM", "SetTime_SS"}) {
        EXPECT_EQ(
            Read(kClass2, column, "(null)").Text[static_cast<size_t>(ColumnNamed(kClass2, column).Field)],
            "");
        EXPECT_EQ(Read(kClass2, column, "0012").Text[static_cast<size_t>(ColumnNamed(kClass2, column).Field)],
                  "0012");
    }

    // Whole numbers: their value, not bounded; any other word the column's default.
    struct Whole {
        const char* Column;
        const char* Word;
        const char* Text;
    };
    // A word that is not a whole number within nine digits gives the default of its own column: 50
    // for the harmonics order, 1 for the rated hours, 0 for minutes and seconds. Values are not
    // held to a range, so 12345 hours passes, and "007" is written back as "7".
    const Whole wholes[] = {
        {"HarmonicsOrder", "99", "99"},
        {"HarmonicsOrder", "0", "0"},
        {"HarmonicsOrder", "007", "7"},
        {"HarmonicsOrder", "1.5", "50"},
        {"HarmonicsOrder", "x", "50"},
        {"HarmonicsOrder", "12345678901", "50"},
        {"DA_Rated_Integ(HH)", "12345", "12345"},
        {"DA_Rated_Integ(HH)", "x", "1"},
        {"DA_Rated_Integ(MM)", "x", "0"},
        {"DA_Rated_Integ(SS)", "59", "59"},
        {"DA_Rated_Integ(SS)", "(null)", "0"},
    };
    for (const Whole& w : wholes)
        EXPECT_EQ(
            Read(kClass2, w.Column, w.Word).Text[static_cast<size_t>(ColumnNamed(kClass2, w.Column).Field)],
            w.Text)
            << w.Column << " " << w.Word;
    // Classes 3 and 4 use the shorter heading "DA_Integ(HH)" but keep the default of one hour.
    EXPECT_EQ(Read(kClass3, "DA_Integ(HH)", "x").Text[F::DAIntegHH], "1");

    // Decimal ratios of class 2: the value with three decimals, rounded to the nearest thousandth.
    struct Decimal {
        const char* Column;
        const char* Word;
        const char* Text;
    };
    // Class 2 ratios are read as thousandths and put back with three decimals: "2.0005" is rounded
    // up to 2001 and gives "2.001". What is no number gives 1.000, except for Ext2Ratio, whose
    // default is 10.000; "(null)" and a negative number count as such words too.
    const Decimal decimals[] = {
        {"VTRatio", "1.5", "1.500"},       {"VTRatio", "1.005", "1.005"},
        {"CTRatio", "0.012", "0.012"},     {"SFRatio", "9999.999", "9999.999"},
        {"VTRatio", "2.0005", "2.001"},    {"VTRatio", "abc", "1.000"},
        {"Ext1Ratio", "abc", "1.000"},     {"Ext2Ratio", "abc", "10.000"},
        {"Ext2Ratio", "(null)", "10.000"}, {"Ext2Ratio", "-2", "10.000"},
    };
    for (const Decimal& d : decimals)
        EXPECT_EQ(
            Read(kClass2, d.Column, d.Word).Text[static_cast<size_t>(ColumnNamed(kClass2, d.Column).Field)],
            d.Text)
            << d.Column << " " << d.Word;
}

// The same count means different items in the three layouts. Class 1 starts at 1, so 8 is item 3;
// classes 2 and 3 start at 8, so 8 is item 0. They also part on a number that is not in the list,
// while a word that is no number gives item 0 in all of them.
TEST(SysConfigColumns, AverageCountsOfTheThreeKinds)
{
    struct Case {
        const Layout* On;
        const char* Column;
        const char* Word;
        int Item; // kKeepValue: the control is left as it is
    };
    // For numbers outside the list, class 1 gives item 1, even for 3 or for one of eleven digits.
    // Class 2 and its E edition give kKeepValue, so that the control is not moved, and class 3
    // gives item 0. Keeping apart "no number" and "a number not listed" is what these cases are
    // about.
    const Case cases[] = {
        {&kClass1, "Average", "1", 0},
        {&kClass1, "Average", "2", 1},
        {&kClass1, "Average", "3", 1},
        {&kClass1, "Average", "4", 2},
        {&kClass1, "Average", "8", 3},
        {&kClass1, "Average", "16", 4},
        {&kClass1, "Average", "32", 5},
        {&kClass1, "Average", "64", 6},
        {&kClass1, "Average", "x", 0},
        {&kClass1, "Average", "99999999999", 1},
        {&kClass2, "AverageCount", "8", 0},
        {&kClass2, "AverageCount", "16", 1},
        {&kClass2, "AverageCount", "32", 2},
        {&kClass2, "AverageCount", "64", 3},
        {&kClass2, "AverageCount", "x", 0},
        {&kClass2, "AverageCount", "12", kKeepValue},
        {&kClass2, "AverageCount", "6", kKeepValue},
        {&kClass2, "AverageCount", "99999999999", kKeepValue},
        {&kClass2E, "AverageCount", "6", kKeepValue},
        {&kClass2E, "AverageCount", "x", 0},
        {&kClass3, "Avg_Count", "64", 3},
        {&kClass3, "Avg_Count", "12", 0},
        {&kClass3, "Avg_Count", "6", 0},
        {&kClass3, "Avg_Count", "x", 0},
    };
    for (const Case& c : cases) {
        const int field = ColumnNamed(*c.On, c.Column).Field;
        EXPECT_EQ(Read(*c.On, c.Column, c.Word).Value[static_cast<size_t>(field)], c.Item)
            << c.Column << " " << c.Word;
    }
    ConfigValues values;
    // Item n stands for 8 times 2 to the power n here, so item 2 gives 32.
    values.Value[F::AvgCount] = 2;
    EXPECT_EQ(Write(kClass2, "AverageCount", values), "32");
    // Average is a separate field that starts at 1, so item 4 gives 16. Both fields are set in the
    // same values, which shows that each layout writes its own.
    values.Value[F::Average] = 4;
    EXPECT_EQ(Write(kClass1, "Average", values), "16");
}

TEST(SysConfigColumns, RangeWordsFollowTheCrestFactorRead)
{
    // Class 1: voltage and current names of the crest factor; a name not in the table is index 0.
    EXPECT_EQ(Read(kClass1, "VoltageRange", "75V", 1).Value[F::VoltRange], 3);
    // 75V is a range of the higher crest factor only, where it is half of 150V, the name at the
    // same position for item 0. With item 0 the name is unknown and gives index 0.
    EXPECT_EQ(Read(kClass1, "VoltageRange", "75V", 0).Value[F::VoltRange], 0);
    EXPECT_EQ(Read(kClass1, "CurrentRange", "20A", 0).Value[F::CurrentRange], 11);
    // The same rule for the current: 20A is the last of twelve ranges at item 0, and at item 1,
    // where the list ends at 10A, it falls to index 0.
    EXPECT_EQ(Read(kClass1, "CurrentRange", "20A", 1).Value[F::CurrentRange], 0);
    ConfigValues automatic = Read(kClass1, "VoltageRange", "Auto");
    EXPECT_EQ(automatic.Value[F::VoltAuto], 1);
    // "Auto" sets the flag and leaves the range as kKeepValue, so no range is made up for the
    // list. A named range, as in the next check, clears the flag again.
    EXPECT_EQ(automatic.Value[F::VoltRange], kKeepValue);
    EXPECT_EQ(Read(kClass1, "VoltageRange", "600V").Value[F::VoltAuto], 0);

    // Class 2: the current, Ext1 and Ext2 names position by position; the word names the input.
    struct Current {
        const Layout* On;
        const char* Word;
        int CrestFactor;
        int Input;
        int Index;
        bool Matched;
    };
    // Input 0 is the current, 1 is Ext1 and 2 is Ext2. A word found in none of the lists gives
    // input 0 and the last current range, 11 in class 2 and 5 in class 3. Since "20A" at crest
    // factor 0 is truly range 11, the index alone cannot tell a hit from a miss;
    // CurrentRangeMatched does that. The E edition does not know "5V" because it has no external
    // inputs.
    const Current currents[] = {
        {&kClass2, "5V", 0, 1, 1, true},        {&kClass2, "5V", 1, 1, 2, true},
        {&kClass2, "2.5mA", 1, 0, 0, true},     {&kClass2, "2.5mA", 2, 0, 0, true},
        {&kClass2, "200mV", 0, 2, 2, true},     {&kClass2, "0.5V", 1, 2, 4, true},
        {&kClass2, "20A", 1, 0, 11, false},     {&kClass2, "20A", 0, 0, 11, true},
        {&kClass2E, "5V", 0, 0, 11, false},     {&kClass2E, "2.5mA", 2, 0, 0, true},
        {&kClass3, "0.25A", 1, 0, 0, true},     {&kClass3, "20A", 1, 0, 5, false},
        {&kClass3, "5V", 0, 1, 1, true},        {&kClass3, "60A", 0, 0, 5, false},
        {&kClass3High, "0.5A", 1, 0, 0, true},  {&kClass3High, "60A", 0, 0, 5, true},
        {&kClass3High, "0.5A", 0, 0, 5, false},
    };
    for (const Current& c : currents) {
        ConfigValues values = Read(*c.On, "CurrentRange", c.Word, c.CrestFactor);
        EXPECT_EQ(values.Value[F::CurrentAuto], 0) << c.Word;
        EXPECT_EQ(values.Value[F::CurrentInput], c.Input) << c.Word << " CF " << c.CrestFactor;
        EXPECT_EQ(values.Value[F::CurrentRange], c.Index) << c.Word << " CF " << c.CrestFactor;
        EXPECT_EQ(values.CurrentRangeMatched, c.Matched) << c.Word << " CF " << c.CrestFactor;
    }
    // An unknown voltage gives index 0 in class 3 as well, unlike an unknown current, which gives
    // the last range. 1000V belongs to item 0 only; its half, 500V, is the seventh range at item
    // 2.
    EXPECT_EQ(Read(kClass3, "VoltageRange", "1000V", 1).Value[F::VoltRange], 0);
    EXPECT_EQ(Read(kClass3, "VoltageRange", "500V", 2).Value[F::VoltRange], 6);

    // Writing names the input that ExtState chooses, with the crest factor of the page.
    ConfigValues values;
    // Item 2 is CF6A, which uses the same halved names as CF6: voltage range 0 is 7.5V instead of
    // 15V.
    values.Value[F::CrestFactor] = 2;
    values.Value[F::VoltAuto] = 0;
    values.Value[F::VoltRange] = 0;
    values.Value[F::CurrentAuto] = 0;
    values.Value[F::CurrentInput] = 0;
    values.Value[F::CurrentRange] = 0;
    EXPECT_EQ(Write(kClass2, "VoltageRange", values), "7.5V");
    EXPECT_EQ(Write(kClass2, "CurrentRange", values), "2.5mA");
    EXPECT_EQ(Write(kClass3, "CurrentRange", values), "0.25A");
    // The high current flag changes only the word: the same index 0 is 0.25A without it and 0.5A
    // with it.
    EXPECT_EQ(Write(kClass3High, "CurrentRange", values), "0.5A");
    // Only the input changes here; the range stays at index 0, and the word moves from the current
    // list to that of Ext2.
    values.Value[F::CurrentInput] = 2;
    EXPECT_EQ(Write(kClass2, "CurrentRange", values), "25mV");
    // The E edition has no external inputs: always the current.
    EXPECT_EQ(Write(kClass2E, "CurrentRange", values), "2.5mA");
    // The flag comes before input and index, which still hold Ext2 and range 0 and are not
    // written.
    values.Value[F::CurrentAuto] = 1;
    EXPECT_EQ(Write(kClass2, "CurrentRange", values), "Auto");
}

TEST(SysConfigColumns, KeptRangeListsAndPeakOver)
{
    // Kept holds one flag for each range in list order. At crest factor 0 the names 15V, 60V and
    // 600V are positions 0, 2 and 5.
    ConfigValues cf3 = Read(kClass1, "VoltageConfig", "15V,60V,600V", 0);
    EXPECT_EQ(cf3.Kept[0], (std::vector<bool>{true, false, true, false, false, true}));
    // The same text at crest factor 1 finds only 15V, now at position 1, because 60V and 600V are
    // no names there.
    ConfigValues cf6 = Read(kClass1, "VoltageConfig", "15V,60V,600V", 1);
    EXPECT_EQ(cf6.Kept[0], (std::vector<bool>{false, true, false, false, false, false}));
    // Read left the crest factor 1 in cf6, and writing uses it to turn position 1 back into "15V".
    // The names that were not found are gone, so this list does not return as it was read.
    EXPECT_EQ(Write(kClass1, "VoltageConfig", cf6), "15V");
    EXPECT_EQ(Write(kClass1, "VoltageConfig", cf3), "15V,60V,600V");
    // A piece that names no range is passed over.
    EXPECT_EQ(Read(kClass2, "VoltageConfig", "15V,xyz", 0).Kept[0],
              (std::vector<bool>{true, false, false, false, false, false}));
    // A list that names no range keeps every range (an empty list among them).
    for (const char* word : {"(null)", "xyz", "7.5V,75V"})
        EXPECT_EQ(Read(kClass2, "VoltageConfig", word, 0).Kept[0], std::vector<bool>(6, true)) << word;
    // Class 3 has a seventh voltage range, 1000V, so its list of flags is one longer than that of
    // class 2.
    EXPECT_EQ(Read(kClass3, "VoltConfig", "15V,1000V", 0).Kept[0],
              (std::vector<bool>{true, false, false, false, false, false, true}));
    // The current list of classes 3 and 4 uses the words of the edition's window.
    EXPECT_EQ(Read(kClass3High, "CurrentConfig", "1A,60A", 0).Kept[1],
              (std::vector<bool>{true, false, false, false, false, true}));
    // Without high current 1A is the second range and not the first, and 60A is passed over as
    // unknown. The same text thus keeps different positions in the two editions.
    EXPECT_EQ(Read(kClass3, "CurrentConfig", "1A,60A", 0).Kept[1],
              (std::vector<bool>{false, true, false, false, false, false}));
    ConfigValues all;
    all.Value[F::CrestFactor] = 1;
    // Kept[1] is the current list, and class 2 has twelve current ranges. The flags are set by
    // hand here, so their number has to match the list.
    all.Kept[1] = std::vector<bool>(12, true);
    // The full list is 56 characters, one more than the 55 of the CurrentConfig column, so the
    // width must not be taken as an upper limit for the word.
    EXPECT_EQ(Write(kClass2, "CurrentConfig", all),
              "2.5mA,5mA,10mA,25mA,50mA,100mA,250mA,0.5A,1A,2.5A,5A,10A");
    all.Value[F::CrestFactor] = 0;
    all.Kept[0] = std::vector<bool>(7, true);
    EXPECT_EQ(Write(kClass3, "VoltConfig", all), "15V,30V,60V,150V,300V,600V,1000V");
    // Kept[3] is the list of Ext2. At crest factor 0 its last two of six ranges are 1V and 2V.
    EXPECT_EQ(Read(kClass2, "Ext2Config", "1V,2V", 0).Kept[3],
              (std::vector<bool>{false, false, false, false, true, true}));

    // A peak over column is kept as text, but only if the word is a range name of the crest factor
    // read: 75V is none at item 0 and becomes "Off", while at item 1 it stays.
    EXPECT_EQ(Read(kClass2, "VoltagePeakOver", "75V", 0).Text[F::VoltPeakOver], "Off");
    EXPECT_EQ(Read(kClass2, "VoltagePeakOver", "75V", 1).Text[F::VoltPeakOver], "75V");
    EXPECT_EQ(Read(kClass2, "VoltagePeakOver", "Off", 1).Text[F::VoltPeakOver], "Off");
    EXPECT_EQ(Read(kClass3, "Ext2PeakOver", "1V", 0).Text[F::Ext2PeakOver], "1V");
    EXPECT_EQ(Read(kClass3, "CurrentPeakOver", "0.5A", 0).Text[F::CurrentPeakOver], "0.5A");
    // The high current list starts at 1A for crest factor 0, so 0.5A, which the standard list
    // knows, becomes "Off" here.
    EXPECT_EQ(Read(kClass3High, "CurrentPeakOver", "0.5A", 0).Text[F::CurrentPeakOver], "Off");
}

TEST(SysConfigColumns, AnalogOutputDefaultsFollowTheFormatAndTheChannel)
{
    // Channel 1 falls back to item 0 because Read starts from fresh values, in which the format is
    // "Normal". The cases below show that other channels and formats have other defaults.
    ExpectChoices(kClass2, {{"DA_Ch1", kDAItems, 0}});
    struct Case {
        const Layout* On;
        const char* Column;
        int Format;
        int Item;
    };
    // Format 0 is "Normal" and 1 is "Integrator". The four channels of class 2 default to V, I, P
    // and VHz, or to P, WP, q and VHz when integrating. Classes 3 and 4 have twelve channels in
    // groups of four with one default each: 1 to 4 give V, 5 to 8 give I, 9 to 12 give P, or P, WP
    // and q.
    const Case cases[] = {
        {&kClass2, "DA_Ch1", 0, 0},  {&kClass2, "DA_Ch2", 0, 1},  {&kClass2, "DA_Ch3", 0, 2},
        {&kClass2, "DA_Ch4", 0, 7},  {&kClass2, "DA_Ch1", 1, 2},  {&kClass2, "DA_Ch2", 1, 11},
        {&kClass2, "DA_Ch3", 1, 14}, {&kClass2, "DA_Ch4", 1, 7},  {&kClass3, "DA_Ch1", 0, 0},
        {&kClass3, "DA_Ch5", 0, 1},  {&kClass3, "DA_Ch9", 0, 2},  {&kClass3, "DA_Ch12", 0, 2},
        {&kClass3, "DA_Ch4", 1, 2},  {&kClass3, "DA_Ch8", 1, 11}, {&kClass3, "DA_Ch9", 1, 14},
    };
    for (const Case& c : cases) {
        ConfigValues values;
        // The format has to be in the values before the channel word is read, as the default
        // depends on it. DA_Format stands ahead of the channel columns in each layout that has
        // them, so a row taken from left to right meets this order.
        values.Value[F::DAFormat] = c.Format;
        values = Read(*c.On, c.Column, "xyz", 0, values);
        EXPECT_EQ(values.Value[static_cast<size_t>(ColumnNamed(*c.On, c.Column).Field)], c.Item)
            << c.Column << " format " << c.Format;
    }
    struct Element {
        const char* Column;
        const char* Word;
        int Item;
    };
    // Items 0 to 3 are the elements 1, 2, 3 and Sigma. An unknown word gives the place of the
    // channel within its group of four: channel 6 is the second of its group and gives item 1,
    // channel 12 the fourth and gives Sigma.
    const Element elements[] = {{"Elem1", "xyz", 0},  {"Elem6", "xyz", 1},   {"Elem7", "xyz", 2},
                                {"Elem12", "xyz", 3}, {"Elem3", "Sigma", 3}, {"Elem3", "2", 1}};
    for (const Element& e : elements)
        EXPECT_EQ(
            Read(kClass4, e.Column, e.Word).Value[static_cast<size_t>(ColumnNamed(kClass4, e.Column).Field)],
            e.Item)
            << e.Column << " " << e.Word;
}

TEST(SysConfigColumns, ElementScalingAndSensorRatiosOfClassesThreeAndFour)
{
    struct Case {
        const char* Column;
        const char* Word;
        int Value;
    };
    // Here the ratios are held as whole thousandths in Value, not as texts as in classes 1 and 2:
    // "1.5" is 1500 and "0.012" is 12. The defaults are the same in this form, 1000 for scaling
    // and Ext1 and 10000 for Ext2.
    const Case cases[] = {
        {"VT_StateA", "On", 1},       {"VT_State2", "Off", 0},
        {"SF_State3", "x", 0},        {"VT_Ratio1", "1.5", 1500},
        {"VT_Ratio1", "abc", 1000},   {"CT_Ratio2", "1.005", 1005},
        {"SF_RatioA", "0.012", 12},   {"CT_Ratio3", "9999.999", 9999999},
        {"Ext1Ratio_2", "abc", 1000}, {"Ext2Ratio_1", "abc", 10000},
        {"Ext2Ratio_3", "2.5", 2500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Read(kClass4, c.Column, c.Word).Value[static_cast<size_t>(ColumnNamed(kClass4, c.Column).Field)],
            c.Value)
            << c.Column << " " << c.Word;
    // Scaling takes the element, with 0 for A, and then the place within its six columns: 0 and 1
    // are state and ratio of VT, 2 and 3 of CT, 4 and 5 of SF.
    EXPECT_EQ(ColumnNamed(kClass4, "VT_Ratio2").Field, F::Scaling(2, 1));
    EXPECT_EQ(ColumnNamed(kClass4, "SF_State3").Field, F::Scaling(3, 4));
    // SensorRatio takes the element first too, then 0 for Ext1 or 1 for Ext2.
    EXPECT_EQ(ColumnNamed(kClass4, "Ext2Ratio_1").Field, F::SensorRatio(1, 1));

    ConfigValues values;
    values.Value[F::Scaling(1, 1)] = 1500;
    values.Value[F::Scaling(1, 0)] = 1;
    values.Value[F::SensorRatio(3, 1)] = 12;
    // The shortest form is written, "1.5" and not the "1.500" that class 2 would hold.
    EXPECT_EQ(Write(kClass4, "VT_Ratio1", values), "1.5");
    EXPECT_EQ(Write(kClass4, "VT_State1", values), "On");
    EXPECT_EQ(Write(kClass4, "Ext2Ratio_3", values), "0.012");
    // Element 0 is A; a whole ratio loses its point as well, so 1000 gives "1".
    values.Value[F::Scaling(0, 1)] = 1000;
    EXPECT_EQ(Write(kClass4, "VT_RatioA", values), "1");
}
