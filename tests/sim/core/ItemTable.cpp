// Item keywords and returned names of the simulated instrument.
#include "core/ItemTable.h"

#include <array>

namespace sim {

namespace {

// Keyword and header base of every function (the two mode-bound bases are filled in later).
struct FunctionName {
    const char* keyword;
    const char* header;
};

// The position in this table is the function number, so the rows must follow the order of the
// function constants in use such as FnU and FnEFFI. A missing row would still compile but leave
// null pointers at the end, which the string comparison in FunctionOfKeyword must not meet.
const std::array<FunctionName, FunctionCount>& FunctionNames()
{
    static const std::array<FunctionName, FunctionCount> names = {{
        {"U", ""},        {"UPP", "U+pK"},  {"UMP", "U-pK"},  {"UDC", "Udc"},     {"UAC", "Uac"},
        {"URMS", "Urms"}, {"UMN", "Umn"},   {"URMN", "Urmn"}, {"I", ""},          {"IPP", "I+pK"},
        {"IMP", "I-pK"},  {"IDC", "Idc"},   {"IAC", "Iac"},   {"IRMS", "Irms"},   {"IMN", "Imn"},
        {"IRMN", "Irmn"}, {"P", "P"},       {"PPP", "P+pK"},  {"PMP", "P-pK"},    {"S", "S"},
        {"Q", "Q"},       {"LAMB", "PF"},   {"CFU", "CFU"},   {"CFI", "CFI"},     {"PHI", "deg"},
        {"FU", "fU"},     {"FI", "fI"},     {"UTHD", "Uthd"}, {"ITHD", "Ithd"},   {"MCR", "MCR"},
        {"MATH", "MATH"}, {"TIME", "Time"}, {"WH", "WP"},     {"WHP", "WP+"},     {"WHM", "WP-"},
        {"AH", "q"},      {"AHP", "q+"},    {"AHM", "q-"},    {"URAN", "URange"}, {"IRAN", "IRange"},
        {"WARN", "WARN"}, {"EFFI", "EFFi"},
    }};
    return names;
}

// The basic single-element family knows 29 items.
bool OnClass1(int function)
{
    switch (function) {
    case FnU:
    case FnUPP:
    case FnUMP:
    case FnI:
    case FnIPP:
    case FnIMP:
    case FnP:
    case FnPPP:
    case FnPMP:
    case FnS:
    case FnQ:
    case FnLAMB:
    case FnCFU:
    case FnCFI:
    case FnPHI:
    case FnFU:
    case FnFI:
    case FnUTHD:
    case FnITHD:
    case FnTIME:
    case FnWH:
    case FnWHP:
    case FnWHM:
    case FnAH:
    case FnAHP:
    case FnAHM:
    case FnURAN:
    case FnIRAN:
    case FnWARN:
        return true;
    default:
        return false;
    }
}

} // namespace

// Searches the table for an exact match, so the caller must pass the keyword already upper-cased.
// An unknown keyword and one the model class lacks both give -1: "UDC" is in the table, yet class
// 1 gets -1 for it.
int FunctionOfKeyword(int modelClass, const std::string& upperKeyword)
{
    const auto& names = FunctionNames();
    for (int f = 0; f < FunctionCount; ++f) {
        if (upperKeyword != names[f].keyword)
            continue;
        if (modelClass == 1 && !OnClass1(f))
            return -1;
        // Class 2 has every item but efficiency; from class 3 on the whole table is open.
        if (modelClass == 2 && f == FnEFFI)
            return -1;
        return f;
    }
    return -1;
}

std::string KeywordOfFunction(int function)
{
    // Guards the table index, so the -1 of a failed FunctionOfKeyword comes back as an empty text.
    if (function < 0 || function >= FunctionCount)
        return {};
    return FunctionNames()[function].keyword;
}

// Turns the element as sent, counted from 1, into the zero-based element part: "2" gives 1 and
// "SIGMA" gives 3. Only the full word is taken here, while DisplayElementText also accepts "SIGM".
int ElementOfText(const std::string& upperText)
{
    if (upperText == "1")
        return 0;
    if (upperText == "2")
        return 1;
    if (upperText == "3")
        return 2;
    if (upperText == "SIGMA")
        return 3;
    return -1;
}

std::string ElementText(int elementPart)
{
    static const char* texts[] = {"1", "2", "3", "SIGMA"};
    return elementPart >= 0 && elementPart <= 3 ? texts[elementPart] : "";
}

// Builds the name from a base and an element suffix. Function P with element 3 reads "P-SIGMA" on
// class 3, "P-E1" on class 2 and plain "P" on class 1.
std::string HeaderName(int modelClass, int mode, const NumericItem& item)
{
    int f = item.function;
    if (f < 0 || f >= FunctionCount)
        return {};
    if (modelClass == 1) {
        // The basic family names voltage and current by their rms whatever the mode.
        if (f == FnU)
            return "Urms";
        if (f == FnI)
            return "Irms";
        return FunctionNames()[f].header;
    }
    std::string base = FunctionNames()[f].header;
    if (f == FnU) {
        static const char* byMode[] = {"Udc", "Uac", "Urms", "Umn"};
        // The mode is the index, so the names must stay in the order of the mode values; a mode
        // outside 0..3 is named as ModeACDC.
        base = byMode[mode >= 0 && mode <= 3 ? mode : ModeACDC];
    } else if (f == FnI) {
        // The last two entries are equal on purpose: mode 3 renames the voltage to "Umn" while the
        // current stays "Irms".
        static const char* byMode[] = {"Idc", "Iac", "Irms", "Irms"};
        base = byMode[mode >= 0 && mode <= 3 ? mode : ModeACDC];
    }
    // The flags belong to no single element, so this return must come before a suffix is added.
    if (f == FnWARN)
        return base;
    // The item's element is ignored here, as the suffix is fixed.
    if (modelClass == 2)
        return base + "-E1";
    static const char* suffix[] = {"-E1", "-E2", "-E3", "-SIGMA"};
    // An element outside 0..3 falls back to the first, which keeps the suffix index in bounds.
    int element = item.element >= 0 && item.element <= 3 ? item.element : 0;
    return base + suffix[element];
}

std::string ModeToken(int modelClass, int mode)
{
    switch (mode) {
    case ModeDC:
        return "DC";
    case ModeAC:
        return "AC";
    case ModeACDC:
        // The same mode has two spellings, and ModeOfToken accepts only the one of the given
        // class.
        return modelClass == 1 ? "ACDC" : "RMS";
    case ModeVMean:
        return "VME";
    default:
        return {};
    }
}

int ModeOfToken(int modelClass, const std::string& upperToken)
{
    if (upperToken == "DC")
        return ModeDC;
    if (upperToken == "AC")
        return ModeAC;
    // Class 1 is settled here, so "RMS" and "VME" give -1 on it.
    if (modelClass == 1)
        return upperToken == "ACDC" ? ModeACDC : -1;
    if (upperToken == "RMS")
        return ModeACDC;
    if (upperToken == "VME")
        return ModeVMean;
    return -1;
}

int DisplayRows(int modelClass) { return modelClass == 1 ? 8 : 10; }

// Displayable items are fewer than numeric ones: "TIME", "WH" and "URAN" are refused on every
// class. The class limits of MCR, MATH and EFFI match those of FunctionOfKeyword.
bool IsDisplayKeyword(int modelClass, const std::string& upperKeyword)
{
    static const char* common[] = {"U", "UPP",  "UMP", "I",   "IPP", "IMP", "P",  "PPP",  "PMP", "S",
                                   "Q", "LAMB", "CFU", "CFI", "PHI", "FU",  "FI", "UTHD", "ITHD"};
    for (const char* keyword : common)
        if (upperKeyword == keyword)
            return true;
    if (modelClass >= 2 && (upperKeyword == "MCR" || upperKeyword == "MATH"))
        return true;
    return modelClass >= 3 && upperKeyword == "EFFI";
}

// Brings both spellings of sigma to "SIGM", so a stored row has one form; an empty result marks an
// element that is not accepted.
std::string DisplayElementText(const std::string& upperText)
{
    if (upperText == "1" || upperText == "2" || upperText == "3")
        return upperText;
    if (upperText == "SIGM" || upperText == "SIGMA")
        return "SIGM";
    return {};
}

} // namespace sim
