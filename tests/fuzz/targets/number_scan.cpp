// The number reader of reply fields and range texts, behind the character check that guards it.
//
// Input: the text.
#include <string>

#include "FuzzTarget.h"
#include "common/NumberText.h"
#include "common/NumberScan.h"

TESSIVAR_FUZZ_TARGET(number_scan)
{
    FuzzInput in(data, size);
    const std::string text = in.Rest();
    ParseDecimal(text);
    for (int kind = 1; kind <= 4; ++kind)
        if (IsNumericText(kind, text) == 1)
            ParseDecimal(text);
    ParseDecimal(TrimBlanks(text));
}
