// Conversion of numeric reply fields and range texts (the character check is IsNumericText).
#pragma once

#include <optional>
#include <string_view>

#include "common/NumberText.h"

// The text read as a decimal number with '.' as separator, whole text consumed.
// Texts that pass the character check but are no number ("1-5", "-", ".") give nothing; never throws.
std::optional<double> ParseDecimal(std::string_view text);
