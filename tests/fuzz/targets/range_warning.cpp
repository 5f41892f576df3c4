// The range-warning flags: the ":RECALL:WARN?" reply and the WARN item of the numeric reply, painted
// into the over-range and peak-over lamps (the window's own reader, on an offscreen window).
//
// Input: model class (0-3 for 1-4), source (bit 0: the query's reply, else the numeric item's text),
// then the text.
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindow.h"
#include "app/Qel.h"
#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"
#include "ranges/RangeReplies.h"

TESSIVAR_FUZZ_TARGET(range_warning)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const bool query = in.Flag();
    const std::string text = in.Rest();
    TQELForm& window = FuzzWindow(modelClass);
    if (query) {
        std::optional<std::string> flags = RangeWarningFlags(text, modelClass >= 3 ? 8 : 4);
        if (flags && modelClass >= 3)
            window.ShowRangeWarningMulti(*flags);
        else if (flags)
            window.ShowRangeWarning(*flags);
        return;
    }
    // The numeric reply's WARN field as the formatter leaves it in the value text.
    NumericValueState state;
    state.ModelClass = modelClass;
    state.Measuring = true;
    const int code = modelClass == 1 ? kCodeWarn : kFuncWarn;
    window.ShowRangeWarning(ReadNumericField(state, code, text).DisplayText);
}
