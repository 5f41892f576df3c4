// The simulated instrument's settings memory: every setting its dumps carry, in plain values.
#include "dump/SettingsState.h"

namespace sim {

SettingsState DefaultSettingsState(const ModelInfo& model)
{
    SettingsState s;
    s.VoltKept.fill(true);
    s.CurrentKept.fill(true);
    s.Ext1Kept.fill(true);
    s.Ext2Kept.fill(true);

    // The display list shows voltage, current, power and their companions; items as the instrument numbers
    // them (0 voltage, 4 current, 8 power, 11 VA, 12 VAR, 13 PF, 17 and 18 frequencies, 19 and 20 THD).
    const std::array<int, 10> items = {0, 4, 8, 11, 12, 13, 17, 18, 19, 20};
    for (auto& group : s.DisplayItems)
        group = items;

    if (model.ModelClass == 1) {
        s.AvgCount = 1; // "2", as the program's first command leaves it
        return s;
    }

    for (int n = 0; n < 12; ++n)
        s.DAChannelItem[n] = n % 3; // V, I, P
    if (model.ModelClass == 2)
        return s;

    // Three groups per element and one for the sums; the two-element class has elements 1 and 3.
    const std::array<int, 4> groupElement =
        model.ModelClass == 4 ? std::array<int, 4>{1, 3, 1, 4} : std::array<int, 4>{1, 2, 3, 4};
    for (int g = 0; g < 4; ++g)
        s.DisplayElements[g].fill(groupElement[g]);
    const std::array<int, 4> channelElement =
        model.ModelClass == 4 ? std::array<int, 4>{0, 2, 3, 3} : std::array<int, 4>{0, 1, 2, 3};
    for (int n = 0; n < 12; ++n)
        s.DAChannelElement[n] = channelElement[n / 3];
    s.DisplayGroup = 1;
    return s;
}

} // namespace sim
