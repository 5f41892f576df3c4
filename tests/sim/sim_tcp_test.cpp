// The TCP front-end end to end over a loopback socket.
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "SimTestIo.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/TcpSimServer.h"
#include "platform/Clock.h"

using simtest::ReadBytes;
using simtest::ReadLine;
using simtest::WriteText;

namespace {

// The instrument is declared before the server that is built on it, so it is constructed first and
// destroyed last. Swapping the two members would hand the server an object that doesn't exist yet.
class TcpFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The time scale is shared by the whole process, so the old value is kept for TearDown to
        // put back for later tests.
        m_savedScale = TimeScale();
        SetTimeScale(0.01);
        ASSERT_TRUE(m_server.Start());
        // The tests connect to the port the server reports, not to a fixed one.
        ASSERT_GT(m_server.Port(), 0);
    }
    void TearDown() override
    {
        // The server stops before the time scale goes back, so it never runs at the restored
        // scale.
        m_server.Stop();
        SetTimeScale(m_savedScale);
    }

    double m_savedScale = 1;
    sim::Instrument m_instrument{sim::ModelInfoFor("QEL-4201")};
    sim::TcpSimServer m_server{m_instrument};
};

} // namespace

TEST_F(TcpFront, AnswersTheDoubledLineEndingsOfTheProgramsClient)
{
    int fd = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(fd, 0);
    // Each command ends in two line endings, which puts an empty line after it.
    ASSERT_TRUE(WriteText(fd, "*CLS\r\n\r\n*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(fd, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    ASSERT_TRUE(WriteText(fd, ":NUMERIC:NUMBER 3\r\n\r\n:NUMERIC:HEADER?\r\n\r\n"));
    EXPECT_EQ(ReadLine(fd, 3000), "Urms-E1,U+pK-E1,U-pK-E1\r\n");
    // Four entries for eight line endings: the empty lines must not reach the instrument as
    // commands.
    EXPECT_EQ(m_instrument.Log(),
              (std::vector<std::string>{"*CLS", "*IDN?", ":NUMERIC:NUMBER 3", ":NUMERIC:HEADER?"}));
    ::close(fd);
    // The server notices the closed socket in its own time, so the test waits for the count
    // instead of reading it at once.
    EXPECT_TRUE(m_server.WaitForPeerClose(1, 3000));
}

TEST_F(TcpFront, CarriesBinaryWaveformBlocksWhole)
{
    int fd = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, ":RECALL:PROCESSOR:AD:VOLTAGE?\r\n\r\n"));
    // Read by count and not by line, because the bytes of a binary block can happen to equal a
    // line ending.
    std::string block = ReadBytes(fd, 1208, 3000);
    EXPECT_EQ(block.size(), 1208u);
    EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
    EXPECT_EQ(block.substr(0, 3), "V_S");
    ::close(fd);
}

TEST_F(TcpFront, SplitAndDelayedRepliesArriveWhole)
{
    sim::Fault split = sim::Fault::Make(sim::FaultKind::SplitReply, "*IDN?");
    // The reply comes in four pieces, and ReadLine has to join them up to the line ending before
    // its 3000 ms run out.
    split.parts = 4;
    split.delayMs = 100;
    m_instrument.AddFault(split);
    int fd = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, "*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(fd, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    ::close(fd);
}

TEST_F(TcpFront, CloseFaultEndsTheConnectionAndTheNextClientIsServed)
{
    // The same query is answered for the next client below, so this fault must be spent after its
    // first use.
    m_instrument.AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, "*IDN?"));
    int fd = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, "*IDN?\r\n\r\n"));
    char byte;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0); // orderly close, no reply
    ::close(fd);
    EXPECT_EQ(m_server.ClosedByServer(), 1);

    int again = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(again, 0);
    // The count runs over the server's whole life, so the second client is number 2 although the
    // first is gone.
    ASSERT_TRUE(m_server.WaitForAccepted(2, 3000));
    ASSERT_TRUE(WriteText(again, "*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(again, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    ::close(again);
}

TEST_F(TcpFront, OneClientAtATime)
{
    int first = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(first, 0);
    // Makes sure the first client holds the server before the second one connects.
    ASSERT_TRUE(m_server.WaitForAccepted(1, 3000));
    EXPECT_TRUE(m_server.ClientConnected());
    int second = simtest::ConnectLoopback(m_server.Port()); // waits in the backlog
    ASSERT_GE(second, 0);
    ASSERT_TRUE(WriteText(second, "*IDN?\r\n\r\n"));
    // The request stays unread while the first client is connected, then gets its answer below
    // without being sent again.
    EXPECT_EQ(ReadLine(second, 200), "");
    ::close(first);
    EXPECT_TRUE(m_server.WaitForPeerClose(1, 3000));
    EXPECT_EQ(ReadLine(second, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    EXPECT_EQ(m_server.Accepted(), 2);
    ::close(second);
}

TEST_F(TcpFront, SilentInstrumentKeepsTheConnection)
{
    m_instrument.SetSilent(true);
    int fd = simtest::ConnectLoopback(m_server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, ":NUMERIC:VALUE?\r\n\r\n"));
    // Waiting for the log entry proves that the query arrived, so the missing reply is silence and
    // not a slow start.
    ASSERT_TRUE(m_instrument.WaitForLog(1, 3000));
    EXPECT_EQ(ReadLine(fd, 100), "");
    EXPECT_TRUE(m_server.ClientConnected());
    ::close(fd);
}

TEST(TcpServer, StopsWhileAClientIsConnected)
{
    sim::Instrument instrument(sim::ModelInfoFor("QEL-4102"));
    sim::TcpSimServer server(instrument);
    ASSERT_TRUE(server.Start());
    int fd = simtest::ConnectLoopback(server.Port());
    // Without this wait, Stop might run before the connection was taken, and the case under test
    // would not occur.
    ASSERT_TRUE(server.WaitForAccepted(1, 3000));
    server.Stop();
    char byte;
    // Either an orderly end (0) or a reset (-1) will do; what counts is that the call returns
    // without data.
    EXPECT_LE(::recv(fd, &byte, 1, 0), 0);
    ::close(fd);
    // rfind with position 0 looks at the start only, so this is a prefix test that leaves the port
    // open.
    EXPECT_EQ(server.Where().rfind("TCP 127.0.0.1:", 0), 0u);
}
