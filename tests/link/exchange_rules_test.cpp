// The rules of one exchange as tables: pacing, terminators, GPIB read sizes,
// serial transfer waits and address checks.
#include <gtest/gtest.h>

#include "link/ExchangeRules.h"
#include "link/IoType.h"

namespace {

// Precedence as the rows show it: a bulk command waits 50 whatever the retry count, and a query
// outside the poll waits 300, also whatever the count. Other commands wait 200 plus 100 for each
// retry up to 3, so retry 3 gives 500, and retry 4 is back at 200. A poll query starts at 100 and
// also grows, so retry 2 gives 300. Report mode takes 100 off that, but only while measuring: 0 at
// retry 0, 100 at retry 1.
TEST(ExchangeRules, PauseAfterACommand)
{
    struct Case {
        bool Bulk;
        const char* Command;
        bool Poll, Report, Measuring;
        int Retry;
        int Pause;
    } cases[] = {
        {true, ":NUMERIC:ITEM1 U", false, false, false, 0, 50},
        {true, ":NUMERIC:ITEM1 U", false, false, false, 3, 50},
        {false, ":NUMERIC:HEADER?", false, false, false, 0, 300},
        {false, ":NUMERIC:HEADER?", false, false, false, 2, 300},
        {false, "*CLS", false, false, false, 0, 200},
        {false, "*CLS", false, false, false, 1, 300},
        {false, "*CLS", false, false, false, 2, 400},
        {false, "*CLS", false, false, false, 3, 500},
        {false, "*CLS", false, false, false, 4, 200},
        {false, ":NUMERIC:VALUE?", true, false, true, 0, 100},
        {false, ":NUMERIC:VALUE?", true, false, true, 2, 300},
        {false, ":NUMERIC:VALUE?", true, true, true, 0, 0},
        {false, ":NUMERIC:VALUE?", true, true, true, 1, 100},
        {false, ":NUMERIC:VALUE?", true, true, false, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandPause(c.Bulk, c.Command, c.Poll, c.Report, c.Measuring, c.Retry), c.Pause)
            << c.Command << " retry " << c.Retry;
}

// Under terminator 3 a CR followed by at most nine characters counts as complete, and the text is
// cut there and given CR LF. With ten behind it, as in "1.000\r1234567890", the text stays as
// received and reading has to go on. Under 1 and 2 the last character alone decides and nothing is
// repaired.
TEST(ExchangeRules, FirstReadTerminatorTestAndRepair)
{
    struct Case {
        const char* Text;
        int Terminator;
        bool Complete;
        const char* After;
    } cases[] = {
        {"1.000\r\n", 3, true, "1.000\r\n"},
        {"1.000\r", 3, true, "1.000\r\n"},   // lost LF
        {"1.000\rxy", 3, true, "1.000\r\n"}, // stray characters behind the CR
        {"1.000\r123456789", 3, true, "1.000\r\n"},
        {"1.000\r1234567890", 3, false, "1.000\r1234567890"}, // too much behind: still arriving
        {"1.000", 3, false, "1.000"},                         // short and without CR: not cut
        {"123456789012", 3, false, "123456789012"},
        {"0\r", 1, true, "0\r"},
        {"0", 1, false, "0"},
        {"0\r\n", 1, false, "0\r\n"},
        {"0\n", 2, true, "0\n"},
        {"0\r", 2, false, "0\r"},
    };
    for (const Case& c : cases) {
        // A copy for each row, because FirstReadComplete may rewrite the string it is given. The
        // second check compares that string, so an incomplete text must come back unchanged.
        std::string text = c.Text;
        EXPECT_EQ(FirstReadComplete(text, c.Terminator), c.Complete) << c.Text;
        EXPECT_EQ(text, c.After);
    }
}

// The one terminator test of the send path's completion reads and of the three poll receivers
// (serial by the learnt terminator, LAN a final LF, GPIB a chunk ending in CR LF).
TEST(ExchangeRules, EndsWithTerminator)
{
    struct Case {
        const char* Text;
        int Terminator;
        bool Ends;
    } cases[] = {
        {"12\r\n", kTerminatorCrLf, true}, {"12\r", kTerminatorCrLf, false},
        {"1,2\n", kTerminatorCrLf, false}, {"\n", kTerminatorCrLf, false},
        {"\r\n", kTerminatorCrLf, true},   {"", kTerminatorCrLf, false},
        {"12\r", kTerminatorCr, true},     {"1,2\r\n", kTerminatorCr, false},
        {"", kTerminatorCr, false},        {"12\n", kTerminatorLf, true},
        {"1\r\n", kTerminatorLf, true},    {"1\r", kTerminatorLf, false},
        {"", kTerminatorLf, false},
    };
    // The rows cover texts shorter than the terminator: "\n" and "" under CR LF must fail and not
    // be read before their start. Only the end counts, so "1\r\n" passes as LF, while "1,2\r\n"
    // fails as CR.
    for (const Case& c : cases)
        EXPECT_EQ(EndsWithTerminator(c.Text, c.Terminator), c.Ends)
            << testing::PrintToString(std::string(c.Text)) << " terminator " << c.Terminator;
}

// Two characters go for CR LF and one for CR or LF. A text that is nothing but its terminator
// becomes empty.
TEST(ExchangeRules, StripTerminator)
{
    EXPECT_EQ(StripTerminator("12\r\n", kTerminatorCrLf), "12");
    EXPECT_EQ(StripTerminator("12\r", kTerminatorCr), "12");
    EXPECT_EQ(StripTerminator("\n", kTerminatorLf), "");
}

// The query text alone does not fix the size: "ALL?" gives 5120 with second argument 1 but 2048
// with 3 and 0. For "ALL? 2" on 3 the third argument decides, 5120 for 1 and 2048 for 0. "*IDN?"
// gets 2048.
TEST(ExchangeRules, GpibReadSizeFollowsTheQuery)
{
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:ALL?", 1, 0), 5120);
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:CURRENT?", 2, 0), 5120);
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:VOLTAGE?", 2, 0), 3072);
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:ALL? 2", 3, 1), 5120);
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:ALL? 2", 3, 0), 2048);
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:VOLTAGE? 3", 4, 2), 3072);
    EXPECT_EQ(GpibReadSize(":RECALL:PROCESSOR:AD:ALL?", 3, 0), 2048);
    EXPECT_EQ(GpibReadSize("*IDN?", 1, 0), 2048);
}

// At baud index 0 the wait is the length less 40, so 500 gives 460 and 597 gives 557. A length of
// 50 would give 10 and is raised to the floor of 60. At index 4 a length of 1188 only just passes
// the floor, with 63. The other links stay at 60, whatever the index.
TEST(ExchangeRules, SerialTransmitWait)
{
    struct Case {
        int IOType, BaudIndex;
        unsigned Length;
        int Wait;
    } cases[] = {{kIoRs232, 0, 500, 460}, {kIoRs232, 1, 500, 220}, {kIoRs232, 2, 500, 90},
                 {kIoRs232, 3, 500, 60},  {kIoRs232, 4, 500, 60},  {kIoUsb, 0, 500, 60},
                 {kIoLan, 0, 500, 60},    {kIoGpib, 1, 500, 60},   {kIoRs232, 4, 1188, 63},
                 {kIoRs232, 0, 597, 557}, {kIoRs232, 0, 50, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(SerialTransmitWait(c.IOType, c.BaudIndex, c.Length), c.Wait)
            << c.IOType << " " << c.BaudIndex << " " << c.Length;
}

// An address needs exactly four non-empty numbers of at most 255. This is stricter than the form's
// own CheckIPAddress, which lets "1...1" through.
TEST(ExchangeRules, AddressAndPortChecks)
{
    for (const char* good : {"192.168.1.100", "127.0.0.1", "0.0.0.0", "255.255.255.255"})
        EXPECT_TRUE(IsIPv4Address(good)) << good;
    for (const char* bad : {"1...1", "256.1.1.1", "1.2.3", "1.2.3.4.5", "01234.1.1.1", "a.b.c.d", ""})
        EXPECT_FALSE(IsIPv4Address(bad)) << bad;
    // The range is 1 to 65535. "99999" has as many digits as the highest port, so the value must
    // be compared and not only the length.
    EXPECT_TRUE(IsTcpPort("23"));
    EXPECT_TRUE(IsTcpPort("65535"));
    EXPECT_FALSE(IsTcpPort("0"));
    EXPECT_FALSE(IsTcpPort("65536"));
    EXPECT_FALSE(IsTcpPort("99999"));
    EXPECT_FALSE(IsTcpPort(""));
}

} // namespace
