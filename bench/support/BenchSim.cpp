// The benchmarks' simulator children, connection and process figures.
#include "BenchSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <dirent.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>

#include "app/Qel.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/GpibSimServer.h"
#include "front/PtySimServer.h"
#include "front/TcpSimServer.h"

namespace bench {
namespace {

// Runs simulated instruments in forked child processes, connects the program's form to them and
// measures the calling process. StartSim forks a child that starts the server for one link and
// reports its address through a pipe; ConnectTo hands that address to the program, and StopSim
// ends the child by closing a second pipe. The remaining functions read processor time, memory and
// per-thread counts from the system. Two CountThreads snapshots give ThreadRates its differences,
// which ThreadRatesText and SwitchesOf then sum up.
constexpr int kComPort = 7;
// Used by the simulator in the child and by the panel in ConnectTo, which must agree on it.
constexpr int kGpibAddress = 9;
constexpr int kBaud115200Index = 4;

// Control pipes of the children started so far; a later child must not hold them open.
std::vector<int> parentControls;

} // namespace

// The names are picked by the enumerator's value, so their order must follow that of Link.
const char* LinkName(Link link)
{
    static const char* const kNames[] = {"RS232", "USB", "LAN", "GPIB"};
    return kNames[static_cast<int>(link)];
}

// The info pipe brings one line with the server's address to the parent. The control pipe carries
// no data: its closing is the signal to stop. Call this before the process starts other threads,
// because fork copies only the calling one. If the server fails to start, the returned address is
// empty.
SimChild StartSim(Link link, const std::string& model, bool standbyLoad)
{
    int info[2], control[2];
    if (pipe(info) != 0 || pipe(control) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    SimChild child;
    child.link = link;
    child.pid = fork();
    if (child.pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (child.pid == 0) {
        close(info[0]);
        // If the child kept its own copy of the write end, its read below would never see the end
        // of the pipe.
        close(control[1]);
        // An earlier child sees its pipe close only when no process holds the write end. A copy
        // left open here would keep it running and block StopSim in waitpid.
        for (int fd : parentControls)
            close(fd);
        sim::Instrument instrument(sim::ModelInfoFor(model));
        if (standbyLoad)
            instrument.SetStandbyLoad(true);
        std::unique_ptr<sim::SimServer> server;
        std::string where;
        if (link == Link::RS232 || link == Link::USB) {
            auto pty = std::make_unique<sim::PtySimServer>(instrument);
            if (pty->Start())
                where = pty->SlavePath();
            server = std::move(pty);
        } else if (link == Link::LAN) {
            auto tcp = std::make_unique<sim::TcpSimServer>(instrument);
            if (tcp->Start())
                where = std::to_string(tcp->Port());
            server = std::move(tcp);
        } else {
            auto gpib = std::make_unique<sim::GpibSimServer>(instrument, std::string(), kGpibAddress);
            if (gpib->Start())
                where = gpib->SocketPath();
            server = std::move(gpib);
        }
        where += "\n";
        if (write(info[1], where.data(), where.size()) < 0)
            _exit(1);
        close(info[1]);
        char byte;
        // Blocks until the parent closes its end, which also happens when the parent exits for
        // whatever reason, so the child does not outlive it for long.
        while (read(control[0], &byte, 1) > 0) {
        }
        server->Stop();
        // Skips the exit handlers and the stdio buffers copied from the parent, whose pending
        // output would otherwise be printed twice.
        _exit(0);
    }
    // With the parent's write end closed, a child that dies before reporting ends the read below
    // instead of leaving it waiting.
    close(info[1]);
    close(control[0]);
    child.control = control[1];
    parentControls.push_back(control[1]);
    char buffer[PATH_MAX + 2] = {};
    size_t used = 0;
    // A pipe may deliver the line in pieces, so reading goes on until the newline, the end of the
    // pipe or a full buffer.
    while (used < sizeof buffer - 1) {
        ssize_t n = read(info[0], buffer + used, sizeof buffer - 1 - used);
        if (n <= 0)
            break;
        used += static_cast<size_t>(n);
        if (std::memchr(buffer, '\n', used))
            break;
    }
    close(info[0]);
    child.where.assign(buffer, strnlen(buffer, used));
    if (!child.where.empty() && child.where.back() == '\n')
        child.where.pop_back();
    return child;
}

// The pipe is closed before the wait; the other way round both processes would wait for each
// other. Resetting both fields makes a second call do nothing.
void StopSim(SimChild& child)
{
    if (child.control >= 0)
        close(child.control);
    if (child.pid > 0)
        waitpid(child.pid, nullptr, 0);
    child.control = -1;
    child.pid = -1;
}

// Call it before QApplication is built. Values already in the environment are kept.
void PrepareEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (std::getenv("TESSIVAR_GPIB_LIBRARY") == nullptr)
        setenv("TESSIVAR_GPIB_LIBRARY",
               (ExecutableFolder() + "/../tests/sim/libtessivar_gpib_test.so").c_str(), 1);
}

// The address goes into the environment before the panel is used. RS232 and USB share one COM port
// variable, so a later call replaces the path of an earlier one.
bool ConnectTo(TQELForm& form, const SimChild& sim)
{
    if (sim.link == Link::RS232 || sim.link == Link::USB)
        setenv(("TESSIVAR_COM" + std::to_string(kComPort)).c_str(), sim.where.c_str(), 1);
    else if (sim.link == Link::GPIB)
        setenv("TESSIVAR_SIM_GPIB_SOCKET", sim.where.c_str(), 1);

    form.SerialPort->Click();
    // The link's value doubles as the button index, so Link and the radio group must keep the same
    // order.
    form.IOType_RG->UserSelect(static_cast<int>(sim.link));
    if (sim.link == Link::RS232 || sim.link == Link::USB) {
        form.SetComPort->SetItemIndex(kComPort - 1);
        if (sim.link == Link::RS232)
            form.BaudRate->SetItemIndex(kBaud115200Index);
    } else if (sim.link == Link::LAN) {
        form.LANIPAddressEdit->SetText("127.0.0.1");
        form.LANIPPortEdit->SetText(QString::fromStdString(sim.where));
    } else {
        form.GPIBAddress->SetItemIndex(kGpibAddress - 1);
    }
    form.SetConnectionOkBtn->Click();
    return form.Connected != 0;
}

// Adds user and system time over all threads of this process. Running children are not included,
// so the simulators do not count.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

// On Linux this is in kilobytes and a high-water mark: it never falls, so it covers everything
// since the process began.
long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The memory held now, unlike the peak; 0 if the status file cannot be opened or has no such line.
long ResidentKb()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb;
}

// Takes the nearest rank, for p from 0 to 1. With 200 values and p 0.99 the index is 0.99 * 199 +
// 0.5 = 197.51, cut to 197, the third largest. The values are sorted in a copy, so the caller's
// order stays.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

std::vector<ThreadCount> CountThreads()
{
    std::vector<ThreadCount> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return threads;
    const int pid = static_cast<int>(getpid());
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        ThreadCount thread;
        thread.tid = std::atoi(entry->d_name);
        const std::string folder = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(folder + "/comm");
        std::getline(comm, thread.name);
        // On Linux the first thread's id equals the process id, and its own name is normally that
        // of the executable.
        if (thread.tid == pid)
            thread.name = "main";
        std::ifstream status(folder + "/status");
        std::string line;
        while (std::getline(status, line)) {
            long count = 0;
            // The match begins at the start of the line, so the first pattern does not catch the
            // nonvoluntary line. Both counts are added up.
            if (std::sscanf(line.c_str(), "voluntary_ctxt_switches: %ld", &count) == 1 ||
                std::sscanf(line.c_str(), "nonvoluntary_ctxt_switches: %ld", &count) == 1)
                thread.switches += count;
        }
        std::ifstream schedstat(folder + "/schedstat");
        double ns = 0;
        // The first field is the time spent on the processor, in nanoseconds.
        if (schedstat >> ns)
            thread.cpuSeconds = ns / 1e9;
        threads.push_back(thread);
    }
    closedir(tasks);
    // The main thread comes first, the others by rising id.
    std::sort(threads.begin(), threads.end(), [pid](const ThreadCount& a, const ThreadCount& b) {
        return (a.tid == pid) != (b.tid == pid) ? a.tid == pid : a.tid < b.tid;
    });
    return threads;
}

// Threads are matched by id, and one that has ended since the first snapshot is left out. From
// 1000 to 1600 switches in 60 s gives 10 per second; 0.3 s of processor time gives 0.5 %.
std::vector<ThreadRate> ThreadRates(const std::vector<ThreadCount>& before,
                                    const std::vector<ThreadCount>& after, double seconds)
{
    std::map<int, ThreadCount> earlier;
    for (const ThreadCount& thread : before)
        earlier[thread.tid] = thread;
    std::vector<ThreadRate> rates;
    for (const ThreadCount& thread : after) {
        // A thread begun meanwhile counts from its start.
        ThreadCount start;
        if (auto found = earlier.find(thread.tid); found != earlier.end())
            start = found->second;
        ThreadRate rate;
        rate.name = thread.name;
        if (seconds > 0) {
            rate.switchesPerSecond = static_cast<double>(thread.switches - start.switches) / seconds;
            rate.cpuPercent = 100.0 * (thread.cpuSeconds - start.cpuSeconds) / seconds;
        }
        rates.push_back(rate);
    }
    return rates;
}

// Gives text such as "main 10.0/s 0.500%", with commas between threads. The sum of the switch
// rates goes to total unless it is null.
std::string ThreadRatesText(const std::vector<ThreadRate>& rates, double* total)
{
    std::ostringstream text;
    double sum = 0;
    char figures[64];
    for (const ThreadRate& rate : rates) {
        std::snprintf(figures, sizeof figures, " %.1f/s %.3f%%", rate.switchesPerSecond, rate.cpuPercent);
        if (text.tellp() > 0)
            text << ", ";
        text << rate.name << figures;
        sum += rate.switchesPerSecond;
    }
    if (total != nullptr)
        *total = sum;
    return text.str();
}

// Several threads may bear the same name, so their rates are added; no match gives 0.
double SwitchesOf(const std::vector<ThreadRate>& rates, const std::string& name)
{
    double sum = 0;
    for (const ThreadRate& rate : rates)
        if (rate.name == name)
            sum += rate.switchesPerSecond;
    return sum;
}

double Maximum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The link's text comes without a terminator, so its length is taken from the return value.
// "/opt/bench/run" gives "/opt/bench"; a failed read gives ".".
std::string ExecutableFolder()
{
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

} // namespace bench
