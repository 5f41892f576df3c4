// The harmonics poll reply: frame check by markers and comma count, and the cut into the harmonics store.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kHarmElementCount = 3;
inline constexpr int kHarmStoreOrders = 51; // index k - 1 for order k, index 50 the total

// Orders per block of a reply: 13 on class 1, 51 on classes 2-4.
int HarmonicsOrderCount(int modelClass);

struct HarmonicsMarkers {
    std::string VoltStart, VoltEnd, CurrentStart, CurrentEnd;
};
// Markers of the polled element (0-2): "V_S" ... on classes 1-2, "V1_S" ... on classes 3-4;
// nothing for element 2 (index 1) of class 4, which has no such element.
std::optional<HarmonicsMarkers> HarmonicsMarkersFor(int modelClass, int element);

enum class HarmonicsCheck { Accepted, Rejected, Ignored };

// The order texts of an accepted reply, markers removed, stored unchanged.
struct HarmonicsFields {
    std::vector<std::string> Volt;    // N texts
    std::vector<std::string> Current; // N texts
};

// Checks a reply (`ReplyText`, terminator removed) polled for `waveElement` (classes 3-4; 0 on 1-2):
// exactly 2N - 1 commas, the voltage start marker in front, the voltage end marker just before the
// N-th comma, the current start marker just after it, the current end marker at the end (case matters).
HarmonicsCheck CheckHarmonicsReply(std::string_view reply, int modelClass, int waveElement,
                                   HarmonicsFields* fields = nullptr);

// `HarmVoltText` and `HarmCurrentText` of the window, one span per element row (51 texts each).
struct HarmonicsStoreView {
    std::span<std::string> VoltText[kHarmElementCount];
    std::span<std::string> CurrentText[kHarmElementCount];
};

// Element row a reply belongs to: `WaveElement` on classes 3-4, 0 on classes 1-2.
int HarmonicsElementRow(int modelClass, int waveElement);

// `ProcessHarmonicsReply` without the display: on acceptance writes indexes 0 to N - 1 of the element's
// row (the caller then runs `ShowHarmonics`); on rejection the caller sets `ReplyRejected`; an ignored
// reply changes nothing. Nothing beyond the row's size is written.
HarmonicsCheck StoreHarmonicsReply(std::string_view reply, int modelClass, int waveElement,
                                   HarmonicsStoreView store);
