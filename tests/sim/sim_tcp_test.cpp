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

class TcpFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedScale_ = TimeScale();
        SetTimeScale(0.01);
        ASSERT_TRUE(server_.Start());
        ASSERT_GT(server_.Port(), 0);
    }
    void TearDown() override
    {
        server_.Stop();
        SetTimeScale(savedScale_);
    }

    double savedScale_ = 1;
    sim::Instrument instrument_{sim::ModelInfoFor("QEL-4201")};
    sim::TcpSimServer server_{instrument_};
};

} // namespace

TEST_F(TcpFront, AnswersTheDoubledLineEndingsOfTheProgramsClient)
{
    int fd = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, "*CLS\r\n\r\n*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(fd, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    ASSERT_TRUE(WriteText(fd, ":NUMERIC:NUMBER 3\r\n\r\n:NUMERIC:HEADER?\r\n\r\n"));
    EXPECT_EQ(ReadLine(fd, 3000), "Urms-E1,U+pK-E1,U-pK-E1\r\n");
    EXPECT_EQ(instrument_.Log(),
              (std::vector<std::string>{"*CLS", "*IDN?", ":NUMERIC:NUMBER 3", ":NUMERIC:HEADER?"}));
    ::close(fd);
    EXPECT_TRUE(server_.WaitForPeerClose(1, 3000));
}

TEST_F(TcpFront, CarriesBinaryWaveformBlocksWhole)
{
    int fd = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, ":RECALL:PROCESSOR:AD:VOLTAGE?\r\n\r\n"));
    std::string block = ReadBytes(fd, 1208, 3000);
    EXPECT_EQ(block.size(), 1208u);
    EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
    EXPECT_EQ(block.substr(0, 3), "V_S");
    ::close(fd);
}

TEST_F(TcpFront, SplitAndDelayedRepliesArriveWhole)
{
    sim::Fault split = sim::Fault::Make(sim::FaultKind::SplitReply, "*IDN?");
    split.parts = 4;
    split.delayMs = 100;
    instrument_.AddFault(split);
    int fd = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, "*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(fd, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    ::close(fd);
}

TEST_F(TcpFront, CloseFaultEndsTheConnectionAndTheNextClientIsServed)
{
    instrument_.AddFault(sim::Fault::Make(sim::FaultKind::CloseConnection, "*IDN?"));
    int fd = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, "*IDN?\r\n\r\n"));
    char byte;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0); // orderly close, no reply
    ::close(fd);
    EXPECT_EQ(server_.ClosedByServer(), 1);

    int again = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(again, 0);
    ASSERT_TRUE(server_.WaitForAccepted(2, 3000));
    ASSERT_TRUE(WriteText(again, "*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(again, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    ::close(again);
}

TEST_F(TcpFront, OneClientAtATime)
{
    int first = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(first, 0);
    ASSERT_TRUE(server_.WaitForAccepted(1, 3000));
    EXPECT_TRUE(server_.ClientConnected());
    int second = simtest::ConnectLoopback(server_.Port()); // waits in the backlog
    ASSERT_GE(second, 0);
    ASSERT_TRUE(WriteText(second, "*IDN?\r\n\r\n"));
    EXPECT_EQ(ReadLine(second, 200), "");
    ::close(first);
    EXPECT_TRUE(server_.WaitForPeerClose(1, 3000));
    EXPECT_EQ(ReadLine(second, 3000), "QEL,QEL-4201,SN000123,V1.08\r\n");
    EXPECT_EQ(server_.Accepted(), 2);
    ::close(second);
}

TEST_F(TcpFront, SilentInstrumentKeepsTheConnection)
{
    instrument_.SetSilent(true);
    int fd = simtest::ConnectLoopback(server_.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteText(fd, ":NUMERIC:VALUE?\r\n\r\n"));
    ASSERT_TRUE(instrument_.WaitForLog(1, 3000));
    EXPECT_EQ(ReadLine(fd, 100), "");
    EXPECT_TRUE(server_.ClientConnected());
    ::close(fd);
}

TEST(TcpServer, StopsWhileAClientIsConnected)
{
    sim::Instrument instrument(sim::ModelInfoFor("QEL-4102"));
    sim::TcpSimServer server(instrument);
    ASSERT_TRUE(server.Start());
    int fd = simtest::ConnectLoopback(server.Port());
    ASSERT_TRUE(server.WaitForAccepted(1, 3000));
    server.Stop();
    char byte;
    EXPECT_LE(::recv(fd, &byte, 1, 0), 0);
    ::close(fd);
    EXPECT_EQ(server.Where().rfind("TCP 127.0.0.1:", 0), 0u);
}
