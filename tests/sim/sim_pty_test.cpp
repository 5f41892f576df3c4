// The pseudo-terminal front-end end to end: the slave opened as the program opens its port.
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/PtySimServer.h"
#include "platform/Clock.h"

using simtest::ReadBytes;
using simtest::ReadLine;
using simtest::WriteText;

namespace {

// Opens the slave in raw mode, without echo or changes to CR and LF, which would spoil replies and
// binary blocks. Returns -1 if it can't be opened.
int OpenPort(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios attributes{};
    ::tcgetattr(fd, &attributes);
    ::cfmakeraw(&attributes);
    ::tcsetattr(fd, TCSANOW, &attributes);
    return fd;
}

// Runs a pseudo-terminal server on a basic instrument with the slave already open. Delays are cut
// to a hundredth, and the former time scale is put back afterwards because it is shared beyond the
// fixture.
class PtyFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedScale = TimeScale();
        SetTimeScale(0.01);
        ASSERT_TRUE(m_server.Start());
        m_port = OpenPort(m_server.SlavePath());
        ASSERT_GE(m_port, 0) << m_server.SlavePath();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, and then the port may still be -1.
        if (m_port >= 0)
            ::close(m_port);
        m_server.Stop();
        SetTimeScale(m_savedScale);
    }

    double m_savedScale = 1;
    sim::Instrument m_instrument{sim::ModelInfoFor("QEL-4102")};
    // The server is given the instrument by reference, so it must be declared after it: members
    // are built in this order and destroyed in reverse.
    sim::PtySimServer m_server{m_instrument};
    int m_port = -1;
};

} // namespace

TEST_F(PtyFront, RepliesEndInTheChosenTerminatorAndBytesPassRaw)
{
    const std::string idn = "QEL,QEL-4102,SN000123,V1.05";
    struct Row {
        sim::Terminator terminator;
        const char* ending;
    } rows[] = {{sim::Terminator::CRLF, "\r\n"}, {sim::Terminator::CR, "\r"}, {sim::Terminator::LF, "\n"}};
    for (const Row& row : rows) {
        // The change takes effect on the running server. The commands keep ending in CR LF
        // whatever the replies end in.
        m_instrument.SetSerialTerminator(row.terminator);
        ASSERT_TRUE(WriteText(m_port, "*IDN?\r\n"));
        EXPECT_EQ(ReadLine(m_port, 3000, row.ending), idn + row.ending);
    }
    // A waveform block holds CR and LF bytes that no line discipline may turn around.
    ASSERT_TRUE(WriteText(m_port, ":RECALL:PROCESSOR:AD:ALL?\r\n"));
    std::string block = ReadBytes(m_port, 1938, 3000);
    // A second instrument asked directly, without a terminal, gives the expected bytes. The line
    // is still set to LF from the last row while the twin has the default CR LF, so the block
    // doesn't depend on that setting.
    sim::Instrument twin(sim::ModelInfoFor("QEL-4102"));
    EXPECT_EQ(block, simtest::Ask(twin, ":RECALL:PROCESSOR:AD:ALL?", sim::Link::Serial));
    // Three identity queries and one waveform query; the twin keeps its own log.
    EXPECT_EQ(m_instrument.LogSize(), 4u);
}

TEST_F(PtyFront, TheProgramFindsTheSlaveThroughItsComSetting)
{
    // Puts the slave's path into this process's environment under the port number. The test
    // removes the variable at the end so that later tests don't find a dead path.
    m_server.ExportAsComPort(7);
    const char* path = std::getenv("TESSIVAR_COM7");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path, m_server.SlavePath());
    ::unsetenv("TESSIVAR_COM7");
}

TEST_F(PtyFront, TheSlaveCanBeClosedAndOpenedAgain)
{
    ::close(m_port);
    // Stored in m_port again, so TearDown closes the new descriptor and not the old one.
    m_port = OpenPort(m_server.SlavePath());
    ASSERT_GE(m_port, 0);
    ASSERT_TRUE(WriteText(m_port, ":RECALL:WARN?\r\n"));
    EXPECT_EQ(ReadLine(m_port, 3000), "0000\r\n");
}

TEST_F(PtyFront, HangUpFaultClosesTheLine)
{
    m_instrument.AddFault(sim::Fault::Make(sim::FaultKind::HangUp, ":NUMERIC:VALUE?"));
    ASSERT_TRUE(WriteText(m_port, ":NUMERIC:VALUE?\r\n"));
    // POLLHUP is reported even though only POLLIN is asked for.
    pollfd p{m_port, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    EXPECT_NE(p.revents & POLLHUP, 0);
    char byte;
    // A read on a hung-up terminal may give 0 or fail with -1; both count as closed.
    EXPECT_LE(::read(m_port, &byte, 1), 0);
    EXPECT_TRUE(m_server.HungUp());
}

TEST_F(PtyFront, HangUpByTheTest)
{
    // The same end state as with the fault, but with no command sent.
    m_server.HangUp();
    pollfd p{m_port, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1);
    EXPECT_NE(p.revents & POLLHUP, 0);
    EXPECT_TRUE(m_server.HungUp());
}

TEST_F(PtyFront, PacedRepliesTakeAtLeastTheirWireTime)
{
    // 597 characters and CR LF at 9600 baud: about 624 ms, here scaled by 0.01.
    m_server.SetBaud(9600);
    // The clock starts before the query is written, so the time can't come out too short.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WriteText(m_port, ":RECALL:FRAM?\r\n"));
    std::string dump = ReadBytes(m_port, 599, 5000);
    double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(dump.size(), 599u);
    // Ten bits a character at 9600 baud make about 1.04 ms, so 598 characters take 623 ms, or 6.2
    // ms scaled. The factor 0.9 lowers the bound to about 5.6 ms. There is no tight upper bound,
    // since a busy machine may be slower.
    EXPECT_GE(elapsed, 598 * 10000.0 / 9600 * 0.01 * 0.9);
}

TEST(PtyServer, UnreadRepliesDoNotBlockTheServer)
{
    // Nobody reads the slave: the replies fill the line and are lost, and Stop still returns.
    sim::Instrument instrument(sim::ModelInfoFor("QEL-4201"));
    sim::PtySimServer server(instrument);
    ASSERT_TRUE(server.Start());
    int fd = OpenPort(server.SlavePath());
    ASSERT_GE(fd, 0);
    double saved = TimeScale();
    SetTimeScale(0.01);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(WriteText(fd, ":RECALL:PROCESSOR:AD:ALL?\r\n"));
    // All forty commands must reach the log, which shows the server goes on reading commands while
    // its replies are left unread.
    EXPECT_TRUE(instrument.WaitForLog(40, 20000));
    // A writer stuck on the full line gives up at once when asked to stop; the bound is far
    // above that, for a loaded machine.
    auto start = std::chrono::steady_clock::now();
    // The slave is still open and unread here, so Stop has to cope with a full line.
    server.Stop();
    auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(took.count(), 5000);
    SetTimeScale(saved);
    ::close(fd);
}
