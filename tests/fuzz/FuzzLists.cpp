// Program-side values of the fuzz inputs.
#include "FuzzLists.h"

#include <cstdint>

#include "measure/ItemCodes.h"
#include "measure/NumericItemList.h"

// The codes come out in a fixed order for a class, so an index into the result names the same code
// for each caller.
std::vector<int> FuzzRowCodes(int modelClass)
{
    std::vector<int> codes;
    if (modelClass == 1) {
        for (int code = 0; code < kClass1ItemCount; ++code)
            if (!ListNameClass1(code).empty())
                codes.push_back(code);
        return codes;
    }
    for (int function = 0; function < kFunctionCount; ++function) {
        if (ListNameOfFunction(function).empty() || (modelClass == 2 && function == kFuncEffi))
            continue;
        if (modelClass == 2) {
            // On class 2 the bare function number is the code. Classes 3 and 4 combine it with an
            // element part, the sigma part included.
            codes.push_back(function);
            continue;
        }
        // Class 4 has no element 2.
        for (int part = 0; part <= kElementSigma; ++part)
            if (!(modelClass == 4 && part == 1))
                codes.push_back(ItemCodeOf(function, part));
    }
    return codes;
}

std::vector<int> FuzzNumericItemList(int modelClass, bool measuring, bool thdGraph, std::span<const int> rows)
{
    NumericItemRunFlags run;
    run.Measuring = measuring;
    run.THDGraph = thdGraph;
    // Starts at 0 on each call, so nothing is carried over from one list to the next.
    std::uint8_t integItemSetSent = 0;
    std::vector<int> list(modelClass == 1 ? kNumericItemListSize : kNumericItemListSize2, 0);
    BuildNumericItemList(modelClass, run, rows, integItemSetSent, list);
    return list;
}
