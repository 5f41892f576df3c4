// The named entries of the settings caches (`SentSettings1`, `SentSettings2`,
// `SentSettings34`) and of the range skipping state (`RangeSkipFlags`): one list
// per model class group, so that no code indexes them by a bare number.
#pragma once

#include <array>
#include <cstddef>

// Model class groups: class 1, class 2, classes 3 and 4.
constexpr int kClassGroup1 = 0;
constexpr int kClassGroup2 = 1;
constexpr int kClassGroup34 = 2;
constexpr int ClassGroupOf(int modelClass)
{
    return modelClass == 1 ? kClassGroup1 : (modelClass == 2 ? kClassGroup2 : kClassGroup34);
}

// Order of the six scaling entries of one element slot (class 2 has one slot, classes 3 and 4 four).
namespace ScalingEntry {
enum Field : std::size_t { VTState, VTRatio, CTState, CTRatio, SFState, SFRatio, Count };
}
// Order of the two sensor ratio entries of one element slot.
namespace ExtRatioEntry {
enum Field : std::size_t { Ext1, Ext2, Count };
}
// PT then CT in the class 1 scaling entries.
namespace PtCtEntry {
enum Field : std::size_t { PT, CT };
}

// Model class 1, `SentSettings1`.
namespace Settings1 {
enum Entry : std::size_t {
    CrestFactorSetting = 0, // 0 CF3, 1 CF6
    SentMeasureMode = 1,
    SentVoltAuto = 2,
    SentVoltRange = 3,
    SentCurrentAuto = 4,
    SentCurrentRange = 5,
    SentSyncSource = 6,
    SentFilter = 7,
    SentAutoZero = 8,
    SentThdMode = 9,
    SentAveraging = 10, // averaging count item
    SentMaxHold = 11,
    SentPtCtState = 12, // PT, CT
    SentLCDScreenState = 14,
    SentDisplayPage = 15,
    SentIntegMode = 16,
    SentIntegFunction = 17,
    SentPtCtRatio = 18, // PT, CT, in thousandths
    SentIntegTimer = 20,
    Count = 21
};
constexpr std::size_t PtCtState(PtCtEntry::Field field) { return std::size_t{SentPtCtState} + field; }
constexpr std::size_t PtCtRatio(PtCtEntry::Field field) { return std::size_t{SentPtCtRatio} + field; }
} // namespace Settings1

// Model class 2, `SentSettings2`.
namespace Settings2 {
enum Entry : std::size_t {
    CrestFactorSetting = 0, // 0 CF3, 1 CF6, 2 CF6A
    SentMeasureMode = 1,
    SentVoltAuto = 2,
    SentVoltRange = 3,
    SentCurrentAuto = 4,
    SentCurrentRange = 5,
    SentExt1Range = 6,
    SentExt2Range = 7,
    SentSyncSource = 8,
    SentLineFilter = 9,
    SentFreqFilter = 10,
    SentThdMode = 11,
    SentHarmonicsOrder = 12,
    SentUpdateRate = 13,
    SentRateAutoTimeout = 14,
    SentAutoZero = 15,
    SentMaxHold = 16,
    SentAveragingState = 17,
    SentAveragingType = 18,
    SentAveragingCount = 19,
    SentScaling = 20, // one slot of ScalingEntry fields
    CurrentInput = 26,
    SentExtRatio = 27, // Ext1, Ext2, in thousandths
    SentDAPreset = 29,
    SentDAIntegTime = 30,
    SentDAChannel = 31, // channels 1 to 4
    SentLCDScreenState = 35,
    SentDisplayPage = 36,
    SentIntegMode = 37,
    SentIntegFunction = 38,
    SentIntegTimer = 39,
    Count = 40
};
constexpr std::size_t Scaling(ScalingEntry::Field field) { return std::size_t{SentScaling} + field; }
constexpr std::size_t ExtRatio(ExtRatioEntry::Field field) { return std::size_t{SentExtRatio} + field; }
constexpr std::size_t DAChannel(int channel) { return SentDAChannel + static_cast<std::size_t>(channel - 1); }
} // namespace Settings2

// Model classes 3 and 4, `SentSettings34`. Element slots: 0 all elements, 1 to 3 the elements.
namespace Settings34 {
enum Entry : std::size_t {
    CrestFactorSetting = 0, // 0 CF3, 1 CF6, 2 CF6A
    SentMeasureMode = 1,
    SentVoltAuto = 2,
    SentVoltRange = 3,
    SentCurrentAuto = 4,
    SentCurrentRange = 5,
    SentExt1Range = 6,
    SentExt2Range = 7,
    SentSyncSource = 8,
    SentLineFilter = 9,
    SentFreqFilter = 10,
    SentThdMode = 11,
    SentHarmonicsOrder = 12,
    SentPllSource = 13,
    SentUpdateRate = 14,
    SentRateAutoTimeout = 15,
    SentRateAutoSync = 16,
    SentAutoZero = 17,
    SentMaxHold = 18,
    SentAveragingState = 19,
    SentAveragingType = 20,
    SentAveragingCount = 21,
    ScalingElement = 22,
    CurrentInput = 23,
    ExtRatioElement = 24,
    SentDAPreset = 25,
    SentDAIntegTime = 26,
    SentLCDScreenState = 27,
    SentDisplayPage = 28,
    SentIntegMode = 29,
    SentIntegFunction = 30,
    SentIntegTimer = 31,
    SentScaling = 32,          // four element slots of ScalingEntry fields
    SentExtRatio = 56,         // four element slots of ExtRatioEntry fields
    SentDAChannelItem = 64,    // channels 1 to 12
    SentDAChannelElement = 76, // channels 1 to 12
    Count = 88
};
constexpr int kElementSlots = 4;
constexpr int kDAChannels = 12;
constexpr std::size_t Scaling(int elementSlot, ScalingEntry::Field field)
{
    return SentScaling + static_cast<std::size_t>(elementSlot) * ScalingEntry::Count + field;
}
constexpr std::size_t ExtRatio(int elementSlot, ExtRatioEntry::Field field)
{
    return SentExtRatio + static_cast<std::size_t>(elementSlot) * ExtRatioEntry::Count + field;
}
constexpr std::size_t DAChannelItem(int channel)
{
    return SentDAChannelItem + static_cast<std::size_t>(channel - 1);
}
constexpr std::size_t DAChannelElement(int channel)
{
    return SentDAChannelElement + static_cast<std::size_t>(channel - 1);
}
} // namespace Settings34

// A setting by its name, whatever the class group; `SettingSlot` finds its entry in the cache of a group.
enum class Setting {
    CrestFactorSetting,
    SentMeasureMode,
    SentVoltAuto,
    SentVoltRange,
    SentCurrentAuto,
    SentCurrentRange,
    SentExt1Range,
    SentExt2Range,
    SentSyncSource,
    SentFilter,
    SentLineFilter,
    SentFreqFilter,
    SentAutoZero,
    SentThdMode,
    SentHarmonicsOrder,
    SentPllSource,
    SentUpdateRate,
    SentRateAutoTimeout,
    SentRateAutoSync,
    SentAveragingState,
    SentAveragingType,
    SentAveragingCount,
    SentAveraging,
    SentMaxHold,
    SentLCDScreenState,
    SentDisplayPage,
    SentIntegMode,
    SentIntegFunction,
    SentIntegTimer,
    CurrentInput,
    ScalingElement,
    ExtRatioElement,
    SentDAPreset,
    SentDAIntegTime,
};

// Entry of a setting in the cache of a class group, or -1 where that group has no such setting.
constexpr int SettingSlot(int classGroup, Setting setting)
{
    constexpr int none = -1;
    struct Slots {
        int One, Two, ThreeFour;
    };
    auto slots = [](Setting s) -> Slots {
        switch (s) {
        case Setting::CrestFactorSetting:
            return {Settings1::CrestFactorSetting, Settings2::CrestFactorSetting,
                    Settings34::CrestFactorSetting};
        case Setting::SentMeasureMode:
            return {Settings1::SentMeasureMode, Settings2::SentMeasureMode, Settings34::SentMeasureMode};
        case Setting::SentVoltAuto:
            return {Settings1::SentVoltAuto, Settings2::SentVoltAuto, Settings34::SentVoltAuto};
        case Setting::SentVoltRange:
            return {Settings1::SentVoltRange, Settings2::SentVoltRange, Settings34::SentVoltRange};
        case Setting::SentCurrentAuto:
            return {Settings1::SentCurrentAuto, Settings2::SentCurrentAuto, Settings34::SentCurrentAuto};
        case Setting::SentCurrentRange:
            return {Settings1::SentCurrentRange, Settings2::SentCurrentRange, Settings34::SentCurrentRange};
        case Setting::SentExt1Range:
            return {none, Settings2::SentExt1Range, Settings34::SentExt1Range};
        case Setting::SentExt2Range:
            return {none, Settings2::SentExt2Range, Settings34::SentExt2Range};
        case Setting::SentSyncSource:
            return {Settings1::SentSyncSource, Settings2::SentSyncSource, Settings34::SentSyncSource};
        case Setting::SentFilter:
            return {Settings1::SentFilter, none, none};
        case Setting::SentLineFilter:
            return {none, Settings2::SentLineFilter, Settings34::SentLineFilter};
        case Setting::SentFreqFilter:
            return {none, Settings2::SentFreqFilter, Settings34::SentFreqFilter};
        case Setting::SentAutoZero:
            return {Settings1::SentAutoZero, Settings2::SentAutoZero, Settings34::SentAutoZero};
        case Setting::SentThdMode:
            return {Settings1::SentThdMode, Settings2::SentThdMode, Settings34::SentThdMode};
        case Setting::SentHarmonicsOrder:
            return {none, Settings2::SentHarmonicsOrder, Settings34::SentHarmonicsOrder};
        case Setting::SentPllSource:
            return {none, none, Settings34::SentPllSource};
        case Setting::SentUpdateRate:
            return {none, Settings2::SentUpdateRate, Settings34::SentUpdateRate};
        case Setting::SentRateAutoTimeout:
            return {none, Settings2::SentRateAutoTimeout, Settings34::SentRateAutoTimeout};
        case Setting::SentRateAutoSync:
            return {none, none, Settings34::SentRateAutoSync};
        case Setting::SentAveragingState:
            return {none, Settings2::SentAveragingState, Settings34::SentAveragingState};
        case Setting::SentAveragingType:
            return {none, Settings2::SentAveragingType, Settings34::SentAveragingType};
        case Setting::SentAveragingCount:
            return {none, Settings2::SentAveragingCount, Settings34::SentAveragingCount};
        case Setting::SentAveraging:
            return {Settings1::SentAveraging, none, none};
        case Setting::SentMaxHold:
            return {Settings1::SentMaxHold, Settings2::SentMaxHold, Settings34::SentMaxHold};
        case Setting::SentLCDScreenState:
            return {Settings1::SentLCDScreenState, Settings2::SentLCDScreenState,
                    Settings34::SentLCDScreenState};
        case Setting::SentDisplayPage:
            return {Settings1::SentDisplayPage, Settings2::SentDisplayPage, Settings34::SentDisplayPage};
        case Setting::SentIntegMode:
            return {Settings1::SentIntegMode, Settings2::SentIntegMode, Settings34::SentIntegMode};
        case Setting::SentIntegFunction:
            return {Settings1::SentIntegFunction, Settings2::SentIntegFunction,
                    Settings34::SentIntegFunction};
        case Setting::SentIntegTimer:
            return {Settings1::SentIntegTimer, Settings2::SentIntegTimer, Settings34::SentIntegTimer};
        case Setting::CurrentInput:
            return {none, Settings2::CurrentInput, Settings34::CurrentInput};
        case Setting::ScalingElement:
            return {none, none, Settings34::ScalingElement};
        case Setting::ExtRatioElement:
            return {none, none, Settings34::ExtRatioElement};
        case Setting::SentDAPreset:
            return {none, Settings2::SentDAPreset, Settings34::SentDAPreset};
        case Setting::SentDAIntegTime:
            return {none, Settings2::SentDAIntegTime, Settings34::SentDAIntegTime};
        }
        return {none, none, none};
    };
    Slots s = slots(setting);
    return classGroup == kClassGroup1 ? s.One : (classGroup == kClassGroup2 ? s.Two : s.ThreeFour);
}

// Range kinds in the order of the `RangeSkipFlags` blocks: voltage, internal current, Ext1, Ext2.
constexpr int kRangeKinds = 4;

// Model class 1 part of `RangeSkipFlags`: the working block, then its last-sent copy.
namespace RangeSkip1 {
enum Entry : std::size_t {
    On = 0,          // 1 range skipping on
    VoltKeep = 1,    // keep flags of voltage ranges 0-5
    CurrentKeep = 7, // keep flags of current ranges 0-11
    LastSentOn = 19,
    LastSentVoltKeep = 20,
    LastSentCurrentKeep = 26,
    End = 38
};
} // namespace RangeSkip1

// Model class 2 part: peak-over jump choices 0 none, n range n - 1.
namespace RangeSkip2 {
enum Entry : std::size_t {
    On = 38,
    VoltKeep = 39, // ranges 0-5
    VoltPeakOver = 45,
    CurrentKeep = 46, // ranges 0-11
    CurrentPeakOver = 58,
    Ext1Keep = 59, // ranges 0-2
    Ext1PeakOver = 62,
    Ext2Keep = 63, // ranges 0-5
    Ext2PeakOver = 69,
    LastSentOn = 70,
    LastSentVoltKeep = 71,
    LastSentVoltPeakOver = 77,
    LastSentCurrentKeep = 78,
    LastSentCurrentPeakOver = 90,
    LastSentExt1Keep = 91,
    LastSentExt1PeakOver = 94,
    LastSentExt2Keep = 95,
    LastSentExt2PeakOver = 101,
    End = 102
};
} // namespace RangeSkip2

// Model classes 3 and 4 part.
namespace RangeSkip34 {
enum Entry : std::size_t {
    On = 102,
    VoltKeep = 103, // ranges 0-6
    VoltPeakOver = 110,
    CurrentKeep = 111, // ranges 0-5
    CurrentPeakOver = 117,
    Ext1Keep = 118, // ranges 0-2
    Ext1PeakOver = 121,
    Ext2Keep = 122, // ranges 0-5
    Ext2PeakOver = 128,
    LastSentOn = 129,
    LastSentVoltKeep = 130,
    LastSentVoltPeakOver = 137,
    LastSentCurrentKeep = 138,
    LastSentCurrentPeakOver = 144,
    LastSentExt1Keep = 145,
    LastSentExt1PeakOver = 148,
    LastSentExt2Keep = 149,
    LastSentExt2PeakOver = 155,
    End = 156
};
} // namespace RangeSkip34

constexpr std::size_t kRangeSkipFlagCount = RangeSkip34::End;

// One class group's part of `RangeSkipFlags`, for code that works on any group by kind
// (0 voltage, 1 current, 2 Ext1, 3 Ext2).
struct RangeSkipPart {
    std::size_t On;
    std::array<std::size_t, kRangeKinds> Keep; // first keep flag of the kind
    std::array<int, kRangeKinds> Ranges;       // number of keep flags (0: the group has no such kind)
    std::array<int, kRangeKinds> PeakOver;     // entry of the peak-over jump choice, -1 where there is none
    std::size_t LastSent;                      // distance from a working entry to its last-sent copy
};

constexpr RangeSkipPart RangeSkipPartOf(int classGroup)
{
    using namespace RangeSkip2;
    if (classGroup == kClassGroup1)
        return {RangeSkip1::On,
                {RangeSkip1::VoltKeep, RangeSkip1::CurrentKeep, 0, 0},
                {6, 12, 0, 0},
                {-1, -1, -1, -1},
                RangeSkip1::LastSentOn - RangeSkip1::On};
    if (classGroup == kClassGroup2)
        return {On,
                {VoltKeep, CurrentKeep, Ext1Keep, Ext2Keep},
                {6, 12, 3, 6},
                {VoltPeakOver, CurrentPeakOver, Ext1PeakOver, Ext2PeakOver},
                LastSentOn - On};
    return {RangeSkip34::On,
            {RangeSkip34::VoltKeep, RangeSkip34::CurrentKeep, RangeSkip34::Ext1Keep, RangeSkip34::Ext2Keep},
            {7, 6, 3, 6},
            {RangeSkip34::VoltPeakOver, RangeSkip34::CurrentPeakOver, RangeSkip34::Ext1PeakOver,
             RangeSkip34::Ext2PeakOver},
            RangeSkip34::LastSentOn - RangeSkip34::On};
}

// The always-kept ranges, whose keep flags (and their last-sent copies) start at 1 and are never
// changed by a kept-range list: the top voltage range, the top current range and, on classes 1
// and 2, current range 5.
// Whether range index `range` of kind `kind` (0-3) is always kept in the part of a class group.
constexpr bool AlwaysKept(int classGroup, int kind, int range)
{
    if (kind == 0)
        return range == (classGroup == kClassGroup34 ? 6 : 5);
    if (kind == 1)
        return range == 5 || (classGroup != kClassGroup34 && range == 11);
    return false;
}

// Their keep flags in `RangeSkipFlags`, working and last-sent, of every class group.
constexpr std::array<std::size_t, 16> AlwaysKeptEntries()
{
    std::array<std::size_t, 16> entries{};
    std::size_t at = 0;
    for (int group : {kClassGroup1, kClassGroup2, kClassGroup34}) {
        const RangeSkipPart part = RangeSkipPartOf(group);
        for (std::size_t copy : {std::size_t{0}, part.LastSent})
            for (std::size_t kind = 0; kind < kRangeKinds; ++kind)
                for (int range = 0; range < part.Ranges[kind]; ++range)
                    if (AlwaysKept(group, static_cast<int>(kind), range))
                        entries[at++] = part.Keep[kind] + copy + static_cast<std::size_t>(range);
    }
    return entries;
}
constexpr std::array<std::size_t, 16> kAlwaysKeptEntries = AlwaysKeptEntries();
