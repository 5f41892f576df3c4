// Checks and normalisation of number texts typed by the user or read from replies
// and files.
#pragma once

#include <string>
#include <string_view>

// 1 when the text holds only the characters a number of the kind may hold:
// 0, 1 (and any other kind) digits; 2 digits and one point; 3 digits, one point
// and one sign anywhere; 4 digits and any number of points. 0 for an empty text.
int IsNumericText(int kind, std::string_view text);

// The text to send for a typed number: "0" when empty; with a decimal-comma
// locale the commas become points and blanks around are trimmed.
std::string NormalizeDecimalText(bool decimalCommaLocale, const std::string& text);

// The text without leading and trailing blanks and control characters.
std::string_view TrimBlanks(std::string_view text);

// The text with its letters a-z upper-cased.
std::string UpperCase(std::string text);
