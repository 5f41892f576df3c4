// The serial-port component over a non-blocking termios descriptor.
#include "platform/SerialPort.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include "platform/Clock.h"

namespace {

// Program time between looks at the modem lines and the line-error counters, which raise no
// event of their own; a hang-up is seen at once by the read notifier.
constexpr int LinePollMs = 1000;
// Program time before a handler that left its bytes unread is called again.
constexpr int RxRetryMs = 20;
// Longest wait for room in the output queue before a write gives up silently.
constexpr int WriteRoomMs = 3000;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Leaves `speed` untouched when it returns false, which lets Open keep its preset value.
bool BaudToSpeed(int baud, speed_t& speed)
{
    switch (baud) {
    case 1200:
        speed = B1200;
        return true;
    case 2400:
        speed = B2400;
        return true;
    case 4800:
        speed = B4800;
        return true;
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    case 230400:
        speed = B230400;
        return true;
    default:
        return false;
    }
}

std::string PortLabel(int portNum) { return "COM" + std::to_string(portNum); }

// A scaled delay below 1 is raised to 1 ms, because a zero-interval timer fires on every pass of
// the event loop.
int AtLeastOneMs(int programMs) { return std::max(1, ScaledMs(programMs)); }

// Marks a handler call in progress and restores the earlier state after it, so
// events never nest and a handler may close the port under its own event.
class HandlerScope
{
public:
    // m_outer copies the flag before the body sets it, so a scope opened inside another handler
    // leaves the flag set when it ends.
    explicit HandlerScope(bool& flag) : m_flag(flag), m_outer(flag) { m_flag = true; }
    ~HandlerScope() { m_flag = m_outer; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    bool& m_flag;
    bool m_outer;
};

} // namespace

std::string ComPortDevice(int portNum, bool usb)
{
    std::string key = "TESSIVAR_COM" + std::to_string(portNum);
    // The variable wins over the `usb` choice; one that is set but empty counts as unset.
    if (const char* set = std::getenv(key.c_str()); set != nullptr && *set != '\0')
        return set;
    // Port numbers start at 1 and device numbers at 0: port 3 becomes /dev/ttyS2.
    std::string index = std::to_string(portNum - 1);
    if (!usb)
        return "/dev/ttyS" + index;
    std::string usbDevice = "/dev/ttyUSB" + index;
    std::string acmDevice = "/dev/ttyACM" + index;
    // The ACM name is used only when it exists and the USB one does not. With neither present the
    // USB name is returned, and Open then reports the failure.
    if (!Exists(usbDevice) && Exists(acmDevice))
        return acmDevice;
    return usbDevice;
}

TVaComm::TVaComm() = default;

TVaComm::~TVaComm() { Close(); }

void TVaComm::SetPortNum(int portNum) { m_portNum = portNum; }
int TVaComm::PortNum() const { return m_portNum; }
void TVaComm::SetUsbPort(bool usb) { m_usb = usb; }
bool TVaComm::UsbPort() const { return m_usb; }
std::string TVaComm::DeviceName() const { return ComPortDevice(m_portNum, m_usb); }
int TVaComm::Baudrate() const { return m_baud; }
bool TVaComm::Active() const { return m_fd >= 0; }

void TVaComm::SetBaudrate(int baud)
{
    speed_t speed;
    if (!BaudToSpeed(baud, speed))
        throw EComPortError("Baud rate " + std::to_string(baud) + " is not supported");
    // On a closed port the rate is only stored, and Open applies it.
    if (m_fd >= 0) {
        termios tio{};
        // Starts from the port's present settings, so only the speed changes.
        if (::tcgetattr(m_fd, &tio) != 0 || ::cfsetispeed(&tio, speed) != 0 ||
            ::cfsetospeed(&tio, speed) != 0 || ::tcsetattr(m_fd, TCSANOW, &tio) != 0)
            throw EComPortError("Cannot set " + std::to_string(baud) + " baud on " + PortLabel(m_portNum) +
                                " (" + m_device + "): " + std::strerror(errno));
    }
    // Stored last, so a rate that is refused or cannot be set leaves the earlier one in
    // Baudrate().
    m_baud = baud;
}

void TVaComm::ApplyModemLine(int line, bool on)
{
    if (m_fd < 0)
        return;
    // Pseudo-terminals have no modem lines; the request then fails harmlessly.
    ::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

void TVaComm::SetDTR(bool on)
{
    // Kept even while the port is closed; Open applies the stored state of both lines.
    m_dtr = on;
    ApplyModemLine(TIOCM_DTR, on);
}

void TVaComm::SetRTS(bool on)
{
    m_rts = on;
    ApplyModemLine(TIOCM_RTS, on);
}

// Works on a local descriptor until the line is set up, and only then stores it in m_fd. A failure
// before that point leaves the object closed, and Open can be tried again.
void TVaComm::Open()
{
    std::string label = PortLabel(m_portNum);
    if (m_fd >= 0)
        throw EComPortError(label + " is already open");
    std::string device = DeviceName();
    // O_NOCTTY keeps the device from becoming the process's controlling terminal. O_NONBLOCK keeps
    // open from waiting for a carrier and reads and writes from blocking. O_CLOEXEC keeps the
    // descriptor out of programs started later.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because building the strings below may change errno.
        int error = errno;
        std::string where = label + " (" + device + ")";
        if (error == EACCES || error == EPERM)
            throw EComPortError("Cannot open " + where +
                                ": permission denied. On Linux the user must be a member "
                                "of the 'dialout' group to use serial ports.");
        if (error == ENOENT || error == ENODEV || error == ENXIO) {
            // DeviceName gave only one of the two USB names, so without an override the message
            // lists both that were tried.
            if (m_usb && std::getenv(("TESSIVAR_COM" + std::to_string(m_portNum)).c_str()) == nullptr)
                throw EComPortError("Cannot open " + label + ": no such device (/dev/ttyUSB" +
                                    std::to_string(m_portNum - 1) + " or /dev/ttyACM" +
                                    std::to_string(m_portNum - 1) + ")");
            throw EComPortError("Cannot open " + where + ": no such device");
        }
        if (error == EBUSY)
            throw EComPortError("Cannot open " + where + ": the port is in use");
        throw EComPortError("Cannot open " + where + ": " + std::strerror(error));
    }

    // Closes the descriptor itself, because m_fd is not set yet and Close() would do nothing.
    auto fail = [&](const std::string& why) {
        ::close(fd);
        throw EComPortError("Cannot open " + label + " (" + device + "): " + why);
    };
    termios tio{};
    // Doubles as the check that the path is a terminal device, as tcgetattr fails on anything
    // else.
    if (::tcgetattr(fd, &tio) != 0)
        fail("not a serial port");
    // A port has one user at a time.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        fail("the port is in use");
    ::ioctl(fd, TIOCEXCL);

    speed_t speed = B9600;
    BaudToSpeed(m_baud, speed);
    ::cfmakeraw(&tio);
    // CSIZE is a field of several bits, so it is cleared as a whole before CS8 is put in.
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    // CREAD turns the receiver on, and CLOCAL ignores the carrier line, so a cable without it
    // still works.
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    // With both at zero a read returns at once even when nothing waits, which is how ReadBuf finds
    // the end of the input.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        fail(std::string("cannot set the line parameters: ") + std::strerror(errno));
    ::tcflush(fd, TCIOFLUSH);

    // The object owns the descriptor from here on. ApplyModemLine does nothing while m_fd is
    // negative, so this must come before the two calls below.
    m_fd = fd;
    m_device = device;
    m_hungUp = false;
    // Counted here and in Close, so a handler that closes and reopens the port moves it by two,
    // say from 4 to 6, and ServiceInput sees the difference even though the port is open again.
    ++m_openCount;
    ApplyModemLine(TIOCM_DTR, m_dtr);
    ApplyModemLine(TIOCM_RTS, m_rts);

    int lines = 0;
    // A device that cannot report its lines fails here once, and ServiceLines then skips them. The
    // state read now is the baseline, so a DSR line already on raises no event.
    m_linesSupported = ::ioctl(m_fd, TIOCMGET, &lines) == 0;
    m_lastLines = lines;
    serial_icounter_struct counters{};
    m_countersSupported = ::ioctl(m_fd, TIOCGICOUNT, &counters) == 0;
    // Counts from before this Open are not reported as new errors. The order of the five entries
    // must match the arrays in ServiceLines.
    m_lastCounters[0] = counters.frame;
    m_lastCounters[1] = counters.parity;
    m_lastCounters[2] = counters.overrun;
    m_lastCounters[3] = counters.buf_overrun;
    m_lastCounters[4] = counters.brk;

    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    // The notifier is also the context of its connection, so the callback goes away with it; the
    // two timers do the same.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { ServiceInput(); });
    m_rearmTimer = std::make_unique<QTimer>();
    m_rearmTimer->setSingleShot(true);
    QObject::connect(m_rearmTimer.get(), &QTimer::timeout, m_rearmTimer.get(), [this] { RearmInput(); });
    m_lineTimer = std::make_unique<QTimer>();
    m_lineTimer->setInterval(AtLeastOneMs(LinePollMs));
    QObject::connect(m_lineTimer.get(), &QTimer::timeout, m_lineTimer.get(), [this] { ServiceLines(); });
    m_lineTimer->start();
}

void TVaComm::Close()
{
    // Makes a second Close harmless. The notifier and timers exist while m_fd is valid, so they
    // are used below without a check.
    if (m_fd < 0)
        return;
    // A handler may close the port from inside the very notifier or timer that
    // called it; those objects then go once the event is over.
    auto retire = [this](auto& object) {
        if (!object)
            return;
        if (m_inEvent)
            object.release()->deleteLater();
        else
            object.reset();
    };
    // Silenced before the descriptor closes: a retired notifier lives on until the event is over
    // and must not watch a number the system may hand out again.
    m_notifier->setEnabled(false);
    m_rearmTimer->stop();
    m_lineTimer->stop();
    retire(m_notifier);
    retire(m_rearmTimer);
    retire(m_lineTimer);
    ::close(m_fd);
    m_fd = -1;
    m_device.clear();
    m_hungUp = false;
    ++m_openCount;
}

void TVaComm::PurgeRead()
{
    if (m_fd < 0)
        return;
    ::tcflush(m_fd, TCIFLUSH);
    ReadText();
    // The flush discards bytes without counting them, so one is added here. ServiceInput then sees
    // a handler that only purged as having taken something, and listens again at once.
    ++m_consumed;
}

int TVaComm::InQueCount() const
{
    if (m_fd < 0)
        return 0;
    int count = 0;
    // A failed query counts as no bytes waiting.
    if (::ioctl(m_fd, FIONREAD, &count) != 0)
        return 0;
    return count;
}

int TVaComm::ReadBuf(void* buf, int max)
{
    if (m_fd < 0 || buf == nullptr || max <= 0)
        return 0;
    auto* bytes = static_cast<char*>(buf);
    int got = 0;
    // One read may return less than is waiting, so it repeats until `max` is reached or nothing is
    // left.
    while (got < max) {
        ssize_t n = ::read(m_fd, bytes + got, static_cast<size_t>(max - got));
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more waiting, or the device hung up (reported through OnError).
        break;
    }
    // ServiceInput compares this count before and after OnRxChar to see whether the handler read
    // anything.
    m_consumed += static_cast<unsigned long>(got);
    return got;
}

std::string TVaComm::ReadText()
{
    std::string text;
    char chunk[4096];
    // Ends on the first empty read: 10000 waiting bytes come as 4096, 4096 and 1808, then 0.
    for (;;) {
        int n = ReadBuf(chunk, static_cast<int>(sizeof chunk));
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    return text;
}

void TVaComm::WriteText(const std::string& text) { WriteBuf(text.data(), static_cast<int>(text.size())); }

void TVaComm::WriteBuf(const void* buf, int count)
{
    std::string label = PortLabel(m_portNum);
    if (m_fd < 0)
        throw EComPortError(label + " is not open");
    const auto* bytes = static_cast<const char*>(buf);
    int done = 0;
    // A write may take only part: if 6 of 10 bytes go, the next starts at offset 6 with 4 left.
    while (done < count) {
        ssize_t n = ::write(m_fd, bytes + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The output queue is full: wait for room. A write that never gets it
            // ends short without an error.
            pollfd p{m_fd, POLLOUT, 0};
            // The limit holds for each wait, not for the whole text, so a slow device that keeps
            // making room can take longer in total.
            int ready = ::poll(&p, 1, ScaledMs(WriteRoomMs));
            if (ready > 0 && (p.revents & POLLOUT) != 0)
                continue;
            if (ready > 0 && (p.revents & (POLLHUP | POLLERR)) != 0)
                throw EComPortError("Write error on " + label + " (" + m_device + "): the device hung up");
            return;
        }
        throw EComPortError("Write error on " + label + " (" + m_device + "): " + std::strerror(errno));
    }
}

void TVaComm::ServiceInput()
{
    // A handler that runs its own event loop can bring a timer or notifier back here; m_inEvent
    // keeps it from being called inside itself.
    if (m_fd < 0 || m_inEvent || m_hungUp)
        return;
    // A hang-up also wakes the notifier. Poll reports it without being asked, and the zero timeout
    // keeps the main thread from waiting.
    pollfd p{m_fd, POLLIN, 0};
    ::poll(&p, 1, 0);
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        RaiseError(CE_IOE);
        return;
    }
    int count = InQueCount();
    // The notifier would fire again for as long as bytes wait, so it rests while the handler runs
    // and each path below decides when it wakes.
    m_notifier->setEnabled(false);
    if (count <= 0) {
        m_rearmTimer->start(AtLeastOneMs(RxRetryMs));
        return;
    }
    // Both are taken before the call, since the handler may read, close or reopen the port.
    unsigned opened = m_openCount;
    unsigned long before = m_consumed;
    HandlerScope scope(m_inEvent);
    if (OnRxChar) {
        try {
            OnRxChar(count);
        } catch (...) {
            // The exception skips the code below, so listening is restored here or no more input
            // would be announced. A port closed or reopened by the handler is left alone.
            if (m_openCount == opened)
                RearmInput();
            throw;
        }
    }
    // After a close the notifier and timer are gone, and after a reopen the new ones are already
    // set up.
    if (m_openCount != opened)
        return;
    // A handler that took nothing is asked again a little later, not at once,
    // so unread bytes cannot spin the event loop.
    if (m_consumed == before)
        m_rearmTimer->start(AtLeastOneMs(RxRetryMs));
    else
        m_notifier->setEnabled(true);
}

void TVaComm::RearmInput()
{
    // The port may have hung up since the timer was started, and then the notifier must stay off.
    if (m_fd >= 0 && !m_hungUp && m_notifier)
        m_notifier->setEnabled(true);
}

void TVaComm::ServiceLines()
{
    if (m_fd < 0 || m_inEvent || m_hungUp)
        return;
    pollfd p{m_fd, POLLIN, 0};
    ::poll(&p, 1, 0);
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        RaiseError(CE_IOE);
        return;
    }
    if (m_countersSupported) {
        serial_icounter_struct c{};
        if (::ioctl(m_fd, TIOCGICOUNT, &c) == 0) {
            // The entries of `now`, `bits` and m_lastCounters belong together by position.
            int now[5] = {c.frame, c.parity, c.overrun, c.buf_overrun, c.brk};
            const int bits[5] = {CE_FRAME, CE_RXPARITY, CE_OVERRUN, CE_RXOVER, CE_BREAK};
            int errors = 0;
            for (int i = 0; i < 5; ++i) {
                // Any difference counts, and changes found in one look are joined: frame and
                // parity errors give 0x0008 | 0x0004 = 0x000C.
                if (now[i] != m_lastCounters[i])
                    errors |= bits[i];
                // Updated before the handler is called, so a change is reported once.
                m_lastCounters[i] = now[i];
            }
            if (errors != 0) {
                RaiseError(errors);
                // The handler may have closed the port. A DSR change is not lost, because
                // m_lastLines still holds the old state and the next look finds it.
                return;
            }
        }
    }
    if (m_linesSupported) {
        int lines = 0;
        // XOR leaves the bits that differ, and the mask keeps DSR alone, so changes of the other
        // lines raise nothing. A DSR pulse that comes and goes between two looks is not seen.
        if (::ioctl(m_fd, TIOCMGET, &lines) == 0 && ((lines ^ m_lastLines) & TIOCM_DSR) != 0) {
            m_lastLines = lines;
            SimulateDsrChange();
        }
    }
}

// The one way to OnError, for real faults and simulated ones. A hang-up stops the notifier and
// timers but leaves the descriptor open, so Active() stays true until Close.
void TVaComm::RaiseError(int errors)
{
    if (m_fd < 0)
        return;
    if ((errors & CE_IOE) != 0) {
        // A hang-up stays: stop listening, or the event would repeat forever.
        m_hungUp = true;
        m_notifier->setEnabled(false);
        m_rearmTimer->stop();
        m_lineTimer->stop();
    }
    // Set up after the hang-up state, so OnError may close and reopen the port, and Open's reset
    // of m_hungUp is not undone afterwards.
    HandlerScope scope(m_inEvent);
    if (OnError)
        OnError(errors);
}

// Also the path a real DSR change takes from ServiceLines. It does not touch m_lastLines, so a
// simulated change does not hide a later real one.
void TVaComm::SimulateDsrChange()
{
    if (m_fd < 0)
        return;
    HandlerScope scope(m_inEvent);
    if (OnDsr)
        OnDsr();
}

// Takes the same path as a real fault, so passing CE_IOE also stops listening until the port is
// closed and opened again.
void TVaComm::SimulateLineError(int errors) { RaiseError(errors); }
