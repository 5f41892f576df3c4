// The TCP client and its I/O handler: an IPv4 connection on a plain socket that
// the main thread and one reader thread use in turn.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

class QObject;
class QSocketNotifier;
class QTimer;
class TIdTCPClient;

// Raised by Connect (refused, timed out, bad address or port), by the writes on a
// closed or failed connection, and by ReadString when the data does not come.
class ETcpError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The client's reading and writing side. Each call is safe from either thread;
// the two threads take turns, never reading at the same time.
class TTcpIo
{
public:
    // The input buffer: bytes moved from the socket by CheckForDataOnSource and
    // not yet taken.
    void InputBufferClear();
    bool InputBufferIsEmpty() const;
    int InputBufferSize() const;
    // Takes the whole input buffer.
    std::string InputBufferAsString();

    // Writes the text as it stands.
    void Write(const std::string& text);
    // Writes the text followed by its own CR LF, in a single write.
    void WriteLn(const std::string& text);

    // Waits up to timeoutMs (program time) for data and moves all that has
    // arrived into the input buffer. Returns quietly on a time-out and on a
    // closed connection (whose end reaches OnDisconnected).
    void CheckForDataOnSource(int timeoutMs);
    // Takes count bytes from the input buffer, waiting up to the client's read
    // time-out for the rest; raises ETcpError when they do not come.
    std::string ReadString(int count);

    // Ends the connection politely (our side sends its end); the client is then
    // no longer connected and Disconnect completes the close.
    void CloseGracefully();

private:
    friend class TIdTCPClient;
    explicit TTcpIo(TIdTCPClient& client) : m_client(client) {}
    TIdTCPClient& m_client;
};

class TIdTCPClient
{
public:
    // Create on the main thread: the end-of-connection notice is delivered there.
    TIdTCPClient();
    ~TIdTCPClient();
    TIdTCPClient(const TIdTCPClient&) = delete;
    TIdTCPClient& operator=(const TIdTCPClient&) = delete;

    // An IPv4 address in dotted decimal; names are not looked up.
    void SetHost(const std::string& host);
    const std::string& Host() const;
    // 1 to 65535; any other number fails the connect (it is never wrapped).
    void SetPort(int port);
    int Port() const;
    // Program milliseconds; 5000 each by default.
    void SetConnectTimeout(int ms);
    int ConnectTimeout() const;
    void SetReadTimeout(int ms);
    int ReadTimeout() const;

    // Connects within ConnectTimeout and raises OnConnected; raises ETcpError with
    // the reason on a refusal, a time-out or a bad address. Main thread.
    void Connect();
    // Up and not closed by either side. Looking does not take any data.
    bool Connected() const;
    // Closes the connection and raises OnDisconnected (on the main thread) once;
    // nothing when not connected.
    void Disconnect();

    TTcpIo& Io();

    // Raised on the main thread.
    std::function<void()> OnConnected;
    // Raised on the main thread, once per connection: by Disconnect, or queued to
    // the event loop when either thread finds the peer gone, also without any
    // read (the main thread's read notifier sees the end of the stream; it takes
    // no data, and bytes left for a reader make it look again a second later).
    std::function<void()> OnDisconnected;

private:
    friend class TTcpIo;
    struct Socket;
    std::shared_ptr<Socket> Current() const;
    void NoticeClosed(const std::shared_ptr<Socket>& socket) const;
    void FinishClosed(const std::shared_ptr<Socket>& socket);
    // The watch for a connection closed by the peer (main thread).
    void StartWatch(const std::shared_ptr<Socket>& socket);
    void StopWatch();
    void WatchConnection();
    void RearmWatch();
    bool PeerGone(const std::shared_ptr<Socket>& socket) const;
    void WriteBytes(const char* data, size_t size);

    std::string m_host;
    int m_port = 23;
    int m_connectTimeout = 5000;
    int m_readTimeout = 5000;

    // Guards the socket pointer and the input buffer, never held across a wait.
    mutable std::mutex m_mutex;
    std::shared_ptr<Socket> m_socket;
    std::string m_input;

    TTcpIo m_io;
    std::unique_ptr<QObject> m_mainContext; // where queued notices run
    std::unique_ptr<QSocketNotifier> m_watch;
    std::shared_ptr<Socket> m_watched; // keeps the descriptor open while the notifier watches it
    std::unique_ptr<QTimer> m_rearmTimer;
    bool m_inWatch = false;
};
