// The pieces every log line is made of: cells, the value and unit of a reading, the
// harmonics table's cells, part fields, waveform points, stamps and the log clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logging/LogClock.h"
#include "logging/LogLayouts.h"
#include "logging/LogLine.h"
#include "logging/LogText.h"

namespace {

// Checks the text building blocks of the logs through tables of inputs and expected strings, with
// no form, file or instrument. The first tests cover single cells, the cutting of readings, part
// names and number formats. The last ones cover the log clock, which takes its time source and its
// sleep as callables, so a stepped clock can stand in for the real one and no test waits.
TEST(LogLine, CellsAreRightJustifiedWithTheirTailAndLinesEndInCrLf)
{
    struct Case {
        const char* Text;
        CellFormat Format;
        const char* Expected;
    };
    // A format is a width and a tail. Width 0 adds no padding, an empty text reads "(null)", and a
    // "\n" in the tail comes out as CR LF. With width 12 the six characters of "(null)" get six
    // blanks before them, then the tail.
    const Case cases[] = {
        {"Record_No", {10, " "}, " Record_No "},
        {"", {12, " "}, "      (null) "},
        {"", {0, ","}, "(null),"},
        {"2025/11/26-14:03:07", {22, "\n"}, "   2025/11/26-14:03:07\r\n"},
        {"Version:1.20251126", {16, "\n"}, "Version:1.20251126\r\n"}, // a longer text is written whole
        {"Exe_DateTime:", {13, ""}, "Exe_DateTime:"},
        {"q-_Sigma", {0, ",\n"}, "q-_Sigma,\r\n"},
        {"%s%n", {6, " "}, "  %s%n "}, // a text is never a format
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(LogLine().Cell(c.Text, c.Format).Text(), c.Expected);
    }
}

TEST(LogText, ValueAndUnitAreCutByTheRuleOfTheFile)
{
    struct Case {
        const char* Text;
        UnitCut Cut;
        const char* Value;
        const char* Unit;
    };
    // The two rules part on "5 ": FirstBlankNotLast ignores a blank in last place and keeps the
    // text whole, while FirstBlank cuts there and leaves "5". A number with no blank has an empty
    // unit, but "Error" has the unit "(null)".
    const Case cases[] = {
        {"12.345 mV", UnitCut::FirstBlankNotLast, "12.345", "mV"},
        {"Error", UnitCut::FirstBlankNotLast, "Error", "(null)"},
        {"1.5", UnitCut::FirstBlankNotLast, "1.5", ""},
        {"5 ", UnitCut::FirstBlankNotLast, "5 ", ""}, // the only blank is the last character
        {"", UnitCut::FirstBlankNotLast, "", ""},     // an empty cell of a final record
        {"1 2 V", UnitCut::FirstBlankNotLast, "1", "2 V"},
        {"12.345 kWh", UnitCut::FirstBlank, "12.345", "kWh"},
        {"Error", UnitCut::FirstBlank, "Error", "(null)"},
        {"1.5", UnitCut::FirstBlank, "1.5", ""},
        {"5 ", UnitCut::FirstBlank, "5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        ValueUnit split = SplitValueUnit(c.Text, c.Cut);
        EXPECT_EQ(split.Value, c.Value);
        EXPECT_EQ(split.Unit, c.Unit);
    }
}

TEST(LogText, HarmonicsTableCellsAreTrimmedAndEmptyOnesReadNull)
{
    struct Case {
        const char* Cell;
        char Letter;
        const char* Amplitude;
        const char* Unit;
    };
    // The text is trimmed first, so a trailing blank or CR is not taken for a prefix. What follows
    // the number is then put before the letter: "1.2 k\r" with 'A' gives "1.2" and "kA". An empty
    // cell still gets its unit.
    const Case cases[] = {
        {"12.34 m", 'V', "12.34", "mV"},    {"0.5", 'V', "0.5", "V"},      {"", 'V', "Null", "V"},
        {" \t230.00 ", 'A', "230.00", "A"}, {"1.2 k\r", 'A', "1.2", "kA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cell);
        ValueUnit cells = HarmonicsAmplitudeCells(c.Cell, c.Letter);
        EXPECT_EQ(cells.Value, c.Amplitude);
        EXPECT_EQ(cells.Unit, c.Unit);
    }
    EXPECT_EQ(HarmonicsPercentCell(""), "Null");
    EXPECT_EQ(HarmonicsPercentCell(" 12.50 "), "12.50");
}

TEST(LogText, PartFieldsAndNextPartPaths)
{
    EXPECT_EQ(PartField(1), "001");
    EXPECT_EQ(PartField(9), "009");
    EXPECT_EQ(PartField(10), "010");
    EXPECT_EQ(PartField(99), "099");
    EXPECT_EQ(PartField(100), "100");
    // Three digits are a minimum width; a longer number is not cut.
    EXPECT_EQ(PartField(1234), "1234");
    // The part field and extension follow the last "-"; the name's own hyphens stay.
    EXPECT_EQ(NextPartPath("/d/a-b-20251126140307/a-b_ListMeas-20251126140307-001.txt", 2, ".txt"),
              "/d/a-b-20251126140307/a-b_ListMeas-20251126140307-002.txt");
    EXPECT_EQ(NextPartPath("/d/T-1/T_IntegMeas-1-009.csv", 10, ".csv"), "/d/T-1/T_IntegMeas-1-010.csv");
    EXPECT_EQ(NextPartPath("/d/T-1/T_IntegMeas-1-099.txt", 100, ".txt"), "/d/T-1/T_IntegMeas-1-100.txt");
    // No names yet: no path, so nothing is written anywhere.
    EXPECT_EQ(NextPartPath("", 2, ".txt"), "");
}

TEST(LogText, WavePointsHaveThreeDecimalsAndAtMostSevenSignificantDigits)
{
    struct Case {
        double Value;
        const char* Text;
    };
    // The value is rounded to seven significant digits before the three decimals are written:
    // 12345.678 becomes 12345.68 and reads "12345.680". A small negative value that rounds to zero
    // loses its sign.
    const Case cases[] = {
        {325.127, "325.127"},         {-0.25, "-0.250"}, {12345.678, "12345.680"},    {0, "0.000"},
        {-0.0004, "0.000"},           {0.0005, "0.001"}, {1234567.89, "1234568.000"}, {-98.7654, "-98.765"},
        {12345678.9, "12345680.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FormatWavePoint(c.Value), c.Text);
    }
}

TEST(LogText, StampsReadBackAsWholeSeconds)
{
    const QDateTime moment(QDate(2025, 11, 26), QTime(14, 3, 7, 900));
    EXPECT_EQ(LogStampOf(moment), "11/26/2025 14:03:07");
    EXPECT_EQ(LogStampTextOf(moment), "20251126140307");
    const QDateTime earlier(QDate(2025, 11, 26), QTime(14, 3, 5));
    ASSERT_TRUE(ParseLogStamp("11/26/2025 14:03:07").has_value());
    // The milliseconds are dropped, not rounded, so moments 2.9 seconds apart differ by 2.
    EXPECT_EQ(*ParseLogStamp("11/26/2025 14:03:07") - *ParseLogStamp(LogStampOf(earlier)), 2);
    EXPECT_FALSE(ParseLogStamp("26.11.2025 14:03:07").has_value());
    EXPECT_FALSE(ParseLogStamp("").has_value());
}

// A clock that the sleeps move on.
struct SteppedClock {
    QDateTime Now;
    int Sleeps = 0;
    // Reading the clock does not move it; only Sleep does, so a wait that never slept would see
    // the same second for ever.
    std::string Take() const { return LogStampOf(Now); }
    void Sleep(int ms)
    {
        ++Sleeps;
        Now = Now.addMSecs(ms);
    }
};

TEST(LogClock, CountsWallClockSecondsAndWaitsOutTheSameSecond)
{
    struct Case {
        const char* Name;
        const char* Prev; // empty: no previous stamp
        QTime This;       // this tick's moment
        int Added;
        int Sleeps;
        const char* StampAfter;
    };
    // The seconds added are the distance between the two stamps, so a clock set back from :07 to
    // :02 adds 5 and not -5. Within the same second the step sleeps until the stamp changes: from
    // .250 it takes 75 sleeps of 10 ms to reach 14:03:08.
    const Case cases[] = {
        {"one second on", "11/26/2025 14:03:07", QTime(14, 3, 8, 100), 1, 0, "11/26/2025 14:03:08"},
        {"a late tick", "11/26/2025 14:03:07", QTime(14, 3, 11, 0), 4, 0, "11/26/2025 14:03:11"},
        {"the same second", "11/26/2025 14:03:07", QTime(14, 3, 7, 250), 1, 75, "11/26/2025 14:03:08"},
        {"a clock set back", "11/26/2025 14:03:07", QTime(14, 3, 2, 0), 5, 0, "11/26/2025 14:03:02"},
        {"no previous stamp", "", QTime(14, 3, 7, 0), 1, 0, "11/26/2025 14:03:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SteppedClock clock{QDateTime(QDate(2025, 11, 26), c.This)};
        std::string stamp = clock.Take();
        // The stamp goes in as this tick's moment and comes back as the one read after any wait.
        int added = StepLogClock(
            stamp, c.Prev, [&] { return clock.Take(); }, [&](int ms) { clock.Sleep(ms); });
        EXPECT_EQ(added, c.Added);
        EXPECT_EQ(clock.Sleeps, c.Sleeps);
        EXPECT_EQ(stamp, c.StampAfter);
    }
}

TEST(LogClock, AClockThatStandsStillDoesNotHoldTheTickForEver)
{
    std::string stamp = "11/26/2025 14:03:07";
    int sleeps = 0;
    // This source returns the same second at each call, so the bound on the sleeps is what ends
    // the wait; the tick then still counts one second.
    int added = StepLogClock(
        stamp, "11/26/2025 14:03:07", [] { return std::string("11/26/2025 14:03:07"); },
        [&](int) { ++sleeps; });
    EXPECT_EQ(added, 1);
    EXPECT_EQ(sleeps, kSameSecondSleeps);
}

} // namespace
