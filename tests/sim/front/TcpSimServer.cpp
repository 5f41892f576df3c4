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

TcpSimServer::TcpSimServer(Instrument& instrument, int port) : instrument_(instrument), port_(port) {}

TcpSimServer::~TcpSimServer() { Stop(); }

bool TcpSimServer::Start()
{
    if (thread_.joinable())
        return true;
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return false;
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void TcpSimServer::Stop()
{
    if (!thread_.joinable())
        return;
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &byte, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    listenFd_ = stopPipe_[0] = stopPipe_[1] = -1;
}

std::string TcpSimServer::Where() const { return "TCP 127.0.0.1:" + std::to_string(port_); }

void TcpSimServer::Notify()
{
    {
        std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
}

bool TcpSimServer::WaitForAccepted(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return accepted_ >= count; });
}

bool TcpSimServer::WaitForPeerClose(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return closedByPeer_ >= count; });
}

void TcpSimServer::Run()
{
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        int yes = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        connected_ = true;
        ++accepted_;
        Notify();
        Serve(client);
        ::close(client);
        connected_ = false;
        Notify();
    }
}

void TcpSimServer::Serve(int client)
{
    LineSplitter splitter;
    WriteFn write = DescriptorWriter(client, stopPipe_[0], true);
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            ++closedByPeer_;
            return;
        }
        for (const std::string& line : splitter.Feed(buffer, static_cast<size_t>(n))) {
            for (const Reply& reply : instrument_.Handle(line, Link::Tcp)) {
                if (!WriteReply(write, reply, 0)) {
                    ++closedByPeer_;
                    return;
                }
                if (reply.action == ReplyAction::CloseConnection || reply.action == ReplyAction::HangUp) {
                    ++closedByServer_;
                    ::shutdown(client, SHUT_RDWR);
                    return;
                }
            }
        }
    }
}

} // namespace sim
