// Measuring run at real time against the simulated instrument on each link, with every
// readout, the harmonics and the waveforms on: the spread of the poll ticks, the share of
// ticks that sent a query, the program's CPU time per second of run and its peak memory.
//
// Usage: bench_poll_run [seconds per link (default 60)] [model (default QEL-4203)]
// The simulator runs in child processes, so the figures are the program's own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Qel.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/GpibSimServer.h"
#include "front/PtySimServer.h"
#include "front/TcpSimServer.h"
#include "platform/MessageBox.h"

namespace {

enum class Link { RS232, USB, LAN, GPIB };
const char* kLinkNames[] = {"RS232", "USB", "LAN", "GPIB"};
constexpr int kComPort = 7;
constexpr int kGpibAddress = 9;

struct SimChild {
    Link link;
    pid_t pid = -1;
    int control = -1;  // closing it ends the child
    std::string where; // slave path, TCP port or GPIB socket path
};

// Control pipes of the children started so far; a later child must not hold them open.
std::vector<int> parentControls;

// The simulator of one link in a child process; it answers until the control pipe closes.
SimChild StartSim(Link link, const std::string& model)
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

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Result {
    bool connected = false;
    int ticks = 0;
    int sending = 0;
    std::vector<double> lateness; // ms past the tick's second
    double cpu = 0;
    double seconds = 0;
    int polls = 0;
    bool offLine = false;
};

Result RunOnLink(const SimChild& sim, int seconds)
{
    Result result;
    switch (sim.link) {
    case Link::RS232:
    case Link::USB:
        setenv(("TESSIVAR_COM" + std::to_string(kComPort)).c_str(), sim.where.c_str(), 1);
        break;
    case Link::GPIB:
        setenv("TESSIVAR_SIM_GPIB_SOCKET", sim.where.c_str(), 1);
        break;
    case Link::LAN:
        break;
    }

    auto form = std::make_unique<TQELForm>();
    form->SerialPort->Click();
    form->IOType_RG->UserSelect(static_cast<int>(sim.link));
    if (sim.link == Link::RS232 || sim.link == Link::USB) {
        form->SetComPort->SetItemIndex(kComPort - 1);
        if (sim.link == Link::RS232)
            form->BaudRate->SetItemIndex(4); // 115200
    } else if (sim.link == Link::LAN) {
        form->LANIPAddressEdit->SetText("127.0.0.1");
        form->LANIPPortEdit->SetText(QString::fromStdString(sim.where));
    } else {
        form->GPIBAddress->SetItemIndex(kGpibAddress - 1);
    }
    form->SetConnectionOkBtn->Click();
    result.connected = form->Connected != 0;
    if (!result.connected)
        return result;

    // Every readout on: harmonics, waveforms and auto range.
    const bool class1 = form->ModelClass == 1;
    (class1 ? form->THDSetup : form->THDSetup1)->SetItemIndex(0);
    form->THDGraph->SetChecked(true);
    form->VoltCurrentGraph->SetChecked(true);
    (class1 ? form->VoltAutoCheckBox : form->VoltAutoCheckBox1)->SetChecked(true);
    (class1 ? form->CurrentAutoCheckBox : form->CurrentAutoCheckBox1)->SetChecked(true);

    using Clock = std::chrono::steady_clock;
    Clock::time_point previous{};
    bool first = true;
    form->MeasTimer->OnTimer = [&] {
        Clock::time_point now = Clock::now();
        if (!first)
            result.lateness.push_back(std::chrono::duration<double, std::milli>(now - previous).count() -
                                      1000.0);
        first = false;
        previous = now;
        ++result.ticks;
        result.sending += form->ReplyHandled == 1;
        form->MeasTimerTimer();
    };

    double cpuBefore = CpuSeconds();
    Clock::time_point start = Clock::now();
    form->MeasItemStartBtn->Click();
    Pump(seconds * 1000);
    form->MeasItemStopBtn->Click();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpu = CpuSeconds() - cpuBefore;
    result.offLine = form->OffLine != 0;
    form.reset();
    return result;
}

std::string ExecutableFolder()
{
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    std::string model = argc > 2 ? argv[2] : "QEL-4203";

    // The simulators first, before the application starts its threads.
    std::vector<SimChild> sims;
    for (Link link : {Link::RS232, Link::USB, Link::LAN, Link::GPIB})
        sims.push_back(StartSim(link, model));

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (std::getenv("TESSIVAR_GPIB_LIBRARY") == nullptr)
        setenv("TESSIVAR_GPIB_LIBRARY",
               (ExecutableFolder() + "/../tests/sim/libtessivar_gpib_test.so").c_str(), 1);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    // The start's question is answered Cancel (no log files); any other box is recorded.
    std::vector<QString> boxes;
    SetMessageBoxResponder([&](const MessageBoxRequest& request) {
        if (request.Flags & MB_OKCANCEL)
            return static_cast<int>(IDCANCEL);
        boxes.push_back(request.Text);
        return static_cast<int>(IDOK);
    });

    std::printf("Measuring run, %s, %d s per link at real time, harmonics, waveforms and auto range on\n",
                model.c_str(), seconds);
    std::printf("%-6s %6s %8s %9s %9s %9s %8s %9s\n", "link", "ticks", "sending", "late p50", "late p99",
                "late max", "cpu %", "off-line");
    for (SimChild& sim : sims) {
        Result r = RunOnLink(sim, seconds);
        StopSim(sim);
        if (!r.connected) {
            std::printf("%-6s not connected (%s)\n", kLinkNames[static_cast<int>(sim.link)],
                        boxes.empty() ? "" : boxes.back().toStdString().c_str());
            continue;
        }
        std::printf("%-6s %6d %7.1f%% %7.2fms %7.2fms %7.2fms %7.3f%% %9s\n",
                    kLinkNames[static_cast<int>(sim.link)], r.ticks,
                    r.ticks ? 100.0 * r.sending / r.ticks : 0.0, Percentile(r.lateness, 0.5),
                    Percentile(r.lateness, 0.99),
                    r.lateness.empty() ? 0.0 : *std::max_element(r.lateness.begin(), r.lateness.end()),
                    r.seconds > 0 ? 100.0 * r.cpu / r.seconds : 0.0, r.offLine ? "yes" : "no");
        std::fflush(stdout);
    }
    std::printf("peak memory %.1f MB\n", PeakMemoryKb() / 1024.0);
    SetMessageBoxResponder({});
    return 0;
}
