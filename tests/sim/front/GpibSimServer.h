// The instrument on a simulated GPIB bus: serves the test driver library
// (tessivar_gpib_test) over a Unix-domain socket, with one instrument at one
// primary address. Replies are messages read with ibrd; END comes with the last byte.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Instrument.h"
#include "front/GpibWire.h"
#include "front/SimServer.h"

namespace sim {

class GpibSimServer : public SimServer
{
public:
    // An empty path takes a unique one in the temporary folder.
    explicit GpibSimServer(Instrument& instrument, std::string socketPath = {}, int address = 15);
    ~GpibSimServer() override;

    bool Start() override;
    void Stop() override;
    std::string Where() const override;

    std::string SocketPath() const { return path_; }
    void SetAddress(int address) { address_ = address; }
    int Address() const { return address_; }
    // Sets TESSIVAR_SIM_GPIB_SOCKET to the socket path, for the driver library.
    void ExportEnvironment() const;

    // Whether the instrument answers on the bus (off after a close or hang-up fault).
    void SetPresent(bool present) { present_ = present; }
    bool Present() const { return present_; }

    // Bus calls as they arrived: "ibdev 15", "ibclr 15", "ibwrt 15 *IDN?\r\n" (data
    // shown as text), "ibrd 15 256", "ibloc 15", "ibonl 15 0", "ibconfig 15 3 12".
    std::vector<std::string> BusLog() const;
    void ClearBusLog();

private:
    using Clock = std::chrono::steady_clock;
    struct Chunk {
        std::string bytes;
        Clock::time_point ready;
    };
    // The reply message waiting to be read.
    struct Output {
        std::vector<Chunk> chunks;
        size_t taken = 0; // bytes already read
        ReplyAction action = ReplyAction::None;
        int error = 0;
        bool Empty() const { return chunks.empty() && action == ReplyAction::None; }
    };

    void Run();
    void Serve(int client);
    gpibwire::Response Answer(const gpibwire::Request& request, const std::string& data, std::string& out);
    gpibwire::Response Read(int pad, int count, int timeoutMs, std::string& out);
    void Bus(const std::string& entry);
    bool Here(int pad) const { return present_ && pad == address_; }

    Instrument& instrument_;
    std::string path_;
    std::atomic<int> address_;
    std::atomic<bool> present_{true};
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stopping_{false};

    std::mutex outputMutex_;
    std::condition_variable outputChanged_;
    Output output_;

    std::mutex workersMutex_;
    std::condition_variable workersDone_;
    int workers_ = 0;

    mutable std::mutex busMutex_;
    std::vector<std::string> busLog_;
};

} // namespace sim
