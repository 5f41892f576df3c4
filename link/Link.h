// The one interface every exchange with the instrument goes through, whatever the
// link: one implementation per link kind over the serial port, the TCP client and
// the GPIB binding, made once when the connection panel opens a link.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class TVaComm;
class TIdTCPClient;
class TIdThreadComponent;

// One read on the link. `Failed` is a read the link itself refused (a GPIB error or
// time-out); `Text` is what came all the same.
struct TLinkRead {
    bool Failed = false;
    std::string Text;
};

// The connection panel's choices that the status line names.
struct TLinkPanel {
    int BaudRateIndex = 0;
    std::string LanAddress;
    std::string LanPort;
    std::string GpibAddress;
};

// The pauses of the error-queue exchange, which writes raw and waits per link
// (program milliseconds).
struct TErrorQueuePauses {
    int AfterQuery = 0;           // before the first answer is read
    int InResend = 0;             // after each of the two writes of a resend
    int AnswerWait = 0;           // how long a read waits for the answer to come
    bool ClearAfterClear = false; // the input is dropped again between "*CLS" and the query
};

class TLink
{
public:
    virtual ~TLink() = default;

    // The `IOType` of the link.
    virtual int IoType() const = 0;
    // The send path's test: the serial port is open, the TCP client connected, the
    // GPIB device answers its local call with CMPL alone.
    virtual bool IsUp() = 0;
    // The test before the shutdown commands; on GPIB it puts the device on-line again.
    virtual bool IsUpToLeave() = 0;
    // Drops input left from earlier exchanges (the GPIB bus keeps none).
    virtual void ClearInput() = 0;
    // Writes one command line of the send path, after dropping stale input where the
    // link keeps it; the TCP client appends its own CR LF. False when the link refused it.
    virtual bool WriteCommand(const std::string& line) = 0;
    // Writes the text as it stands.
    virtual void WriteRaw(const std::string& text) = 0;
    // One read: what the serial port holds now, what reaches the TCP client within
    // waitMs, or one device read of area.size() bytes into area (GPIB, zeroed first).
    virtual TLinkRead ReadOnce(std::span<std::uint8_t> area, int waitMs) = 0;
    // The status line once the link is off-line.
    virtual std::string OffLineText() const = 0;
    // Gives the instrument back when the program goes off-line (GPIB); the serial port
    // and the TCP connection stay open.
    virtual void Release() = 0;
    // Closes the link when the program ends.
    virtual void Close() = 0;
    // The thread that reads the poll replies of a run; none where the replies arrive
    // as events of the serial port.
    virtual TIdThreadComponent* Reader() const = 0;
    // The link's part of the status line after a connection.
    virtual std::string SummaryPart(const TLinkPanel& panel) const = 0;
    virtual TErrorQueuePauses ErrorQueuePauses() const = 0;
};

// The transports the links are made over; they belong to the main window.
struct TLinkTransports {
    TVaComm& Serial;
    TIdTCPClient& Tcp;
    // The GPIB device descriptor the connection panel opened.
    const int& GpibDevice;
    TIdThreadComponent& GpibReader;
    TIdThreadComponent& LanReader;
};

// The link of an `IOType`, or none for a value that names no link.
std::unique_ptr<TLink> MakeLink(int ioType, const TLinkTransports& transports);
