// Character checks and conversions for numeric reply fields and range texts.
#include "measure/NumberScan.h"

#include <charconv>
#include <cmath>

// Screens text in two stages that share no state: a character filter, then a conversion that alone
// decides whether the text is a number. A separate trimmer strips blanks from both ends.
bool IsNumericChars(int kind, std::string_view text)
{
    if (text.empty()) return false;
    int points = 0;
    int signs = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') continue;
        if (c == '.' && (kind == 2 || kind == 3 || kind == 4)) {
            if (kind != 4 && ++points > 1) return false;
            continue;
        }
        if ((c == '+' || c == '-') && kind == 3) {
            if (++signs > 1) return false;
            continue;
        }
        return false;
    }
    return true;
}

std::optional<double> ParseDecimal(std::string_view text)
{
    // from_chars takes a leading minus but no plus, so one plus is dropped; the check after it
    // keeps "+-5" from passing as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Fixed format stops at an exponent, so "1e5" leaves `end` short of the text's end and is
    // refused, as is an overflowing value.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}
