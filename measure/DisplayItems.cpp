// Which list items may go to the instrument's own display, and the ":DISPLAY:ITEM" texts for them.
#include "measure/DisplayItems.h"

#include <array>

#include "measure/ItemCodes.h"

namespace {

// Indexed by element part: 0 to 2 are the elements, 3 the sum.
constexpr std::array<std::string_view, 4> kDisplayElementText{"1", "2", "3", "SIGM"};

// Class 2 codes already are function numbers; other classes have theirs reduced by
// ItemFunctionIndex.
int FunctionOf(int modelClass, int code) { return modelClass == 2 ? code : ItemFunctionIndex(code); }

} // namespace

bool IsDisplayableItem(int modelClass, int code, int sentMeasureMode)
{
    if (modelClass == 1)
        return code >= 0 && code <= kCodeIThd;
    // Needed because class 2 codes are used as function numbers without conversion.
    if (modelClass == 2 && (code < 0 || code >= kFunctionCount))
        return false;
    int f = FunctionOf(modelClass, code);
    if ((f >= 0 && f <= 2) || (f >= 8 && f <= 10) || (f >= 16 && f <= 30))
        return true;
    // Each function fits one mode: f = 5 passes only under mode 2, and below f = 14 only under
    // mode 3.
    if (f >= 3 && f <= 6)
        return sentMeasureMode == f - 3;
    if (f >= 11 && f <= 14)
        return sentMeasureMode == f - 11;
    return f == kFuncEffi && modelClass >= 3;
}

std::string_view DisplayKeyword(int modelClass, int code)
{
    if (modelClass == 1)
        return code >= 0 && code <= kCodeIThd ? KeywordClass1(code) : std::string_view{};
    if (modelClass == 2 && (code < 0 || code >= kFunctionCount))
        return {};
    int f = FunctionOf(modelClass, code);
    // The mode-bound kinds share the plain keyword, so the display text does not tell them apart.
    if (f == 0 || (f >= 3 && f <= 6))
        return "U";
    if (f == 8 || (f >= 11 && f <= 14))
        return "I";
    if ((f >= 1 && f <= 2) || (f >= 9 && f <= 10) || (f >= 16 && f <= 30))
        return KeywordOfFunction(f);
    if (f == kFuncEffi && modelClass >= 3)
        return KeywordOfFunction(f);
    return {};
}

// Check IsDisplayableItem first: for a refused code the keyword is empty and class 2 would yield
// just ",1".
std::string DisplayItemParameter(int modelClass, int code)
{
    std::string parameter(DisplayKeyword(modelClass, code));
    if (modelClass == 2)
        return parameter + ",1";
    if (modelClass >= 3) {
        int part = ItemElementPart(code);
        // A negative part, an item without an element, falls back to "1".
        return parameter + "," + std::string(kDisplayElementText[part < 0 ? 0 : part]);
    }
    return parameter;
}

int DisplayRowCount(int modelClass) { return modelClass == 1 ? 8 : 10; }

// Row 3 with "U,1" gives ":DISPLAY:ITEM3 U,1".
std::string DisplayItemCommand(int row, std::string_view parameter)
{
    return ":DISPLAY:ITEM" + std::to_string(row) + " " + std::string(parameter);
}

std::string DisplayItemQuery(int row) { return ":DISPLAY:ITEM" + std::to_string(row) + "?"; }
