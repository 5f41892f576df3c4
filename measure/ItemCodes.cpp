// Tables of the numeric items of every model class and the arithmetic of codes and slots.
#include "measure/ItemCodes.h"

#include <array>

namespace {

// One item's texts: the name in the list grid, the keyword sent to the instrument, the header name
// it returns and the unit. The row's position in its table is the item's code, so rows must not be
// moved or inserted without changing the kCode and kFunc constants.
struct ItemRow {
    std::string_view ListName;
    std::string_view Keyword;
    std::string_view Header;
    std::string_view Unit;
};

// Table A: class 1, codes 0-28. Code 0 and 3 list names are chosen by mode elsewhere.
constexpr std::array<ItemRow, kClass1ItemCount> kTableA{{
    {"Vrms", "U", "Urms", "V"},
    {"V+pk", "UPP", "U+pK", "V"},
    {"V-pk", "UMP", "U-pK", "V"},
    {"Irms", "I", "Irms", "A"},
    {"I+pk", "IPP", "I+pK", "A"},
    {"I-pk", "IMP", "I-pK", "A"},
    {"P", "P", "P", "W"},
    {"P+pk", "PPP", "P+pK", "W"},
    {"P-pk", "PMP", "P-pK", "W"},
    {"VA", "S", "S", "VA"},
    {"VAR", "Q", "Q", "var"},
    {"PF", "LAMB", "PF", ""},
    {"CFV", "CFU", "CFU", ""},
    {"CFI", "CFI", "CFI", ""},
    {"DEG", "PHI", "deg", "deg"},
    {"VHz", "FU", "fU", "Hz"},
    {"IHz", "FI", "fI", "Hz"},
    {"THDV", "UTHD", "Uthd", "%"},
    {"THDI", "ITHD", "Ithd", "%"},
    {"Time", "TIME", "Time", ""},
    {"WP", "WH", "WP", "Wh"},
    {"WP+", "WHP", "WP+", "Wh"},
    {"WP-", "WHM", "WP-", "Wh"},
    {"q", "AH", "q", "Ah"},
    {"q+", "AHP", "q+", "Ah"},
    {"q-", "AHM", "q-", "Ah"},
    {"V_Range", "URAN", "URange", "V"},
    {"I_Range", "IRAN", "IRange", "A"},
    {"", "WARN", "WARN", ""},
}};

// Table B: classes 2-4, function indexes 0-41. Header of 0 and 8 depends on the mode.
constexpr std::array<ItemRow, kFunctionCount> kTableB{{
    {"V", "U", "", "V"},
    {"V+pk", "UPP", "U+pK", "V"},
    {"V-pk", "UMP", "U-pK", "V"},
    {"Vdc", "UDC", "Udc", "V"},
    {"Vac", "UAC", "Uac", "V"},
    {"Vrms", "URMS", "Urms", "V"},
    {"Vmn", "UMN", "Umn", "V"},
    {"Vrmn", "URMN", "Urmn", "V"},
    {"I", "I", "", "A"},
    {"I+pk", "IPP", "I+pK", "A"},
    {"I-pk", "IMP", "I-pK", "A"},
    {"Idc", "IDC", "Idc", "A"},
    {"Iac", "IAC", "Iac", "A"},
    {"Irms", "IRMS", "Irms", "A"},
    {"Imn", "IMN", "Imn", "A"},
    {"Irmn", "IRMN", "Irmn", "A"},
    {"P", "P", "P", "W"},
    {"P+pk", "PPP", "P+pK", "W"},
    {"P-pk", "PMP", "P-pK", "W"},
    {"VA", "S", "S", "VA"},
    {"VAR", "Q", "Q", "var"},
    {"PF", "LAMB", "PF", ""},
    {"CFV", "CFU", "CFU", ""},
    {"CFI", "CFI", "CFI", ""},
    {"DEG", "PHI", "deg", "deg"},
    {"VHz", "FU", "fU", "Hz"},
    {"IHz", "FI", "fI", "Hz"},
    {"THDV", "UTHD", "Uthd", "%"},
    {"THDI", "ITHD", "Ithd", "%"},
    {"MCR", "MCR", "MCR", ""},
    {"MATH", "MATH", "MATH", ""},
    {"Time", "TIME", "Time", ""},
    {"WP", "WH", "WP", "Wh"},
    {"WP+", "WHP", "WP+", "Wh"},
    {"WP-", "WHM", "WP-", "Wh"},
    {"q", "AH", "q", "Ah"},
    {"q+", "AHP", "q+", "Ah"},
    {"q-", "AHM", "q-", "Ah"},
    {"V_Range", "URAN", "URange", "V"},
    {"I_Range", "IRAN", "IRange", "A"},
    {"", "WARN", "WARN", ""},
    {"EFFi", "EFFI", "EFFi", "%"},
}};

// Both mode tables are indexed by measurement mode 0-3. Voltage and current differ in mode 3,
// where the current header stays "Irms" as in mode 2.
constexpr std::array<std::string_view, 4> kModeHeaderU{"Udc", "Uac", "Urms", "Umn"};
constexpr std::array<std::string_view, 4> kModeHeaderI{"Idc", "Iac", "Irms", "Irms"};
// Indexed by element part 0-3, like the command texts below; the two must keep the same order.
constexpr std::array<std::string_view, 4> kHeaderSuffix{"-E1", "-E2", "-E3", "-SIGMA"};
constexpr std::array<std::string_view, 4> kElementCommandText{"1", "2", "3", "SIGMA"};

// These two guard the table reads; codes may come in as -1 from the code arithmetic.
bool InClass1(int code) { return code >= 0 && code < kClass1ItemCount; }
bool InTableB(int function) { return function >= 0 && function < kFunctionCount; }

} // namespace

// Codes 0 and 3 are answered before the table read, since their name changes with the mode: code 3
// gives "Idc" in DC mode and "Irms" otherwise.
std::string_view ListNameClass1(int code, bool dcMode)
{
    if (!InClass1(code))
        return {};
    if (code == kCodeU)
        return dcMode ? "Vdc" : "Vrms";
    if (code == kCodeI)
        return dcMode ? "Idc" : "Irms";
    return kTableA[code].ListName;
}

std::string_view KeywordClass1(int code)
{
    return InClass1(code) ? kTableA[code].Keyword : std::string_view{};
}
std::string_view HeaderClass1(int code) { return InClass1(code) ? kTableA[code].Header : std::string_view{}; }
std::string_view UnitClass1(int code) { return InClass1(code) ? kTableA[code].Unit : std::string_view{}; }

std::string_view ListNameOfFunction(int function)
{
    return InTableB(function) ? kTableB[function].ListName : std::string_view{};
}

std::string_view KeywordOfFunction(int function)
{
    return InTableB(function) ? kTableB[function].Keyword : std::string_view{};
}

std::string_view HeaderBaseOfFunction(int function, int measureMode)
{
    if (!InTableB(function))
        return {};
    // The table rows of these two functions have an empty header, so the mode must supply it:
    // function 0 in mode 1 gives "Uac". A mode outside 0-3 gives an empty name.
    if (function == kFuncU || function == kFuncI) {
        if (measureMode < 0 || measureMode > 3)
            return {};
        return function == kFuncU ? kModeHeaderU[measureMode] : kModeHeaderI[measureMode];
    }
    return kTableB[function].Header;
}

std::string_view UnitOfFunction(int function, int currentInput)
{
    if (!InTableB(function))
        return {};
    // Function 39 reads "A" with current input 0 and "V" with 1 or 2, as the sensor's range is a
    // voltage.
    if (function == kFuncIRan && (currentInput == 1 || currentInput == 2))
        return "V";
    return kTableB[function].Unit;
}

int ItemElementPart(int code)
{
    // Negative codes are caught here because integer division rounds towards zero: -5 / 1000 would
    // be 0 and pass for element "1".
    if (code < 0 || code >= 4000)
        return -1;
    return code / 1000;
}

// Code 3016 gives 16. The result can still lie beyond the table, as 1042 gives 42, so callers
// check it before reading a row.
int ItemFunctionIndex(int code)
{
    if (code < 0 || code >= 4000)
        return -1;
    return code % 1000;
}

int ItemSlot(int modelClass, int code)
{
    if (modelClass == 1)
        return InClass1(code) ? code : -1;
    if (modelClass == 2)
        return InTableB(code) ? code : -1;
    // A code outside 0-3999 gives function -1 and leaves at the check below, so the element part
    // used further down is always 0-3.
    int function = ItemFunctionIndex(code);
    if (!InTableB(function))
        return -1;
    // A step of 50 leaves room for the 42 functions of each part, so slots never overlap. The
    // highest code, 3041, gives 3 * 50 + 41 = 191.
    return ItemElementPart(code) * 50 + function;
}

// Shifts slots up by one, so entry 0 is never returned. The highest entries, 29 for class 1 and
// 192 for classes 3-4, fit the store sizes 35 and 201.
int ItemStoreIndex(int modelClass, int code)
{
    int slot = ItemSlot(modelClass, code);
    return slot < 0 ? -1 : slot + 1;
}

// A part outside 0-3 falls back to "1" rather than an empty text.
std::string_view ElementCommandText(int elementPart)
{
    if (elementPart < 0 || elementPart > 3)
        return kElementCommandText[0];
    return kElementCommandText[elementPart];
}

std::string_view ItemKeyword(int modelClass, int code)
{
    if (modelClass == 1)
        return KeywordClass1(code);
    return KeywordOfFunction(modelClass == 2 ? code : ItemFunctionIndex(code));
}

// Builds the name from header base and element suffix: class 3, code 3016 gives "P-SIGMA". Class 2
// has no element in its code and gets "-E1", so code 0 in mode 0 gives "Udc-E1".
std::string ItemHeaderName(int modelClass, int code, int measureMode)
{
    if (modelClass == 1)
        return std::string(HeaderClass1(code));
    int function = modelClass == 2 ? code : ItemFunctionIndex(code);
    if (modelClass == 2 && function == kFuncEffi)
        return {}; // class 2 has no EFFi
    std::string base(HeaderBaseOfFunction(function, measureMode));
    // This return also protects the suffix table: a code out of range has an empty base and leaves
    // before its part of -1 could be used as an index. WARN carries no suffix.
    if (base.empty() || function == kFuncWarn)
        return base;
    int part = modelClass == 2 ? 0 : ItemElementPart(code);
    return base + std::string(kHeaderSuffix[part]);
}

std::string_view ItemUnit(int modelClass, int code, int currentInput)
{
    if (modelClass == 1)
        return UnitClass1(code);
    return UnitOfFunction(modelClass == 2 ? code : ItemFunctionIndex(code), currentInput);
}

bool IsWarnItem(int modelClass, int code)
{
    if (modelClass == 1)
        return code == kCodeWarn;
    // On classes 3-4 the element part is ignored, so 40 and 1040 both count as WARN.
    return (modelClass == 2 ? code : ItemFunctionIndex(code)) == kFuncWarn;
}

// Class 3, position 2, code 3016 gives ":NUMERIC:ITEM2 P,SIGMA"; classes 1 and 2 send the keyword
// alone.
std::string NumericItemCommand(int modelClass, int position, int code)
{
    std::string command =
        ":NUMERIC:ITEM" + std::to_string(position) + " " + std::string(ItemKeyword(modelClass, code));
    if (modelClass == 3 || modelClass == 4)
        command += "," + std::string(ElementCommandText(ItemElementPart(code)));
    return command;
}

std::string NumericNumberCommand(int count) { return ":NUMERIC:NUMBER " + std::to_string(count); }

// WARN is left out of each count: codes 0-27, functions 0-39, and for classes 3-4 the same 40 plus
// EFFi.
int ListNameCount(int modelClass)
{
    if (modelClass == 1)
        return 28;
    return modelClass == 2 ? 40 : 41;
}

// The same name can mean different codes, so the model class must be right: "Vdc" is 0 on class 1
// but 3 on the others.
std::optional<int> CodeOfListName(int modelClass, std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    if (modelClass == 1) {
        // Both mode names are tested by hand because the table holds only "Vrms" and "Irms".
        if (name == "Vdc" || name == "Vrms")
            return kCodeU;
        if (name == "Idc" || name == "Irms")
            return kCodeI;
        for (int code = 0; code < kCodeWarn; ++code)
            if (kTableA[code].ListName == name)
                return code;
        return std::nullopt;
    }
    for (int function = 0; function < kFuncWarn; ++function)
        if (kTableB[function].ListName == name)
            return function;
    // EFFi stands behind WARN in the table, where the loop above does not reach, and class 2 does
    // not have it.
    if (modelClass != 2 && name == kTableB[kFuncEffi].ListName)
        return kFuncEffi;
    return std::nullopt;
}

// Both references are input and output: what the cells do not settle keeps the caller's value, so
// they must be set before the call.
void ListRowToCodeMulti(std::string_view functionCell, std::string_view elementCell, int& code,
                        int& elementEntry)
{
    if (elementCell == "1")
        elementEntry = 0;
    else if (elementCell == "2")
        elementEntry = 1;
    else if (elementCell == "3")
        elementEntry = 2;
    else if (elementCell == "SIGMA")
        elementEntry = 3;
    else if ((functionCell == "EFFi" || functionCell == "MATH") && elementCell.empty())
        elementEntry = kNoElement;

    // Uses the element entry as it now stands, whether just read or kept from before. "P" with
    // "SIGMA" gives entry 3 and code 3016; "EFFi" with an empty cell gives entry 5, part 0 and
    // code 41.
    int part = (elementEntry >= 1 && elementEntry <= 3) ? elementEntry * 1000 : 0;
    if (std::optional<int> function = CodeOfListName(3, functionCell))
        code = *function + part;
}
