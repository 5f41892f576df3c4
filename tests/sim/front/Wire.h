// Byte stream helpers of the stream front-ends: cutting received bytes into command
// lines and writing replies piece by piece, optionally paced at a baud rate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Exchange.h"

namespace sim {

// Cuts a byte stream into lines at CR or LF; empty lines come out too (the core drops them).
class LineSplitter
{
public:
    std::vector<std::string> Feed(const char* data, size_t size);
    void Clear() { m_pending.clear(); }

private:
    std::string m_pending;
};

// Writes `size` bytes; returns the count written or -1 on failure (like write()).
using WriteFn = std::function<long(const char* data, size_t size)>;

// Writes every piece after its pause; with baud > 0 the bytes go out at the pace of a
// serial line (ten bits per byte). False when the transport failed.
bool WriteReply(const WriteFn& write, const Reply& reply, int baud);

// Writes all bytes, retrying short writes; false on failure.
bool WriteAll(const WriteFn& write, const std::string& bytes, int baud);

// A writer for a descriptor that never blocks for long: it waits up to 2 s (program time) for room
// and gives the rest of a reply up when nobody reads the other end (as bytes on a serial
// line without a listener are lost). A byte on stopFd ends the wait with failure.
WriteFn DescriptorWriter(int fd, int stopFd, bool socket);

// Waits until fd has bytes, a connection, a hang-up or an error to report, retrying an
// interrupted wait. Returns the events seen on fd, or 0 when a byte arrived on stopFd or the
// wait failed: the caller stops.
short WaitReadable(int fd, int stopFd);

// A unique path for a socket or file in the temporary folder.
std::string TempPath(const std::string& stem, const std::string& suffix);

} // namespace sim
