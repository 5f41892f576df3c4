// The range radio groups filled from the range tables and the kept ranges, and the
// mapping between their items and range indexes, with range skipping on and off.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace {

// Checks how a TQELForm fills its range radio groups and translates between item positions and
// range indexes. Each table row gives a form state and the captions, selection and lookup results
// expected from it. Prepare writes that state into a new form, FillRangeRadioGroups builds the
// groups from it, and the lookups then go through the listed captions, so the steps must run in
// that order. The later tests set up the form by hand.
struct GroupCase {
    const char* Name;
    int ModelClass;
    const char* Model;
    bool HighCurrent;
    // Raw cached setting: 0 gives the CF3 captions, while the rows below get CF6 captions from 1
    // in each class and from 2 in class 3.
    int CrestFactorSetting;
    bool Skipping;
    const char* Kind;
    std::vector<int> Kept; // keep flags of the kind, by range index
    int Cache;             // the kind's range cache
    QStringList Items;
    // Position in Items, not a range index; -1 when the group ends up empty.
    int Selected;
    std::vector<std::pair<int, int>> ItemToRange; // RangeIndexOfItem
    std::vector<std::pair<int, int>> RangeToItem; // ItemIndexOfRange
};

class RangeGroups : public FormTest
{
protected:
    void Prepare(const GroupCase& c)
    {
        // A new form for each row keeps flags and cached ranges of the row before from leaking in.
        // It also destroys the old form, so references to it must be taken again after this call.
        form = std::make_unique<TQELForm>();
        TQELForm& f = *form;
        f.ModelClass = c.ModelClass;
        f.ModelName = c.Model;
        f.HighCurrentModel = c.HighCurrent;
        *f.SettingEntry(Setting::CrestFactorSetting) = c.CrestFactorSetting;
        RangeInput input = RangeInputOfKind(c.Kind);
        RangeSkipPart part = RangeSkipPartOf(ClassGroupOf(c.ModelClass));
        f.RangeState.RangeSkipFlags[part.On] = c.Skipping ? 1 : 0;
        // The flags of one kind lie side by side from its Keep offset, so range 3 is at that
        // offset plus 3. An empty Kept writes none, which suits the rows with skipping off.
        for (size_t range = 0; range < c.Kept.size(); ++range)
            f.RangeState.RangeSkipFlags[part.Keep[static_cast<size_t>(input)] + range] = c.Kept[range];
        *f.RangeCacheOf(input) = c.Cache;
    }
};

} // namespace

// With keep flags 0,0,1,1,0,1 the items are 60V, 150V and 600V, so item 1 is range 3 and range 3
// is item 1. A range that is not listed maps to item 0, even when the group is empty, so a result
// of 0 alone does not prove that the range is shown.
TEST_F(RangeGroups, GroupsListTheKeptRangesAndMapItemsThroughTheirCaptions)
{
    const std::vector<int> allKept(7, 1);
    const GroupCase cases[] = {
        {"class 3, all seven voltage ranges kept",
         3,
         "QEL-4203",
         false,
         0,
         true,
         "Volt",
         allKept,
         6,
         {"15V", "30V", "60V", "150V", "300V", "600V", "1000V"},
         6,
         {{6, 6}},
         {{6, 6}}},
        {"class 3, CF6, all kept",
         3,
         "QEL-4203",
         false,
         1,
         true,
         "Volt",
         allKept,
         6,
         {"7.5V", "15V", "30V", "75V", "150V", "300V", "500V"},
         6,
         {{6, 6}},
         {{6, 6}}},
        {"class 1, 15V and 30V skipped",
         1,
         "QEL-4102",
         false,
         0,
         true,
         "Volt",
         {0, 0, 1, 1, 1, 1},
         5,
         {"60V", "150V", "300V", "600V"},
         3,
         {{3, 5}, {0, 2}},
         {{5, 3}, {0, 0}}},
        {"class 2, 60V 150V 600V kept",
         2,
         "QEL-4201",
         false,
         0,
         true,
         "Volt",
         {0, 0, 1, 1, 0, 1},
         3,
         {"60V", "150V", "600V"},
         1,
         {{1, 3}},
         {{3, 1}}},
        {"the present range not kept: the first item",
         2,
         "QEL-4201",
         false,
         0,
         true,
         "Volt",
         {0, 0, 1, 1, 0, 1},
         0,
         {"60V", "150V", "600V"},
         0,
         {},
         {{0, 0}}},
        {"skipping off lists every range",
         2,
         "QEL-4201",
         false,
         0,
         false,
         "Volt",
         {0, 0, 1, 1, 0, 1},
         4,
         {"15V", "30V", "60V", "150V", "300V", "600V"},
         4,
         {},
         {{4, 4}}},
        {"class 2, Ext1 2.5V and 10V kept",
         2,
         "QEL-4201",
         false,
         0,
         true,
         "Ext1",
         {1, 0, 1},
         2,
         {"2.5V", "10V"},
         1,
         {{1, 2}},
         {{2, 1}}},
        {"the same under CF6",
         2,
         "QEL-4201",
         false,
         1,
         true,
         "Ext1",
         {1, 0, 1},
         2,
         {"1.25V", "5V"},
         1,
         {{1, 2}},
         {{2, 1}}},
        {"no Ext2 range kept",
         2,
         "QEL-4201",
         false,
         0,
         true,
         "Ext2",
         {0, 0, 0, 0, 0, 0},
         3,
         {},
         -1,
         {},
         {{3, 0}}},
        {"class 3 high-current, skipping off",
         3,
         "QEL-4203-HC",
         true,
         0,
         false,
         "Current",
         {},
         5,
         {"1A", "2A", "5A", "10A", "20A", "60A"},
         5,
         {{0, 0}, {5, 5}},
         {{0, 0}}},
        {"class 3 standard, CF6",
         3,
         "QEL-4203",
         false,
         2,
         false,
         "Current",
         {},
         0,
         {"0.25A", "0.5A", "1A", "2.5A", "5A", "10A"},
         0,
         {{0, 0}},
         {}},
        {"class 1 takes CF6 only at 1",
         1,
         "QEL-4102",
         false,
         1,
         false,
         "Current",
         {},
         7,
         {"2.5mA", "5mA", "10mA", "25mA", "50mA", "100mA", "250mA", "0.5A", "1A", "2.5A", "5A", "10A"},
         7,
         {{7, 7}},
         {{7, 7}}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Prepare(c);
        TQELForm& f = *form;
        f.FillRangeRadioGroups();
        RangeInput input = RangeInputOfKind(c.Kind);
        TRadioGroup* group = f.RangeGroupOf(input);
        ASSERT_NE(group, nullptr);
        QStringList items;
        for (int i = 0; i < group->Items().Count(); ++i)
            items << group->Items()[i];
        EXPECT_EQ(items, c.Items);
        EXPECT_EQ(group->ItemIndex(), c.Selected);
        for (auto [item, range] : c.ItemToRange)
            EXPECT_EQ(f.RangeIndexOfItem(c.Kind, item), range) << "item " << item;
        for (auto [range, item] : c.RangeToItem)
            EXPECT_EQ(f.ItemIndexOfRange(c.Kind, range), item) << "range " << range;
    }
}

// The cached range 3 is 150V, the second of 60V, 150V and 600V, so the settings group and its test
// report twin must both select item 1.
TEST_F(RangeGroups, TestReportTwinsHoldTheSameItemsAndSelection)
{
    TQELForm& f = *form;
    f.ModelClass = 2;
    f.ModelName = "QEL-4201";
    f.RangeState.RangeSkipFlags[RangeSkip2::On] = 1;
    // Flags are set for 60V and 150V only; 600V is still listed as the third item.
    for (int range : {2, 3})
        f.RangeState.RangeSkipFlags[RangeSkip2::VoltKeep + range] = 1;
    f.SentSettings2[Settings2::SentVoltRange] = 3;
    f.FillRangeRadioGroups();
    ASSERT_EQ(f.TestReportVoltRange1->Items().Count(), 3);
    EXPECT_EQ(f.TestReportVoltRange1->Items()[2], "600V");
    EXPECT_EQ(f.TestReportVoltRange1->ItemIndex(), 1);
    EXPECT_EQ(f.VoltRange1->ItemIndex(), 1);
    EXPECT_EQ(f.TestReportCurrentRange1->Items().Count(), 2) << "the always-kept 200mA and 20A";
}

// The model class is the same as for the QEL-4201, so the name alone must keep the Ext1 group from
// being refilled.
TEST_F(RangeGroups, TheEEditionLeavesItsExternalGroupsAlone)
{
    TQELForm& f = *form;
    f.ModelClass = 2;
    f.ModelName = "QEL-4201E";
    f.Ext1Range->Items().Assign({"a", "b"});
    f.Ext1Range->SetItemIndex(1);
    // The cached range 0 differs from the selected item 1, so a refill would show in the selection
    // too.
    f.SentSettings2[Settings2::SentExt1Range] = 0;
    f.FillRangeRadioGroups();
    EXPECT_EQ(f.Ext1Range->Items().Count(), 2);
    EXPECT_EQ(f.Ext1Range->ItemIndex(), 1);
}

TEST_F(RangeGroups, ALookupUsesTheCachedCrestFactorEvenWhenTheGroupsShowTheOther)
{
    // After a refused crest factor change the cache says CF6 while the groups still carry the CF3
    // captions: "15V" is CF3 index 0 but CF6 index 1.
    TQELForm& f = *form;
    f.ModelClass = 3;
    f.FillRangeRadioGroups();
    // Written after the fill and without a second one, so the captions stay CF3 while lookups use
    // the CF6 table.
    f.SentSettings34[Settings34::CrestFactorSetting] = 1;
    EXPECT_EQ(f.VoltRange2->Items()[0], "15V");
    EXPECT_EQ(f.RangeIndexOfItem("Volt", 0), 1);
    // A caption that is not found gives range 0, the same value as a true match on the first
    // range.
    EXPECT_EQ(f.RangeIndexOfItem("Volt", 6), 0) << "\"1000V\" is in no CF6 entry";
}
