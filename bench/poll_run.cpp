// Measuring run at real time against the simulated instrument on each link, with every
// readout, the harmonics and the waveforms on: the spread of the poll ticks, the share of
// ticks that sent a query, the program's CPU time per second of run and its peak memory.
// Then a class 3 run over LAN with the window on screen and every chart drawn: the time the
// main thread spends on each waveform, harmonics and numeric reply, and the memory the trend
// takes from 600 to 10,000 points.
//
// Usage: bench_poll_run [seconds per link (default 60)] [model (default QEL-4203)]
// The simulator runs in child processes, so the figures are the program's own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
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

// The resident memory now, in kB.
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

// Times every event the main thread delivers; the observer sees each with its duration and
// whether a poll reply was handled in it (the turn passed back to the poll timer).
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    std::function<void(QEvent::Type type, const std::string& lastCommand, bool replyHandled, double ms)>
        Observer;
    TQELForm* Form = nullptr;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!Observer || Form == nullptr)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        const std::string command = Form->LastCommand;
        const bool turnBefore = Form->ReplyHandled == 1;
        QElapsedTimer timer;
        timer.start();
        bool result = QApplication::notify(receiver, event);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        Observer(type, command, !turnBefore && Form->ReplyHandled == 1, ms);
        return result;
    }
};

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

struct ChartResult {
    bool connected = false;
    std::vector<double> waveform, harmonics, numeric, paint; // ms per reply or per paint
    double trendMbAt600 = 0;
    double trendMbAt10000 = 0;
    bool offLine = false;
};

// A class 3 run over LAN with the window shown and every chart on: each reply the reader hands to
// the main thread is timed by the query it answers; then the trend is fed to 10,000 points.
ChartResult RunCharts(const SimChild& sim, int seconds, TimedApplication& app)
{
    ChartResult result;
    auto form = std::make_unique<TQELForm>();
    form->show();
    form->SerialPort->Click();
    form->IOType_RG->UserSelect(static_cast<int>(Link::LAN));
    form->LANIPAddressEdit->SetText("127.0.0.1");
    form->LANIPPortEdit->SetText(QString::fromStdString(sim.where));
    form->SetConnectionOkBtn->Click();
    result.connected = form->Connected != 0;
    if (!result.connected)
        return result;
    form->THDSetup1->SetItemIndex(0);
    form->THDGraph->SetChecked(true);
    form->VoltCurrentGraph->SetChecked(true);
    form->VoltAutoCheckBox1->SetChecked(true);
    form->CurrentAutoCheckBox1->SetChecked(true);
    form->GraphPage->SetActivePage(form->GraphVoltCurrentTab);
    form->MeasResultPage->SetActivePage(form->HarmonicsTab);

    app.Form = form.get();
    app.Observer = [&](QEvent::Type type, const std::string& command, bool replyHandled, double ms) {
        if (type == QEvent::MetaCall && replyHandled) {
            if (command.rfind(":RECALL:PROCESSOR:AD:CURRENT?", 0) == 0)
                result.waveform.push_back(ms);
            else if (command.rfind(":RECALL:THD:ALL?", 0) == 0)
                result.harmonics.push_back(ms);
            else if (command.rfind(":NUMERIC:VALUE?", 0) == 0)
                result.numeric.push_back(ms);
        } else if (type == QEvent::UpdateRequest || type == QEvent::Paint) {
            result.paint.push_back(ms);
        }
    };
    form->MeasItemStartBtn->Click();
    Pump(seconds * 1000);
    form->MeasItemStopBtn->Click();
    app.Observer = {};
    app.Form = nullptr;
    result.offLine = form->OffLine != 0;

    // The trend alone, fed as the numeric replies feed it.
    form->ApplyTrendSettings();
    for (int point = 1; point <= 10000; ++point) {
        for (int element = 0; element < 3; ++element)
            form->ItemStore2.ItemValue[static_cast<size_t>(50 * element) + 1] =
                230.0 + (point % 37) * 0.1 + element;
        form->AddTrendPoint();
        if (point == 600 || point == 10000) {
            Pump(50);
            double mb = ResidentKb() / 1024.0;
            (point == 600 ? result.trendMbAt600 : result.trendMbAt10000) = mb;
        }
    }
    form.reset();
    return result;
}

void PrintTimes(const char* name, const std::vector<double>& ms)
{
    if (ms.empty()) {
        std::printf("%-10s %6d\n", name, 0);
        return;
    }
    std::printf("%-10s %6zu %8.2fms %8.2fms %8.2fms\n", name, ms.size(), Percentile(ms, 0.5),
                Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()));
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
    SimChild chartSim = StartSim(Link::LAN, "QEL-4203");

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (std::getenv("TESSIVAR_GPIB_LIBRARY") == nullptr)
        setenv("TESSIVAR_GPIB_LIBRARY",
               (ExecutableFolder() + "/../tests/sim/libtessivar_gpib_test.so").c_str(), 1);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    TimedApplication app(argc, argv);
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

    std::printf(
        "\nCharts, QEL-4203 over LAN, %d s, window shown, every chart drawn (main thread per reply)\n",
        seconds);
    ChartResult charts = RunCharts(chartSim, seconds, app);
    StopSim(chartSim);
    if (!charts.connected) {
        std::printf("not connected\n");
    } else {
        std::printf("%-10s %6s %10s %10s %10s\n", "reply", "count", "p50", "p99", "max");
        PrintTimes("waveform", charts.waveform);
        PrintTimes("harmonics", charts.harmonics);
        PrintTimes("numeric", charts.numeric);
        PrintTimes("paint", charts.paint);
        std::printf("off-line %s; trend memory %.1f MB at 600 points, %.1f MB at 10,000 (%+.1f MB)\n",
                    charts.offLine ? "yes" : "no", charts.trendMbAt600, charts.trendMbAt10000,
                    charts.trendMbAt10000 - charts.trendMbAt600);
    }
    SetMessageBoxResponder({});
    return 0;
}
