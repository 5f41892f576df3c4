// GPIB front-end of the simulator.
#include "front/GpibSimServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "front/Wire.h"
#include "platform/Clock.h"
#include "platform/Gpib488.h"

namespace sim {

namespace {

// Reads exactly `size` bytes unless the peer goes away or stopFd becomes readable.
bool ReadExact(int fd, void* buffer, size_t size, int stopFd)
{
    char* at = static_cast<char*>(buffer);
    while (size > 0) {
        // Waiting on both descriptors before each recv lets Stop end a worker whose client has
        // connected but sends nothing more.
        if (WaitReadable(fd, stopFd) == 0)
            return false;
        ssize_t n = ::recv(fd, at, size, 0);
        // A stream socket may deliver a request in pieces, so a short count just continues the
        // loop. 0 means the peer has closed, and an interrupted call is repeated.
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SendExact(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a client that has gone show up as an error return; otherwise SIGPIPE
        // could end the whole process.
        ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes line ends visible so that a message with terminators stays a single line in the bus log.
std::string Printable(const std::string& data)
{
    std::string text;
    for (char c : data) {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else
            text += c;
    }
    return text;
}

// Leaves the response's length alone; Serve fills it in once the size of the reply data is known.
gpibwire::Response Status(int sta, int err = 0, int cnt = 0)
{
    gpibwire::Response response;
    response.sta = sta;
    response.err = err;
    response.cnt = cnt;
    return response;
}

} // namespace

GpibSimServer::GpibSimServer(Instrument& instrument, std::string socketPath, int address)
    : m_instrument(instrument), m_path(std::move(socketPath)), m_address(address)
{
    if (m_path.empty())
        m_path = TempPath("tessivar-gpib", ".sock");
}

GpibSimServer::~GpibSimServer() { Stop(); }

bool GpibSimServer::Start()
{
    if (m_thread.joinable())
        return true;
    sockaddr_un address{};
    // A path as long as sun_path is refused too, because the terminating zero needs a place.
    if (m_path.size() >= sizeof address.sun_path)
        return false;
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    address.sun_family = AF_UNIX;
    // The structure was zeroed above and at most size - 1 characters are copied, so the path stays
    // terminated. The unlink that follows removes a socket file left at this path, which would
    // make bind fail.
    std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
    ::unlink(m_path.c_str());
    // The pipe is created last, so if any of the three calls fails, the listening socket is the
    // one descriptor left to close.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 16) != 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // Reset before the thread starts, so that a server started again after Stop does not give up
    // its reads at once.
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void GpibSimServer::Stop()
{
    if (!m_thread.joinable())
        return;
    // The flag has to be set before the wake-ups below, since a reader that wakes looks at it to
    // decide whether to give up. The byte in the pipe is for the listening loop and for workers
    // still receiving a request.
    m_stopping = true;
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &byte, 1);
    {
        // Read checks m_stopping while holding this mutex. Taking it once after setting the flag
        // means a reader has either seen the flag or is already waiting when the notification
        // comes; without it the wake-up could be missed.
        std::lock_guard lock(m_outputMutex);
    }
    m_outputChanged.notify_all();
    // The listening thread is joined first because it alone raises the worker count; after that
    // the count can only fall.
    m_thread.join();
    {
        std::unique_lock lock(m_workersMutex);
        // Workers are detached and cannot be joined, so the count stands in for it. The
        // descriptors may be closed only afterwards, because workers wait on the pipe's read end.
        m_workersDone.wait(lock, [this] { return m_workers == 0; });
    }
    ::close(m_listenFd);
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
    m_listenFd = m_stopPipe[0] = m_stopPipe[1] = -1;
    ::unlink(m_path.c_str());
}

std::string GpibSimServer::Where() const
{
    return "GPIB socket " + m_path + " address " + std::to_string(m_address.load());
}

// Overwrites an earlier value, so with several servers in one process the last one to call this is
// the one found through the variable.
void GpibSimServer::ExportEnvironment() const { ::setenv("TESSIVAR_SIM_GPIB_SOCKET", m_path.c_str(), 1); }

std::vector<std::string> GpibSimServer::BusLog() const
{
    // Returns a copy made under the lock, so the caller can go through it while workers add
    // entries.
    std::lock_guard lock(m_busMutex);
    return m_busLog;
}

void GpibSimServer::ClearBusLog()
{
    std::lock_guard lock(m_busMutex);
    m_busLog.clear();
}

void GpibSimServer::Bus(const std::string& entry)
{
    std::lock_guard lock(m_busMutex);
    m_busLog.push_back(entry);
}

void GpibSimServer::Run()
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
        {
            std::lock_guard lock(m_workersMutex);
            // Counted here and not inside the worker, so that Stop cannot see zero while a worker
            // has been created but has not yet run.
            ++m_workers;
        }
        // Each call gets its own connection and worker: a read waiting for its reply
        // must not hold up a clear or local call from another thread.
        std::thread([this, client] {
            Serve(client);
            ::close(client);
            // The mutex is held through the notification. Stop cannot return from its wait until
            // it is released, so the server and its condition variable still exist while they are
            // used here.
            std::lock_guard lock(m_workersMutex);
            if (--m_workers == 0)
                m_workersDone.notify_all();
        }).detach();
    }
}

void GpibSimServer::Serve(int client)
{
    gpibwire::Request request;
    // Handles one request per connection. The length is checked before a buffer of that size is
    // made; an oversized or incomplete request gets no response, and the connection is simply
    // closed.
    if (!ReadExact(client, &request, sizeof request, m_stopPipe[0]) || request.length > gpibwire::kMaxData)
        return;
    std::string data(request.length, '\0');
    if (request.length > 0 && !ReadExact(client, data.data(), data.size(), m_stopPipe[0]))
        return;
    std::string out;
    gpibwire::Response response = Answer(request, data, out);
    response.length = static_cast<uint32_t>(out.size());
    // The header goes first because its length tells the client how many data bytes follow.
    if (SendExact(client, &response, sizeof response) && !out.empty())
        SendExact(client, out.data(), out.size());
}

gpibwire::Response GpibSimServer::Answer(const gpibwire::Request& request, const std::string& data,
                                         std::string& out)
{
    const int pad = request.pad;
    const std::string padText = std::to_string(pad);
    // Each operation that asks for a fault logs its call first, so calls that are made to fail
    // still appear in the bus log.
    auto busFault = [this](const char* call) { return m_instrument.TakeBusFault(call); };

    switch (request.op) {
    case gpibwire::OpDevice: {
        Bus("ibdev " + padText);
        if (auto fault = busFault("IBDEV"))
            return Status(fault->status, fault->gpibError);
        // As on a real bus, a device descriptor opens whether or not anyone listens there.
        return Status(GPIB_CMPL);
    }
    case gpibwire::OpWrite: {
        Bus("ibwrt " + padText + " " + Printable(data));
        if (auto fault = busFault("IBWRT"))
            return Status(fault->status, fault->gpibError);
        if (!Here(pad))
            return Status(GPIB_ERR | GPIB_CMPL, GPIB_ENOL);
        // The splitter lives for this one message, so an unfinished line cannot run into the next
        // write.
        LineSplitter splitter;
        std::vector<Reply> replies;
        std::vector<std::string> lines = splitter.Feed(data.data(), data.size());
        // A message is complete with EOI even when its last line has no terminator.
        std::string rest =
            data.substr(data.find_last_of("\r\n") == std::string::npos ? 0 : data.find_last_of("\r\n") + 1);
        // For "A\nB" the text after the last line end is "B", added here as a line of its own; for
        // "A\n" it is empty and nothing is added.
        if (!rest.empty())
            lines.push_back(rest);
        for (const std::string& line : lines)
            for (Reply& reply : m_instrument.Handle(line, Link::Gpib))
                replies.push_back(std::move(reply));
        Output output;
        Clock::time_point ready = Clock::now();
        for (const Reply& reply : replies) {
            // Returns before m_output is replaced, so a reply left from an earlier message stays
            // readable, while pieces collected from this one are lost.
            if (reply.action == ReplyAction::GpibWriteError)
                return Status(GPIB_ERR | GPIB_CMPL, reply.gpibError);
            if (reply.action == ReplyAction::CloseConnection || reply.action == ReplyAction::HangUp) {
                // Replies ahead of this one are still stored below; its own pieces and those of
                // later replies are dropped.
                m_present = false;
                break;
            }
            for (const ReplyPiece& piece : reply.pieces) {
                // Delays add up across pieces and replies: scaled delays of 100 and 50 ms make the
                // pieces ready 100 and 150 ms after the write.
                ready += std::chrono::milliseconds(ScaledMs(piece.delayMs));
                output.chunks.push_back(Chunk{piece.bytes, ready});
            }
            if (reply.action != ReplyAction::None) {
                output.action = reply.action;
                output.error = reply.gpibError;
            }
        }
        {
            // A new message discards a reply nobody read.
            std::lock_guard lock(m_outputMutex);
            m_output = std::move(output);
        }
        // Wakes a read that began before this write and is waiting on its own connection.
        m_outputChanged.notify_all();
        return Status(GPIB_CMPL, 0, static_cast<int>(data.size()));
    }
    case gpibwire::OpRead: {
        Bus("ibrd " + padText + " " + std::to_string(request.arg));
        if (auto fault = busFault("IBRD"))
            return Status(fault->status, fault->gpibError);
        if (!Here(pad))
            return Status(GPIB_ERR | GPIB_CMPL, GPIB_ENOL);
        return Read(pad, request.arg, request.timeoutMs, out);
    }
    case gpibwire::OpClear: {
        Bus("ibclr " + padText);
        if (auto fault = busFault("IBCLR"))
            return Status(fault->status, fault->gpibError);
        if (!Here(pad))
            return Status(GPIB_ERR | GPIB_CMPL, GPIB_ENOL);
        {
            // The pending reply and any pending read error go together, before the instrument
            // itself is cleared.
            std::lock_guard lock(m_outputMutex);
            m_output = Output{};
        }
        m_instrument.DeviceClear();
        return Status(GPIB_CMPL);
    }
    case gpibwire::OpLocal: {
        Bus("ibloc " + padText);
        if (auto fault = busFault("IBLOC"))
            return Status(fault->status, fault->gpibError);
        if (!Here(pad))
            return Status(GPIB_ERR | GPIB_CMPL, GPIB_ENOL);
        return Status(GPIB_CMPL);
    }
    case gpibwire::OpOnline: {
        Bus("ibonl " + padText + " " + std::to_string(request.arg));
        if (auto fault = busFault("IBONL"))
            return Status(fault->status, fault->gpibError);
        return Status(GPIB_CMPL);
    }
    case gpibwire::OpConfig:
        Bus("ibconfig " + padText + " " + std::to_string(request.arg) + " " + std::to_string(request.arg2));
        return Status(GPIB_CMPL);
    default:
        return Status(GPIB_ERR, GPIB_EARG);
    }
}

gpibwire::Response GpibSimServer::Read(int pad, int count, int timeoutMs, std::string& out)
{
    (void)pad;
    if (count <= 0)
        return Status(GPIB_CMPL);
    std::unique_lock lock(m_outputMutex);
    // A timeout of 0 or less becomes 600000 ms, ten minutes, so the wait below has an end in every
    // case.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 600000);
    for (;;) {
        // The simulated timeout is reported at once, without letting the time pass, and is used up
        // by this read, as is the read error below.
        if (m_output.action == ReplyAction::GpibTimeout) {
            m_output = Output{};
            return Status(GPIB_ERR | GPIB_TIMO | GPIB_CMPL, GPIB_EABO);
        }
        if (m_output.action == ReplyAction::GpibReadError) {
            int error = m_output.error;
            m_output = Output{};
            return Status(GPIB_ERR | GPIB_CMPL, error);
        }
        Clock::time_point now = Clock::now();
        size_t total = 0;
        size_t available = 0;
        Clock::time_point next = deadline;
        for (const Chunk& chunk : m_output.chunks) {
            total += chunk.bytes.size();
            // Counts a chunk only if all chunks before it are ready, so data is handed out in
            // order. With chunks of 4 and 6 bytes and the first one ready, available is 4, total
            // is 10 and next is the time of the second.
            if (chunk.ready <= now && available == total - chunk.bytes.size())
                available = total;
            else if (chunk.ready < next)
                next = chunk.ready;
        }
        size_t waiting = available - m_output.taken;
        // With no chunks there is no reply yet, which must not pass for a finished one; the read
        // then waits for a write or its deadline.
        bool complete = !m_output.chunks.empty() && available == total;
        bool timedOut = now >= deadline;
        if (waiting >= static_cast<size_t>(count) || complete || timedOut || m_stopping) {
            size_t n = std::min(waiting, static_cast<size_t>(count));
            std::string all;
            for (const Chunk& chunk : m_output.chunks)
                all += chunk.bytes;
            out = all.substr(m_output.taken, n);
            m_output.taken += n;
            // END marks the read that takes the last byte: a complete 10-byte reply read 4 bytes
            // at a time gives 4, 4 and then 2 with END. Resetting the output makes the next read
            // wait for a new reply.
            if (complete && m_output.taken == total) {
                m_output = Output{};
                return Status(GPIB_END | GPIB_CMPL, 0, static_cast<int>(n));
            }
            if (n == static_cast<size_t>(count))
                return Status(GPIB_CMPL, 0, static_cast<int>(n));
            if (m_stopping)
                return Status(GPIB_ERR | GPIB_CMPL, GPIB_EDVR, static_cast<int>(n));
            // Bytes that arrived before the deadline are still returned with the timeout status,
            // and they count as taken.
            return Status(GPIB_ERR | GPIB_TIMO | GPIB_CMPL, GPIB_EABO, static_cast<int>(n));
        }
        // The wait releases the mutex so that a write or clear can change the output. After waking
        // for whatever reason, the loop works everything out afresh from m_output.
        m_outputChanged.wait_until(lock, next);
    }
}

} // namespace sim
