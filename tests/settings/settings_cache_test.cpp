// The named entries of the settings caches and of the range skipping flags, checked
// against the literal positions of the instrument's settings layout, so that a name
// and its position cannot drift apart unnoticed.
#include "settings/SettingsCache.h"

#include <set>

#include <gtest/gtest.h>

TEST(SettingsCache, ClassOneEntries)
{
    EXPECT_EQ(Settings1::CrestFactorSetting, 0u);
    EXPECT_EQ(Settings1::SentVoltRange, 3u);
    EXPECT_EQ(Settings1::SentCurrentRange, 5u);
    EXPECT_EQ(Settings1::SentThdMode, 9u);
    EXPECT_EQ(Settings1::SentAveraging, 10u);
    EXPECT_EQ(Settings1::PtCtState(PtCtEntry::CT), 13u);
    EXPECT_EQ(Settings1::SentDisplayPage, 15u);
    EXPECT_EQ(Settings1::PtCtRatio(PtCtEntry::PT), 18u);
    EXPECT_EQ(Settings1::SentIntegTimer, 20u);
    // Count is one past the last entry: the integration timer sits at 20, so the cache holds 21
    // values.
    EXPECT_EQ(Settings1::Count, 21u);
}

TEST(SettingsCache, ClassTwoEntries)
{
    EXPECT_EQ(Settings2::SentExt2Range, 7u);
    EXPECT_EQ(Settings2::SentHarmonicsOrder, 12u);
    EXPECT_EQ(Settings2::SentMaxHold, 16u);
    EXPECT_EQ(Settings2::SentAveragingCount, 19u);
    // The scaling block runs from 20 to 25 and ends right before CurrentInput at 26, so an entry
    // added to it would move everything behind it.
    EXPECT_EQ(Settings2::Scaling(ScalingEntry::VTState), 20u);
    EXPECT_EQ(Settings2::Scaling(ScalingEntry::SFRatio), 25u);
    EXPECT_EQ(Settings2::CurrentInput, 26u);
    EXPECT_EQ(Settings2::ExtRatio(ExtRatioEntry::Ext2), 28u);
    EXPECT_EQ(Settings2::SentDAPreset, 29u);
    // The channels count from 1, not 0: channel 1 is at 31 and channel 4 at 34.
    EXPECT_EQ(Settings2::DAChannel(1), 31u);
    EXPECT_EQ(Settings2::DAChannel(4), 34u);
    EXPECT_EQ(Settings2::SentDisplayPage, 36u);
    EXPECT_EQ(Settings2::SentIntegTimer, 39u);
    EXPECT_EQ(Settings2::Count, 40u);
}

TEST(SettingsCache, ClassThreeAndFourEntries)
{
    EXPECT_EQ(Settings34::SentPllSource, 13u);
    EXPECT_EQ(Settings34::SentRateAutoSync, 16u);
    EXPECT_EQ(Settings34::ScalingElement, 22u);
    EXPECT_EQ(Settings34::CurrentInput, 23u);
    EXPECT_EQ(Settings34::ExtRatioElement, 24u);
    EXPECT_EQ(Settings34::SentDisplayPage, 28u);
    EXPECT_EQ(Settings34::SentIntegTimer, 31u);
    // Elements count from 0 here. Four elements with six scaling entries each fill 32 to 55, and
    // their two external ratios each fill 56 to 63.
    EXPECT_EQ(Settings34::Scaling(0, ScalingEntry::VTState), 32u);
    EXPECT_EQ(Settings34::Scaling(3, ScalingEntry::SFRatio), 55u);
    EXPECT_EQ(Settings34::ExtRatio(0, ExtRatioEntry::Ext1), 56u);
    EXPECT_EQ(Settings34::ExtRatio(3, ExtRatioEntry::Ext2), 63u);
    // The twelve channels count from 1 and have two blocks, the items at 64 to 75 and then the
    // elements, ending at 87, the last position before Count.
    EXPECT_EQ(Settings34::DAChannelItem(1), 64u);
    EXPECT_EQ(Settings34::DAChannelItem(12), 75u);
    EXPECT_EQ(Settings34::DAChannelElement(12), 87u);
    EXPECT_EQ(Settings34::Count, 88u);
}

TEST(SettingsCache, ASettingFindsItsEntryInEveryGroupThatHasIt)
{
    // One row holds the expected position of a setting in each class group; -1 stands for a group
    // that does not have the setting.
    struct Case {
        Setting Name;
        int One, Two, ThreeFour;
    };
    // The same setting may sit elsewhere in each group: SentIntegMode is at 16, 37 and 29.
    // SentAveraging exists in group 1 only, while the other two groups have SentAveragingState at
    // 17 and 19.
    const Case cases[] = {
        {Setting::SentSyncSource, 6, 8, 8},        {Setting::SentFilter, 7, -1, -1},
        {Setting::SentLineFilter, -1, 9, 9},       {Setting::SentPllSource, -1, -1, 13},
        {Setting::SentUpdateRate, -1, 13, 14},     {Setting::SentAveraging, 10, -1, -1},
        {Setting::SentAveragingState, -1, 17, 19}, {Setting::SentLCDScreenState, 14, 35, 27},
        {Setting::SentIntegMode, 16, 37, 29},      {Setting::CurrentInput, -1, 26, 23},
        {Setting::SentDAIntegTime, -1, 30, 26},    {Setting::SentExt1Range, -1, 6, 6},
        {Setting::CrestFactorSetting, 0, 0, 0},    {Setting::ExtRatioElement, -1, -1, 24},
    };
    for (const Case& c : cases) {
        // All rows run through one loop, so the message carries the setting's number to tell which
        // one failed.
        EXPECT_EQ(SettingSlot(kClassGroup1, c.Name), c.One) << static_cast<int>(c.Name);
        EXPECT_EQ(SettingSlot(kClassGroup2, c.Name), c.Two) << static_cast<int>(c.Name);
        EXPECT_EQ(SettingSlot(kClassGroup34, c.Name), c.ThreeFour) << static_cast<int>(c.Name);
    }
    EXPECT_EQ(ClassGroupOf(1), kClassGroup1);
    EXPECT_EQ(ClassGroupOf(2), kClassGroup2);
    // Classes 3 and 4 share one group and therefore one cache layout.
    EXPECT_EQ(ClassGroupOf(3), kClassGroup34);
    EXPECT_EQ(ClassGroupOf(4), kClassGroup34);
}

TEST(SettingsCache, RangeSkipFlagBlocks)
{
    // The three groups lie one after another in a single run of flags: group 1 ends at 37, group 2
    // takes 38 to 101 and group 34 takes 102 to 155. Within a group the last-sent copies follow
    // the current flags at a fixed distance, 19 in group 1: 18 + 19 = 37.
    EXPECT_EQ(RangeSkip1::CurrentKeep + 11, 18u);
    EXPECT_EQ(RangeSkip1::LastSentOn, 19u);
    EXPECT_EQ(RangeSkip1::LastSentCurrentKeep + 11, 37u);
    EXPECT_EQ(RangeSkip2::On, 38u);
    EXPECT_EQ(RangeSkip2::Ext2PeakOver, 69u);
    EXPECT_EQ(RangeSkip2::LastSentVoltPeakOver, 77u);
    EXPECT_EQ(RangeSkip2::LastSentExt2PeakOver, 101u);
    EXPECT_EQ(RangeSkip34::On, 102u);
    EXPECT_EQ(RangeSkip34::CurrentPeakOver, 117u);
    EXPECT_EQ(RangeSkip34::LastSentOn, 129u);
    EXPECT_EQ(RangeSkip34::LastSentExt2PeakOver, 155u);
    EXPECT_EQ(kRangeSkipFlagCount, 156u);

    // The peak-over jump choice follows the keep flags of its kind.
    for (int group : {kClassGroup1, kClassGroup2, kClassGroup34}) {
        RangeSkipPart part = RangeSkipPartOf(group);
        for (int kind = 0; kind < kRangeKinds; ++kind) {
            // No ranges means the group does not have this kind, so there is no block to check.
            if (part.Ranges[kind] == 0)
                continue;
            // A negative position means the kind has no peak-over choice. The sign is tested
            // before the cast, which would turn -1 into a huge number.
            if (part.PeakOver[kind] >= 0) {
                EXPECT_EQ(static_cast<size_t>(part.PeakOver[kind]), part.Keep[kind] + part.Ranges[kind]);
            }
        }
    }
    // The distance from a flag to its last-sent copy: in group 2, On at 38 has its copy at 70, and
    // Ext2PeakOver at 69 has its copy at 101.
    EXPECT_EQ(RangeSkipPartOf(kClassGroup2).LastSent, 32u);
    EXPECT_EQ(RangeSkipPartOf(kClassGroup34).LastSent, 27u);
    // With a distance of 27, the keep flags of kind 3 start at 149 - 27 = 122.
    EXPECT_EQ(RangeSkipPartOf(kClassGroup34).Keep[3] + RangeSkipPartOf(kClassGroup34).LastSent, 149u);

    // Going through a set makes the order of the constant irrelevant. The entries come as flag and
    // last-sent copy: 6, 12 and 18 return 19 higher as 25, 31 and 37; 44, 51 and 57 return 32
    // higher; 109 and 116 return 27 higher.
    const std::set<size_t> alwaysKept(kAlwaysKeptEntries.begin(), kAlwaysKeptEntries.end());
    EXPECT_EQ(alwaysKept,
              (std::set<size_t>{6, 12, 18, 25, 31, 37, 44, 51, 57, 76, 83, 89, 109, 116, 136, 143}));
    // CurrentKeep + 11 is 18, which is in the set above. The next line asks for the same kind and
    // range in group 34 and gets the opposite answer, so the group has to take part in the lookup.
    EXPECT_TRUE(AlwaysKept(kClassGroup1, 1, 11));
    EXPECT_FALSE(AlwaysKept(kClassGroup34, 1, 11));
    EXPECT_TRUE(AlwaysKept(kClassGroup34, 0, 6));
    EXPECT_FALSE(AlwaysKept(kClassGroup2, 2, 0));
}
