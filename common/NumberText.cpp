// Number text checks.
#include "common/NumberText.h"

int IsNumericText(int kind, const std::string& text)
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
    if (!decimalCommaLocale)
        return text;
    std::string result = text;
    for (char& c : result)
        if (c == ',')
            c = '.';
    // Trim blanks and control characters at both ends.
    size_t first = 0;
    while (first < result.size() && static_cast<unsigned char>(result[first]) <= ' ')
        ++first;
    size_t last = result.size();
    while (last > first && static_cast<unsigned char>(result[last - 1]) <= ' ')
        --last;
    return result.substr(first, last - first);
}
