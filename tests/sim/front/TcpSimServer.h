// The instrument on a TCP port of the loopback interface, one client at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "core/Instrument.h"
#include "front/SimServer.h"

namespace sim {

class TcpSimServer : public SimServer
{
public:
    // Port 0 takes any free port; Port() tells which after Start.
    explicit TcpSimServer(Instrument& instrument, int port = 0);
    ~TcpSimServer() override;

    bool Start() override;
    void Stop() override;
    std::string Where() const override;
    int Port() const { return m_port; }

    bool ClientConnected() const { return m_connected; }
    int Accepted() const { return m_accepted; }
    int ClosedByPeer() const { return m_closedByPeer; }
    int ClosedByServer() const { return m_closedByServer; }
    // Waits (real milliseconds) until the given number of clients have been accepted,
    // or have closed their end; true when it happened.
    bool WaitForAccepted(int count, int timeoutMs) const;
    bool WaitForPeerClose(int count, int timeoutMs) const;

private:
    void Run();
    void Serve(int client);
    void Notify();

    Instrument& m_instrument;
    int m_port;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_connected{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_closedByPeer{0};
    std::atomic<int> m_closedByServer{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
};

} // namespace sim
