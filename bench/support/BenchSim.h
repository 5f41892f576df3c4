// What the benchmarks share: the simulator of one link in a child process (so the figures are the
// program's own), connecting a window to it, and the process's CPU time, memory and percentiles.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class TQELForm;

namespace bench {

enum class Link { RS232, USB, LAN, GPIB };
constexpr Link kAllLinks[] = {Link::RS232, Link::USB, Link::LAN, Link::GPIB};
const char* LinkName(Link link);

struct SimChild {
    Link link = Link::LAN;
    pid_t pid = -1;
    int control = -1;  // closing it ends the child
    std::string where; // slave path, TCP port or GPIB socket path
};

// The simulator of one link in a child process; it answers until StopSim. Start every child before
// the application starts its threads.
SimChild StartSim(Link link, const std::string& model, bool standbyLoad = false);
void StopSim(SimChild& child);

// Offscreen platform, the test GPIB library beside the build's simulator, unless already set.
void PrepareEnvironment();

// Chooses the child's link on the connection panel (RS-232 at 115200) and presses Ok; true when
// the instrument is connected.
bool ConnectTo(TQELForm& form, const SimChild& sim);

double CpuSeconds();
long PeakMemoryKb();
long ResidentKb();
double Percentile(std::vector<double> values, double p);

// One thread of this process: its name, its context switches so far (voluntary and forced: each is a
// wake-up or a preemption) and its CPU time, from /proc/self/task.
struct ThreadCount {
    int tid = 0;
    std::string name;
    long switches = 0;
    double cpuSeconds = 0;
};
std::vector<ThreadCount> CountThreads();
// Per thread alive at `after` (the main thread first): switches per second and CPU share since `before`.
struct ThreadRate {
    std::string name;
    double switchesPerSecond = 0;
    double cpuPercent = 0;
};
std::vector<ThreadRate> ThreadRates(const std::vector<ThreadCount>& before,
                                    const std::vector<ThreadCount>& after, double seconds);
// "main 7.9/s 0.42%, reader 2.1/s 0.05%"; the sum of the switches per second in `total`.
std::string ThreadRatesText(const std::vector<ThreadRate>& rates, double* total = nullptr);
// The rate of the threads whose name is `name` (0 when none).
double SwitchesOf(const std::vector<ThreadRate>& rates, const std::string& name);
double Maximum(const std::vector<double>& values);
std::string ExecutableFolder();

} // namespace bench
