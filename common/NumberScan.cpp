// Conversion of numeric reply fields and range texts.
#include "common/NumberScan.h"

#include <charconv>
#include <cmath>

std::optional<double> ParseDecimal(std::string_view text)
{
    // `from_chars` takes no leading plus, so it is removed here; a second sign is refused, or
    // "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // "1e5" stops at the "e" and is refused, as are "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
