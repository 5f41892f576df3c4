// The instrument's own naming of numeric and display items: the keywords it
// accepts after ":NUMERIC:ITEM<n>" and ":DISPLAY:ITEM<n>", and the names it
// returns for ":NUMERIC:HEADER?", by model class, measurement mode and element.
#pragma once

#include <string>

namespace sim {

// Measured functions, numbered as the multi-element instruments number them.
enum Function : int {
    FnU,
    FnUPP,
    FnUMP,
    FnUDC,
    FnUAC,
    FnURMS,
    FnUMN,
    FnURMN,
    FnI,
    FnIPP,
    FnIMP,
    FnIDC,
    FnIAC,
    FnIRMS,
    FnIMN,
    FnIRMN,
    FnP,
    FnPPP,
    FnPMP,
    FnS,
    FnQ,
    FnLAMB,
    FnCFU,
    FnCFI,
    FnPHI,
    FnFU,
    FnFI,
    FnUTHD,
    FnITHD,
    FnMCR,
    FnMATH,
    FnTIME,
    FnWH,
    FnWHP,
    FnWHM,
    FnAH,
    FnAHP,
    FnAHM,
    FnURAN,
    FnIRAN,
    FnWARN,
    FnEFFI,
    FunctionCount
};

// Measurement modes as ":MODE" sets them.
enum MeasureMode : int { ModeDC = 0, ModeAC = 1, ModeACDC = 2, ModeVMean = 3 };

// One output position of the numeric list.
struct NumericItem {
    int function = FnU;
    int element = 0; // element part: 0..2 elements 1..3, 3 the sum
    bool operator==(const NumericItem&) const = default;
};

// Function of a ":NUMERIC:ITEM" keyword on the class, or -1 when the class has no such item.
int FunctionOfKeyword(int modelClass, const std::string& upperKeyword);
std::string KeywordOfFunction(int function);

// Element part of an element parameter ("1", "2", "3", "SIGMA"), -1 when none of these.
int ElementOfText(const std::string& upperText);
std::string ElementText(int elementPart);

// The name ":NUMERIC:HEADER?" returns for the item.
std::string HeaderName(int modelClass, int mode, const NumericItem& item);

// The ":MODE" token of a mode on the class ("ACDC" on class 1, "RMS" on the others), and back.
std::string ModeToken(int modelClass, int mode);
int ModeOfToken(int modelClass, const std::string& upperToken);

// Display items. Rows 1..8 on class 1, 1..10 on the others.
int DisplayRows(int modelClass);
// Whether the display shows items of this keyword on the class.
bool IsDisplayKeyword(int modelClass, const std::string& upperKeyword);
// The element as the display writes it: "1", "2", "3", "SIGM"; accepts "SIGMA" too. Empty when invalid.
std::string DisplayElementText(const std::string& upperText);

} // namespace sim
