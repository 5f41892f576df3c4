// Ratio and count texts.
#include "settings/RatioText.h"

#include "common/NumberText.h"

namespace {

// Whole digits a ratio may have: a million and more is no ratio of the instrument's.
constexpr size_t kMaxWholeDigits = 6;
// Nine digits reach at most 999999999, which fits a 32-bit int, so the sum in PlainCount cannot
// overflow.
constexpr size_t kMaxCountDigits = 9;
constexpr int kDecimals = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<int> RatioThousandths(std::string_view text)
{
    text = TrimBlanks(text);
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    // Without a point, `point` is npos and npos + 1 wraps to 0, which would take the whole text
    // again as the fraction.
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // Refuses "" and "." but lets ".5" and "5." through.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    // A second point ends up in the fraction and is refused here as a non-digit.
    for (std::string_view part : {whole, fraction})
        for (char c : part)
            if (!IsDigit(c))
                return std::nullopt;
    // Leading zeros go before the length check, so "0000001.5" still counts as one whole digit.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > kMaxWholeDigits)
        return std::nullopt;
    int value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    // Appends exactly three decimals, with 0 for missing ones: "2.5" runs 2, 25, 250, 2500.
    for (size_t i = 0; i < static_cast<size_t>(kDecimals); ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // The fourth decimal alone decides, and the carry runs through: "1.9995" gives 1999, then
    // 2000.
    if (fraction.size() > static_cast<size_t>(kDecimals) && fraction[kDecimals] >= '5')
        ++value;
    return value;
}

std::string ThousandthsText(int thousandths)
{
    // Takes values of zero or more. 2005 leaves 5, padded to "005", which gives "2.005".
    std::string decimals = std::to_string(thousandths % 1000);
    decimals.insert(0, static_cast<size_t>(kDecimals) - decimals.size(), '0');
    return std::to_string(thousandths / 1000) + "." + decimals;
}

std::optional<int> BoundedRatio(std::string_view text, RatioBounds bounds)
{
    std::optional<int> value = RatioThousandths(text);
    // The bounds apply after rounding: "0.9995" becomes 1000 and meets a Min of 1000, while
    // "9999.9995" becomes 10000000 and fails a Max of that value.
    if (!value || *value < bounds.Min || *value >= bounds.Max)
        return std::nullopt;
    return value;
}

EditCheck CheckRatioText(std::string_view text, RatioBounds bounds)
{
    if (text.empty())
        return EditCheck::Empty;
    return BoundedRatio(text, bounds) ? EditCheck::Accepted : EditCheck::Refused;
}

std::optional<int> PlainCount(std::string_view text)
{
    text = TrimBlanks(text);
    // Leading zeros count towards the length here, so ten digits are refused even for a small
    // number.
    if (text.empty() || text.size() > kMaxCountDigits)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

EditCheck CheckCountText(std::string_view text, int max)
{
    if (text.empty())
        return EditCheck::Empty;
    std::optional<int> value = PlainCount(text);
    return value && *value <= max ? EditCheck::Accepted : EditCheck::Refused;
}

std::optional<int> SetTimePart(std::string_view text, int max)
{
    if (text.empty())
        return 0;
    std::optional<int> value = PlainCount(text);
    if (!value || *value > max)
        return std::nullopt;
    return value;
}
