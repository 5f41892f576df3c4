// Character checks and conversions for numeric reply fields and range texts.
#pragma once

#include <optional>
#include <string_view>

// The character rule of typed numbers and reply fields: kind 2 digits and at most one point,
// kind 3 also at most one sign anywhere, kind 4 digits and points, any other kind digits only.
// An empty text never passes. (The same rule as `IsNumericText`, kept here free of the form.)
bool IsNumericChars(int kind, std::string_view text);

// The text read as a decimal number with '.' as separator, whole text consumed.
// Texts that pass the character check but are no number ("1-5", "-", ".") give nothing; never throws.
std::optional<double> ParseDecimal(std::string_view text);

// The text without leading and trailing blanks and control characters.
std::string_view TrimBlanks(std::string_view text);
