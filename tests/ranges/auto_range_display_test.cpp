// The range readout on the window: range texts to the range index, its cache, the range
// radio group and the range labels, by class, crest factor and input.
#include <string>

#include <gtest/gtest.h>

#include "ranges/RangeCases.h"
#include "support/FormFixture.h"

namespace {

// Drives ShowAutoRange by slot: 0 voltage, 1 internal current, 2 Ext1, 3 Ext2. Group picks its
// control by ModelClass, so a case has to set the class before it asks for a slot.
class AutoRangeDisplay : public FormTest
{
protected:
    // Classes 3 and 4 share the groups ending in 2; the two sensor groups do not depend on the
    // class.
    TRadioGroup* Group(int slot)
    {
        TQELForm& f = *form;
        switch (slot) {
        case 0:
            return f.ModelClass == 1 ? f.VoltRange : f.ModelClass == 2 ? f.VoltRange1 : f.VoltRange2;
        case 1:
            return f.ModelClass == 1 ? f.CurrentRange : f.ModelClass == 2 ? f.CurrentRange1 : f.CurrentRange2;
        case 2:
            return f.Ext1Range;
        default:
            return f.Ext2Range;
        }
    }
    // Gives a reference into the form, so a case can plant a value and later read the same entry.
    int& Cache(int slot)
    {
        TQELForm& f = *form;
        const Setting entries[] = {Setting::SentVoltRange, Setting::SentCurrentRange, Setting::SentExt1Range,
                                   Setting::SentExt2Range};
        return *f.SettingEntry(entries[slot]);
    }
};

TEST_F(AutoRangeDisplay, RangeTextsToIndexesGroupsAndLabels)
{
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.Name);
        // A new window for each row, so that labels and indexes left by one row cannot satisfy the
        // next.
        form = std::make_unique<TQELForm>();
        TQELForm& f = *form;
        f.ModelClass = c.ModelClass;
        f.HighCurrentModel = c.HighCurrent;
        (c.ModelClass == 1 ? f.CFSetup : f.CFSetup1)->SetItemIndex(c.CfItem);
        if (c.ModelClass >= 2)
            f.CurrentInput() = c.CurrentInput;
        // An Ext2 row gives 1 + 2 = slot 3; a voltage row gives slot 0 whatever its current input.
        const int slot = c.CurrentKind ? 1 + c.CurrentInput : 0;
        // The text lies one entry past the item number: a class 1 voltage goes to entry 27, a
        // class 2 current to entry 40.
        int item = c.ModelClass == 1 ? (c.CurrentKind ? 27 : 26) : (c.CurrentKind ? 39 : 38);
        if (c.ModelClass == 1)
            f.ItemStore.ItemValueText[item + 1] = c.Text;
        else
            f.ItemStore2.ItemValueText[item + 1] = c.Text;
        // Set beforehand, so that an unmatched text shows they stay.
        f.RangeState.RangeIndex[slot] = 2;
        // No row of the table expects index 2, so a matched text has to move the index, the cache
        // and the group.
        Cache(slot) = 2;
        Group(slot)->SetItemIndex(2);
        TLabel* number = slot == 0 ? f.MeasVoltRangeLab : f.MeasCurrentRangeLab;
        TLabel* reportNumber = slot == 0 ? f.ReportMeasVoltRangeLab : f.ReportMeasCurrentRangeLab;
        number->SetCaption("before");
        reportNumber->SetCaption("before");
        f.MeasCurrentRangeUnitLab->SetCaption("before");

        f.ShowAutoRange(c.CurrentKind ? "Current" : "Volt");

        int expected = c.Index.value_or(2);
        EXPECT_EQ(f.RangeState.RangeIndex[slot], expected);
        EXPECT_EQ(Cache(slot), expected);
        EXPECT_EQ(Group(slot)->ItemIndex(), expected);
        EXPECT_EQ(number->Caption().toStdString(), c.Number.value_or("before"));
        EXPECT_EQ(reportNumber->Caption().toStdString(), c.Number.value_or("before"));
        if (slot > 0) {
            EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption().toStdString(), c.Unit.value_or("before"));
        }
        EXPECT_EQ(f.MeasVoltRangeUnitLab->Caption(), "V");
    }
}

TEST_F(AutoRangeDisplay, EmptyTextChangesNothingAndScalesFollowTheRange)
{
    TQELForm& f = *form;
    f.MeasVoltRangeLab->SetCaption("x");
    f.ShowAutoRange("Volt");
    EXPECT_EQ(f.MeasVoltRangeLab->Caption(), "x");
    EXPECT_EQ(f.RangeState.AdVoltScale, 0);

    f.ItemStore.ItemValueText[26 + 1] = "15.000 V";
    f.ShowAutoRange("Volt");
    // 15 V full scale over the A/D span, with the class 1 peak factor.
    EXPECT_DOUBLE_EQ(f.RangeState.AdVoltScale, 0.00194183349609375);
    // 60 A counts as 60000 mA here: 60000 * 3 / 32768 = 5.4931640625, without the class 1 factor
    // of 1.414.
    f.ModelClass = 3;
    f.HighCurrentModel = 1;
    f.ItemStore2.ItemValueText[39 + 1] = "60.000 A";
    f.ShowAutoRange("Current");
    EXPECT_EQ(f.RangeState.RangeIndex[1], 5);
    EXPECT_DOUBLE_EQ(f.RangeState.AdCurrentScale, 5.4931640625);
}

TEST_F(AutoRangeDisplay, WithRangeSkippingTheGroupTakesThePositionOfTheKeptRange)
{
    TQELForm& f = *form;
    f.RangeState.RangeSkipFlags[RangeSkip1::On] = 1;
    f.VoltRange->Items().Assign({"60V", "150V", "300V", "600V"});
    f.ItemStore.ItemValueText[26 + 1] = "600.00 V";
    f.ShowAutoRange("Volt");
    // 600 V is range 5 of the full list but position 3 of the four kept: the index and the cache
    // hold the range, the group holds the position.
    EXPECT_EQ(f.RangeState.RangeIndex[0], 5);
    EXPECT_EQ(f.SentSettings1[Settings1::SentVoltRange], 5);
    EXPECT_EQ(f.VoltRange->ItemIndex(), 3);
    // Range 0 is 15 V, which the list lacks; the 0 returned is also the position of 60 V.
    EXPECT_EQ(f.ItemIndexOfRange("Volt", 0), 0); // not kept
}

} // namespace
