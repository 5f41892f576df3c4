// The TCP client on a plain non-blocking socket, shared by the main thread and a
// reader thread in turn; the end of a connection always reaches the main thread.
#include "platform/TcpClient.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include "platform/Clock.h"

namespace {

// Program time between looks for a connection closed by the peer.
constexpr int WatchMs = 200;

bool OnMainThread()
{
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Remaining real milliseconds until the deadline, for poll.
int Remaining(std::chrono::steady_clock::time_point deadline)
{
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

std::chrono::steady_clock::time_point DeadlineAfter(int programMs)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(programMs));
}

// poll that carries on after a signal until its deadline.
int PollUntil(pollfd& p, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        p.revents = 0;
        int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

} // namespace

struct TIdTCPClient::Socket {
    explicit Socket(int descriptor) : fd(descriptor) {}
    ~Socket() { ::close(fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    const int fd;
    std::atomic<bool> closed{false};  // either side has ended it
    std::atomic<bool> noticed{false}; // its end has been queued to the main thread
};

TIdTCPClient::TIdTCPClient() : ioHandler_(*this), mainContext_(std::make_unique<QObject>())
{
    watchTimer_ = std::make_unique<QTimer>();
    watchTimer_->setInterval(std::max(1, ScaledMs(WatchMs)));
    QObject::connect(watchTimer_.get(), &QTimer::timeout, watchTimer_.get(), [this] { WatchConnection(); });
}

TIdTCPClient::~TIdTCPClient()
{
    watchTimer_->stop();
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        socket.swap(socket_);
    }
    if (socket)
        ::shutdown(socket->fd, SHUT_RDWR);
}

void TIdTCPClient::SetHost(const std::string& host) { host_ = host; }
const std::string& TIdTCPClient::Host() const { return host_; }
void TIdTCPClient::SetPort(int port) { port_ = port; }
int TIdTCPClient::Port() const { return port_; }
void TIdTCPClient::SetConnectTimeout(int ms) { connectTimeout_ = ms; }
int TIdTCPClient::ConnectTimeout() const { return connectTimeout_; }
void TIdTCPClient::SetReadTimeout(int ms) { readTimeout_ = ms; }
int TIdTCPClient::ReadTimeout() const { return readTimeout_; }
TIdIOHandler& TIdTCPClient::IOHandler() { return ioHandler_; }

std::shared_ptr<TIdTCPClient::Socket> TIdTCPClient::Current() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return socket_;
}

void TIdTCPClient::Connect()
{
    if (Connected())
        throw ETcpError("Already connected to " + host_ + ":" + std::to_string(port_));
    // A connection that ended without its notice yet goes first, with its event.
    if (Current())
        Disconnect();

    std::string target = host_ + ":" + std::to_string(port_);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Dotted decimal only: no name lookup and no octal or short forms.
    if (::inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1)
        throw ETcpError("Invalid IP address \"" + host_ + "\"");
    if (port_ < 1 || port_ > 65535)
        throw ETcpError("Invalid port " + std::to_string(port_) + " (1 to 65535)");
    address.sin_port = htons(static_cast<uint16_t>(port_));

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw ETcpError("Cannot connect to " + target + ": " + std::strerror(errno));
    auto socket = std::make_shared<Socket>(fd);
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            throw ETcpError("Cannot connect to " + target + ": " + std::strerror(errno));
        pollfd p{fd, POLLOUT, 0};
        int ready = PollUntil(p, DeadlineAfter(connectTimeout_));
        if (ready == 0)
            throw ETcpError("Cannot connect to " + target + ": no answer within " +
                            std::to_string(connectTimeout_) + " ms");
        if (ready < 0)
            throw ETcpError("Cannot connect to " + target + ": " + std::strerror(errno));
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0)
            throw ETcpError("Cannot connect to " + target + ": " + std::strerror(error));
    }

    {
        std::lock_guard<std::mutex> lock(mutex_);
        socket_ = socket;
        input_.clear();
    }
    watchTimer_->start();
    if (OnConnected)
        OnConnected();
}

bool TIdTCPClient::PeerGone(const std::shared_ptr<Socket>& socket) const
{
    if (socket->closed)
        return true;
    pollfd p{socket->fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) {
        socket->closed = true;
        NoticeClosed(socket);
        return true;
    }
    return false;
}

bool TIdTCPClient::Connected() const
{
    auto socket = Current();
    return socket && !PeerGone(socket);
}

void TIdTCPClient::NoticeClosed(const std::shared_ptr<Socket>& socket) const
{
    if (socket->noticed.exchange(true))
        return;
    // Queued even on the main thread, so the event never lands inside an exchange.
    auto* self = const_cast<TIdTCPClient*>(this);
    QMetaObject::invokeMethod(
        mainContext_.get(), [self, socket] { self->FinishClosed(socket); }, Qt::QueuedConnection);
}

void TIdTCPClient::FinishClosed(const std::shared_ptr<Socket>& socket)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Disconnected or replaced meanwhile: that already raised the event.
        if (socket_ != socket)
            return;
    }
    Disconnect();
}

void TIdTCPClient::WatchConnection()
{
    auto socket = Current();
    if (!socket) {
        watchTimer_->stop();
        return;
    }
    PeerGone(socket);
}

void TIdTCPClient::Disconnect()
{
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        socket.swap(socket_);
        input_.clear();
    }
    if (!socket)
        return;
    socket->closed = true;
    socket->noticed = true;
    // Wakes a reader thread that is waiting on the socket; the descriptor itself
    // closes when the last user lets go of it.
    ::shutdown(socket->fd, SHUT_RDWR);
    if (OnMainThread()) {
        watchTimer_->stop();
        if (OnDisconnected)
            OnDisconnected();
    } else {
        QMetaObject::invokeMethod(
            mainContext_.get(),
            [this] {
                watchTimer_->stop();
                if (OnDisconnected)
                    OnDisconnected();
            },
            Qt::QueuedConnection);
    }
}

void TIdTCPClient::WriteBytes(const char* data, size_t size)
{
    auto socket = Current();
    if (!socket || socket->closed)
        throw ETcpError("Not connected");
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::send(socket->fd, data + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{socket->fd, POLLOUT, 0};
            if (PollUntil(p, DeadlineAfter(readTimeout_)) > 0 && (p.revents & POLLOUT) != 0)
                continue;
            throw ETcpError("Write to " + host_ + ":" + std::to_string(port_) + " timed out");
        }
        int error = errno;
        socket->closed = true;
        NoticeClosed(socket);
        throw ETcpError("Write to " + host_ + ":" + std::to_string(port_) +
                        " failed: " + std::strerror(error));
    }
}

void TIdIOHandler::InputBufferClear()
{
    std::lock_guard<std::mutex> lock(client_.mutex_);
    client_.input_.clear();
}

bool TIdIOHandler::InputBufferIsEmpty() const { return InputBufferSize() == 0; }

int TIdIOHandler::InputBufferSize() const
{
    std::lock_guard<std::mutex> lock(client_.mutex_);
    return static_cast<int>(client_.input_.size());
}

std::string TIdIOHandler::InputBufferAsString()
{
    std::lock_guard<std::mutex> lock(client_.mutex_);
    std::string all;
    all.swap(client_.input_);
    return all;
}

void TIdIOHandler::Write(const std::string& text) { client_.WriteBytes(text.data(), text.size()); }

void TIdIOHandler::WriteLn(const std::string& text)
{
    std::string line = text + "\r\n";
    client_.WriteBytes(line.data(), line.size());
}

void TIdIOHandler::CheckForDataOnSource(int timeoutMs)
{
    auto socket = client_.Current();
    if (!socket || socket->closed)
        return;
    pollfd p{socket->fd, POLLIN | POLLRDHUP, 0};
    if (PollUntil(p, DeadlineAfter(timeoutMs)) <= 0)
        return;
    std::string arrived;
    bool ended = false;
    char chunk[4096];
    for (;;) {
        ssize_t n = ::recv(socket->fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            arrived.append(chunk, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        ended = true; // orderly end (0) or a reset
        break;
    }
    if (!arrived.empty()) {
        std::lock_guard<std::mutex> lock(client_.mutex_);
        // Bytes of a connection that was replaced meanwhile are not this one's.
        if (client_.socket_ == socket)
            client_.input_ += arrived;
    }
    if (ended) {
        socket->closed = true;
        client_.NoticeClosed(socket);
    }
}

std::string TIdIOHandler::ReadString(int count)
{
    if (count <= 0)
        return {};
    auto deadline = DeadlineAfter(client_.readTimeout_);
    while (InputBufferSize() < count) {
        auto socket = client_.Current();
        int left = Remaining(deadline);
        if (!socket || socket->closed || left <= 0)
            throw ETcpError("Read from " + client_.host_ + ":" + std::to_string(client_.port_) +
                            " timed out");
        pollfd p{socket->fd, POLLIN | POLLRDHUP, 0};
        if (PollUntil(p, deadline) <= 0)
            continue;
        CheckForDataOnSource(0);
    }
    std::lock_guard<std::mutex> lock(client_.mutex_);
    std::string text = client_.input_.substr(0, static_cast<size_t>(count));
    client_.input_.erase(0, static_cast<size_t>(count));
    return text;
}

void TIdIOHandler::CloseGracefully()
{
    auto socket = client_.Current();
    if (!socket || socket->closed)
        return;
    ::shutdown(socket->fd, SHUT_WR);
    socket->closed = true;
    client_.NoticeClosed(socket);
}
