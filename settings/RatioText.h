// Ratios and set times as the settings hold them: a typed, recalled or replied text taken
// only as a plain decimal (or plain digits), ratios rounded to the nearest thousandth, and
// the text a ratio command carries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The thousandths of a plain decimal text: blanks around are trimmed, then digits with at most
// one point and at least one digit. The value is rounded half up at the fourth decimal, so
// "1.005" is 1005 and "0.0005" is 1. Nothing for any other text (signs, exponents, commas, a
// second command) or for a value of a million or more.
std::optional<int> RatioThousandths(std::string_view text);

// The parameter of a ratio command: the whole part, a point and three decimals ("2.500").
std::string ThousandthsText(int thousandths);

// Bounds of a ratio, in thousandths: from Min up to but not including Max.
struct RatioBounds {
    int Min;
    int Max;
};
// PT and CT of class 1: 1 <= value < 10000; the other ratios: 0.001 <= value < 10000.
inline constexpr RatioBounds kPtCtRatioBounds{1000, 10000000};
inline constexpr RatioBounds kRatioBounds{1, 10000000};

// The ratio a command may carry: the thousandths of the text when they lie within the bounds.
std::optional<int> BoundedRatio(std::string_view text, RatioBounds bounds);

// What a validator makes of an edit's text: an empty edit is not checked.
enum class EditCheck { Empty, Accepted, Refused };
EditCheck CheckRatioText(std::string_view text, RatioBounds bounds);

// Plain digits (blanks around trimmed, at most nine) as a count; nothing for any other text.
std::optional<int> PlainCount(std::string_view text);
// A count from 0 to `max`.
EditCheck CheckCountText(std::string_view text, int max);

// A part of a set time (hours 0 to 9999, minutes and seconds 0 to 59) as a command carries it: an
// empty text counts 0, plain digits their value up to `max`; nothing for any other text.
std::optional<int> SetTimePart(std::string_view text, int max);
