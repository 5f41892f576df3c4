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
    int Port() const { return port_; }

    bool ClientConnected() const { return connected_; }
    int Accepted() const { return accepted_; }
    int ClosedByPeer() const { return closedByPeer_; }
    int ClosedByServer() const { return closedByServer_; }
    // Waits (real milliseconds) until the given number of clients have been accepted,
    // or have closed their end; true when it happened.
    bool WaitForAccepted(int count, int timeoutMs) const;
    bool WaitForPeerClose(int count, int timeoutMs) const;

private:
    void Run();
    void Serve(int client);
    void Notify();

    Instrument& instrument_;
    int port_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> connected_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> closedByPeer_{0};
    std::atomic<int> closedByServer_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
};

} // namespace sim
