// Pseudo-terminal front-end of the simulator.
#include "front/PtySimServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "front/Wire.h"

namespace sim {

namespace {

void MakeRaw(int fd)
{
    termios attributes{};
    if (::tcgetattr(fd, &attributes) != 0)
        return;
    ::cfmakeraw(&attributes);
    attributes.c_cc[VMIN] = 1;
    attributes.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &attributes);
}

} // namespace

PtySimServer::PtySimServer(Instrument& instrument) : instrument_(instrument) {}

PtySimServer::~PtySimServer() { Stop(); }

bool PtySimServer::Start()
{
    if (thread_.joinable())
        return true;
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0)
        return false;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return false;
    }
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        if (slave >= 0)
            ::close(slave);
        ::close(master);
        return false;
    }
    // Raw both ways: no echo, no line editing, no CR/LF translation.
    MakeRaw(slave);
    MakeRaw(master);
    {
        std::lock_guard lock(mutex_);
        master_ = master;
        slave_ = slave;
        slavePath_ = name;
    }
    hungUp_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void PtySimServer::Stop()
{
    if (thread_.joinable()) {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &byte, 1);
        thread_.join();
    }
    CloseMaster();
    if (stopPipe_[0] >= 0) {
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
        stopPipe_[0] = stopPipe_[1] = -1;
    }
}

std::string PtySimServer::Where() const { return "PTY " + SlavePath(); }

std::string PtySimServer::SlavePath() const
{
    std::lock_guard lock(mutex_);
    return slavePath_;
}

void PtySimServer::ExportAsComPort(int n) const
{
    ::setenv(("TESSIVAR_COM" + std::to_string(n)).c_str(), SlavePath().c_str(), 1);
}

void PtySimServer::CloseMaster()
{
    std::lock_guard lock(mutex_);
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
    master_ = slave_ = -1;
}

void PtySimServer::HangUp()
{
    hungUp_ = true;
    if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id()) {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(stopPipe_[1], &byte, 1);
        thread_.join();
    }
    CloseMaster();
}

void PtySimServer::Run()
{
    int master;
    {
        std::lock_guard lock(mutex_);
        master = master_;
    }
    LineSplitter splitter;
    WriteFn write = DescriptorWriter(master, stopPipe_[0], false);
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return;
        }
        for (const std::string& line : splitter.Feed(buffer, static_cast<size_t>(n))) {
            for (const Reply& reply : instrument_.Handle(line, Link::Serial)) {
                WriteReply(write, reply, baud_);
                if (reply.action == ReplyAction::CloseConnection || reply.action == ReplyAction::HangUp) {
                    hungUp_ = true;
                    CloseMaster();
                    return;
                }
            }
        }
    }
}

} // namespace sim
