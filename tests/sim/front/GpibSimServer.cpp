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
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[1].revents != 0)
            return false;
        ssize_t n = ::recv(fd, at, size, 0);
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
    : instrument_(instrument), path_(std::move(socketPath)), address_(address)
{
    if (path_.empty())
        path_ = TempPath("tessivar-gpib", ".sock");
}

GpibSimServer::~GpibSimServer() { Stop(); }

bool GpibSimServer::Start()
{
    if (thread_.joinable())
        return true;
    sockaddr_un address{};
    if (path_.size() >= sizeof address.sun_path)
        return false;
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    ::unlink(path_.c_str());
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void GpibSimServer::Stop()
{
    if (!thread_.joinable())
        return;
    stopping_ = true;
    char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &byte, 1);
    {
        std::lock_guard lock(outputMutex_);
    }
    outputChanged_.notify_all();
    thread_.join();
    {
        std::unique_lock lock(workersMutex_);
        workersDone_.wait(lock, [this] { return workers_ == 0; });
    }
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    listenFd_ = stopPipe_[0] = stopPipe_[1] = -1;
    ::unlink(path_.c_str());
}

std::string GpibSimServer::Where() const
{
    return "GPIB socket " + path_ + " address " + std::to_string(address_.load());
}

void GpibSimServer::ExportEnvironment() const { ::setenv("TESSIVAR_SIM_GPIB_SOCKET", path_.c_str(), 1); }

std::vector<std::string> GpibSimServer::BusLog() const
{
    std::lock_guard lock(busMutex_);
    return busLog_;
}

void GpibSimServer::ClearBusLog()
{
    std::lock_guard lock(busMutex_);
    busLog_.clear();
}

void GpibSimServer::Bus(const std::string& entry)
{
    std::lock_guard lock(busMutex_);
    busLog_.push_back(entry);
}

void GpibSimServer::Run()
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
        {
            std::lock_guard lock(workersMutex_);
            ++workers_;
        }
        // Each call gets its own connection and worker: a read waiting for its reply
        // must not hold up a clear or local call from another thread.
        std::thread([this, client] {
            Serve(client);
            ::close(client);
            std::lock_guard lock(workersMutex_);
            if (--workers_ == 0)
                workersDone_.notify_all();
        }).detach();
    }
}

void GpibSimServer::Serve(int client)
{
    gpibwire::Request request;
    if (!ReadExact(client, &request, sizeof request, stopPipe_[0]) || request.length > gpibwire::kMaxData)
        return;
    std::string data(request.length, '\0');
    if (request.length > 0 && !ReadExact(client, data.data(), data.size(), stopPipe_[0]))
        return;
    std::string out;
    gpibwire::Response response = Answer(request, data, out);
    response.length = static_cast<uint32_t>(out.size());
    if (SendExact(client, &response, sizeof response) && !out.empty())
        SendExact(client, out.data(), out.size());
}

gpibwire::Response GpibSimServer::Answer(const gpibwire::Request& request, const std::string& data,
                                         std::string& out)
{
    const int pad = request.pad;
    const std::string padText = std::to_string(pad);
    auto busFault = [this](const char* call) { return instrument_.TakeBusFault(call); };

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
        LineSplitter splitter;
        std::vector<Reply> replies;
        std::vector<std::string> lines = splitter.Feed(data.data(), data.size());
        // A message is complete with EOI even when its last line has no terminator.
        std::string rest =
            data.substr(data.find_last_of("\r\n") == std::string::npos ? 0 : data.find_last_of("\r\n") + 1);
        if (!rest.empty())
            lines.push_back(rest);
        for (const std::string& line : lines)
            for (Reply& reply : instrument_.Handle(line, Link::Gpib))
                replies.push_back(std::move(reply));
        Output output;
        Clock::time_point ready = Clock::now();
        for (const Reply& reply : replies) {
            if (reply.action == ReplyAction::GpibWriteError)
                return Status(GPIB_ERR | GPIB_CMPL, reply.gpibError);
            if (reply.action == ReplyAction::CloseConnection || reply.action == ReplyAction::HangUp) {
                present_ = false;
                break;
            }
            for (const ReplyPiece& piece : reply.pieces) {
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
            std::lock_guard lock(outputMutex_);
            output_ = std::move(output);
        }
        outputChanged_.notify_all();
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
            std::lock_guard lock(outputMutex_);
            output_ = Output{};
        }
        instrument_.DeviceClear();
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
    std::unique_lock lock(outputMutex_);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 600000);
    for (;;) {
        if (output_.action == ReplyAction::GpibTimeout) {
            output_ = Output{};
            return Status(GPIB_ERR | GPIB_TIMO | GPIB_CMPL, GPIB_EABO);
        }
        if (output_.action == ReplyAction::GpibReadError) {
            int error = output_.error;
            output_ = Output{};
            return Status(GPIB_ERR | GPIB_CMPL, error);
        }
        Clock::time_point now = Clock::now();
        size_t total = 0;
        size_t available = 0;
        Clock::time_point next = deadline;
        for (const Chunk& chunk : output_.chunks) {
            total += chunk.bytes.size();
            if (chunk.ready <= now && available == total - chunk.bytes.size())
                available = total;
            else if (chunk.ready < next)
                next = chunk.ready;
        }
        size_t waiting = available - output_.taken;
        bool complete = !output_.chunks.empty() && available == total;
        bool timedOut = now >= deadline;
        if (waiting >= static_cast<size_t>(count) || complete || timedOut || stopping_) {
            size_t n = std::min(waiting, static_cast<size_t>(count));
            std::string all;
            for (const Chunk& chunk : output_.chunks)
                all += chunk.bytes;
            out = all.substr(output_.taken, n);
            output_.taken += n;
            if (complete && output_.taken == total) {
                output_ = Output{};
                return Status(GPIB_END | GPIB_CMPL, 0, static_cast<int>(n));
            }
            if (n == static_cast<size_t>(count))
                return Status(GPIB_CMPL, 0, static_cast<int>(n));
            if (stopping_)
                return Status(GPIB_ERR | GPIB_CMPL, GPIB_EDVR, static_cast<int>(n));
            return Status(GPIB_ERR | GPIB_TIMO | GPIB_CMPL, GPIB_EABO, static_cast<int>(n));
        }
        outputChanged_.wait_until(lock, next);
    }
}

} // namespace sim
