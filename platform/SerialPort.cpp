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

// Program time between looks at the modem lines, line-error counters and hang-up.
constexpr int LinePollMs = 100;
// Program time before a handler that left its bytes unread is called again.
constexpr int RxRetryMs = 20;
// Longest wait for room in the output queue before a write gives up silently.
constexpr int WriteRoomMs = 3000;

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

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

int AtLeastOneMs(int programMs) { return std::max(1, ScaledMs(programMs)); }

// Marks a handler call in progress and restores the earlier state after it, so
// events never nest and a handler may close the port under its own event.
class HandlerScope
{
public:
    explicit HandlerScope(bool& flag) : flag_(flag), outer_(flag) { flag_ = true; }
    ~HandlerScope() { flag_ = outer_; }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    bool& flag_;
    bool outer_;
};

} // namespace

std::string ComPortDevice(int portNum, bool usb)
{
    std::string key = "TESSIVAR_COM" + std::to_string(portNum);
    if (const char* set = std::getenv(key.c_str()); set != nullptr && *set != '\0')
        return set;
    std::string index = std::to_string(portNum - 1);
    if (!usb)
        return "/dev/ttyS" + index;
    std::string usbDevice = "/dev/ttyUSB" + index;
    std::string acmDevice = "/dev/ttyACM" + index;
    if (!Exists(usbDevice) && Exists(acmDevice))
        return acmDevice;
    return usbDevice;
}

TVaComm::TVaComm() = default;

TVaComm::~TVaComm() { Close(); }

void TVaComm::SetPortNum(int portNum) { portNum_ = portNum; }
int TVaComm::PortNum() const { return portNum_; }
void TVaComm::SetUsbPort(bool usb) { usb_ = usb; }
bool TVaComm::UsbPort() const { return usb_; }
std::string TVaComm::DeviceName() const { return ComPortDevice(portNum_, usb_); }
int TVaComm::Baudrate() const { return baud_; }
bool TVaComm::Active() const { return fd_ >= 0; }

void TVaComm::SetBaudrate(int baud)
{
    speed_t speed;
    if (!BaudToSpeed(baud, speed))
        throw EComPortError("Baud rate " + std::to_string(baud) + " is not supported");
    if (fd_ >= 0) {
        termios tio{};
        if (::tcgetattr(fd_, &tio) != 0 || ::cfsetispeed(&tio, speed) != 0 ||
            ::cfsetospeed(&tio, speed) != 0 || ::tcsetattr(fd_, TCSANOW, &tio) != 0)
            throw EComPortError("Cannot set " + std::to_string(baud) + " baud on " + PortLabel(portNum_) +
                                " (" + device_ + "): " + std::strerror(errno));
    }
    baud_ = baud;
}

void TVaComm::ApplyModemLine(int line, bool on)
{
    if (fd_ < 0)
        return;
    // Pseudo-terminals have no modem lines; the request then fails harmlessly.
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &line);
}

void TVaComm::SetDTR(bool on)
{
    dtr_ = on;
    ApplyModemLine(TIOCM_DTR, on);
}

void TVaComm::SetRTS(bool on)
{
    rts_ = on;
    ApplyModemLine(TIOCM_RTS, on);
}

void TVaComm::Open()
{
    std::string label = PortLabel(portNum_);
    if (fd_ >= 0)
        throw EComPortError(label + " is already open");
    std::string device = DeviceName();
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        std::string where = label + " (" + device + ")";
        if (error == EACCES || error == EPERM)
            throw EComPortError("Cannot open " + where +
                                ": permission denied. On Linux the user must be a member "
                                "of the 'dialout' group to use serial ports.");
        if (error == ENOENT || error == ENODEV || error == ENXIO) {
            if (usb_ && std::getenv(("TESSIVAR_COM" + std::to_string(portNum_)).c_str()) == nullptr)
                throw EComPortError("Cannot open " + label + ": no such device (/dev/ttyUSB" +
                                    std::to_string(portNum_ - 1) + " or /dev/ttyACM" +
                                    std::to_string(portNum_ - 1) + ")");
            throw EComPortError("Cannot open " + where + ": no such device");
        }
        if (error == EBUSY)
            throw EComPortError("Cannot open " + where + ": the port is in use");
        throw EComPortError("Cannot open " + where + ": " + std::strerror(error));
    }

    auto fail = [&](const std::string& why) {
        ::close(fd);
        throw EComPortError("Cannot open " + label + " (" + device + "): " + why);
    };
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        fail("not a serial port");
    // One user at a time, as a COM port is on the original platform.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        fail("the port is in use");
    ::ioctl(fd, TIOCEXCL);

    speed_t speed = B9600;
    BaudToSpeed(baud_, speed);
    ::cfmakeraw(&tio);
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        fail(std::string("cannot set the line parameters: ") + std::strerror(errno));
    ::tcflush(fd, TCIOFLUSH);

    fd_ = fd;
    device_ = device;
    hungUp_ = false;
    ++openCount_;
    ApplyModemLine(TIOCM_DTR, dtr_);
    ApplyModemLine(TIOCM_RTS, rts_);

    int lines = 0;
    linesSupported_ = ::ioctl(fd_, TIOCMGET, &lines) == 0;
    lastLines_ = lines;
    serial_icounter_struct counters{};
    countersSupported_ = ::ioctl(fd_, TIOCGICOUNT, &counters) == 0;
    lastCounters_[0] = counters.frame;
    lastCounters_[1] = counters.parity;
    lastCounters_[2] = counters.overrun;
    lastCounters_[3] = counters.buf_overrun;
    lastCounters_[4] = counters.brk;

    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { ServiceInput(); });
    rearmTimer_ = std::make_unique<QTimer>();
    rearmTimer_->setSingleShot(true);
    QObject::connect(rearmTimer_.get(), &QTimer::timeout, rearmTimer_.get(), [this] { RearmInput(); });
    lineTimer_ = std::make_unique<QTimer>();
    lineTimer_->setInterval(AtLeastOneMs(LinePollMs));
    QObject::connect(lineTimer_.get(), &QTimer::timeout, lineTimer_.get(), [this] { ServiceLines(); });
    lineTimer_->start();
}

void TVaComm::Close()
{
    if (fd_ < 0)
        return;
    // A handler may close the port from inside the very notifier or timer that
    // called it; those objects then go once the event is over.
    auto retire = [this](auto& object) {
        if (!object)
            return;
        if (inEvent_)
            object.release()->deleteLater();
        else
            object.reset();
    };
    notifier_->setEnabled(false);
    rearmTimer_->stop();
    lineTimer_->stop();
    retire(notifier_);
    retire(rearmTimer_);
    retire(lineTimer_);
    ::close(fd_);
    fd_ = -1;
    device_.clear();
    hungUp_ = false;
    ++openCount_;
}

void TVaComm::PurgeRead()
{
    if (fd_ < 0)
        return;
    ::tcflush(fd_, TCIFLUSH);
    ReadText();
    ++consumed_;
}

int TVaComm::InQueCount() const
{
    if (fd_ < 0)
        return 0;
    int count = 0;
    if (::ioctl(fd_, FIONREAD, &count) != 0)
        return 0;
    return count;
}

int TVaComm::ReadBuf(void* buf, int max)
{
    if (fd_ < 0 || buf == nullptr || max <= 0)
        return 0;
    auto* bytes = static_cast<char*>(buf);
    int got = 0;
    while (got < max) {
        ssize_t n = ::read(fd_, bytes + got, static_cast<size_t>(max - got));
        if (n > 0) {
            got += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more waiting, or the device hung up (reported through OnError).
        break;
    }
    consumed_ += static_cast<unsigned long>(got);
    return got;
}

std::string TVaComm::ReadText()
{
    std::string text;
    char chunk[4096];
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
    std::string label = PortLabel(portNum_);
    if (fd_ < 0)
        throw EComPortError(label + " is not open");
    const auto* bytes = static_cast<const char*>(buf);
    int done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, bytes + done, static_cast<size_t>(count - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The output queue is full: wait for room. A write that never gets it
            // ends short without an error, as the original component's did.
            pollfd p{fd_, POLLOUT, 0};
            int ready = ::poll(&p, 1, ScaledMs(WriteRoomMs));
            if (ready > 0 && (p.revents & POLLOUT) != 0)
                continue;
            if (ready > 0 && (p.revents & (POLLHUP | POLLERR)) != 0)
                throw EComPortError("Write error on " + label + " (" + device_ + "): the device hung up");
            return;
        }
        throw EComPortError("Write error on " + label + " (" + device_ + "): " + std::strerror(errno));
    }
}

void TVaComm::ServiceInput()
{
    if (fd_ < 0 || inEvent_ || hungUp_)
        return;
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, 0);
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        RaiseError(CE_IOE);
        return;
    }
    int count = InQueCount();
    notifier_->setEnabled(false);
    if (count <= 0) {
        rearmTimer_->start(AtLeastOneMs(RxRetryMs));
        return;
    }
    unsigned opened = openCount_;
    unsigned long before = consumed_;
    HandlerScope scope(inEvent_);
    if (OnRxChar) {
        try {
            OnRxChar(count);
        } catch (...) {
            if (openCount_ == opened)
                RearmInput();
            throw;
        }
    }
    if (openCount_ != opened)
        return;
    // A handler that took nothing is asked again a little later, not at once,
    // so unread bytes cannot spin the event loop.
    if (consumed_ == before)
        rearmTimer_->start(AtLeastOneMs(RxRetryMs));
    else
        notifier_->setEnabled(true);
}

void TVaComm::RearmInput()
{
    if (fd_ >= 0 && !hungUp_ && notifier_)
        notifier_->setEnabled(true);
}

void TVaComm::ServiceLines()
{
    if (fd_ < 0 || inEvent_ || hungUp_)
        return;
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, 0);
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        RaiseError(CE_IOE);
        return;
    }
    if (countersSupported_) {
        serial_icounter_struct c{};
        if (::ioctl(fd_, TIOCGICOUNT, &c) == 0) {
            int now[5] = {c.frame, c.parity, c.overrun, c.buf_overrun, c.brk};
            const int bits[5] = {CE_FRAME, CE_RXPARITY, CE_OVERRUN, CE_RXOVER, CE_BREAK};
            int errors = 0;
            for (int i = 0; i < 5; ++i) {
                if (now[i] != lastCounters_[i])
                    errors |= bits[i];
                lastCounters_[i] = now[i];
            }
            if (errors != 0) {
                RaiseError(errors);
                return;
            }
        }
    }
    if (linesSupported_) {
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) == 0 && ((lines ^ lastLines_) & TIOCM_DSR) != 0) {
            lastLines_ = lines;
            SimulateDsrChange();
        }
    }
}

void TVaComm::RaiseError(int errors)
{
    if (fd_ < 0)
        return;
    if ((errors & CE_IOE) != 0) {
        // A hang-up stays: stop listening, or the event would repeat forever.
        hungUp_ = true;
        notifier_->setEnabled(false);
        rearmTimer_->stop();
        lineTimer_->stop();
    }
    HandlerScope scope(inEvent_);
    if (OnError)
        OnError(errors);
}

void TVaComm::SimulateDsrChange()
{
    if (fd_ < 0)
        return;
    HandlerScope scope(inEvent_);
    if (OnDsr)
        OnDsr();
}

void TVaComm::SimulateLineError(int errors) { RaiseError(errors); }
