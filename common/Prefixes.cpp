// Powers of ten of the metric prefix letters in the instrument's value texts.
#include "common/Prefixes.h"

#include <string_view>

int PrefixPower(char c)
{
    constexpr std::string_view large = "kMGTPEZY";
    constexpr std::string_view small = "munp";
    if (c == '\0')
        return 0;
    if (std::size_t at = large.find(c); at != std::string_view::npos)
        return 3 * static_cast<int>(at + 1);
    if (std::size_t at = small.find(c); at != std::string_view::npos)
        return -3 * static_cast<int>(at + 1);
    return 0;
}
