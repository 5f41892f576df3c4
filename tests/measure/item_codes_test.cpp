// Item code tables against the instrument's names, slot arithmetic and list row mapping.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measure/ItemCodes.h"

// The position in each vector is the item code, so the three lists must stay aligned: code 6 is
// keyword "P", header "P" and unit "W". An entry inserted in one list alone shifts all the codes
// after it.
TEST(ItemCodes, Class1KeywordsHeadersAndUnits)
{
    const std::vector<std::string> keywords{"U",   "UPP",  "UMP",  "I",    "IPP", "IMP", "P",   "PPP",
                                            "PMP", "S",    "Q",    "LAMB", "CFU", "CFI", "PHI", "FU",
                                            "FI",  "UTHD", "ITHD", "TIME", "WH",  "WHP", "WHM", "AH",
                                            "AHP", "AHM",  "URAN", "IRAN", "WARN"};
    const std::vector<std::string> headers{"Urms", "U+pK", "U-pK",   "Irms",   "I+pK", "I-pK", "P",   "P+pK",
                                           "P-pK", "S",    "Q",      "PF",     "CFU",  "CFI",  "deg", "fU",
                                           "fI",   "Uthd", "Ithd",   "Time",   "WP",   "WP+",  "WP-", "q",
                                           "q+",   "q-",   "URange", "IRange", "WARN"};
    const std::vector<std::string> units{"V",   "V",  "V",  "A",  "A",   "A",  "W",  "W", "W", "VA",
                                         "var", "",   "",   "",   "deg", "Hz", "Hz", "%", "%", "",
                                         "Wh",  "Wh", "Wh", "Ah", "Ah",  "Ah", "V",  "A", ""};
    // The vectors are read without a bounds check. They hold 29 entries, codes 0 to 28, so a
    // larger kClass1ItemCount needs new entries in all three first.
    for (int code = 0; code < kClass1ItemCount; ++code) {
        EXPECT_EQ(ItemKeyword(1, code), keywords[code]) << code;
        EXPECT_EQ(ItemHeaderName(1, code, 0), headers[code]) << code;
        EXPECT_EQ(ItemHeaderName(1, code, 3), headers[code]) << "class 1 headers ignore the mode " << code;
        EXPECT_EQ(ItemUnit(1, code), units[code]) << code;
    }
    // 29 is one past the last code. Codes outside the table give an empty string.
    EXPECT_EQ(ItemKeyword(1, 29), "");
    EXPECT_EQ(ItemHeaderName(1, -1, 0), "");
}

// The flag picks between the two names of codes 0 and 3, true giving the "dc" form. The code stays
// the same, so the name alone can't be stored in its place.
TEST(ItemCodes, Class1ListNamesFollowTheMode)
{
    EXPECT_EQ(ListNameClass1(0, true), "Vdc");
    EXPECT_EQ(ListNameClass1(0, false), "Vrms");
    EXPECT_EQ(ListNameClass1(3, true), "Idc");
    EXPECT_EQ(ListNameClass1(3, false), "Irms");
    EXPECT_EQ(ListNameClass1(26), "V_Range");
    EXPECT_EQ(ListNameClass1(28), "") << "WARN is no list item";
}

// Codes 0 to 41 index this table, and the header bases are read at mode 2. There code 0 reads
// "Urms" like code 5, and code 8 reads "Irms" like code 13, so a header doesn't identify its
// function.
TEST(ItemCodes, FunctionTableKeywordsAndHeaders)
{
    const std::vector<std::string> keywords{
        "U",   "UPP", "UMP",  "UDC", "UAC",  "URMS", "UMN",  "URMN", "I",    "IPP",  "IMP",
        "IDC", "IAC", "IRMS", "IMN", "IRMN", "P",    "PPP",  "PMP",  "S",    "Q",    "LAMB",
        "CFU", "CFI", "PHI",  "FU",  "FI",   "UTHD", "ITHD", "MCR",  "MATH", "TIME", "WH",
        "WHP", "WHM", "AH",   "AHP", "AHM",  "URAN", "IRAN", "WARN", "EFFI"};
    const std::vector<std::string> bases{
        "Urms", "U+pK", "U-pK", "Udc", "Uac",  "Urms",   "Umn",    "Urmn", "Irms", "I+pK", "I-pK",
        "Idc",  "Iac",  "Irms", "Imn", "Irmn", "P",      "P+pK",   "P-pK", "S",    "Q",    "PF",
        "CFU",  "CFI",  "deg",  "fU",  "fI",   "Uthd",   "Ithd",   "MCR",  "MATH", "Time", "WP",
        "WP+",  "WP-",  "q",    "q+",  "q-",   "URange", "IRange", "WARN", "EFFi"};
    for (int f = 0; f < kFunctionCount; ++f) {
        EXPECT_EQ(KeywordOfFunction(f), keywords[f]) << f;
        EXPECT_EQ(HeaderBaseOfFunction(f, 2), bases[f]) << f;
    }
}

struct HeaderCase {
    int ModelClass;
    int Code;
    int Mode;
    const char* Expected;
};

// A header is the base name plus a suffix from the thousands of the code: 3032 splits into 3 and
// 32, giving "WP" and "-SIGMA", while 2016 gives "P-E3". WARN takes no suffix. Code 41 is empty on
// class 2 but "EFFi-E1" on class 3, and the unknown mode 7 gives an empty name.
TEST(ItemCodes, HeaderNamesWithModeAndElementSuffix)
{
    const HeaderCase cases[] = {
        {2, 16, 0, "P-E1"},       {2, 0, 1, "Uac-E1"},     {2, 0, 3, "Umn-E1"},     {2, 8, 3, "Irms-E1"},
        {2, 8, 0, "Idc-E1"},      {2, 40, 0, "WARN"},      {2, 41, 0, ""},          {3, 1016, 0, "P-E2"},
        {3, 3032, 0, "WP-SIGMA"}, {3, 2016, 0, "P-E3"},    {3, 41, 0, "EFFi-E1"},   {3, 40, 0, "WARN"},
        {4, 2008, 2, "Irms-E3"},  {4, 3035, 0, "q-SIGMA"}, {3, 38, 0, "URange-E1"}, {2, 0, 7, ""},
    };
    for (const HeaderCase& c : cases)
        EXPECT_EQ(ItemHeaderName(c.ModelClass, c.Code, c.Mode), c.Expected) << c.ModelClass << "/" << c.Code;
}

// The third argument matters for code 39, which reads amperes at 0 and volts at 1 or 2. The
// thousands don't affect the unit: 3041 is function 41, hence "%".
TEST(ItemCodes, UnitsOfClasses2To4)
{
    EXPECT_EQ(ItemUnit(2, 39, 0), "A");
    EXPECT_EQ(ItemUnit(2, 39, 1), "V") << "I_Range with an external sensor reads volts";
    EXPECT_EQ(ItemUnit(3, 39, 2), "V");
    EXPECT_EQ(ItemUnit(3, 1016), "W");
    EXPECT_EQ(ItemUnit(3, 3041), "%");
    EXPECT_EQ(ItemUnit(2, 29), "");
    EXPECT_EQ(ItemUnit(2, 20), "var");
}

TEST(ItemCodes, SlotsAndStoreIndexes)
{
    EXPECT_EQ(ItemSlot(1, 28), 28);
    EXPECT_EQ(ItemSlot(1, 29), -1);
    EXPECT_EQ(ItemSlot(2, 41), 41);
    // Each element takes 50 slots: 2008 is 2 * 50 + 8 = 108, and 3041 is 3 * 50 + 41 = 191.
    EXPECT_EQ(ItemSlot(3, 2008), 108);
    EXPECT_EQ(ItemSlot(3, 3016), 166);
    EXPECT_EQ(ItemSlot(4, 3041), 191);
    // Function 42 lies past the table and element part 4 past SIGMA. Both give -1 and not a slot
    // that belongs to another item.
    EXPECT_EQ(ItemSlot(3, 1042), -1);
    EXPECT_EQ(ItemSlot(3, 4000), -1);
    // The store index is the slot plus one, so code 0 is stored at 1.
    EXPECT_EQ(ItemStoreIndex(3, 2008), 109);
    EXPECT_EQ(ItemStoreIndex(1, 0), 1);
    // The split is plain division and remainder by 1000 with no range check, so 999 comes back
    // although no such function exists.
    EXPECT_EQ(ItemElementPart(2999), 2);
    EXPECT_EQ(ItemFunctionIndex(2999), 999);
}

// The second argument is the item's position in the command, the third its code. Classes 3 and 4
// add the element, counted from 1 or as SIGMA: 2016 becomes "P,3".
TEST(ItemCodes, ItemCommands)
{
    EXPECT_EQ(NumericItemCommand(1, 3, 6), ":NUMERIC:ITEM3 P");
    EXPECT_EQ(NumericItemCommand(2, 12, 28), ":NUMERIC:ITEM12 ITHD");
    EXPECT_EQ(NumericItemCommand(3, 14, 2016), ":NUMERIC:ITEM14 P,3");
    EXPECT_EQ(NumericItemCommand(3, 7, 3032), ":NUMERIC:ITEM7 WH,SIGMA");
    EXPECT_EQ(NumericItemCommand(4, 1, 41), ":NUMERIC:ITEM1 EFFI,1");
    EXPECT_EQ(NumericNumberCommand(12), ":NUMERIC:NUMBER 12");
}

TEST(ItemCodes, ListNamesToCodes)
{
    // Both mode names lead to one code, so a row keeps its code when its name changes with the
    // mode.
    EXPECT_EQ(CodeOfListName(1, "Vdc"), 0);
    EXPECT_EQ(CodeOfListName(1, "Vrms"), 0);
    EXPECT_EQ(CodeOfListName(1, "Idc"), 3);
    EXPECT_EQ(CodeOfListName(1, "Irms"), 3);
    EXPECT_EQ(CodeOfListName(1, "q-"), 25);
    EXPECT_EQ(CodeOfListName(1, "I_Range"), 27);
    EXPECT_EQ(CodeOfListName(1, "V"), std::nullopt);
    EXPECT_EQ(CodeOfListName(1, "p"), std::nullopt) << "names compare case-sensitively";
    EXPECT_EQ(CodeOfListName(2, "V"), 0);
    EXPECT_EQ(CodeOfListName(2, "I_Range"), 39);
    EXPECT_EQ(CodeOfListName(2, "EFFi"), std::nullopt);
    EXPECT_EQ(CodeOfListName(3, "EFFi"), 41);
    EXPECT_EQ(CodeOfListName(3, ""), std::nullopt);
    // WARN is left out of the lists, which makes 28 of the 29 class 1 codes. Class 2 also lacks
    // EFFi, 40 of 42, and class 4 has it, 41.
    EXPECT_EQ(ListNameCount(1), 28);
    EXPECT_EQ(ListNameCount(2), 40);
    EXPECT_EQ(ListNameCount(4), 41);
}

TEST(ItemCodes, MultiElementRows)
{
    // Both variables are passed on from call to call, since a call may leave one of them as it
    // was.
    int code = 0, element = 0;
    ListRowToCodeMulti("P", "2", code, element);
    EXPECT_EQ(code, 1016);
    EXPECT_EQ(element, 1);

    ListRowToCodeMulti("WP", "SIGMA", code, element);
    EXPECT_EQ(code, 3032);
    EXPECT_EQ(element, 3);

    // Without an element the code has no thousands, so the command and the header below both fall
    // back to element 1.
    ListRowToCodeMulti("EFFi", "", code, element);
    EXPECT_EQ(code, 41);
    EXPECT_EQ(element, kNoElement);
    EXPECT_EQ(NumericItemCommand(3, 1, code), ":NUMERIC:ITEM1 EFFI,1");
    EXPECT_EQ(ItemHeaderName(3, code, 0), "EFFi-E1");

    ListRowToCodeMulti("MATH", "", code, element);
    EXPECT_EQ(code, 30);

    // An unknown element keeps the entry; an unknown function keeps the code.
    element = 2;
    // The kept element 2 still enters the code: 2 * 1000 + 8 = 2008.
    ListRowToCodeMulti("I", "x", code, element);
    EXPECT_EQ(element, 2);
    EXPECT_EQ(code, 2008);
    // The two outputs change independently: "1" sets the element to 0 while the code still holds
    // element part 2.
    ListRowToCodeMulti("Nope", "1", code, element);
    EXPECT_EQ(code, 2008);
    EXPECT_EQ(element, 0);
}
