// The analog output's channel items and elements with their command tokens, the items the
// two preconfigured formats put on each channel, and the rated integration time's token.
#pragma once

#include <array>
#include <string>
#include <string_view>

constexpr int kDAItemCount = 18;
constexpr int kDAElementCount = 4;
// Channels of the 4-channel option (class 2) and of the 12-channel option (classes 3 and 4).
constexpr int kDAChannels2 = 4;
constexpr int kDAChannels34 = 12;

// The captions of the channel combos, in combo order: V, I, P, ... q-, Off.
const std::array<std::string_view, kDAItemCount>& DAItemCaptions();
// The captions of the element combos: "1", "2", "3", "Sigma".
const std::array<std::string_view, kDAElementCount>& DAElementCaptions();

// The token of a channel item ("U" for V, "NONE" for Off); empty outside the list.
std::string_view DAItemToken(int item);
// The token of an element: "1", "2", "3" for items 0 to 2, "SIGM" above; empty below 0.
std::string_view DAElementToken(int element);

// The preconfigured formats: 0 Normal, 1 Integrator.
std::string_view DAPresetToken(int format);
// The item a format puts on a channel: on class 2 channels 1 to 4 get V, I, P, VHz (Normal) or
// P, WP, q, VHz (Integrator); on classes 3 and 4 channels 1-4, 5-8 and 9-12 get V, I, P or P, WP, q.
int DAPresetItem(int format, int modelClass, int channel);
// The element a format puts on a channel of classes 3 and 4: 1, 2, 3, Sigma in each group of four.
int DAPresetElement(int channel);

// The rated integration time as the command carries it: "h,m,s" in plain digits.
std::string DAIntegTimeToken(int hours, int minutes, int seconds);
