// The serial-port component: a tty opened raw at 8N1 with no flow control, read
// without waiting, and its events raised from the main thread's event loop.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QSocketNotifier;
class QTimer;

// Error bits passed to OnError, one per kind of receive or device fault.
enum : int {
    CE_RXOVER = 0x0001,
    CE_OVERRUN = 0x0002,
    CE_RXPARITY = 0x0004,
    CE_FRAME = 0x0008,
    CE_BREAK = 0x0010,
    CE_IOE = 0x0400, // the device hung up or failed (USB adapter pulled, pty closed)
};

// Raised by Open, SetBaudrate and the writes; the text names the port and its device.
class EComPortError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The device behind port n ("COM n"): $TESSIVAR_COM<n> when set; otherwise
// /dev/ttyS<n-1> for RS-232, and /dev/ttyUSB<n-1>, else /dev/ttyACM<n-1>, for USB.
std::string ComPortDevice(int portNum, bool usb);

class TVaComm
{
public:
    TVaComm();
    ~TVaComm();
    TVaComm(const TVaComm&) = delete;
    TVaComm& operator=(const TVaComm&) = delete;

    // Port number 1.. ; takes effect at the next Open.
    void SetPortNum(int portNum);
    int PortNum() const;
    // USB virtual COM port (ttyUSB/ttyACM) instead of an RS-232 port (ttyS).
    void SetUsbPort(bool usb);
    bool UsbPort() const;
    // The device the next Open uses.
    std::string DeviceName() const;

    // 9600, 19200, 38400, 57600 or 115200 (also 1200-4800 and 230400); applied at
    // once when open. Any other value raises EComPortError and changes nothing.
    void SetBaudrate(int baud);
    int Baudrate() const;
    // Modem control lines; both on at every Open. Devices without them (ptys) ignore them.
    void SetDTR(bool on);
    void SetRTS(bool on);

    // Opens the device raw, 8 data bits, no parity, 1 stop bit, no flow control.
    // Raises EComPortError when it cannot (no such device, in use, no permission).
    // Main thread only: the events are tied to its event loop.
    void Open();
    void Close();
    bool Active() const;

    // Drops every byte waiting in the input queue.
    void PurgeRead();
    // Bytes waiting in the input queue.
    int InQueCount() const;
    // All bytes waiting now, without waiting for more (empty when none).
    std::string ReadText();
    // At most max waiting bytes into buf, without waiting; returns how many.
    int ReadBuf(void* buf, int max);
    // Writes everything; raises EComPortError on a write error or a closed port.
    void WriteText(const std::string& text);
    void WriteBuf(const void* buf, int count);

    // Events, raised only from the main thread's event loop (never while the main
    // thread sleeps; bytes wait in the kernel meanwhile), one at a time.
    // Characters are waiting; count is how many. The handler reads them.
    std::function<void(int count)> OnRxChar;
    // The DSR line changed.
    std::function<void()> OnDsr;
    // A line error or hang-up; errors holds CE_* bits.
    std::function<void(int errors)> OnError;

    // Test hooks for signals a pseudo-terminal cannot make: raise the event now,
    // as the port would, when the port is open (main thread).
    void SimulateDsrChange();
    void SimulateLineError(int errors);

private:
    void ServiceInput();
    void ServiceLines();
    void RaiseError(int errors);
    void ApplyModemLine(int line, bool on);
    void RearmInput();

    int m_portNum = 1;
    bool m_usb = false;
    int m_baud = 9600;
    bool m_dtr = true;
    bool m_rts = true;

    int m_fd = -1;
    std::string m_device;
    bool m_inEvent = false;
    bool m_hungUp = false;
    bool m_linesSupported = false;
    bool m_countersSupported = false;
    int m_lastLines = 0;
    int m_lastCounters[5] = {};
    unsigned long m_consumed = 0; // bytes taken by reads and purges, to tell a handler that read nothing
    unsigned m_openCount = 0;     // tells a handler that closed or reopened the port
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_lineTimer;
    std::unique_ptr<QTimer> m_rearmTimer;
};
