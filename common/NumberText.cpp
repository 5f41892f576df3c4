// Number text checks.
#include "common/NumberText.h"

// This checks characters, not form: with kind 3 the text "1-5" passes, and so does "." with kinds
// 2 to 4. ParseDecimal does the stricter reading.
int IsNumericText(int kind, std::string_view text)
{
    if (text.empty())
        return 0;
    int points = 0;
    int signs = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            continue;
        if (c == '.' && (kind == 2 || kind == 3 || kind == 4)) {
            ++points;
            if ((kind == 2 || kind == 3) && points > 1)
                return 0;
            continue;
        }
        if ((c == '+' || c == '-') && kind == 3) {
            if (++signs > 1)
                return 0;
            continue;
        }
        return 0;
    }
    return 1;
}

std::string NormalizeDecimalText(bool decimalCommaLocale, const std::string& text)
{
    if (text.empty())
        return "0";
    // Without a decimal comma the text goes back exactly as typed, blanks included.
    if (!decimalCommaLocale)
        return text;
    std::string result = text;
    for (char& c : result)
        if (c == ',')
            c = '.';
    return std::string(TrimBlanks(result));
}

// The result is a view into the caller's characters and lives no longer than they do. The unsigned
// comparison keeps bytes from 0x80 up, so UTF-8 letters at the ends are not cut off.
std::string_view TrimBlanks(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    size_t last = text.size();
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}
