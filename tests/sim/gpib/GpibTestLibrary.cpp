// A stand-in IEEE 488.2 driver for tests: the standard calls with C linkage, each
// forwarded over a Unix-domain socket (TESSIVAR_SIM_GPIB_SOCKET) to the simulator's
// GPIB front-end. Device time-outs follow the time-out codes, scaled by
// TESSIVAR_TIME_SCALE. Only the driver calls and status variables are exported;
// everything else is internal, so no call here goes through the dynamic symbol table.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "front/GpibWire.h"
#include "platform/Gpib488.h"

#define GPIB_EXPORT __attribute__((visibility("default")))

extern "C" {
GPIB_EXPORT int ibsta = 0;
GPIB_EXPORT int iberr = 0;
GPIB_EXPORT int ibcnt = 0;
}

namespace {

using sim::gpibwire::Request;
using sim::gpibwire::Response;

// What the library remembers per descriptor: the address to put in each request and the time-out
// code to convert for it.
struct Device {
    int pad = 0;
    int tmo = GPIB_T3s;
};

// Guards the device table and the descriptor counter. It is not held during an exchange, so a slow
// read on one thread does not block the others.
std::mutex gDevicesMutex;
std::map<int, Device> gDevices;
// Counts up and is not reused, so a descriptor closed by ibonl does not come to mean another
// device.
int gNextDescriptor = 1;

// Each thread's own status, which another thread's call cannot overwrite.
thread_local int tSta = 0;
thread_local int tErr = 0;
thread_local int tCnt = 0;

// Records the outcome of a call for both kinds of reader and returns sta, so that callers can pass
// it straight on.
int SetStatus(int sta, int err, int cnt)
{
    tSta = sta;
    tErr = err;
    tCnt = cnt;
    // The process-wide copies are shared by every thread: they show the last call of any
    // thread, so they are stored atomically; a thread reads its own through ThreadIbsta().
    __atomic_store_n(&ibsta, sta, __ATOMIC_RELAXED);
    __atomic_store_n(&iberr, err, __ATOMIC_RELAXED);
    __atomic_store_n(&ibcnt, cnt, __ATOMIC_RELAXED);
    return sta;
}

double TimeScale()
{
    const char* text = std::getenv("TESSIVAR_TIME_SCALE");
    if (text == nullptr || *text == '\0')
        return 1.0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // Text that does not start with a number, and values that are zero, negative or not finite,
    // fall back to 1.
    return end != text && value > 0 && std::isfinite(value) ? value : 1.0;
}

// Real milliseconds of a time-out code (0: none).
int TimeoutMs(int tmo)
{
    // Indexed by the time-out code: code 12 is 3 s, which at a scale of 0.1 gives 300 ms.
    static const double seconds[] = {0,   10e-6, 30e-6, 100e-6, 300e-6, 1e-3, 3e-3, 10e-3, 30e-3,
                                     0.1, 0.3,   1,     3,      10,     30,   100,  300,   1000};
    if (tmo <= 0 || tmo > 17)
        return 0;
    double ms = seconds[tmo] * 1000.0 * TimeScale();
    // Very short time-outs are raised to 1 ms, because 0 in a request means no time-out at all.
    // Code 3 at scale 1 is 0.1 ms and becomes 1.
    return ms < 1 ? 1 : static_cast<int>(std::lround(ms));
}

bool SendAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        // With MSG_NOSIGNAL a front-end that has gone away gives an error here instead of a
        // SIGPIPE that would end the test program.
        ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, void* data, size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::recv(fd, at, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the front-end closed before the whole block came, which counts as a failure.
        if (n <= 0)
            return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One exchange with the front-end on a connection of its own, so calls from two
// threads never share a socket. False when the bus cannot be reached.
bool Exchange(const Request& request, const void* data, Response& response, std::string& out)
{
    const char* path = std::getenv("TESSIVAR_SIM_GPIB_SOCKET");
    sockaddr_un address{};
    // A path that would not fit with its terminating zero is refused rather than cut, since a cut
    // path would name another socket.
    if (path == nullptr || std::strlen(path) >= sizeof address.sun_path)
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    // The steps run in order and stop at the first failure. The structures travel as raw memory,
    // which works because both ends are on one machine and share GpibWire.h. The length is checked
    // before it is used to size the buffer.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              SendAll(fd, &request, sizeof request) &&
              (request.length == 0 || SendAll(fd, data, request.length)) &&
              ReceiveAll(fd, &response, sizeof response) && response.length <= sim::gpibwire::kMaxData;
    if (ok) {
        out.assign(response.length, '\0');
        ok = response.length == 0 || ReceiveAll(fd, out.data(), out.size());
    }
    ::close(fd);
    return ok;
}

// Copies the entry out, so the caller can go on without the lock.
bool Lookup(int ud, Device& device)
{
    std::lock_guard lock(gDevicesMutex);
    auto it = gDevices.find(ud);
    if (it == gDevices.end())
        return false;
    device = it->second;
    return true;
}

// A call on a device descriptor: the front-end's status, or EDVR when the bus is gone.
int DeviceCall(int ud, uint32_t op, int arg, int arg2, const void* data, long length, std::string* out)
{
    Device device;
    if (!Lookup(ud, device))
        return SetStatus(GPIB_ERR, GPIB_EDVR, 0);
    Request request;
    request.op = op;
    request.pad = device.pad;
    request.arg = arg;
    request.arg2 = arg2;
    // Worked out anew for each call, so a changed time-out code or time scale applies from the
    // next request.
    request.timeoutMs = TimeoutMs(device.tmo);
    request.length = data != nullptr && length > 0 ? static_cast<uint32_t>(length) : 0;
    Response response;
    std::string received;
    if (!Exchange(request, data, response, received))
        return SetStatus(GPIB_ERR, GPIB_EDVR, 0);
    // Calls that expect no data pass null, and whatever came back is dropped.
    if (out != nullptr)
        *out = std::move(received);
    // This also sets tErr, which ibrd reads afterwards.
    return SetStatus(response.sta, response.err, response.cnt);
}

} // namespace

extern "C" {

// Opens a device by asking the front-end first and adding a table entry only if that succeeds. The
// result is a descriptor of 1 or more, or -1 with the reason in the status variables.
GPIB_EXPORT int ibdev(int board, int pad, int sad, int tmo, int eot, int eos)
{
    (void)sad;
    (void)eot;
    (void)eos;
    if (board != 0) {
        SetStatus(GPIB_ERR, GPIB_ENEB, 0);
        return -1;
    }
    // Primary addresses run from 0 to 30. The time-out code must lie within the table in
    // TimeoutMs.
    if (pad < 0 || pad > 30 || tmo < 0 || tmo > 17) {
        SetStatus(GPIB_ERR, GPIB_EARG, 0);
        return -1;
    }
    Request request;
    request.op = sim::gpibwire::OpDevice;
    request.pad = pad;
    Response response;
    std::string out;
    if (!Exchange(request, nullptr, response, out)) {
        // An unreachable socket here means there is no board, so the error is ENEB; the calls on
        // an open device report EDVR instead.
        SetStatus(GPIB_ERR, GPIB_ENEB, 0);
        return -1;
    }
    SetStatus(response.sta, response.err, 0);
    // The front-end's own error is already in the status variables.
    if (response.sta & GPIB_ERR)
        return -1;
    std::lock_guard lock(gDevicesMutex);
    int ud = gNextDescriptor++;
    gDevices[ud] = Device{pad, tmo};
    return ud;
}

// A block above kMaxData is refused whole, not sent in part. A count of 0 is allowed and sends a
// request without data.
GPIB_EXPORT int ibwrt(int ud, const void* buf, long count)
{
    if (buf == nullptr || count < 0 || count > static_cast<long>(sim::gpibwire::kMaxData))
        return SetStatus(GPIB_ERR, GPIB_EARG, 0);
    return DeviceCall(ud, sim::gpibwire::OpWrite, 0, 0, buf, count, nullptr);
}

GPIB_EXPORT int ibrd(int ud, void* buf, long count)
{
    if (buf == nullptr || count < 0)
        return SetStatus(GPIB_ERR, GPIB_EARG, 0);
    // A larger count is lowered to kMaxData, so the caller may get less than it asked for and has
    // to go by ibcnt.
    long asked = count > static_cast<long>(sim::gpibwire::kMaxData) ? sim::gpibwire::kMaxData : count;
    std::string data;
    int sta = DeviceCall(ud, sim::gpibwire::OpRead, static_cast<int>(asked), 0, nullptr, 0, &data);
    // Never copies more than was asked for, whatever the front-end sent. After a failed call data
    // is empty and n is 0.
    size_t n = data.size() < static_cast<size_t>(asked) ? data.size() : static_cast<size_t>(asked);
    if (n > 0)
        std::memcpy(buf, data.data(), n);
    // Keeps the status and error of the call but sets the count to the bytes really copied: 20
    // when 256 were asked for and 20 came.
    return SetStatus(sta, tErr, static_cast<int>(n));
}

GPIB_EXPORT int ibclr(int ud) { return DeviceCall(ud, sim::gpibwire::OpClear, 0, 0, nullptr, 0, nullptr); }

GPIB_EXPORT int ibloc(int ud) { return DeviceCall(ud, sim::gpibwire::OpLocal, 0, 0, nullptr, 0, nullptr); }

GPIB_EXPORT int ibonl(int ud, int v)
{
    int sta = DeviceCall(ud, sim::gpibwire::OpOnline, v, 0, nullptr, 0, nullptr);
    // The descriptor is released only when the front-end accepted the call; after an error it
    // stays usable. Once released, further calls on it give EDVR.
    if (v == 0 && !(sta & GPIB_ERR)) {
        std::lock_guard lock(gDevicesMutex);
        gDevices.erase(ud);
    }
    return sta;
}

GPIB_EXPORT int ibconfig(int ud, int option, int value)
{
    Device device;
    if (!Lookup(ud, device))
        return SetStatus(GPIB_ERR, GPIB_EDVR, 0);
    // The time-out is kept on this side as well, because DeviceCall converts it for each request.
    // It is stored before the call below, so that request already carries the new value.
    if (option == GPIB_IbcTMO) {
        if (value < 0 || value > 17)
            return SetStatus(GPIB_ERR, GPIB_EARG, 0);
        std::lock_guard lock(gDevicesMutex);
        gDevices[ud].tmo = value;
    }
    return DeviceCall(ud, sim::gpibwire::OpConfig, option, value, nullptr, 0, nullptr);
}

// These three give the calling thread's last result, while ibsta, iberr and ibcnt may show that of
// another thread.
GPIB_EXPORT int ThreadIbsta() { return tSta; }
GPIB_EXPORT int ThreadIberr() { return tErr; }
GPIB_EXPORT int ThreadIbcnt() { return tCnt; }

} // extern "C"
