// Range texts to range indexes and labels, by class, crest factor and input.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "measure/RangeReadout.h"

namespace {

// One auto range readout: the query fields first, then what the readout must contain. An empty
// Index, Number or Unit means that the readout leaves that item alone.
struct RangeCase {
    const char* Name;
    int ModelClass;
    bool HighCurrent;
    bool CurrentKind;
    int CurrentInput;
    int CfItem; // item index of the crest factor group; -1 none
    const char* Text;
    std::optional<int> Index;
    std::optional<std::string> Number;
    std::optional<std::string> Unit;
    const char* ScaleKind;
};

// Named empties keep the table readable: the first says that no range text matched, the second
// that a label is not touched.
const std::optional<int> kNoMatch;
const std::optional<std::string> kLeave;

} // namespace

TEST(RangeReadout, TextsToIndexesAndLabels)
{
    // Index counts from the start of the class's search window, not from the start of the table.
    // The CF3 text "500.00 mA" is 6 for class 2 but 0 for class 3, and the high current 60 A is
    // table entry 12 less the window start 7, so 5. Labels may change the unit: 500 mA reads as
    // 0.5 A, while 250 mA stays in mA.
    const RangeCase cases[] = {
        {"class 1 volt", 1, false, false, 0, 0, "150.00 V", 3, "150", kLeave, "Volt"},
        {"class 1 CF6 current", 1, false, true, 0, 1, "2.5000 mA", 0, "2.5", "mA", "Current"},
        {"class 2 500 mA CF3", 2, false, true, 0, 0, "500.00 mA", 6, "0.5", "A", "Current"},
        {"class 2 200 mA", 2, false, true, 0, 0, "200.00 mA", 5, "200", "mA", "Current"},
        {"class 2 5 A", 2, false, true, 0, 0, "5.0000 A", 9, "5", "A", "Current"},
        {"class 2 500 mA CF6", 2, false, true, 0, 1, "500.00 mA", 7, "0.5", "A", "Current"},
        {"class 2 250 mA CF6", 2, false, true, 0, 1, "250.00 mA", 6, "250", "mA", "Current"},
        {"class 3 HC 30 A", 3, true, true, 0, 1, "30.0000 A", 5, "30", "A", "Current"},
        {"class 3 500 mA CF3", 3, false, true, 0, 0, "500.00 mA", 0, "0.5", "A", "Current"},
        {"class 3 HC 1 A CF3", 3, true, true, 0, 0, "1.0000 A", 0, "1", "A", "Current"},
        {"class 3 HC 60 A", 4, true, true, 0, 0, "60.000 A", 5, "60", "A", "Current"},
        {"class 3 60 A without HC", 3, false, true, 0, 0, "60.000 A", kNoMatch, "60", kLeave, "Current"},
        {"class 3 500 mA CF6", 3, false, true, 0, 1, "500.00 mA", 1, "0.5", "A", "Current"},
        {"class 3 HC 500 mA CF6", 3, true, true, 0, 1, "500.00 mA", 0, "0.5", "A", "Current"},
        {"class 2 Ext1", 2, false, true, 1, 0, "2.5000 V", 0, "2", "V", "Ext1"},
        {"class 2 Ext2 CF6", 2, false, true, 2, 1, "0.5000 V", 4, "0.5", "V", "Ext2"},
        {"class 3 Ext2 mV", 3, false, true, 2, 0, "500.00 mV", 3, "500", "mV", "Ext2"},
        {"class 2 Ext2 1 V", 2, false, true, 2, 0, "1.0000 V", 4, "1", "V", "Ext2"},
        {"CF6A as CF6", 2, false, false, 0, 2, "7.5000 V", 0, "7.5", kLeave, "Volt"},
        {"class 1 1000 V outside window", 1, false, false, 0, 0, "1000.0 V", kNoMatch, "1000", kLeave,
         "Volt"},
        {"class 3 1000 V", 3, false, false, 0, 0, "1000.0 V", 6, "1000", kLeave, "Volt"},
        {"CF6 current with CF3 digits", 1, false, true, 0, 1, "10.000 A", kNoMatch, "10", kLeave, "Current"},
        {"CF6 10 A", 1, false, true, 0, 1, "10.0000 A", 11, "10", "A", "Current"},
        // Unknown texts leave the range index alone; the number labels still show the number.
        {"no match", 1, false, false, 0, 0, "15.0 V", kNoMatch, "15", kLeave, "Volt"},
        {"class 3 no match", 3, false, true, 0, 0, "0.7 A", kNoMatch, "0", kLeave, "Current"},
        {"error text", 2, false, true, 0, 0, "Error A", kNoMatch, "0", kLeave, "Current"},
        {"no crest factor", 3, false, true, 0, -1, "500.00 mA", kNoMatch, kLeave, kLeave, "Current"},
        // A voltage text renews the voltage scale also while an external sensor is in use.
        {"volt with Ext1", 2, false, false, 1, 0, "30.000 V", 1, "30", kLeave, "Volt"},
    };
    for (const RangeCase& c : cases) {
        RangeReadoutQuery q;
        q.ModelClass = c.ModelClass;
        q.HighCurrentModel = c.HighCurrent;
        q.CurrentKind = c.CurrentKind;
        q.CurrentInput = c.CurrentInput;
        // Item 0 selects the CF3 texts, items 1 and 2 both the CF6 texts, and -1 no crest factor,
        // which has an empty table and so can match nothing.
        q.CF = CrestFactorFromItem(c.CfItem);
        q.SourceText = c.Text;
        RangeReadout r = ReadAutoRange(q);
        // Ended is kept for an empty text. Rows whose text matches no range must still run to the
        // end and name their scale.
        EXPECT_FALSE(r.Ended) << c.Name;
        EXPECT_EQ(r.RangeIndex, c.Index) << c.Name;
        EXPECT_EQ(r.NumberLabel, c.Number) << c.Name;
        EXPECT_EQ(r.UnitLabel, c.Unit) << c.Name;
        EXPECT_EQ(r.ScaleKind, c.ScaleKind) << c.Name;
    }
}

TEST(RangeReadout, EmptyTextChangesNothing)
{
    RangeReadoutQuery q;
    // A real crest factor is set so that the missing text is the only reason for the readout to
    // end early.
    q.CF = CrestFactor::CF3;
    RangeReadout r = ReadAutoRange(q);
    EXPECT_TRUE(r.Ended);
    EXPECT_FALSE(r.RangeIndex);
    EXPECT_FALSE(r.NumberLabel);
    // This differs from a text that matches nothing, which still names a scale to renew.
    EXPECT_TRUE(r.ScaleKind.empty());
}

TEST(RangeReadout, TablesAndWindows)
{
    // CF6 current texts below 1000 mA aside, the digits matter: "10.0000 A" is the entry here,
    // which is why "10.000 A" finds no match under CF6.
    EXPECT_EQ(RangeTextTable(RangeInput::Current, CrestFactor::CF6)[11], "10.0000 A");
    EXPECT_EQ(RangeTextTable(RangeInput::Ext2, CrestFactor::CF6)[4], "0.5000 V");
    EXPECT_EQ(RangeTextTable(RangeInput::Voltage, CrestFactor::CF3).size(), 7u);
    EXPECT_TRUE(RangeTextTable(RangeInput::Voltage, CrestFactor::None).empty());
    // Both ends belong to the window: the 60 A row above reaches index 5, which is entry 12 when
    // counted from 7.
    RangeSearchWindow hc = RangeSearchWindowOf(RangeInput::Current, 4, true);
    EXPECT_EQ(hc.First, 7);
    EXPECT_EQ(hc.Last, 12);
    EXPECT_EQ(RangeInputOf(1, true, 2), RangeInput::Current) << "class 1 has no external input";
    // An input number above 2 is taken as Ext2 and does not fall back to the direct current input.
    EXPECT_EQ(RangeInputOf(3, true, 5), RangeInput::Ext2);
}
