// Names offered for list rows per model class.
#include "measure/ListItemNames.h"

#include <array>

#include "measure/ItemCodes.h"

namespace {

// Both ends of the range are included, and the names are appended in the order of the function
// indexes.
void AddFunctions(std::vector<std::string>& names, int from, int to)
{
    for (int function = from; function <= to; ++function)
        names.emplace_back(ListNameOfFunction(function));
}

// The position in this array is the element index used in item codes, so the order must not
// change.
constexpr std::array<std::string_view, 4> kElementNames{"1", "2", "3", "SIGMA"};

} // namespace

std::vector<std::string> ListFunctionNames(int modelClass, bool dcMode)
{
    std::vector<std::string> names;
    if (modelClass == 1) {
        for (int code = 0; code <= kCodeIRan; ++code)
            names.emplace_back(ListNameClass1(code, dcMode));
        return names;
    }
    // Only class 1 names depend on dcMode; here it has no effect.
    AddFunctions(names, 0, kFuncIRan);
    if (modelClass >= 3)
        names.emplace_back(ListNameOfFunction(kFuncEffi));
    return names;
}

std::vector<std::string> ListElementNames() { return {kElementNames.begin(), kElementNames.end()}; }

// The match is exact and case-sensitive: "SIGMA" gives 3, but the chooser's "Sigma" gives -1.
int ListElementIndex(std::string_view name)
{
    for (int index = 0; index < static_cast<int>(kElementNames.size()); ++index)
        if (kElementNames[index] == name)
            return index;
    return -1;
}

std::vector<std::string> EnlargeChooserNames(int modelClass, bool dcMode, bool screenSync)
{
    std::vector<std::string> names;
    if (modelClass == 1) {
        // Screen sync only shortens the end of the class 1 list, so an entry's position still
        // equals its code.
        int last = screenSync ? kCodeIThd : kCodeIRan;
        for (int code = 0; code <= last; ++code)
            names.emplace_back(ListNameClass1(code, dcMode));
        return names;
    }
    // With sync on, whole ranges are skipped and position no longer equals function index: the
    // fourth entry is then function 8, not 3.
    AddFunctions(names, 0, 2);
    if (!screenSync)
        AddFunctions(names, 3, 7);
    AddFunctions(names, 8, 10);
    if (!screenSync)
        AddFunctions(names, 11, 15);
    AddFunctions(names, 16, kFuncMath);
    if (modelClass >= 3)
        names.emplace_back(ListNameOfFunction(kFuncEffi));
    if (!screenSync)
        AddFunctions(names, kFuncTime, kFuncIRan);
    return names;
}

std::vector<std::string> EnlargeElementEntries() { return {"1", "2", "3", "Sigma"}; }

std::string_view EnlargeElementGridName(int elementIndex)
{
    // An index out of range gives an empty view instead of reading past the array.
    return elementIndex >= 0 && elementIndex < static_cast<int>(kElementNames.size())
               ? kElementNames[elementIndex]
               : std::string_view{};
}
