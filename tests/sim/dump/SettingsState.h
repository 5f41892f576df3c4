// The simulated instrument's settings memory: every setting its dumps carry, in plain values.
#pragma once

#include <array>

#include "core/ModelInfo.h"

namespace sim {

// Hours, minutes and seconds as the instrument keeps a set time.
struct HmsTime {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
};

// VT, CT and SF scaling of one element; ratios in thousandths (1.5 is 1500).
struct ScalingState {
    bool VtOn = false;
    int VtRatio = 1000;
    bool CtOn = false;
    int CtRatio = 1000;
    bool SfOn = false;
    int SfRatio = 1000;
};

// Indexes count from 0 in the lists named beside them; the dump writes them as the instrument's item numbers
// (index + 1) where the memory holds item numbers. Which fields a model class uses is noted; the others are
// kept but not written.
struct SettingsState {
    int MeasureMode = 1; // 0 DC, 1 AC, 2 AC+DC, 3 V-MEAN (classes 2-4)
    int CrestFactor = 0; // 0 CF3, 1 CF6, 2 CF6A (classes 2-4)
    bool VoltAuto = true;
    int VoltRange = 0;       // index in the class's voltage range list
    bool CurrentAuto = true; // automatic range of the current input in use
    int CurrentRange = 0;    // index in the internal shunt's range list
    int Ext1Range = 0;       // classes 2-4
    int Ext2Range = 0;       // classes 2-4
    int CurrentInput = 0;    // 0 internal shunt, 1 Ext1, 2 Ext2 (classes 2-4)

    int SyncSource = 0;      // 0 V, 1 I, 2 Off
    bool Filter = false;     // class 1
    bool LineFilter = false; // classes 2-4
    bool FreqFilter = false; // classes 2-4
    bool AutoZero = true;
    int ThdMode = 0;         // 0 IEC (FUND), 1 CSA (TOT), 2 OFF
    int HarmOrder = 50;      // classes 2-4
    int HarmPllSource = 0;   // classes 3-4: U1, U2, U3, I1, I2, I3 (class 4: U1, U3, I1, I3)
    int UpdateRate = 1;      // classes 2-4: 0.1s, 0.25s, 0.5s, 1s, 2s, 5s, 10s, 20s, 8 Auto
    int RateTimeout = 0;     // classes 2-4: 1s, 5s, 10s, 20s
    int RateTimeoutSync = 0; // classes 3-4: U1 ... I3
    bool AvgState = false;   // classes 2-4
    int AvgType = 0;         // classes 2-4: 0 LIN, 1 EXP
    int AvgCount = 0;        // class 1: 1, 2, 4, 8, 16, 32, 64; classes 2-4: 8, 16, 32, 64
    bool MaxHold = false;

    bool PtOn = false; // class 1 PT and CT scaling, ratios in thousandths
    int PtRatio = 1000;
    bool CtOn = false;
    int CtRatio = 1000;
    int ScalingElement = 0;                // classes 3-4: 0 all elements, 1-3 the element shown
    std::array<ScalingState, 4> Scaling{}; // class 2: [0]; classes 3-4: [0] all elements, [1..3] elements
    int ExtRatioElement = 0;               // classes 3-4, as ScalingElement
    // Sensor ratios Ext1, Ext2 in thousandths; class 2: [0]; classes 3-4 as Scaling.
    std::array<std::array<int, 2>, 4> ExtRatio{{{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}};

    int DAFormat = 0; // classes 2-4: 0 Normal, 1 Integrator
    HmsTime DAIntegTime;
    // D/A channels (class 2: 1-4, classes 3-4: 1-12): item V, I, P, VA, VAR, PF, DEG, VHz, IHz, Vpk, Ipk, WP,
    // WP+, WP-, q, q+, q-, Off; element 0-2 elements 1-3, 3 Sigma (classes 3-4).
    std::array<int, 12> DAChannelItem{};
    std::array<int, 12> DAChannelElement{};

    int IntegMode = 0;     // 0 Manual, 1 Standard
    int IntegFunction = 0; // 0 watt-hours, 1 ampere-hours
    HmsTime IntegTime;
    int IntegElement = 0; // classes 3-4: 1, 2, 3, Sigma, All

    bool RangeSkip = false;         // range skipping on
    std::array<bool, 7> VoltKept{}; // per range of the class's list: offered while skipping is on
    std::array<bool, 12> CurrentKept{};
    std::array<bool, 3> Ext1Kept{};
    std::array<bool, 6> Ext2Kept{};
    int VoltPeakOver = 0; // classes 2-4: 0 Off, n the n-th range
    int CurrentPeakOver = 0;
    int Ext1PeakOver = 0;
    int Ext2PeakOver = 0;

    // The instrument's display list as item numbers of its own numbering. Classes 1 and 2 show group 0 (8 or
    // 10 rows); classes 3-4 keep four groups of ten rows with an element each (1-3, 4 SIGMA, 5 none) and
    // show DisplayGroup (1-4).
    std::array<std::array<int, 10>, 4> DisplayItems{};
    std::array<std::array<int, 10>, 4> DisplayElements{};
    int DisplayGroup = 1;
};

// Plausible settings of a freshly started instrument of the model.
SettingsState DefaultSettingsState(const ModelInfo& model);

} // namespace sim
