// The instrument behind a pseudo-terminal: the program opens the slave side as its
// serial port (named to it by TESSIVAR_COM<n>). A pseudo-terminal has no modem lines,
// so DSR cannot be dropped here; hang-up closes the master instead.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "core/Instrument.h"
#include "front/SimServer.h"

namespace sim {

class PtySimServer : public SimServer
{
public:
    explicit PtySimServer(Instrument& instrument);
    ~PtySimServer() override;

    bool Start() override;
    void Stop() override;
    std::string Where() const override;

    // Path of the slave device, e.g. "/dev/pts/7" (empty before Start).
    std::string SlavePath() const;
    // Sets TESSIVAR_COM<n> to the slave path, so the program's port n opens it.
    void ExportAsComPort(int n) const;

    // Pacing of the reply bytes at a serial baud rate (0: none).
    void SetBaud(int baud) { m_baud = baud; }

    // Closes the master: the program's port sees the line hang up.
    void HangUp();
    bool HungUp() const { return m_hungUp; }

private:
    void Run();
    void CloseMaster();

    Instrument& m_instrument;
    mutable std::mutex m_mutex;
    int m_master = -1;
    int m_slave = -1; // held open so the device lives while the program reopens it
    int m_stopPipe[2] = {-1, -1};
    std::string m_slavePath;
    std::thread m_thread;
    std::atomic<int> m_baud{0};
    std::atomic<bool> m_hungUp{false};
};

} // namespace sim
