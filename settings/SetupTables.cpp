// Token and reply tables of the measuring setup settings.
#include "settings/SetupTables.h"

#include <array>

namespace {

// Turns the item index of a setting into its command token, or for the update rate also into the
// reply text, and reads plain numbers out of text. Table lookups give an empty view for an index
// outside the table, such as -1 for no selection, so callers can test for it. The tokens chosen by
// comparison have no such mark: any other index falls to the last choice. The views point at
// string literals and stay valid after the call.
template <std::size_t N>
std::string_view ItemOf(const std::array<std::string_view, N>& table, int item)
{
    return item >= 0 && item < static_cast<int>(N) ? table[static_cast<std::size_t>(item)]
                                                   : std::string_view{};
}

// Runs in step with kRateEchoes, so a change of order or length has to be made in both: item 1 is
// "0.25" here and "250.0E-03" there.
constexpr std::array<std::string_view, 9> kRateTokens = {"0.1", "0.25", "0.5", "1",   "2",
                                                         "5",   "10",   "20",  "AUTO"};
constexpr std::array<std::string_view, 9> kRateEchoes = {"100.0E-03", "250.0E-03", "500.0E-03",
                                                         "1.00E+00",  "2.00E+00",  "5.00E+00",
                                                         "10.00E+00", "20.00E+00", "AUTO"};

// Longer than any order the edit holds, short enough for an int.
constexpr std::size_t kMaxDigits = 9;

} // namespace

std::string_view SyncSourceToken(int item) { return item == 0 ? "VOLT" : (item == 1 ? "CURR" : "OFF"); }

// Index and token run opposite ways: item 0 is on and gives "1", item 1 gives "0".
std::string_view OnOffToken(int item) { return item == 0 ? "1" : "0"; }

std::string_view ThdModeToken(int item) { return item == 0 ? "FUND" : (item == 1 ? "TOT" : "OFF"); }

std::string_view ElementSourceToken(int modelClass, int item)
{
    // The same item can mean another source on each class: item 1 is U2 on class 3 but U3 on class
    // 4.
    static constexpr std::array<std::string_view, 6> three = {"U1", "U2", "U3", "I1", "I2", "I3"};
    static constexpr std::array<std::string_view, 4> two = {"U1", "U3", "I1", "I3"};
    if (modelClass == 3)
        return ItemOf(three, item);
    if (modelClass == 4)
        return ItemOf(two, item);
    return {};
}

std::string_view UpdateRateToken(int item) { return ItemOf(kRateTokens, item); }

std::string UpdateRateParameter(int item)
{
    std::string token(UpdateRateToken(item));
    // The automatic rate carries no unit, and an unknown item stays empty instead of becoming a
    // bare "s"; item 0 gives "0.1s".
    if (token.empty() || item == kUpdateRateAuto)
        return token;
    return token + "s";
}

std::string_view UpdateRateEcho(int item) { return ItemOf(kRateEchoes, item); }

std::string_view RateTimeoutToken(int item)
{
    static constexpr std::array<std::string_view, 4> tokens = {"1", "5", "10", "20"};
    return ItemOf(tokens, item);
}

std::string_view AveragingTypeToken(int item) { return item == 0 ? "LIN" : "EXP"; }

std::string_view AveragingCountToken(int item)
{
    static constexpr std::array<std::string_view, 4> tokens = {"8", "16", "32", "64"};
    return ItemOf(tokens, item);
}

std::string_view AveragingToken(int item)
{
    static constexpr std::array<std::string_view, 7> tokens = {"1", "2", "4", "8", "16", "32", "64"};
    return ItemOf(tokens, item);
}

// Takes digits only, so a sign, blank or decimal point gives no value, while leading zeros pass:
// "050" gives 50. At most nine digits, 999999999, keep the sum within a 32-bit int.
std::optional<int> PlainInteger(std::string_view text)
{
    if (text.empty() || text.size() > kMaxDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool HarmonicOrderInRange(int order) { return order >= kHarmonicOrderMin && order <= kHarmonicOrderMax; }
