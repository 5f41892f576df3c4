// Analog output items, tokens and formats.
#include "settings/AnalogOutputItems.h"

namespace {

// Item indexes of the channel list.
constexpr int kItemV = 0;
constexpr int kItemI = 1;
constexpr int kItemP = 2;
constexpr int kItemVHz = 7;
constexpr int kItemWP = 11;
constexpr int kItemQ = 14;

// The order matches DAItemCaptions entry by entry, and the kItem constants index both arrays: item
// 7 is shown as "VHz" and sent as "FU", item 14 is shown as "q" and sent as "AH". An entry moved
// in one array must move in the other.
constexpr std::array<std::string_view, kDAItemCount> kTokens = {"U",   "I",   "P",  "S",   "Q",   "LAMB",
                                                                "PHI", "FU",  "FI", "UP",  "IP",  "WH",
                                                                "WHP", "WHM", "AH", "AHP", "AHM", "NONE"};

} // namespace

const std::array<std::string_view, kDAItemCount>& DAItemCaptions()
{
    static constexpr std::array<std::string_view, kDAItemCount> captions = {
        "V",   "I",   "P",  "VA",  "VAR", "PF", "DEG", "VHz", "IHz",
        "Vpk", "Ipk", "WP", "WP+", "WP-", "q",  "q+",  "q-",  "Off"};
    return captions;
}

const std::array<std::string_view, kDAElementCount>& DAElementCaptions()
{
    static constexpr std::array<std::string_view, kDAElementCount> captions = {"1", "2", "3", "Sigma"};
    return captions;
}

std::string_view DAItemToken(int item)
{
    // The range test comes before the cast, because -1 as a size_t would index far past the array.
    return item >= 0 && item < kDAItemCount ? kTokens[static_cast<size_t>(item)] : std::string_view{};
}

std::string_view DAElementToken(int element)
{
    static constexpr std::array<std::string_view, 3> numbered = {"1", "2", "3"};
    if (element < 0)
        return {};
    return element < 3 ? numbered[static_cast<size_t>(element)] : std::string_view{"SIGM"};
}

// Every value other than 1 yields "NORMAL", so callers reject a negative format first.
std::string_view DAPresetToken(int format) { return format == 1 ? "INTEGRATE" : "NORMAL"; }

int DAPresetItem(int format, int modelClass, int channel)
{
    const bool integrator = format == 1;
    if (modelClass == 2) {
        static constexpr std::array<int, kDAChannels2> normal = {kItemV, kItemI, kItemP, kItemVHz};
        static constexpr std::array<int, kDAChannels2> integ = {kItemP, kItemWP, kItemQ, kItemVHz};
        // Channels count from 1, so channel 4 reads index 3, VHz in both formats. A channel below
        // 1 would give a negative remainder and a wild index.
        return (integrator ? integ : normal)[static_cast<size_t>((channel - 1) % kDAChannels2)];
    }
    static constexpr std::array<int, 3> normal = {kItemV, kItemI, kItemP};
    static constexpr std::array<int, 3> integ = {kItemP, kItemWP, kItemQ};
    return (integrator ? integ : normal)[static_cast<size_t>(((channel - 1) / 4) % 3)];
}

// Channel 6 gives 5 % 4 = 1, the caption "2"; channel 8 gives 3, "Sigma".
int DAPresetElement(int channel) { return (channel - 1) % kDAElementCount; }

std::string DAIntegTimeToken(int hours, int minutes, int seconds)
{
    return std::to_string(hours) + "," + std::to_string(minutes) + "," + std::to_string(seconds);
}
