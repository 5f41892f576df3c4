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

    std::string SocketPath() const { return m_path; }
    void SetAddress(int address) { m_address = address; }
    int Address() const { return m_address; }
    // Sets TESSIVAR_SIM_GPIB_SOCKET to the socket path, for the driver library.
    void ExportEnvironment() const;

    // Whether the instrument answers on the bus (off after a close or hang-up fault).
    void SetPresent(bool present) { m_present = present; }
    bool Present() const { return m_present; }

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
    bool Here(int pad) const { return m_present && pad == m_address; }

    Instrument& m_instrument;
    std::string m_path;
    std::atomic<int> m_address;
    std::atomic<bool> m_present{true};
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};

    std::mutex m_outputMutex;
    std::condition_variable m_outputChanged;
    Output m_output;

    std::mutex m_workersMutex;
    std::condition_variable m_workersDone;
    int m_workers = 0;

    mutable std::mutex m_busMutex;
    std::vector<std::string> m_busLog;
};

} // namespace sim
