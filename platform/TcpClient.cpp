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
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include "platform/Clock.h"

namespace {

// Program time before the watch looks again when bytes wait for someone else to read them.
constexpr int RearmMs = 1000;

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

TIdTCPClient::TIdTCPClient() : m_io(*this), m_mainContext(std::make_unique<QObject>())
{
    m_rearmTimer = std::make_unique<QTimer>();
    m_rearmTimer->setSingleShot(true);
    QObject::connect(m_rearmTimer.get(), &QTimer::timeout, m_rearmTimer.get(), [this] { RearmWatch(); });
}

TIdTCPClient::~TIdTCPClient()
{
    StopWatch();
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        socket.swap(m_socket);
    }
    if (socket)
        ::shutdown(socket->fd, SHUT_RDWR);
}

void TIdTCPClient::SetHost(const std::string& host) { m_host = host; }
const std::string& TIdTCPClient::Host() const { return m_host; }
void TIdTCPClient::SetPort(int port) { m_port = port; }
int TIdTCPClient::Port() const { return m_port; }
void TIdTCPClient::SetConnectTimeout(int ms) { m_connectTimeout = ms; }
int TIdTCPClient::ConnectTimeout() const { return m_connectTimeout; }
void TIdTCPClient::SetReadTimeout(int ms) { m_readTimeout = ms; }
int TIdTCPClient::ReadTimeout() const { return m_readTimeout; }
TTcpIo& TIdTCPClient::Io() { return m_io; }

std::shared_ptr<TIdTCPClient::Socket> TIdTCPClient::Current() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_socket;
}

void TIdTCPClient::Connect()
{
    if (Connected())
        throw ETcpError("Already connected to " + m_host + ":" + std::to_string(m_port));
    // A connection that ended without its notice yet goes first, with its event.
    if (Current())
        Disconnect();

    std::string target = m_host + ":" + std::to_string(m_port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Dotted decimal only: no name lookup and no octal or short forms.
    if (::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1)
        throw ETcpError("Invalid IP address \"" + m_host + "\"");
    if (m_port < 1 || m_port > 65535)
        throw ETcpError("Invalid port " + std::to_string(m_port) + " (1 to 65535)");
    address.sin_port = htons(static_cast<uint16_t>(m_port));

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
        int ready = PollUntil(p, DeadlineAfter(m_connectTimeout));
        if (ready == 0)
            throw ETcpError("Cannot connect to " + target + ": no answer within " +
                            std::to_string(m_connectTimeout) + " ms");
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
        std::lock_guard<std::mutex> lock(m_mutex);
        m_socket = socket;
        m_input.clear();
    }
    StartWatch(socket);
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
        m_mainContext.get(), [self, socket] { self->FinishClosed(socket); }, Qt::QueuedConnection);
}

void TIdTCPClient::FinishClosed(const std::shared_ptr<Socket>& socket)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Disconnected or replaced meanwhile: that already raised the event.
        if (m_socket != socket)
            return;
    }
    Disconnect();
}

void TIdTCPClient::StartWatch(const std::shared_ptr<Socket>& socket)
{
    StopWatch();
    m_watched = socket;
    m_watch = std::make_unique<QSocketNotifier>(socket->fd, QSocketNotifier::Read);
    QObject::connect(m_watch.get(), &QSocketNotifier::activated, m_watch.get(),
                     [this] { WatchConnection(); });
}

void TIdTCPClient::StopWatch()
{
    m_rearmTimer->stop();
    if (m_watch) {
        m_watch->setEnabled(false);
        // The notifier's own event may be the one that ends the watch.
        if (m_inWatch)
            m_watch.release()->deleteLater();
        else
            m_watch.reset();
    }
    m_watched.reset();
}

void TIdTCPClient::WatchConnection()
{
    m_inWatch = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inWatch};
    auto socket = Current();
    if (!socket || socket != m_watched) {
        StopWatch();
        return;
    }
    // Readable: the end of the stream, or bytes for the reader or an exchange, which this look
    // leaves where they are. Either way the notifier rests: the end is noticed once, and waiting
    // bytes do not wake the main thread again before a second has passed.
    m_watch->setEnabled(false);
    if (!PeerGone(socket))
        m_rearmTimer->start(std::max(1, ScaledMs(RearmMs)));
}

void TIdTCPClient::RearmWatch()
{
    auto socket = Current();
    if (!socket || socket != m_watched || !m_watch) {
        StopWatch();
        return;
    }
    if (!PeerGone(socket))
        m_watch->setEnabled(true);
}

void TIdTCPClient::Disconnect()
{
    std::shared_ptr<Socket> socket;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        socket.swap(m_socket);
        m_input.clear();
    }
    if (!socket)
        return;
    socket->closed = true;
    socket->noticed = true;
    // Wakes a reader thread that is waiting on the socket; the descriptor itself
    // closes when the last user lets go of it.
    ::shutdown(socket->fd, SHUT_RDWR);
    if (OnMainThread()) {
        StopWatch();
        if (OnDisconnected)
            OnDisconnected();
    } else {
        QMetaObject::invokeMethod(
            m_mainContext.get(),
            [this, socket] {
                // A connection made meanwhile keeps its own watch.
                if (m_watched == socket)
                    StopWatch();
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
            if (PollUntil(p, DeadlineAfter(m_readTimeout)) > 0 && (p.revents & POLLOUT) != 0)
                continue;
            throw ETcpError("Write to " + m_host + ":" + std::to_string(m_port) + " timed out");
        }
        int error = errno;
        socket->closed = true;
        NoticeClosed(socket);
        throw ETcpError("Write to " + m_host + ":" + std::to_string(m_port) +
                        " failed: " + std::strerror(error));
    }
}

void TTcpIo::InputBufferClear()
{
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    m_client.m_input.clear();
}

bool TTcpIo::InputBufferIsEmpty() const { return InputBufferSize() == 0; }

int TTcpIo::InputBufferSize() const
{
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    return static_cast<int>(m_client.m_input.size());
}

std::string TTcpIo::InputBufferAsString()
{
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    std::string all;
    all.swap(m_client.m_input);
    return all;
}

void TTcpIo::Write(const std::string& text) { m_client.WriteBytes(text.data(), text.size()); }

void TTcpIo::WriteLn(const std::string& text)
{
    std::string line = text + "\r\n";
    m_client.WriteBytes(line.data(), line.size());
}

void TTcpIo::CheckForDataOnSource(int timeoutMs)
{
    auto socket = m_client.Current();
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
        std::lock_guard<std::mutex> lock(m_client.m_mutex);
        // Bytes of a connection that was replaced meanwhile are not this one's.
        if (m_client.m_socket == socket)
            m_client.m_input += arrived;
    }
    if (ended) {
        socket->closed = true;
        m_client.NoticeClosed(socket);
    }
}

std::string TTcpIo::ReadString(int count)
{
    if (count <= 0)
        return {};
    auto deadline = DeadlineAfter(m_client.m_readTimeout);
    while (InputBufferSize() < count) {
        auto socket = m_client.Current();
        int left = Remaining(deadline);
        if (!socket || socket->closed || left <= 0)
            throw ETcpError("Read from " + m_client.m_host + ":" + std::to_string(m_client.m_port) +
                            " timed out");
        pollfd p{socket->fd, POLLIN | POLLRDHUP, 0};
        if (PollUntil(p, deadline) <= 0)
            continue;
        CheckForDataOnSource(0);
    }
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    std::string text = m_client.m_input.substr(0, static_cast<size_t>(count));
    m_client.m_input.erase(0, static_cast<size_t>(count));
    return text;
}

void TTcpIo::CloseGracefully()
{
    auto socket = m_client.Current();
    if (!socket || socket->closed)
        return;
    ::shutdown(socket->fd, SHUT_WR);
    socket->closed = true;
    m_client.NoticeClosed(socket);
}
