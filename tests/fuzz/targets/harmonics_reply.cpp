// The ":RECALL:THD:ALL?" reply: the frame check by markers and comma count and the cut into the
// element's row of the harmonics store.
//
// Input: model class (0-3 for 1-4), polled element (0-2, the program's `WaveElement`), then the reply
// without its terminator.
#include <array>
#include <string>

#include "FuzzTarget.h"
#include "charts/HarmonicsReply.h"

TESSIVAR_FUZZ_TARGET(harmonics_reply)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    int waveElement = modelClass >= 3 ? in.Choice(3) : 0;
    // Class 4 has no element 2: the poll skips it.
    if (modelClass == 4 && waveElement == 1)
        waveElement = 2;
    const std::string reply = in.Rest();

    std::array<std::array<std::string, kHarmStoreOrders>, kHarmElementCount> volt, current;
    HarmonicsStoreView store;
    for (int e = 0; e < kHarmElementCount; ++e) {
        store.VoltText[e] = volt[static_cast<std::size_t>(e)];
        store.CurrentText[e] = current[static_cast<std::size_t>(e)];
    }
    StoreHarmonicsReply(reply, modelClass, waveElement, store);
    HarmonicsFields fields;
    CheckHarmonicsReply(reply, modelClass, waveElement, &fields);
}
