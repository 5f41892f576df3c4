// TCP front-end of the simulator.
#include "front/TcpSimServer.h"

#include <cerrno>
#include <chrono>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "front/Wire.h"

namespace sim {

TcpSimServer::TcpSimServer(Instrument& instrument, int port) : m_instrument(instrument), m_port(port) {}

TcpSimServer::~TcpSimServer() { Stop(); }

// Binds and listens before the thread starts, so a client can connect as soon as this returns
// true. On failure the listening socket is closed and marked -1, which leaves the object ready for
// another try.
bool TcpSimServer::Start()
{
    if (m_thread.joinable())
        return true;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    // Allows binding again while old connections on the port are still in TIME_WAIT, as after a
    // quick Stop and Start.
    int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 4) != 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    // With port 0 the system has picked one. The real number is stored, so Where() can report it
    // and a later Start asks for the same port.
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void TcpSimServer::Stop()
{
    if (!m_thread.joinable())
        return;
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &byte, 1);
    // The descriptors are closed after the join because Run and Serve wait on them until they
    // return.
    m_thread.join();
    ::close(m_listenFd);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
    m_listenFd = m_stopPipe[0] = m_stopPipe[1] = -1;
}

std::string TcpSimServer::Where() const { return "TCP 127.0.0.1:" + std::to_string(m_port); }

void TcpSimServer::Notify()
{
    {
        // The counters are atomic and change without the lock. Taking it once here makes sure that
        // a waiter which has just tested the old value is already asleep when notify_all comes, so
        // the wake-up is not lost.
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
}

// The count is a total since construction, not since the call: with two clients already accepted,
// waiting for 2 returns true at once.
bool TcpSimServer::WaitForAccepted(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_accepted >= count; });
}

bool TcpSimServer::WaitForPeerClose(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_closedByPeer >= count; });
}

// Accepts and serves in the same thread, so a second client waits in the listen queue until the
// first one is done.
void TcpSimServer::Run()
{
    for (;;) {
        const short events = WaitReadable(m_listenFd, m_stopPipe[0]);
        if (events == 0)
            return;
        if ((events & POLLIN) == 0)
            continue;
        int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Turns off Nagle's algorithm, so a small reply piece goes out after its own pause rather
        // than waiting for an acknowledgement.
        int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Set before the count goes up, so whoever is woken by the new count already finds the
        // client connected.
        m_connected = true;
        ++m_accepted;
        Notify();
        Serve(client);
        ::close(client);
        m_connected = false;
        // Also announces the close counters that Serve raised before returning.
        Notify();
    }
}

void TcpSimServer::Serve(int client)
{
    LineSplitter splitter;
    WriteFn write = DescriptorWriter(client, m_stopPipe[0], true);
    char buffer[4096];
    for (;;) {
        // A stop request ends the session without counting it as closed by either side.
        if (WaitReadable(client, m_stopPipe[0]) == 0)
            return;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        // Zero is an orderly close by the client; an error such as a reset counts as a peer close
        // too.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            ++m_closedByPeer;
            return;
        }
        for (const std::string& line : splitter.Feed(buffer, static_cast<size_t>(n))) {
            for (const Reply& reply : m_instrument.Handle(line, Link::Tcp)) {
                if (!WriteReply(write, reply, 0)) {
                    ++m_closedByPeer;
                    return;
                }
                // Tested after the whole reply is written. Further lines from the same read are
                // dropped with the connection.
                if (reply.action == ReplyAction::CloseConnection || reply.action == ReplyAction::HangUp) {
                    ++m_closedByServer;
                    ::shutdown(client, SHUT_RDWR);
                    return;
                }
            }
        }
    }
}

} // namespace sim
