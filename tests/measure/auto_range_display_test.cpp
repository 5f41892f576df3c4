// The range readout on the window: range texts to the range index, its cache, the range
// radio group and the range labels, by class, crest factor and input.
#include <string>

#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace {

struct RangeCase {
    int ModelClass;
    bool HighCurrent;
    int CrestFactorItem; // of CFSetup or CFSetup1
    int CurrentInput;    // 0 shunt, 1 Ext1, 2 Ext2
    const char* Kind;    // "Volt" or "Current"
    const char* Text;
    int Slot;           // RangeIndex entry: 0 voltage, 1 current, 2 Ext1, 3 Ext2
    int Index;          // expected range index; -1: left as it was
    const char* Number; // expected number label
    const char* Unit;   // expected unit label (current and external inputs)
};

class AutoRangeDisplay : public FormTest
{
protected:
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
    int& Cache(int slot)
    {
        TQELForm& f = *form;
        // SentVoltRange, SentCurrentRange, SentExt1Range, SentExt2Range.
        const int entries[] = {3, 5, 6, 7};
        int entry = entries[slot];
        return f.ModelClass == 1   ? f.SentSettings1[entry]
               : f.ModelClass == 2 ? f.SentSettings2[entry]
                                   : f.SentSettings34[entry];
    }
};

TEST_F(AutoRangeDisplay, RangeTextsToIndexesGroupsAndLabels)
{
    const RangeCase cases[] = {
        {1, false, 0, 0, "Volt", "150.00 V", 0, 3, "150", nullptr},
        {1, false, 1, 0, "Current", "2.5000 mA", 1, 0, "2.5", "mA"},
        {1, false, 0, 0, "Current", "10.000 A", 1, 10, "10", "A"},
        {2, false, 0, 0, "Current", "500.00 mA", 1, 6, "0.5", "A"},
        {2, false, 2, 0, "Volt", "7.5000 V", 0, 0, "7.5", nullptr}, // CF6A reads as CF6
        {2, false, 0, 1, "Current", "2.5000 V", 2, 0, "2", "V"},    // Ext1: the whole part
        {2, false, 1, 2, "Current", "0.5000 V", 3, 4, "0.5", "V"},  // Ext2
        {2, false, 0, 2, "Current", "100.00 mV", 3, 1, "100", "mV"},
        {3, true, 1, 0, "Current", "30.0000 A", 1, 5, "30", "A"}, // high-current edition
        {3, false, 0, 0, "Current", "500.00 mA", 1, 0, "0.5", "A"},
        {3, false, 0, 0, "Volt", "1000.0 V", 0, 6, "1000", nullptr},
        {4, false, 1, 0, "Current", "2.5000 A", 1, 3, "2.5", "A"},
        // No entry matches: index, cache and group stay, the number label still shows the number.
        {1, false, 0, 0, "Volt", "15.0 V", 0, -1, "15", nullptr},
        {3, false, 0, 0, "Current", "1.2345 A", 1, -1, "1", nullptr},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Text + " class " + std::to_string(c.ModelClass));
        form = std::make_unique<TQELForm>();
        TQELForm& f = *form;
        f.ModelClass = c.ModelClass;
        f.HighCurrentModel = c.HighCurrent;
        (c.ModelClass == 1 ? f.CFSetup : f.CFSetup1)->SetItemIndex(c.CrestFactorItem);
        if (c.ModelClass >= 2)
            f.CurrentInput() = c.CurrentInput;
        const bool current = std::string(c.Kind) == "Current";
        int item = c.ModelClass == 1 ? (current ? 27 : 26) : (current ? 39 : 38);
        if (c.ModelClass == 1)
            f.ItemStore.ItemValueText[item + 1] = c.Text;
        else
            f.ItemStore2.ItemValueText[item + 1] = c.Text;
        // Set beforehand, so that an unmatched text shows they stay.
        f.RangeIndex[c.Slot] = 2;
        Cache(c.Slot) = 2;
        Group(c.Slot)->SetItemIndex(2);
        f.MeasCurrentRangeUnitLab->SetCaption("before");

        f.ShowAutoRange(c.Kind);

        int expected = c.Index < 0 ? 2 : c.Index;
        EXPECT_EQ(f.RangeIndex[c.Slot], expected);
        EXPECT_EQ(Cache(c.Slot), expected);
        EXPECT_EQ(Group(c.Slot)->ItemIndex(), expected);
        TLabel* number = c.Slot == 0 ? f.MeasVoltRangeLab : f.MeasCurrentRangeLab;
        TLabel* reportNumber = c.Slot == 0 ? f.ReportMeasVoltRangeLab : f.ReportMeasCurrentRangeLab;
        EXPECT_EQ(number->Caption().toStdString(), c.Number);
        EXPECT_EQ(reportNumber->Caption().toStdString(), c.Number);
        if (c.Slot > 0) {
            EXPECT_EQ(f.MeasCurrentRangeUnitLab->Caption().toStdString(), c.Unit ? c.Unit : "before");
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
    EXPECT_EQ(f.AdVoltScale, 0);

    f.ItemStore.ItemValueText[26 + 1] = "15.000 V";
    f.ShowAutoRange("Volt");
    // 15 V full scale over the A/D span, with the class 1 peak factor.
    EXPECT_DOUBLE_EQ(f.AdVoltScale, 0.00194183349609375);
    f.ModelClass = 3;
    f.HighCurrentModel = 1;
    f.ItemStore2.ItemValueText[39 + 1] = "60.000 A";
    f.ShowAutoRange("Current");
    EXPECT_EQ(f.RangeIndex[1], 5);
    EXPECT_DOUBLE_EQ(f.AdCurrentScale, 5.4931640625);
}

TEST_F(AutoRangeDisplay, WithRangeSkippingTheGroupTakesThePositionOfTheKeptRange)
{
    TQELForm& f = *form;
    f.RangeSkipFlags[0] = 1;
    f.VoltRange->Items().Assign({"60V", "150V", "300V", "600V"});
    f.ItemStore.ItemValueText[26 + 1] = "600.00 V";
    f.ShowAutoRange("Volt");
    EXPECT_EQ(f.RangeIndex[0], 5);
    EXPECT_EQ(f.SentSettings1[3], 5);
    EXPECT_EQ(f.VoltRange->ItemIndex(), 3);
    EXPECT_EQ(f.ItemIndexOfRange("Volt", 0), 0); // not kept
}

} // namespace
