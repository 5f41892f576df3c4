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
    void SetBaud(int baud) { baud_ = baud; }

    // Closes the master: the program's port sees the line hang up.
    void HangUp();
    bool HungUp() const { return hungUp_; }

private:
    void Run();
    void CloseMaster();

    Instrument& instrument_;
    mutable std::mutex mutex_;
    int master_ = -1;
    int slave_ = -1; // held open so the device lives while the program reopens it
    int stopPipe_[2] = {-1, -1};
    std::string slavePath_;
    std::thread thread_;
    std::atomic<int> baud_{0};
    std::atomic<bool> hungUp_{false};
};

} // namespace sim
