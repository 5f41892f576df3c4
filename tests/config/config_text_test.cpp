// The text rules of the configuration files: fields, lines, bounded tokens, number words and
// the file names Save and Load take.
#include <gtest/gtest.h>

#include "config/ConfigText.h"
#include "config/SysConfigNames.h"

// Short texts are filled with blanks on the left, and a text as long as its field or longer is
// neither filled nor cut. An empty text becomes "(null)", which is then justified like any other:
// six characters in a width of 8 get two blanks.
TEST(ConfigText, FieldsAreRightJustifiedWholeAndNullForEmpty)
{
    struct Case {
        const char* Text;
        int Width;
        const char* Field;
    };
    const Case cases[] = {
        {"AC", 12, "          AC"},
        {"MeasureMode", 12, " MeasureMode"},
        {"Version:1.20251126", 16, "Version:1.20251126"}, // longer: written whole
        {"", 8, "  (null)"},
        {"", 0, "(null)"},
        {"On", 0, "On"},
        {"abc", 3, "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RightJustified(c.Text, c.Width), c.Field) << c.Text << " " << c.Width;
    // Widths count bytes: a two-byte character takes two places.
    EXPECT_EQ(RightJustified("\xC3\xA9t\xC3\xA9", 7), "  \xC3\xA9t\xC3\xA9");
    // One blank is put between fields besides their own filling: " Item", a blank and " Function"
    // give the two blanks seen here.
    EXPECT_EQ(ConfigFieldLine({{"Item", 5}, {"Function", 9}}), " Item  Function");
    // The flag adds one blank before the first field, so "1" in a width of 5 stands after five
    // blanks instead of four.
    EXPECT_EQ(ConfigFieldLine({{"1", 5}, {"", 9}}, true), "     1    (null)");
}

TEST(ConfigText, TokensAreBoundedAndSeparatedByAnyBlank)
{
    // The control byte 01 parts words just as tabs and line ends do, and a run of such bytes
    // yields no empty token.
    ConfigTokenReader reader("  one\ttwo\r\nthree \x01 four");
    EXPECT_EQ(reader.Next(10).Text, "one");
    EXPECT_EQ(reader.Next(10).Text, "two");
    EXPECT_EQ(reader.Next(10).Text, "three");
    EXPECT_EQ(reader.Next(10).Text, "four");
    EXPECT_EQ(reader.Next(10).State, ConfigTokenReader::Status::End);

    ConfigTokenReader bounded("abcdef abc");
    // "abcdef" has six characters against a limit of five. It is passed over whole, since the next
    // call gives "abc" and not the rest "f".
    EXPECT_EQ(bounded.Next(5).State, ConfigTokenReader::Status::TooLong);
    EXPECT_EQ(bounded.Next(5).Text, "abc");
    // The limit counts characters, not bytes.
    ConfigTokenReader wide("\xC3\xA9\xC3\xA9\xC3\xA9");
    // Three characters in six bytes still fit a limit of three.
    EXPECT_EQ(wide.Next(3).State, ConfigTokenReader::Status::Token);
}

TEST(ConfigText, LinesAreTrimmedEmptyOnesSkippedAndBothLineEndsTaken)
{
    ConfigLineReader lines("  first line \r\n\r\n\nsecond\nthird");
    EXPECT_EQ(lines.Next(), "first line");
    EXPECT_EQ(lines.Next(), "second");
    EXPECT_EQ(lines.Next(), "third");
    EXPECT_FALSE(lines.Next());

    // Passing over only the lines that hold nothing but their end, a line of blanks reads empty.
    const char* text = "a\r\n \t \r\n\r\n\n  \nb";
    // Two readers walk the same text, whose lines are "a", blanks with a tab, two empty ones,
    // blanks, and "b". Skip::Blank leaves two lines; Skip::Empty also gives the two lines of
    // blanks, trimmed to "".
    ConfigLineReader blank(text);
    ConfigLineReader empty(text);
    for (const char* expected : {"a", "b"})
        EXPECT_EQ(blank.Next(ConfigLineReader::Skip::Blank), expected);
    EXPECT_FALSE(blank.Next(ConfigLineReader::Skip::Blank));
    for (const char* expected : {"a", "", "", "b"})
        EXPECT_EQ(empty.Next(ConfigLineReader::Skip::Empty), expected);
    EXPECT_FALSE(empty.Next(ConfigLineReader::Skip::Empty));
}

TEST(ConfigText, NumberWords)
{
    EXPECT_EQ(WholeNumberOf("50"), 50);
    EXPECT_EQ(WholeNumberOf("007"), 7);
    EXPECT_FALSE(WholeNumberOf("1.5"));
    EXPECT_FALSE(WholeNumberOf("-3"));
    EXPECT_FALSE(WholeNumberOf("(null)"));
    EXPECT_FALSE(WholeNumberOf("1234567890")); // beyond an int's nine safe digits

    struct Decimal {
        const char* Word;
        std::optional<int> Thousandths;
    };
    // The result is the value times 1000, rounded to the nearest with a half going up, so "0.0005"
    // gives 1. A point may lack digits on one side, but signs, exponents and second points are
    // refused, as is a number as large as 1000000.
    const Decimal decimals[] = {
        {"1.005", 1005},
        {"0.012", 12},
        {"9999.999", 9999999},
        {"1", 1000},
        {"1.5", 1500},
        {"2.01", 2010},
        {"0.0005", 1},
        {".5", 500},
        {"5.", 5000},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {"1000000", std::nullopt},
    };
    for (const Decimal& d : decimals)
        EXPECT_EQ(DecimalThousandthsOf(d.Word), d.Thousandths) << d.Word;

    // Trailing zeros go, and the point with them when nothing follows: 1500 gives "1.5" and 1000
    // gives "1". Zeros right after the point stay, as in "0.012".
    EXPECT_EQ(ShortestThousandths(1000), "1");
    EXPECT_EQ(ShortestThousandths(1500), "1.5");
    EXPECT_EQ(ShortestThousandths(12), "0.012");
    EXPECT_EQ(ShortestThousandths(1005), "1.005");
    EXPECT_EQ(ShortestThousandths(9999999), "9999.999");
    EXPECT_EQ(ShortestThousandths(0), "0");
    EXPECT_EQ(ShortestThousandths(10), "0.01");
}

TEST(ConfigText, SaveCompletesTheNameLoadChecksIt)
{
    struct Case {
        const char* Chosen;
        const char* Written;
    };
    // Only a lower-case ".txt" is taken off before the ending is added, and a name already ending
    // in "SysConfig.txt" stays. Case counts, so "sysconfig.txt" still gets the ending.
    const Case cases[] = {
        {"/d/abc.txt", "/d/abc_SysConfig.txt"},
        {"/d/abc_SysConfig.txt", "/d/abc_SysConfig.txt"},
        {"/d/abcSysConfig.txt", "/d/abcSysConfig.txt"},
        {"/d/abc.TXT", "/d/abc.TXT_SysConfig.txt"},
        {"/d/abc.dat", "/d/abc.dat_SysConfig.txt"},
        {"/d/abc", "/d/abc_SysConfig.txt"},
        {"/d/sysconfig.txt", "/d/sysconfig_SysConfig.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteSysConfigName(QString::fromUtf8(c.Chosen)).toStdString(), c.Written) << c.Chosen;

    EXPECT_TRUE(IsSysConfigFileName("/d/abc_SysConfig.txt"));
    EXPECT_TRUE(IsSysConfigFileName("/d/abcSysConfig.txt"));
    EXPECT_TRUE(IsSysConfigFileName("/d/abcSysConfig.dat"));
    EXPECT_TRUE(IsSysConfigFileName("SysConfig.txt"));
    EXPECT_FALSE(IsSysConfigFileName("/d/abc.txt"));
    EXPECT_FALSE(IsSysConfigFileName("/d/abc_sysconfig.txt"));
    EXPECT_FALSE(IsSysConfigFileName("/d/abc_SysConfig.text"));
    // This name is one character shorter than "SysConfig.txt", the shortest name accepted above.
    EXPECT_FALSE(IsSysConfigFileName("ysConfig.txt"));
}

TEST(ConfigText, TextThatIsNoUtf8IsReadAsLatin1)
{
    struct Case {
        const char* What;
        std::string Bytes;
        std::string Text;
    };
    // One invalid sequence makes every byte count as Latin-1, so even a valid C2 B0 in the same
    // text becomes C3 82 C2 B0. C0 AF is refused as a two-byte form of "/", and ED A0 80 because
    // it encodes the surrogate D800.
    const Case cases[] = {
        {"plain ASCII", "Temp run", "Temp run"},
        {"UTF-8 stays",
         "23\xC2\xB0"
         "C \xE2\x82\xAC \xF0\x9F\x94\x8C",
         "23\xC2\xB0"
         "C \xE2\x82\xAC \xF0\x9F\x94\x8C"},
        {"Latin-1 bytes",
         "M\xFCller 23\xB0"
         "C",
         "M\xC3\xBCller 23\xC2\xB0"
         "C"},
        {"one bad byte turns the whole file", "\xC2\xB0 and \xB0", "\xC3\x82\xC2\xB0 and \xC2\xB0"},
        {"a character cut at the end", "ab\xE2\x82", "ab\xC3\xA2\xC2\x82"},
        {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
    };
    for (const Case& c : cases) {
        // Text and Bytes are equal just for valid UTF-8: a Latin-1 reading turns each byte above
        // 7F into two, so the comparison serves as the expected answer.
        EXPECT_EQ(IsUtf8Text(c.Bytes), c.Bytes == c.Text) << c.What;
        EXPECT_EQ(FileTextOf(c.Bytes), c.Text) << c.What;
    }
}
