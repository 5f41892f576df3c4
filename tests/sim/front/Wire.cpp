// Line cutting and paced reply writing.
#include "front/Wire.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace sim {

namespace {
// A line longer than this is garbage; it is cut so the buffer stays bounded.
constexpr size_t kMaxLine = 65536;
} // namespace

// An unfinished line stays in m_pending for the next call. "AB\r\nC" gives "AB" and an empty line,
// and keeps "C" until its CR or LF arrives.
std::vector<std::string> LineSplitter::Feed(const char* data, size_t size)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < size; ++i) {
        char c = data[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(m_pending);
            // Past kMaxLine, bytes are dropped until the next CR or LF, which still ends the line.
            m_pending.clear();
        } else if (m_pending.size() < kMaxLine) {
            m_pending += c;
        }
    }
    return lines;
}

bool WriteAll(const WriteFn& write, const std::string& bytes, int baud)
{
    size_t done = 0;
    auto start = std::chrono::steady_clock::now();
    // Real milliseconds per byte at the scaled pace.
    double perByte = baud > 0 ? 10000.0 / baud * TimeScale() : 0;
    while (done < bytes.size()) {
        size_t due = bytes.size();
        if (perByte > 0) {
            double elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Counts the bytes that should be out by now. At 9600 baud and scale 1 a byte takes
            // about 1.04 ms, so after 5 ms the result is 4 + 1 = 5. The extra one sends the first
            // byte at once.
            due = std::min(bytes.size(), static_cast<size_t>(elapsed / perByte) + 1);
            if (due <= done) {
                Sleep(1);
                continue;
            }
        }
        long n = write(bytes.data() + done, due - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteReply(const WriteFn& write, const Reply& reply, int baud)
{
    for (const ReplyPiece& piece : reply.pieces) {
        // The pause comes before the piece, so an empty piece still delays what follows it.
        Sleep(piece.delayMs);
        if (!piece.bytes.empty() && !WriteAll(write, piece.bytes, baud))
            return false;
    }
    return true;
}

WriteFn DescriptorWriter(int fd, int stopFd, bool socket)
{
    return [fd, stopFd, socket](const char* data, size_t size) -> long {
        for (int waits = 0;; ++waits) {
            // Neither call may block: the socket gets MSG_DONTWAIT, while a plain descriptor must
            // already be non-blocking.
            long n = socket ? ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT) : ::write(fd, data, size);
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                return n;
            // Twenty waits of 100 ms program time make the 2 s limit. Reporting the full size lets
            // WriteAll finish as if the bytes had gone out.
            if (waits >= 20)
                return static_cast<long>(size); // nobody reads: the bytes are lost
            pollfd fds[2] = {{fd, POLLOUT, 0}, {stopFd, POLLIN, 0}};
            if (::poll(fds, 2, std::max(1, ScaledMs(100))) > 0 && fds[1].revents != 0) {
                // An errno that WriteAll does not retry, so the reply ends here.
                errno = ECANCELED;
                return -1;
            }
        }
    };
}

short WaitReadable(int fd, int stopFd)
{
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        // Tested first, so waiting data cannot delay a stop. The byte is not read: the pipe stays
        // readable, and one byte ends both a pending write and the next wait.
        if (fds[1].revents != 0)
            return 0;
        return fds[0].revents;
    }
}

std::string TempPath(const std::string& stem, const std::string& suffix)
{
    static std::atomic<unsigned> counter{0};
    const char* dir = std::getenv("TMPDIR");
    // A long folder name is passed over for /tmp, because a Unix-domain socket address holds only
    // a short path.
    std::string base = dir != nullptr && *dir != '\0' && std::string(dir).size() < 60 ? dir : "/tmp";
    std::random_device random;
    // The process id separates running programs, the counter separates calls within one, and the
    // random part helps against files left by an earlier process with the same id.
    return base + "/" + stem + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random() % 100000) + suffix;
}

} // namespace sim
