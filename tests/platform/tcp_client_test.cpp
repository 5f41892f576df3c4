// The TCP client against a loopback server on a free port: framing on the wire,
// data checks and counted reads, refused and bad connects, and the end of a
// connection reaching the main thread whoever noticed it.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "platform/Clock.h"
#include "platform/TcpClient.h"
#include "support/Wait.h"

namespace {

// A listening socket on 127.0.0.1 and a free port, with its one accepted peer.
class LoopbackServer
{
public:
    explicit LoopbackServer(int backlog = 4)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, backlog);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackServer()
    {
        ClosePeer();
        ::close(m_listener);
    }

    int Port() const { return m_port; }

    bool Accept(int limitMs = 3000)
    {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, limitMs) <= 0)
            return false;
        m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_peer >= 0;
    }

    void Send(const std::string& text) { ::send(m_peer, text.data(), text.size(), MSG_NOSIGNAL); }

    // Reads until at least count bytes came or the limit passed, then whatever
    // else follows within a short while.
    std::string Receive(size_t count, int limitMs = 3000)
    {
        std::string got;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (got.size() < count && std::chrono::steady_clock::now() < end)
            ReadSome(got, 20);
        ReadSome(got, 50);
        return got;
    }

    // True when the client's end of the connection has arrived.
    bool SeesEnd(int limitMs = 3000)
    {
        std::string ignored;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{m_peer, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                char chunk[256];
                if (::recv(m_peer, chunk, sizeof chunk, 0) <= 0)
                    return true;
            }
        }
        return false;
    }

    void ClosePeer()
    {
        if (m_peer >= 0)
            ::close(m_peer);
        m_peer = -1;
    }

private:
    void ReadSome(std::string& got, int waitMs)
    {
        pollfd p{m_peer, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return;
        char chunk[256];
        ssize_t n = ::recv(m_peer, chunk, sizeof chunk, 0);
        if (n > 0)
            got.append(chunk, static_cast<size_t>(n));
    }

    int m_listener = -1;
    int m_peer = -1;
    int m_port = 0;
};

class TcpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedScale = TimeScale();
        SetTimeScale(0.05);
        client.SetHost("127.0.0.1");
        client.SetPort(server.Port());
        client.OnConnected = [this] { ++connects; };
        client.OnDisconnected = [this] {
            ++disconnects;
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offMain = true;
        };
    }
    void TearDown() override
    {
        client.OnDisconnected = nullptr;
        client.Disconnect();
        SetTimeScale(m_savedScale);
    }

    [[nodiscard]] ::testing::AssertionResult ConnectAndAccept()
    {
        client.Connect();
        if (!server.Accept())
            return ::testing::AssertionFailure() << "the server accepted no connection";
        return ::testing::AssertionSuccess();
    }

    LoopbackServer server;
    TIdTCPClient client;
    int connects = 0;
    int disconnects = 0;
    bool offMain = false;
    double m_savedScale = 1;
};

} // namespace

TEST_F(TcpClientTest, LineWriteAddsItsOwnLineEndAndWriteSendsAsIs)
{
    EXPECT_EQ(client.ConnectTimeout(), 5000);
    EXPECT_EQ(client.ReadTimeout(), 5000);
    ASSERT_TRUE(ConnectAndAccept());
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(client.Connected());

    // The program passes the command with its own CR LF: two pairs on the wire.
    client.IOHandler().WriteLn("*CLS\r\n");
    EXPECT_EQ(server.Receive(8), "*CLS\r\n\r\n");
    client.IOHandler().WriteLn("x\r\n");
    EXPECT_EQ(server.Receive(5), "x\r\n\r\n");
    client.IOHandler().Write(":STATUS:ERROR?\r\n");
    EXPECT_EQ(server.Receive(16), ":STATUS:ERROR?\r\n");
}

TEST_F(TcpClientTest, DataCheckFillsTheInputBufferAndCountedReadsTakeFromIt)
{
    ASSERT_TRUE(ConnectAndAccept());
    auto& io = client.IOHandler();
    EXPECT_TRUE(io.InputBufferIsEmpty());

    // Nothing comes: the check returns after its time-out with the buffer empty.
    io.CheckForDataOnSource(1000);
    EXPECT_TRUE(io.InputBufferIsEmpty());
    EXPECT_TRUE(client.Connected());

    server.Send("1.000,2.000\r\n");
    io.CheckForDataOnSource(2000);
    ASSERT_EQ(io.InputBufferSize(), 13);
    // Looking at the connection takes nothing from it.
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(io.ReadString(6), "1.000,");
    EXPECT_EQ(io.ReadString(io.InputBufferSize()), "2.000\r\n");
    EXPECT_TRUE(io.InputBufferIsEmpty());

    // Stale input is dropped by the clear before each command.
    server.Send("stale");
    io.CheckForDataOnSource(2000);
    EXPECT_EQ(io.InputBufferSize(), 5);
    io.InputBufferClear();
    EXPECT_TRUE(io.InputBufferIsEmpty());

    // A counted read waits for the rest of its bytes within the read time-out...
    server.Send("ab");
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Send("cd");
    });
    EXPECT_EQ(io.ReadString(4), "abcd");
    later.join();
    // ...and fails when they do not come.
    server.Send("ef");
    client.SetReadTimeout(200);
    EXPECT_THROW(io.ReadString(3), ETcpError);
    EXPECT_EQ(io.InputBufferAsString(), "ef");
}

// The instrument closes the connection while nobody reads: the periodic look at
// the socket finds it, and the event comes once, on the main thread.
TEST_F(TcpClientTest, PeerCloseWithoutAnyReadReachesTheMainThreadOnce)
{
    ASSERT_TRUE(ConnectAndAccept());
    server.ClosePeer();
    ASSERT_TRUE(WaitUntil([&] { return disconnects > 0; }));
    EXPECT_FALSE(offMain);
    EXPECT_FALSE(client.Connected());
    PumpEvents(50);
    EXPECT_EQ(disconnects, 1);
    EXPECT_THROW(client.IOHandler().WriteLn("*CLS\r\n"), ETcpError);
    // A look for data on the closed link returns quietly.
    client.IOHandler().CheckForDataOnSource(1000);
    EXPECT_TRUE(client.IOHandler().InputBufferIsEmpty());
}

// The close is seen by the read notifier as it happens, with no periodic look at the socket (none
// comes in this test's time); bytes left unread for a reader do not hide a close that follows them.
TEST_F(TcpClientTest, APeerCloseIsSeenAsItHappensAlsoBehindUnreadBytes)
{
    SetTimeScale(1000);
    ASSERT_TRUE(ConnectAndAccept());
    server.ClosePeer();
    ASSERT_TRUE(WaitUntil([&] { return disconnects > 0; }));
    EXPECT_FALSE(offMain);

    SetTimeScale(0.05);
    ASSERT_TRUE(ConnectAndAccept());
    server.Send("left for the reader\r\n");
    PumpEvents(30);
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(client.IOHandler().InputBufferSize(), 0) << "the watch takes no data";
    server.ClosePeer();
    ASSERT_TRUE(WaitUntil([&] { return disconnects > 1; }));
    PumpEvents(50);
    EXPECT_EQ(disconnects, 2);
}

// A reader thread notices the end while it waits for data: the thread is not
// held, and the event is queued to the main thread, not run on the reader.
TEST_F(TcpClientTest, PeerCloseSeenByTheReaderThreadIsQueuedToTheMainThread)
{
    ASSERT_TRUE(ConnectAndAccept());
    server.Send("last\r\n");
    bool connectedAfter = true;
    int disconnectsSeenByReader = -1;
    std::string got;
    std::thread reader([&] {
        auto& io = client.IOHandler();
        io.CheckForDataOnSource(1000);
        got = io.InputBufferAsString();
        io.CheckForDataOnSource(100000); // the close ends this wait
        connectedAfter = client.Connected();
        disconnectsSeenByReader = disconnects;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    server.ClosePeer();
    reader.join();
    EXPECT_EQ(got, "last\r\n");
    EXPECT_FALSE(connectedAfter);
    EXPECT_EQ(disconnectsSeenByReader, 0);
    ASSERT_TRUE(WaitUntil([&] { return disconnects > 0; }));
    EXPECT_FALSE(offMain);
    PumpEvents(50);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(TcpClientTest, DisconnectRaisesItsEventOnceAndTheClientConnectsAgain)
{
    ASSERT_TRUE(ConnectAndAccept());
    client.Disconnect();
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(server.SeesEnd());
    client.Disconnect();
    PumpEvents(50);
    EXPECT_EQ(disconnects, 1);

    ASSERT_TRUE(ConnectAndAccept());
    EXPECT_EQ(connects, 2);
    client.IOHandler().WriteLn("*IDN?\r\n");
    EXPECT_EQ(server.Receive(9), "*IDN?\r\n\r\n");

    // Leaving: clear what waits, close gracefully, then disconnect: one event.
    server.Send("pending");
    client.IOHandler().CheckForDataOnSource(1000);
    ASSERT_FALSE(client.IOHandler().InputBufferIsEmpty());
    client.IOHandler().InputBufferClear();
    client.IOHandler().CloseGracefully();
    EXPECT_FALSE(client.Connected());
    EXPECT_TRUE(server.SeesEnd());
    client.Disconnect();
    PumpEvents(50);
    EXPECT_EQ(disconnects, 2);
}

TEST_F(TcpClientTest, RefusedAndBadTargetsRaiseWithTheReason)
{
    int closedPort = 0;
    {
        LoopbackServer gone;
        closedPort = gone.Port();
    }
    client.SetPort(closedPort);
    try {
        client.Connect();
        FAIL() << "connect to a closed port succeeded";
    } catch (const ETcpError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find("127.0.0.1:" + std::to_string(closedPort)), std::string::npos) << text;
        EXPECT_NE(text.find("refused"), std::string::npos) << text;
    }

    struct Case {
        const char* host;
        int port;
    };
    const Case bad[] = {
        {"", 23},       {"1.2.3", 23},          {"256.0.0.1", 23}, {"010.0.0.1", 23},
        {"1..2.3", 23}, {"instrument.lab", 23}, {"127.0.0.1", 0},  {"127.0.0.1", 65559},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
        client.SetHost(c.host);
        client.SetPort(c.port);
        EXPECT_THROW(client.Connect(), ETcpError);
        EXPECT_FALSE(client.Connected());
    }
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(disconnects, 0);
}

// A server whose queue is full never answers the handshake: the connect gives up
// after its time-out.
TEST_F(TcpClientTest, ConnectGivesUpAfterItsTimeOut)
{
    LoopbackServer busy(0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(busy.Port()));
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    client.SetPort(busy.Port());
    client.SetConnectTimeout(2000); // 100 ms at this time scale
    try {
        client.Connect();
        ADD_FAILURE() << "connect to a full queue succeeded";
    } catch (const ETcpError& e) {
        EXPECT_NE(std::string(e.what()).find("no answer within 2000 ms"), std::string::npos) << e.what();
    }
    for (int fd : fillers)
        ::close(fd);
}
