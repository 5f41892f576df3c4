// A standby power test at real time against the simulated instrument (standby load) on each link:
// how late the 250 ms ticks came, whether any reply was lost, the program's CPU time per second of run
// and its peak memory. Goals: 99th percentile of the lateness under 20 ms, no reply lost, under 2 % of
// one core, under 150 MB.
//
// Usage: bench_report_run [seconds of the test (default 180)] [model (default QEL-4201)]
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
#include "measure/ItemCodes.h"
#include "platform/MessageBox.h"

namespace {

enum class Link { RS232, USB, LAN, GPIB };
const char* kLinkNames[] = {"RS232", "USB", "LAN", "GPIB"};
constexpr int kComPort = 7;
constexpr int kGpibAddress = 9;
constexpr double kTickMs = 250.0;

struct SimChild {
    Link link;
    pid_t pid = -1;
    int control = -1;  // closing it ends the child
    std::string where; // slave path, TCP port or GPIB socket path
};

std::vector<int> parentControls;

// The simulator of one link with a standby load in a child process; it answers until the control
// pipe closes.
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

struct Result {
    bool connected = false;
    bool finished = false;
    int ticks = 0;
    int queries = 0;
    unsigned replies = 0;
    std::vector<double> lateness; // ms past the tick's due time
    double cpu = 0;
    double seconds = 0;
    bool offLine = false;
    std::string status;
};

Result RunOnLink(const SimChild& sim, int seconds)
{
    Result result;
    if (sim.link == Link::RS232 || sim.link == Link::USB)
        setenv(("TESSIVAR_COM" + std::to_string(kComPort)).c_str(), sim.where.c_str(), 1);
    else if (sim.link == Link::GPIB)
        setenv("TESSIVAR_SIM_GPIB_SOCKET", sim.where.c_str(), 1);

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

    form->TestReportItem2->Click();
    form->ReportStopHHEdit->SetText(QString::number(seconds / 3600));
    form->ReportStopMMEdit->SetText(QString::number(seconds / 60 % 60));
    form->ReportStopSSEdit->SetText(QString::number(seconds % 60));

    using Clock = std::chrono::steady_clock;
    Clock::time_point previous{};
    bool first = true;
    form->ReportTestTimer->OnTimer = [&] {
        Clock::time_point now = Clock::now();
        if (!first)
            result.lateness.push_back(std::chrono::duration<double, std::milli>(now - previous).count() -
                                      kTickMs);
        first = false;
        previous = now;
        ++result.ticks;
        // A tick that finds the turn sends the query, unless it is the one that ends the run.
        const bool turn = form->ReplyHandled == 1;
        form->ReportTestTimerTimer();
        result.queries += turn && form->Measuring && form->ReplyHandled == 0;
    };

    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    form->TestReportStartBtn->Click();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!form->Measuring || form->OffLine || Clock::now() - start > std::chrono::seconds(seconds + 30))
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpu = CpuSeconds() - cpuBefore;
    result.finished = !form->Measuring;
    result.offLine = form->OffLine != 0;
    // The power's sum holds every reading the run took (Average: one restart, at the first reply).
    const int power = ItemStoreIndex(form->ModelClass, form->ModelClass == 1 ? 6 : kFuncP);
    result.replies = form->ModelClass == 1 ? form->ReportStats.ReportCount[static_cast<size_t>(power)]
                                           : form->ReportStats2.ReportCount[static_cast<size_t>(power)];
    result.status = form->ReportResultConfigGrid->Cells(3, 22).toStdString();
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
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 180;
    const std::string model = argc > 2 ? argv[2] : "QEL-4201";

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
    std::vector<QString> boxes;
    SetMessageBoxResponder([&](const MessageBoxRequest& request) {
        boxes.push_back(request.Text);
        return static_cast<int>(IDOK);
    });

    std::printf("Standby power test, %s, %d s per link at real time (250 ms ticks)\n", model.c_str(),
                seconds);
    std::printf("%-6s %6s %8s %8s %9s %9s %9s %8s %9s %7s\n", "link", "ticks", "queries", "replies",
                "late p50", "late p99", "late max", "cpu %", "off-line", "status");
    for (SimChild& sim : sims) {
        Result r = RunOnLink(sim, seconds);
        StopSim(sim);
        if (!r.connected) {
            std::printf("%-6s not connected (%s)\n", kLinkNames[static_cast<int>(sim.link)],
                        boxes.empty() ? "" : boxes.back().toStdString().c_str());
            continue;
        }
        std::printf("%-6s %6d %8d %8u %7.2fms %7.2fms %7.2fms %7.3f%% %9s %7s%s\n",
                    kLinkNames[static_cast<int>(sim.link)], r.ticks, r.queries, r.replies,
                    Percentile(r.lateness, 0.5), Percentile(r.lateness, 0.99),
                    r.lateness.empty() ? 0.0 : *std::max_element(r.lateness.begin(), r.lateness.end()),
                    r.seconds > 0 ? 100.0 * r.cpu / r.seconds : 0.0, r.offLine ? "yes" : "no",
                    r.status.c_str(), r.finished ? "" : " (not finished)");
        std::fflush(stdout);
    }
    std::printf("peak memory %.1f MB\n", PeakMemoryKb() / 1024.0);
    SetMessageBoxResponder({});
    return 0;
}
