// Pseudo-terminal front-end of the simulator.
#include "front/PtySimServer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "front/Wire.h"

namespace sim {

namespace {

// Puts one end of the pseudo-terminal into raw mode. A descriptor whose attributes cannot be read
// is left as it is.
void MakeRaw(int fd)
{
    termios attributes{};
    if (::tcgetattr(fd, &attributes) != 0)
        return;
    ::cfmakeraw(&attributes);
    // A blocking read returns as soon as one byte is there, with no timer, so short commands are
    // not held back.
    attributes.c_cc[VMIN] = 1;
    attributes.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &attributes);
}

} // namespace

PtySimServer::PtySimServer(Instrument& instrument) : m_instrument(instrument) {}

PtySimServer::~PtySimServer() { Stop(); }

// Opens the master, then the slave, then the stop pipe; a failing step closes what the earlier
// ones opened. Members are set only once everything is open, and a call while the thread is still
// joinable changes nothing.
bool PtySimServer::Start()
{
    if (m_thread.joinable())
        return true;
    // Non-blocking, because the reply writer uses plain write() here and needs EAGAIN to notice a
    // full terminal buffer.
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
    if (slave < 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        if (slave >= 0)
            ::close(slave);
        ::close(master);
        return false;
    }
    // Raw both ways: no echo, no line editing, no CR/LF translation.
    MakeRaw(slave);
    MakeRaw(master);
    {
        std::lock_guard lock(m_mutex);
        m_master = master;
        m_slave = slave;
        m_slavePath = name;
    }
    // Cleared before the thread starts, since Run may set it again on the very first command.
    m_hungUp = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void PtySimServer::Stop()
{
    if (m_thread.joinable()) {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &byte, 1);
        // Joined before the descriptors are closed, so Run cannot use a number that the system has
        // already given to another file.
        m_thread.join();
    }
    CloseMaster();
    // Also reached after HangUp, which joins the thread but leaves the pipe open.
    if (m_stopPipe[0] >= 0) {
        ::close(m_stopPipe[0]);
        ::close(m_stopPipe[1]);
        m_stopPipe[0] = m_stopPipe[1] = -1;
    }
}

std::string PtySimServer::Where() const { return "PTY " + SlavePath(); }

std::string PtySimServer::SlavePath() const
{
    std::lock_guard lock(m_mutex);
    return m_slavePath;
}

void PtySimServer::ExportAsComPort(int n) const
{
    ::setenv(("TESSIVAR_COM" + std::to_string(n)).c_str(), SlavePath().c_str(), 1);
}

void PtySimServer::CloseMaster()
{
    std::lock_guard lock(m_mutex);
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // The -1 marks let Run, HangUp and Stop each call this without closing a descriptor twice. The
    // slave path is kept.
    m_master = m_slave = -1;
}

void PtySimServer::HangUp()
{
    m_hungUp = true;
    // A thread cannot join itself, so a call made on the serving thread skips the wake-up and the
    // join.
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id()) {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(m_stopPipe[1], &byte, 1);
        m_thread.join();
    }
    CloseMaster();
}

// Serves until the stop pipe is written, the read fails or a reply asks for a hang-up. Bytes go
// through the splitter to the instrument line by line, and each reply is written before the next
// line is handled.
void PtySimServer::Run()
{
    int master;
    {
        std::lock_guard lock(m_mutex);
        master = m_master;
    }
    LineSplitter splitter;
    WriteFn write = DescriptorWriter(master, m_stopPipe[0], false);
    char buffer[4096];
    for (;;) {
        if (WaitReadable(master, m_stopPipe[0]) == 0)
            return;
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return;
        }
        for (const std::string& line : splitter.Feed(buffer, static_cast<size_t>(n))) {
            for (const Reply& reply : m_instrument.Handle(line, Link::Serial)) {
                WriteReply(write, reply, m_baud);
                // Checked after the reply's pieces are written, so its text comes before the
                // hang-up. Lines left over from the same read are dropped.
                if (reply.action == ReplyAction::CloseConnection || reply.action == ReplyAction::HangUp) {
                    m_hungUp = true;
                    CloseMaster();
                    return;
                }
            }
        }
    }
}

} // namespace sim
