// The benchmarks' simulator children, connection and process figures.
#include "BenchSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

constexpr int kComPort = 7;
constexpr int kGpibAddress = 9;
constexpr int kBaud115200Index = 4;

// Control pipes of the children started so far; a later child must not hold them open.
std::vector<int> parentControls;

} // namespace

const char* LinkName(Link link)
{
    static const char* const kNames[] = {"RS232", "USB", "LAN", "GPIB"};
    return kNames[static_cast<int>(link)];
}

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
        close(control[1]);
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
        while (read(control[0], &byte, 1) > 0) {
        }
        server->Stop();
        _exit(0);
    }
    close(info[1]);
    close(control[0]);
    child.control = control[1];
    parentControls.push_back(control[1]);
    char buffer[PATH_MAX + 2] = {};
    size_t used = 0;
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

void StopSim(SimChild& child)
{
    if (child.control >= 0)
        close(child.control);
    if (child.pid > 0)
        waitpid(child.pid, nullptr, 0);
    child.control = -1;
    child.pid = -1;
}

void PrepareEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (std::getenv("TESSIVAR_GPIB_LIBRARY") == nullptr)
        setenv("TESSIVAR_GPIB_LIBRARY",
               (ExecutableFolder() + "/../tests/sim/libtessivar_gpib_test.so").c_str(), 1);
}

bool ConnectTo(TQELForm& form, const SimChild& sim)
{
    if (sim.link == Link::RS232 || sim.link == Link::USB)
        setenv(("TESSIVAR_COM" + std::to_string(kComPort)).c_str(), sim.where.c_str(), 1);
    else if (sim.link == Link::GPIB)
        setenv("TESSIVAR_SIM_GPIB_SOCKET", sim.where.c_str(), 1);

    form.SerialPort->Click();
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

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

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

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double Maximum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

std::string ExecutableFolder()
{
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

} // namespace bench
