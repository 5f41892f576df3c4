// The serial port over a pseudo-terminal pair: raw 8N1 line, reads that return at
// once with what waits, bytes that pile up while the main thread sleeps, events
// only from the event loop, hang-up, device names and open failures.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "support/ScopedEnv.h"
#include "support/Wait.h"

namespace {

bool OnMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// The instrument's end of the line: the master of a pseudo-terminal whose slave
// stands in for the COM port.
class PtyPeer
{
public:
    PtyPeer()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slave = ::ptsname(m_master);
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPeer() { Close(); }

    const std::string& SlavePath() const { return m_slave; }
    // A short write fails the test, which then finds the bytes missing where it reads them.
    void Write(const std::string& bytes)
    {
        EXPECT_EQ(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the port wrote, read for a short while.
    std::string Read(size_t count, int limitMs = 2000)
    {
        std::string got;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (got.size() < count && std::chrono::steady_clock::now() < end)
            ReadSome(got, 10);
        ReadSome(got, 30);
        return got;
    }
    void Close()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    void ReadSome(std::string& got, int waitMs)
    {
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0 || (p.revents & POLLIN) == 0)
            return;
        char chunk[256];
        ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n > 0)
            got.append(chunk, static_cast<size_t>(n));
    }

    int m_master = -1;
    std::string m_slave;
};

class SerialPortTest : public ::testing::Test
{
protected:
    SerialPortTest() : m_env("TESSIVAR_COM7", pty.SlavePath()) {}
    void SetUp() override
    {
        ASSERT_FALSE(pty.SlavePath().empty());
        m_savedScale = TimeScale();
        com.SetPortNum(7);
    }
    void TearDown() override
    {
        com.OnRxChar = nullptr;
        com.OnError = nullptr;
        com.OnDsr = nullptr;
        com.Close();
        SetTimeScale(m_savedScale);
    }

    PtyPeer pty;
    ScopedEnv m_env;
    TVaComm com;
    double m_savedScale = 1;
};

} // namespace

TEST_F(SerialPortTest, OpensTheMappedDeviceRaw8N1AndCloses)
{
    EXPECT_EQ(com.DeviceName(), pty.SlavePath());
    com.SetBaudrate(115200);
    com.Open();
    EXPECT_TRUE(com.Active());
    com.SetDTR(true); // no modem lines on a pty: harmless
    com.SetRTS(true);

    int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        termios tio{};
        ASSERT_EQ(::tcgetattr(fd, &tio), 0);
        EXPECT_EQ(tio.c_cflag & CSIZE, unsigned(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP), 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(::cfgetispeed(&tio), speed_t(B115200));
        com.SetBaudrate(19200);
        ASSERT_EQ(::tcgetattr(fd, &tio), 0);
        EXPECT_EQ(::cfgetospeed(&tio), speed_t(B19200));
        ::close(fd);
    }
    EXPECT_THROW(com.SetBaudrate(12345), EComPortError);
    EXPECT_EQ(com.Baudrate(), 19200);

    // One user at a time.
    TVaComm other;
    other.SetPortNum(7);
    try {
        other.Open();
        ADD_FAILURE() << "a second open of the same port succeeded";
    } catch (const EComPortError& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }

    com.Close();
    EXPECT_FALSE(com.Active());
    EXPECT_THROW(com.WriteText("*CLS\r\n"), EComPortError);
    EXPECT_EQ(com.ReadText(), "");
    com.Open();
    EXPECT_TRUE(com.Active());
}

// Every byte value passes both ways untranslated, with no echo.
TEST_F(SerialPortTest, BytesPassUntouchedBothWays)
{
    com.Open();
    std::string in("A\r\nB\x03\x1a\x11\x13\x7f\xff\n\r", 13);
    in.push_back('\0');
    pty.Write(in);
    ASSERT_TRUE(WaitWithoutEvents([&] { return com.InQueCount() >= int(in.size()); }));
    EXPECT_EQ(com.ReadText(), in);
    EXPECT_EQ(pty.Read(1, 50), ""); // nothing echoed

    std::string out("*IDN?\r\n\x00\xfe\n", 10);
    com.WriteText(out);
    EXPECT_EQ(pty.Read(out.size()), out);
}

// Reads take what waits and never wait for more.
TEST_F(SerialPortTest, ReadsReturnWhatWaitsNow)
{
    com.Open();
    char buf[16];
    EXPECT_EQ(com.InQueCount(), 0);
    EXPECT_EQ(com.ReadText(), "");
    EXPECT_EQ(com.ReadBuf(buf, sizeof buf), 0);

    pty.Write("0123456789");
    ASSERT_TRUE(WaitWithoutEvents([&] { return com.InQueCount() == 10; }));
    ASSERT_EQ(com.ReadBuf(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(com.InQueCount(), 6);
    EXPECT_EQ(com.ReadText(), "456789");
    EXPECT_EQ(com.ReadText(), "");

    pty.Write("stale reply\r\n");
    ASSERT_TRUE(WaitWithoutEvents([&] { return com.InQueCount() == 13; }));
    com.PurgeRead();
    EXPECT_EQ(com.InQueCount(), 0);
    EXPECT_EQ(com.ReadText(), "");
}

// The program sleeps after a command and then reads: the reply must be waiting
// in the kernel, and no event may have taken it during the sleep.
TEST_F(SerialPortTest, BytesSentWhileTheMainThreadSleepsAreReadAfterwards)
{
    SetTimeScale(1);
    com.Open();
    int events = 0;
    com.OnRxChar = [&](int) {
        ++events;
        com.ReadText();
    };
    std::thread instrument([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pty.Write("1.000,");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pty.Write("2.000\r\n");
    });
    Sleep(150);
    instrument.join();
    ASSERT_TRUE(WaitWithoutEvents([&] { return com.InQueCount() == 13; }));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(com.ReadText(), "1.000,2.000\r\n");
}

TEST_F(SerialPortTest, ReceivedCharactersEventRunsFromTheEventLoop)
{
    com.Open();
    std::string got;
    bool allOnMain = true;
    bool countsRight = true;
    com.OnRxChar = [&](int count) {
        allOnMain = allOnMain && OnMainThread();
        countsRight = countsRight && count > 0 && count <= com.InQueCount();
        got += com.ReadText();
    };
    pty.Write("HELLO");
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= 5; }));
    pty.Write(", WORLD\r\n");
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= 14; }));
    EXPECT_EQ(got, "HELLO, WORLD\r\n");
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(countsRight);
}

// A handler that leaves the bytes unread is asked again only now and then; the
// bytes stay for a later synchronous read.
TEST_F(SerialPortTest, HandlerThatReadsNothingDoesNotSpinAndLosesNothing)
{
    SetTimeScale(1);
    com.Open();
    int calls = 0;
    com.OnRxChar = [&](int) { ++calls; };
    pty.Write("*IDN reply\r\n");
    PumpEvents(200);
    EXPECT_GE(calls, 1);
    EXPECT_LT(calls, 40);
    EXPECT_EQ(com.ReadText(), "*IDN reply\r\n");
}

// The receiver may close the port inside its own event, and open it again.
TEST_F(SerialPortTest, HandlerMayCloseThePortInsideItsEvent)
{
    com.Open();
    int calls = 0;
    com.OnRxChar = [&](int) {
        ++calls;
        com.Close();
    };
    pty.Write("x");
    ASSERT_TRUE(WaitUntil([&] { return calls == 1; }));
    PumpEvents(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(com.Active());

    std::string got;
    com.OnRxChar = [&](int) { got += com.ReadText(); };
    com.Open();
    pty.Write("again");
    ASSERT_TRUE(WaitUntil([&] { return got == "again"; }));
}

// The other end going away is a line error, raised once; writes then fail.
// The read notifier sees the hang-up at once: no look at the lines comes in this test's time.
TEST_F(SerialPortTest, HangUpRaisesTheErrorEventOnce)
{
    SetTimeScale(1000);
    com.Open();
    int errors = 0;
    int bits = 0;
    bool onMain = true;
    int rx = 0;
    com.OnError = [&](int e) {
        ++errors;
        bits = e;
        onMain = OnMainThread();
    };
    com.OnRxChar = [&](int) { ++rx; };
    pty.Close();
    ASSERT_TRUE(WaitUntil([&] { return errors > 0; }));
    EXPECT_NE(bits & CE_IOE, 0);
    EXPECT_TRUE(onMain);
    PumpEvents(100);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(rx, 0);
    EXPECT_TRUE(com.Active()); // open until the program closes it
    EXPECT_THROW(com.WriteText("*CLS\r\n"), EComPortError);
    EXPECT_EQ(com.ReadText(), "");
}

// Signals a pty cannot carry come through the test hooks, only while open; a
// line error that is not a hang-up leaves the port receiving.
TEST_F(SerialPortTest, DsrAndLineErrorHooksRaiseTheEventsAsThePortWould)
{
    int dsr = 0;
    int errors = 0;
    int bits = 0;
    std::string got;
    com.OnDsr = [&] { ++dsr; };
    com.OnError = [&](int e) {
        ++errors;
        bits = e;
    };
    com.OnRxChar = [&](int) { got += com.ReadText(); };
    com.SimulateDsrChange();
    com.SimulateLineError(CE_FRAME);
    EXPECT_EQ(dsr, 0);
    EXPECT_EQ(errors, 0);

    com.Open();
    com.SimulateDsrChange();
    EXPECT_EQ(dsr, 1);
    com.SimulateLineError(CE_FRAME | CE_RXPARITY);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(bits, CE_FRAME | CE_RXPARITY);
    pty.Write("still here");
    ASSERT_TRUE(WaitUntil([&] { return got == "still here"; }));
}

TEST(SerialPortDevice, PortNumbersMapToDevices)
{
    ScopedEnv com3("TESSIVAR_COM3", std::nullopt);
    EXPECT_EQ(ComPortDevice(3, false), "/dev/ttyS2");
    EXPECT_EQ(ComPortDevice(1, false), "/dev/ttyS0");
    if (::access("/dev/ttyUSB2", F_OK) != 0 && ::access("/dev/ttyACM2", F_OK) != 0) {
        EXPECT_EQ(ComPortDevice(3, true), "/dev/ttyUSB2");
    }
    {
        ScopedEnv set("TESSIVAR_COM3", std::string("/tmp/some-pty"));
        EXPECT_EQ(ComPortDevice(3, false), "/tmp/some-pty");
        EXPECT_EQ(ComPortDevice(3, true), "/tmp/some-pty");
    }
}

TEST(SerialPortDevice, OpenFailuresNameThePortAndDevice)
{
    QTemporaryDir dir;
    std::string plainFile = dir.filePath("not-a-tty").toStdString();
    ::close(::open(plainFile.c_str(), O_CREAT | O_WRONLY, 0644));

    struct Case {
        std::optional<std::string> device;
        bool usb;
        std::string says;
    };
    const Case cases[] = {
        {std::string("/nonexistent/ttyX9"), false, "Cannot open COM9 (/nonexistent/ttyX9): no such device"},
        {plainFile, false, "Cannot open COM9 (" + plainFile + "): not a serial port"},
        {std::nullopt, false, "Cannot open COM9 (/dev/ttyS8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ScopedEnv env("TESSIVAR_COM9", c.device);
        TVaComm com;
        com.SetPortNum(9);
        com.SetUsbPort(c.usb);
        try {
            com.Open();
            ADD_FAILURE() << "opened";
        } catch (const EComPortError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
        EXPECT_FALSE(com.Active());
    }

    if (::access("/dev/ttyUSB29", F_OK) != 0 && ::access("/dev/ttyACM29", F_OK) != 0) {
        ScopedEnv env("TESSIVAR_COM30", std::nullopt);
        TVaComm usb;
        usb.SetPortNum(30);
        usb.SetUsbPort(true);
        try {
            usb.Open();
            ADD_FAILURE() << "opened";
        } catch (const EComPortError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open COM30: no such device (/dev/ttyUSB29 or /dev/ttyACM29)");
        }
    }
}

// A device the user may not open: the text says why and what to do about it.
TEST(SerialPortDevice, PermissionFailureNamesTheDeviceAndTheDialoutGroup)
{
    QTemporaryDir dir;
    ::chmod(dir.path().toLocal8Bit().constData(), 0755);
    std::string device = dir.filePath("ttyLocked").toStdString();
    ::close(::open(device.c_str(), O_CREAT | O_WRONLY, 0600));
    ::chmod(device.c_str(), 0);
    ScopedEnv env("TESSIVAR_COM4", device);

    TVaComm com;
    com.SetPortNum(4);
    std::string text;
    // As root the check would pass; look at the file as an ordinary user would,
    // on this thread only.
    bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    try {
        com.Open();
    } catch (const EComPortError& e) {
        text = e.what();
    }
    if (root)
        ::setfsuid(0);
    EXPECT_FALSE(com.Active());
    EXPECT_NE(text.find("COM4 (" + device + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("permission denied"), std::string::npos) << text;
    EXPECT_NE(text.find("'dialout' group"), std::string::npos) << text;
}
