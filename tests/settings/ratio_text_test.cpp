// Ratio and count texts, and the analog output's items, tokens and formats.
#include <gtest/gtest.h>

#include "settings/AnalogOutputItems.h"
#include "settings/RatioText.h"

// Blanks around the number are dropped, but a blank inside it refuses the text. Either side of the
// point may be missing, as in ".5" and "3.", but not both. A sign, an exponent, a comma or a
// second point gives no value at all, not the part read up to there.
TEST(RatioText, OnlyAPlainDecimalIsARatioRoundedToTheNearestThousandth)
{
    struct Case {
        const char* Text;
        std::optional<int> Thousandths;
    };
    // Half a thousandth rounds up: 1.0049 is 1004.9 thousandths and gives 1005, 1.0044 gives 1004
    // and 0.0005 gives 1. In 9999.9995 the carry runs through all the digits to 10000000.
    const Case cases[] = {
        {"2.5", 2500},
        {"1.005", 1005}, // a double would hold it as 1.00499...
        {"1.0049", 1005},
        {"1.0044", 1004},
        {"0.0005", 1},
        {"9999.9995", 10000000},
        {" 2.500 ", 2500},
        {"007", 7000},
        {".5", 500},
        {"3.", 3000},
        {"999999.999", 999999999},
        {"1000000", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"2.5E+00", std::nullopt},
        {"2,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"2.5;*RST", std::nullopt},
        {"2.5\r\n:SCALING:PT:STATE 1", std::nullopt},
        {"2 5", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatioThousandths(c.Text), c.Thousandths) << '"' << c.Text << '"';
}

// The part after the point keeps its leading zeros: 1005 is 1 and 005, and without the padding it
// would read 1.5.
TEST(RatioText, TheCommandCarriesThreeDecimals)
{
    EXPECT_EQ(ThousandthsText(2500), "2.500");
    EXPECT_EQ(ThousandthsText(1005), "1.005");
    EXPECT_EQ(ThousandthsText(1), "0.001");
    EXPECT_EQ(ThousandthsText(0), "0.000");
    EXPECT_EQ(ThousandthsText(9999999), "9999.999");
}

// The bounds are applied to the value after rounding. The empty text is Empty while a single blank
// is Refused, so Empty can be taken to mean that nothing was typed.
TEST(RatioText, BoundsOfTheRatioEdits)
{
    struct Case {
        const char* Text;
        RatioBounds Bounds;
        EditCheck Check;
    };
    const Case cases[] = {
        {"", kPtCtRatioBounds, EditCheck::Empty},
        {"1", kPtCtRatioBounds, EditCheck::Accepted},
        {"0.999", kPtCtRatioBounds, EditCheck::Refused},
        {"9999.999", kPtCtRatioBounds, EditCheck::Accepted},
        {"10000", kPtCtRatioBounds, EditCheck::Refused},
        {"0.001", kRatioBounds, EditCheck::Accepted},
        {"0", kRatioBounds, EditCheck::Refused},
        {"9999.999", kRatioBounds, EditCheck::Accepted},
        {"10000", kRatioBounds, EditCheck::Refused},
        {"9999.9996", kRatioBounds, EditCheck::Refused}, // 10000.000 once rounded
        {"abc", kRatioBounds, EditCheck::Refused},
        {" ", kRatioBounds, EditCheck::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckRatioText(c.Text, c.Bounds), c.Check) << '"' << c.Text << '"';
    // A readable ratio outside the bounds gives no value either, so the result can be used without
    // a second check.
    EXPECT_EQ(BoundedRatio("0.999", kPtCtRatioBounds), std::nullopt);
    EXPECT_EQ(BoundedRatio("1.005", kRatioBounds), 1005);
}

TEST(RatioText, CountsArePlainDigits)
{
    EXPECT_EQ(PlainCount("0"), 0);
    EXPECT_EQ(PlainCount("0012"), 12);
    EXPECT_EQ(PlainCount(" 59 "), 59);
    EXPECT_EQ(PlainCount(""), std::nullopt);
    EXPECT_EQ(PlainCount("1.5"), std::nullopt);
    EXPECT_EQ(PlainCount("-1"), std::nullopt);
    // The integration time joins its three counts with commas, as in "1,0,0", so a comma let
    // through in one count would shift the others.
    EXPECT_EQ(PlainCount("1,0,0"), std::nullopt);
    // Ten digits are refused, although this number would still fit a 32-bit int.
    EXPECT_EQ(PlainCount("1234567890"), std::nullopt);
    // The second argument is the largest count accepted, itself included.
    EXPECT_EQ(CheckCountText("", 59), EditCheck::Empty);
    EXPECT_EQ(CheckCountText("59", 59), EditCheck::Accepted);
    EXPECT_EQ(CheckCountText("60", 59), EditCheck::Refused);
    EXPECT_EQ(CheckCountText("9999", 9999), EditCheck::Accepted);
    EXPECT_EQ(CheckCountText("x", 9999), EditCheck::Refused);
}

TEST(AnalogOutputItems, TokensOfTheChannelItemsAndElements)
{
    const char* tokens[] = {"U",  "I",  "P",  "S",   "Q",   "LAMB", "PHI", "FU",  "FI",
                            "UP", "IP", "WH", "WHP", "WHM", "AH",   "AHP", "AHM", "NONE"};
    const char* captions[] = {"V",   "I",   "P",  "VA",  "VAR", "PF", "DEG", "VHz", "IHz",
                              "Vpk", "Ipk", "WP", "WP+", "WP-", "q",  "q+",  "q-",  "Off"};
    // An item's index is its position in both tables, so a new item needs its token and its
    // caption at the same place. With kDAItemCount raised alone, this loop would read past the end
    // of the arrays.
    for (int item = 0; item < kDAItemCount; ++item) {
        EXPECT_EQ(DAItemToken(item), tokens[item]) << item;
        EXPECT_EQ(DAItemCaptions()[static_cast<size_t>(item)], captions[item]) << item;
    }
    // An index outside 0 to 17 gives an empty token.
    EXPECT_EQ(DAItemToken(-1), "");
    EXPECT_EQ(DAItemToken(18), "");
    EXPECT_EQ(DAElementToken(0), "1");
    EXPECT_EQ(DAElementToken(2), "3");
    EXPECT_EQ(DAElementToken(3), "SIGM");
    EXPECT_EQ(DAElementToken(-1), "");
    EXPECT_EQ(DAIntegTimeToken(1, 0, 0), "1,0,0");
    EXPECT_EQ(DAIntegTimeToken(9999, 59, 5), "9999,59,5");
}

TEST(AnalogOutputItems, ThePresetsAssignment)
{
    // Class 2: V, I, P, VHz and P, WP, q, VHz.
    const int normal2[] = {0, 1, 2, 7};
    const int integ2[] = {2, 11, 14, 7};
    for (int channel = 1; channel <= 4; ++channel) {
        // Channels count from 1, the tables from 0. The first argument is the preset, 0 for NORMAL
        // and 1 for INTEGRATE.
        EXPECT_EQ(DAPresetItem(0, 2, channel), normal2[channel - 1]) << channel;
        EXPECT_EQ(DAPresetItem(1, 2, channel), integ2[channel - 1]) << channel;
    }
    // Classes 3 and 4: groups of four channels, elements 1, 2, 3, Sigma in each.
    const int normal34[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    const int integ34[] = {2, 2, 2, 2, 11, 11, 11, 11, 14, 14, 14, 14};
    const int elements[] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    for (int channel = 1; channel <= 12; ++channel) {
        // The item follows from the group, (channel - 1) / 4, and the element from the place in
        // it, (channel - 1) % 4. Channel 7 is in group 1 at place 2: item 1, "I", of element "3"
        // under NORMAL.
        EXPECT_EQ(DAPresetItem(0, 3, channel), normal34[channel - 1]) << channel;
        EXPECT_EQ(DAPresetItem(1, 4, channel), integ34[channel - 1]) << channel;
        EXPECT_EQ(DAPresetElement(channel), elements[channel - 1]) << channel;
    }
    EXPECT_EQ(DAPresetToken(0), "NORMAL");
    EXPECT_EQ(DAPresetToken(1), "INTEGRATE");
}
