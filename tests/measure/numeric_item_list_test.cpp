// The numeric item list per kind of run, the changed positions and the header name check.
#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "measure/ItemCodes.h"
#include "measure/NumericItemList.h"

namespace {

// Returns the codes without the count in entry 0. The count must be smaller than the list size, as
// nothing here checks it.
std::vector<int> Positions(std::span<const int> list)
{
    return std::vector<int>(list.begin() + 1, list.begin() + 1 + list[0]);
}

// The first flag is the measuring run and the last adds the THD items; Idle has every flag off.
NumericItemRunFlags Measuring(bool thd = false) { return {true, false, false, thd}; }
NumericItemRunFlags Idle() { return {false, false, false, false}; }

} // namespace

TEST(NumericItemList, Class1ListRun)
{
    std::array<int, kNumericItemListSize> list{};
    // Starts at 1 to show that a list run sets the marker back to 0.
    std::uint8_t sent = 1;
    const std::vector<int> rows{0, 6, 11}; // "Vrms", "P", "PF"
    EXPECT_EQ(BuildNumericItemList(1, Measuring(), rows, sent, list), NumericItemSet::ListRun);
    // The list is the fixed codes 0, 3, 6 and 26 to 28 merged with the rows. Rows 0 and 6 are
    // already fixed, so only 11 adds a position, and the result is in ascending order.
    EXPECT_EQ(Positions(list), (std::vector<int>{0, 3, 6, 11, 26, 27, 28}));
    EXPECT_EQ(sent, 0);

    BuildNumericItemList(1, Measuring(true), rows, sent, list);
    // The THD flag adds 15 to 18 at their place in the order, not at the end.
    EXPECT_EQ(Positions(list), (std::vector<int>{0, 3, 6, 11, 15, 16, 17, 18, 26, 27, 28}));
}

TEST(NumericItemList, IdleCallsAlternateIntegrationAndCombinedSets)
{
    std::array<int, kNumericItemListSize> list{};
    // The marker is what the builder remembers between calls: 0 leads to the integration set and
    // becomes 1, then 1 leads to the combined set and becomes 0. The caller must pass the same
    // variable each time.
    std::uint8_t sent = 0;
    const std::vector<int> rows{1, 12};
    EXPECT_EQ(BuildNumericItemList(1, Idle(), rows, sent, list), NumericItemSet::Integration);
    // The list rows 1 and 12 are left out of the integration set; they come in with the combined
    // one.
    EXPECT_EQ(Positions(list), (std::vector<int>{19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(sent, 1);

    EXPECT_EQ(BuildNumericItemList(1, Idle(), rows, sent, list), NumericItemSet::Combined);
    EXPECT_EQ(Positions(list), (std::vector<int>{0, 1, 3, 6, 12, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(sent, 0);
}

TEST(NumericItemList, ChoiceOfSetByRunFlags)
{
    struct Case {
        int ModelClass;
        NumericItemRunFlags Flags;
        bool IntegSent;
        NumericItemSet Expected;
    };
    // Two pairs matter. Measuring while stopping gives the combined set in class 2 but a list run
    // in class 3. In the last two cases the flags are equal and IntegSent alone decides.
    const Case cases[] = {
        {1, {true, false, false}, false, NumericItemSet::ListRun},
        {2, {true, true, false}, false, NumericItemSet::Combined},
        {2, {true, false, true}, false, NumericItemSet::Combined}, // classes 1-2: also while stopping
        {3, {true, false, true}, false, NumericItemSet::ListRun},
        {4, {true, true, false}, true, NumericItemSet::Combined},
        {3, {false, true, false}, false, NumericItemSet::Integration},
        {3, {false, true, false}, true, NumericItemSet::Combined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseNumericItemSet(c.ModelClass, c.Flags, c.IntegSent), c.Expected) << c.ModelClass;
}

TEST(NumericItemList, Class3ListRunPutsElementsInOrder)
{
    std::array<int, kNumericItemListSize2> list{};
    std::uint8_t sent = 0;
    BuildNumericItemList(3, Measuring(), std::vector<int>{0}, sent, list);
    // A code is the element part times 1000 plus the function, so 2016 is function 16 of the third
    // element. Ascending order therefore groups by element, with 38 to 40 of part 0 ahead of 1000.
    EXPECT_EQ(Positions(list), (std::vector<int>{0, 8, 16, 38, 39, 40, 1000, 1008, 1016, 2000, 2008, 2016}));
}

TEST(NumericItemList, ClassSetSizesAndClass4SkipsElement2)
{
    // The sizes fit 4 codes without an element plus 6 per element part: 4 + 4 * 6 = 28 for class 3
    // and 4 + 3 * 6 = 22 for class 4.
    EXPECT_EQ(IntegItemCodes(3).size(), 28u);
    EXPECT_EQ(IntegItemCodes(4).size(), 22u);
    EXPECT_EQ(IntegItemCodes(2), (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38, 39, 40}));
    // Parts count from 0, so element 2 is part 1 and its codes would lie between 1000 and 1999.
    for (NumericItemSet set :
         {NumericItemSet::ListRun, NumericItemSet::Integration, NumericItemSet::Combined})
        for (int code : GatherNumericItemCodes(4, set, {}, true))
            EXPECT_NE(ItemElementPart(code), 1) << code;
    EXPECT_EQ(FixedItemCodes(4), (std::vector<int>{0, 8, 16, 2000, 2008, 2016}));
}

TEST(NumericItemList, DuplicateRowsGiveOnePosition)
{
    std::array<int, kNumericItemListSize> list{};
    std::uint8_t sent = 0;
    // Ten rows with the same code must take a single position; otherwise the reply would carry the
    // field ten times.
    BuildNumericItemList(1, Measuring(), std::vector<int>(10, 9), sent, list);
    EXPECT_EQ(Positions(list), (std::vector<int>{0, 3, 6, 9, 26, 27, 28}));
}

TEST(NumericItemList, TheLargestClass3ListFits)
{
    std::vector<int> rows;
    // Rows for each function of all four parts. WARN is left out because the fixed codes bring it
    // in already.
    for (int part = 0; part < 4; ++part)
        for (int f = 0; f < kFunctionCount; ++f)
            if (f != kFuncWarn)
                rows.push_back(ItemCodeOf(f, part));
    std::array<int, kNumericItemListSize2> list{};
    std::uint8_t sent = 1;
    BuildNumericItemList(3, Measuring(true), rows, sent, list);
    EXPECT_LE(list[0], 200);
    EXPECT_TRUE(std::is_sorted(list.begin() + 1, list.begin() + 1 + list[0]));
    // Stray codes beyond any table never overrun the list.
    std::vector<int> stray(400);
    for (int i = 0; i < 400; ++i)
        stray[i] = 5000 + i;
    BuildNumericItemList(3, Measuring(), stray, sent, list);
    // 400 further codes are offered and the list is cut at a count of 200, so the count still
    // describes entries that exist.
    EXPECT_EQ(list[0], 200);
}

TEST(NumericItemList, ChangedPositionsUpToTheNewCount)
{
    std::array<int, kNumericItemListSize> list{};
    std::array<int, kNumericItemListSize> sent{};
    std::array<std::uint8_t, kNumericItemListSize> changed{};
    list[0] = sent[0] = 8; // the connection reset: count 8, codes 0
    std::uint8_t integSent = 0;
    BuildNumericItemList(1, Measuring(), std::vector<int>{0}, integSent, list); // 0, 3, 6, 26, 27, 28
    // 7 is neither of the two values the marking writes, so a flag that still reads 7 was not
    // touched.
    changed.fill(7);
    MarkChangedItems(list, sent, changed);
    EXPECT_EQ(changed[1], 0) << "code 0 equals the reset entry";
    EXPECT_EQ(changed[2], 1);
    EXPECT_EQ(changed[6], 1);
    EXPECT_EQ(changed[7], 7) << "flags beyond the count stay untouched";

    // Takes the list as sent. The next comparison is made against this copy.
    SaveSentItemList(list, sent);
    // A shorter list leaves the old codes behind its count.
    BuildNumericItemList(1, Measuring(), std::vector<int>{}, integSent, list);
    EXPECT_EQ(list[0], 6);
    // The count is cut by hand and a differing code is put right behind it, so a comparison that
    // ran past the count would be seen.
    list[0] = 4;
    list[5] = 99;
    MarkChangedItems(list, sent, changed);
    // Positions 1 to 4 equal the saved list, so the flags set by the first marking must go back to
    // 0.
    EXPECT_EQ(std::count(changed.begin() + 1, changed.begin() + 5, 1), 0);
    EXPECT_EQ(changed[5], 1) << "position 5 is beyond the count of 4 and keeps its old flag";
}

TEST(NumericItemList, HeaderCheckMarksWrongNamesAndMissingFields)
{
    std::array<int, kNumericItemListSize> list{3, 0, 3, 6};
    NumericHeaderCheck good = CheckNumericHeader("Urms,Irms,P", list, 1, 0);
    EXPECT_TRUE(good.CountMatches);
    EXPECT_FALSE(good.AnyMarked());

    NumericHeaderCheck wrong = CheckNumericHeader("Urms,irms,P", list, 1, 0);
    EXPECT_TRUE(wrong.CountMatches);
    // Marked is indexed by position with entry 0 unused. The lower-case "irms" fails at position
    // 2, so the comparison is case-sensitive.
    EXPECT_EQ(wrong.Marked, (std::vector<std::uint8_t>{0, 0, 1, 0}));

    // Two names for three positions: the missing third goes into Unverified but is not Marked,
    // which keeps a short reply apart from a wrong name.
    NumericHeaderCheck shortReply = CheckNumericHeader("Urms,Irms", list, 1, 0);
    EXPECT_FALSE(shortReply.CountMatches);
    EXPECT_EQ(shortReply.FieldCount, 2);
    EXPECT_FALSE(shortReply.AnyMarked());
    EXPECT_EQ(shortReply.Unverified, (std::vector<std::uint8_t>{0, 0, 0, 1}));

    // An empty reply counts as no fields, not as one empty field.
    EXPECT_EQ(CheckNumericHeader("", list, 1, 0).FieldCount, 0);
    // Empty fields are kept, so the names behind a gap stay at their own positions.
    EXPECT_EQ(SplitHeaderReply("A,,B").size(), 3u);
    EXPECT_EQ(SplitHeaderReply("A").size(), 1u);
}

TEST(NumericItemList, HeaderCheckOfClasses2To4)
{
    std::array<int, kNumericItemListSize2> list{};
    list[0] = 2;
    list[1] = 0;
    list[2] = 2016;
    EXPECT_FALSE(CheckNumericHeader("Urms-E1,P-E3", list, 3, 2).AnyMarked());
    NumericHeaderCheck wrongElement = CheckNumericHeader("Urms-E1,P-E1", list, 3, 2);
    // "P-E1" has the right function and the wrong element: code 2016 belongs to element 3. The
    // suffix is checked along with the name.
    EXPECT_EQ(wrongElement.Marked[2], 1);
    list[2] = 40;
    // With 1 as the last argument code 0 is expected as "Uac" instead of "Urms", and WARN carries
    // no element suffix.
    EXPECT_FALSE(CheckNumericHeader("Uac-E1,WARN", list, 2, 1).AnyMarked());
}

// A position that did not verify is resent by the next set-up; verified positions are not.
TEST(NumericItemList, UnverifiedPositionsStayChanged)
{
    std::array<int, kNumericItemListSize> list{3, 0, 3, 6};
    std::array<int, kNumericItemListSize> sent{};
    std::array<std::uint8_t, kNumericItemListSize> changed{};
    NumericHeaderCheck check = CheckNumericHeader("Urms,Irms,Q", list, 1, 0);
    // Saving has to come before forgetting: it copies the list codes, so the other order would
    // overwrite the unverified mark with code 6.
    SaveSentItemList(list, sent);
    ForgetUnverifiedItems(check.Unverified, sent, changed);
    EXPECT_EQ(sent[3], kUnverifiedItemCode);
    EXPECT_EQ(sent[1], 0);
    EXPECT_EQ(changed[3], 1);

    // The list has not changed, yet position 3 is marked again because its saved entry no longer
    // equals 6.
    MarkChangedItems(list, sent, changed);
    EXPECT_EQ(changed[1], 0);
    EXPECT_EQ(changed[2], 0);
    EXPECT_EQ(changed[3], 1);
}
