// Helpers of the simulator tests: one exchange with the core, and plain socket and
// terminal I/O with deadlines in real milliseconds.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Instrument.h"

namespace simtest {

// The bytes the instrument writes for a line (all replies joined).
inline std::string Ask(sim::Instrument& instrument, const std::string& line, sim::Link link = sim::Link::Tcp)
{
    std::string bytes;
    for (const sim::Reply& reply : instrument.Handle(line, link))
        bytes += reply.Bytes();
    return bytes;
}

// The reply text without its CR LF (TCP replies end CR LF).
inline std::string AskText(sim::Instrument& instrument, const std::string& line)
{
    std::string bytes = Ask(instrument, line);
    if (bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0)
        bytes.resize(bytes.size() - 2);
    return bytes;
}

// Number forms of the replies: "-230.12E+00" (engineering), "0.9876E+00" (ratio), "229.87" (plain).
inline bool DigitsAt(const std::string& t, size_t& at, size_t least, size_t most)
{
    size_t start = at;
    while (at < t.size() && at - start < most && t[at] >= '0' && t[at] <= '9')
        ++at;
    return at - start >= least;
}

inline bool IsEngineering(const std::string& t)
{
    size_t at = t.size() > 0 && t[0] == '-' ? 1 : 0;
    if (!DigitsAt(t, at, 1, 3) || at >= t.size() || t[at++] != '.' || !DigitsAt(t, at, 2, 4))
        return false;
    if (at + 4 != t.size() || t[at] != 'E' || (t[at + 1] != '+' && t[at + 1] != '-'))
        return false;
    at += 2;
    return DigitsAt(t, at, 2, 2);
}

inline bool IsRatio(const std::string& t)
{
    size_t at = t.size() > 0 && t[0] == '-' ? 1 : 0;
    return DigitsAt(t, at, 1, 1) && at < t.size() && t[at++] == '.' && DigitsAt(t, at, 4, 4) &&
           t.substr(at) == "E+00";
}

inline bool IsPlain(const std::string& t)
{
    size_t at = 0;
    return DigitsAt(t, at, 1, 6) && at < t.size() && t[at++] == '.' && DigitsAt(t, at, 1, 6) &&
           at == t.size();
}

inline std::vector<std::string> Fields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

// Reads from fd until `done` says the text is complete or the time runs out.
template <typename Done>
std::string ReadUntil(int fd, int timeoutMs, Done done)
{
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done(text)) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count());
        if (left <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, left) <= 0)
            break;
        char buffer[8192];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

inline std::string ReadBytes(int fd, size_t count, int timeoutMs)
{
    return ReadUntil(fd, timeoutMs, [count](const std::string& t) { return t.size() >= count; });
}

inline std::string ReadLine(int fd, int timeoutMs, const std::string& terminator = "\r\n")
{
    return ReadUntil(fd, timeoutMs, [&terminator](const std::string& t) {
        return t.size() >= terminator.size() &&
               t.compare(t.size() - terminator.size(), terminator.size(), terminator) == 0;
    });
}

inline bool WriteText(int fd, const std::string& text)
{
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// A TCP connection to the loopback port; -1 when refused.
inline int ConnectLoopback(int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace simtest
