// The words of the measuring setup settings and of the display pages, per model class
// and edition, and the strict reading of a typed harmonic order.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "settings/DisplayPages.h"
#include "settings/SetupTables.h"

namespace {

// One entry of a page list, with the three words that belong to it: the name shown to the user,
// the keyword sent and the reply expected. They can all differ, as in "Setup", SETU and SETUP.
// Three empty words mark an index that has no entry.
struct PageCase {
    int ModelClass;
    bool EEdition;
    int Index;
    const char* Name;
    const char* Keyword;
    // The instrument's own word for the page. Comparing an answer with Keyword instead would fail
    // for pages such as D/A, sent as OPTION_DA but answered as OPTION_D/A.
    const char* Reply;
};

// GoogleTest finds this function through the namespace of PageCase, so it has to stay in the same
// one. Without it a failing case would be printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << "class " << c.ModelClass << (c.EEdition ? " E" : "") << " index " << c.Index;
}

class DisplayPageTable : public ::testing::TestWithParam<PageCase>
{
};

} // namespace

// Looks one index up in all three functions, so that the lists of names, keywords and replies
// can't drift apart by an entry.
TEST_P(DisplayPageTable, NameKeywordAndReplyOfAnEntry)
{
    const PageCase& c = GetParam();
    QStringList names = DisplayPageNames(c.ModelClass, c.EEdition);
    EXPECT_EQ(DisplayPageKeyword(c.ModelClass, c.EEdition, c.Index), c.Keyword);
    EXPECT_EQ(DisplayPageReply(c.ModelClass, c.EEdition, c.Index), c.Reply);
    // An empty name stands for "no entry". The keyword and reply were then already compared with
    // "" above, and what remains is to prove that the index lies outside the list.
    if (*c.Name != '\0') {
        // An ASSERT, as the next line would read past the end of a list that is too short.
        ASSERT_LT(c.Index, names.size());
        EXPECT_EQ(names[c.Index], QString::fromLatin1(c.Name));
    } else {
        EXPECT_TRUE(c.Index < 0 || c.Index >= names.size()) << "no such entry";
    }
}

// The cases sit at the edges and at the places where the lists differ. On class 2, index 18 is the
// last entry, while 19 and -1 must give nothing. On the E edition the last is 14.
INSTANTIATE_TEST_SUITE_P(
    Entries, DisplayPageTable,
    ::testing::Values(
        PageCase{1, false, 0, "Measurement", "MEAS", "MEAS"},
        PageCase{1, false, 4, "System_Config", "SYST_CONF", "SYST_CONF"},
        PageCase{1, false, 5, "Setup", "SETU", "SETUP"}, PageCase{1, false, 6, "Setup1", "SETUP_1", "SETUP1"},
        PageCase{1, false, 7, "", "", ""}, PageCase{2, false, 0, "Measurement", "MEASUREMENT", "MEASUREMENT"},
        PageCase{2, false, 4, "System_Config", "SYSTEM_CONFIG", "SYSTEM_CONFIG"},
        PageCase{2, false, 5, "SCPI", "SCPI", "SCPI"},
        PageCase{2, false, 9, "Extern_Range_Config", "EXT_RANGE_CONFIG", "EXT_RANGE_CONFIG"},
        PageCase{2, false, 13, "D/A", "OPTION_DA", "OPTION_D/A"},
        PageCase{2, false, 16, "Graph", "GRAPH", "V_I_P_GRAPH"},
        PageCase{2, false, 18, "Harmonics_List_Graph", "HARMONICS_LIST_GRAPH", "HARMONICS_LIST_GRAPH"},
        PageCase{2, false, 19, "", "", ""}, PageCase{2, false, -1, "", "", ""},
        PageCase{3, false, 4, "System_Config1", "SYSTEM_CONFIG1", "SYSTEM_CONFIG1"},
        PageCase{4, false, 5, "System_Config2", "SYSTEM_CONFIG2", "SYSTEM_CONFIG2"},
        PageCase{3, false, 13, "D/A", "OPTION_DA", "OPTION_D/A"},
        // The E edition lacks four pages: its entries 9 to 14 are the next six.
        PageCase{2, true, 8, "V/A_Range_Config", "VA_RANGE_CONFIG", "VA_RANGE_CONFIG"},
        PageCase{2, true, 9, "Save/Load", "SAVE_LOAD", "SAVE_LOAD"},
        PageCase{2, true, 10, "HARDCOPY", "HARDCOPY", "HARDCOPY"},
        PageCase{2, true, 12, "Graph", "GRAPH", "V_I_P_GRAPH"},
        PageCase{2, true, 14, "Harmonics_List_Graph", "HARMONICS_LIST_GRAPH", "HARMONICS_LIST_GRAPH"},
        PageCase{2, true, 15, "", "", ""},
        // The edition flag counts on class 2 only.
        PageCase{3, true, 9, "Extern_Range_Config", "EXT_RANGE_CONFIG", "EXT_RANGE_CONFIG"}));

// The E edition's 15 names are the 19 of class 2 less the four listed below. Checking the count as
// well as the missing names also catches a page dropped by mistake.
TEST(DisplayPageLists, CountPerClassAndEdition)
{
    EXPECT_EQ(DisplayPageNames(1, false).size(), 7);
    EXPECT_EQ(DisplayPageNames(2, false).size(), 19);
    EXPECT_EQ(DisplayPageNames(2, true).size(), 15);
    EXPECT_EQ(DisplayPageNames(4, false).size(), 19);
    for (const char* missing : {"Extern_Range_Config", "Ratio", "External", "D/A"})
        EXPECT_FALSE(DisplayPageNames(2, true).contains(QString::fromLatin1(missing))) << missing;
}

// An index of -1 gives the last word for sync, on/off and harmonics, so it reads as "off". The
// averaging and time-out lists instead give an empty text for an index just past their end, such
// as 4 for the four averaging counts.
TEST(SetupTokens, ChoicesGiveTheInstrumentsWords)
{
    EXPECT_EQ(SyncSourceToken(0), "VOLT");
    EXPECT_EQ(SyncSourceToken(1), "CURR");
    EXPECT_EQ(SyncSourceToken(2), "OFF");
    EXPECT_EQ(SyncSourceToken(-1), "OFF") << "a missing control takes the last token";
    EXPECT_EQ(OnOffToken(0), "1");
    EXPECT_EQ(OnOffToken(1), "0");
    EXPECT_EQ(OnOffToken(-1), "0");
    EXPECT_EQ(ThdModeToken(0), "FUND");
    EXPECT_EQ(ThdModeToken(1), "TOT");
    EXPECT_EQ(ThdModeToken(-1), "OFF");
    EXPECT_EQ(AveragingTypeToken(0), "LIN");
    EXPECT_EQ(AveragingTypeToken(1), "EXP");
    EXPECT_EQ(AveragingCountToken(3), "64");
    EXPECT_EQ(AveragingCountToken(4), "");
    EXPECT_EQ(AveragingToken(0), "1");
    EXPECT_EQ(AveragingToken(6), "64");
    EXPECT_EQ(AveragingToken(7), "");
    EXPECT_EQ(RateTimeoutToken(2), "10");
    EXPECT_EQ(RateTimeoutToken(4), "");
}

// Class 3 lists U1 to U3 and then I1 to I3, so index 5 is I3 and 6 is nothing. Class 4 has only
// four sources, which puts I1 at index 2. Class 2 has none, so even index 0 is empty.
TEST(SetupTokens, SourcesOfTheElementFamilies)
{
    EXPECT_EQ(ElementSourceToken(3, 1), "U2");
    EXPECT_EQ(ElementSourceToken(3, 5), "I3");
    EXPECT_EQ(ElementSourceToken(3, 6), "");
    EXPECT_EQ(ElementSourceToken(4, 1), "U3") << "the two-element family has elements 1 and 3";
    EXPECT_EQ(ElementSourceToken(4, 2), "I1");
    EXPECT_EQ(ElementSourceToken(4, 4), "");
    EXPECT_EQ(ElementSourceToken(2, 0), "");
    EXPECT_EQ(ElementSourceToken(3, -1), "");
}

TEST(SetupTokens, UpdateRatesGoOutWithTheirUnitAndComeBackInExponentForm)
{
    // The two arrays run in parallel, one entry per item of the rate choice, and must be kept in
    // the same order.
    const char* parameters[] = {"0.1s", "0.25s", "0.5s", "1s", "2s", "5s", "10s", "20s", "AUTO"};
    const char* echoes[] = {"100.0E-03", "250.0E-03", "500.0E-03", "1.00E+00", "2.00E+00",
                            "5.00E+00",  "10.00E+00", "20.00E+00", "AUTO"};
    for (int item = 0; item < 9; ++item) {
        EXPECT_EQ(UpdateRateParameter(item), parameters[item]) << item;
        EXPECT_EQ(UpdateRateEcho(item), echoes[item]) << item;
    }
    // The bare number without its unit, as against the "0.25s" that goes into the command.
    EXPECT_EQ(UpdateRateToken(1), "0.25");
    EXPECT_EQ(UpdateRateParameter(9), "");
    EXPECT_EQ(UpdateRateParameter(-1), "");
    EXPECT_EQ(UpdateRateEcho(-1), "");
}

// Anything but digits is refused outright, not trimmed or read up to the first odd character, so
// "5;*RST" gives no order at all instead of 5. Leading zeros are accepted. Ten digits are refused
// even though 1234567890 would fit in a 32-bit int. The range is a separate check: 0 is a plain
// integer but not an order, as orders run from 1 to 50.
TEST(HarmonicOrderText, OnlyPlainDigitsAreAnOrder)
{
    EXPECT_EQ(PlainInteger("50"), 50);
    EXPECT_EQ(PlainInteger("007"), 7);
    EXPECT_EQ(PlainInteger("0"), 0);
    for (const char* text :
         {"", " 5", "5 ", "+5", "-5", "5.0", "5,0", "5;*RST", "5\r\n*RST", "1,5", "5e1", "1234567890"})
        EXPECT_EQ(PlainInteger(text), std::nullopt) << text;
    EXPECT_FALSE(HarmonicOrderInRange(0));
    EXPECT_TRUE(HarmonicOrderInRange(1));
    EXPECT_TRUE(HarmonicOrderInRange(50));
    EXPECT_FALSE(HarmonicOrderInRange(51));
}
