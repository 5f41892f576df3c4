// Range texts to range indexes and labels, by class, crest factor and input.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ranges/RangeCases.h"
#include "ranges/RangeReadout.h"

namespace {} // namespace

TEST(RangeReadout, TextsToIndexesAndLabels)
{
    for (const RangeCase& c : kRangeCases) {
        RangeReadoutQuery q;
        q.ModelClass = c.ModelClass;
        q.HighCurrentModel = c.HighCurrent;
        q.CurrentKind = c.CurrentKind;
        q.CurrentInput = c.CurrentInput;
        q.CF = CrestFactorFromItem(c.CfItem);
        q.SourceText = c.Text;
        RangeReadout r = ReadAutoRange(q);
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
    q.CF = CrestFactor::CF3;
    RangeReadout r = ReadAutoRange(q);
    EXPECT_TRUE(r.Ended);
    EXPECT_FALSE(r.RangeIndex);
    EXPECT_FALSE(r.NumberLabel);
    EXPECT_TRUE(r.ScaleKind.empty());
}

TEST(RangeReadout, TablesAndWindows)
{
    EXPECT_EQ(RangeTextTable(RangeInput::Current, CrestFactor::CF6)[11], "10.0000 A");
    EXPECT_EQ(RangeTextTable(RangeInput::Ext2, CrestFactor::CF6)[4], "0.5000 V");
    EXPECT_EQ(RangeTextTable(RangeInput::Voltage, CrestFactor::CF3).size(), 7u);
    EXPECT_TRUE(RangeTextTable(RangeInput::Voltage, CrestFactor::None).empty());
    RangeSearchWindow hc = RangeSearchWindowOf(RangeInput::Current, 4, true);
    EXPECT_EQ(hc.First, 7);
    EXPECT_EQ(hc.Last, 12);
    EXPECT_EQ(RangeInputOf(1, true, 2), RangeInput::Current) << "class 1 has no external input";
    EXPECT_EQ(RangeInputOf(3, true, 5), RangeInput::Ext2);
}
