// Measuring run at real time against the simulated instrument on each link, with every
// readout, the harmonics and the waveforms on: the spread of the poll ticks, the share of
// ticks that sent a query, the program's CPU time per second of run, the context switches of
// each of its threads (each a wake-up or a preemption) and its peak memory; before each run the
// same figures while the window idles connected on the Measure page (the range poll alone).
// Then a class 3 run over LAN with the window on screen and every chart drawn: the time the
// main thread spends on each waveform, harmonics and numeric reply, the memory over the run, and
// the memory the trend takes from 600 to 10,000 points.
//
// Usage: bench_poll_run [seconds per link (default 60)] [model (default QEL-4203)]
//                       [seconds of the chart run (default: as per link)] [idle seconds (default 30)]
// The simulator runs in child processes, so the figures are the program's own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSim.h"
#include "app/Qel.h"
#include "platform/MessageBox.h"

namespace {

using bench::CountThreads;
using bench::CpuSeconds;
using bench::Link;
using bench::PeakMemoryKb;
using bench::Percentile;
using bench::ResidentKb;
using bench::SimChild;
using bench::StopSim;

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
        const std::string command = Form->ExchangeState.LastCommand;
        const bool turnBefore = Form->ExchangeState.ReplyHandled == 1;
        QElapsedTimer timer;
        timer.start();
        bool result = QApplication::notify(receiver, event);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        Observer(type, command, !turnBefore && Form->ExchangeState.ReplyHandled == 1, ms);
        return result;
    }
};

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
    std::vector<bench::ThreadRate> threads;
    double idleCpu = 0;
    double idleSeconds = 0;
    std::vector<bench::ThreadRate> idleThreads;
};

Result RunOnLink(const SimChild& sim, int seconds, int idleSeconds)
{
    Result result;
    auto form = std::make_unique<TQELForm>();
    result.connected = bench::ConnectTo(*form, sim);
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
    // Idle connected on the Measure page: what is left is the range poll.
    if (idleSeconds > 0) {
        const double cpuBefore = CpuSeconds();
        const auto threadsBefore = CountThreads();
        const Clock::time_point start = Clock::now();
        Pump(idleSeconds * 1000);
        result.idleSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        result.idleCpu = CpuSeconds() - cpuBefore;
        result.idleThreads = bench::ThreadRates(threadsBefore, CountThreads(), result.idleSeconds);
    }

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
        result.sending += form->ExchangeState.ReplyHandled == 1;
        form->MeasTimerTimer();
    };

    double cpuBefore = CpuSeconds();
    const auto threadsBefore = CountThreads();
    Clock::time_point start = Clock::now();
    form->MeasItemStartBtn->Click();
    Pump(seconds * 1000);
    // Counted before the stop, while the reader thread is still there.
    const auto threadsAfter = CountThreads();
    const double threadSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    form->MeasItemStopBtn->Click();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpu = CpuSeconds() - cpuBefore;
    result.threads = bench::ThreadRates(threadsBefore, threadsAfter, threadSeconds);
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
    double memoryEarlyMb = 0; // a minute into the run (a tenth of a shorter one)
    double memoryEndMb = 0;
    int memoryEarlySeconds = 0;
    std::vector<bench::ThreadRate> threads;
};

// A class 3 run over LAN with the window shown and every chart on: each reply the reader hands to
// the main thread is timed by the query it answers; then the trend is fed to 10,000 points.
ChartResult RunCharts(const SimChild& sim, int seconds, TimedApplication& app)
{
    ChartResult result;
    auto form = std::make_unique<TQELForm>();
    form->show();
    result.connected = bench::ConnectTo(*form, sim);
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
    const auto threadsBefore = CountThreads();
    const auto start = std::chrono::steady_clock::now();
    form->MeasItemStartBtn->Click();
    result.memoryEarlySeconds = std::min(60, std::max(1, seconds / 10));
    Pump(result.memoryEarlySeconds * 1000);
    result.memoryEarlyMb = ResidentKb() / 1024.0;
    Pump((seconds - result.memoryEarlySeconds) * 1000);
    result.memoryEndMb = ResidentKb() / 1024.0;
    result.threads =
        bench::ThreadRates(threadsBefore, CountThreads(),
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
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

} // namespace

int main(int argc, char** argv)
{
    int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;
    std::string model = argc > 2 ? argv[2] : "QEL-4203";
    const int chartSeconds = argc > 3 ? std::max(5, std::atoi(argv[3])) : seconds;
    const int idleSeconds = argc > 4 ? std::max(0, std::atoi(argv[4])) : 30;

    // The simulators first, before the application starts its threads.
    std::vector<SimChild> sims;
    for (Link link : bench::kAllLinks)
        sims.push_back(bench::StartSim(link, model));
    SimChild chartSim = bench::StartSim(Link::LAN, "QEL-4203");

    bench::PrepareEnvironment();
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
    std::printf("%-6s %6s %8s %9s %9s %9s %8s %8s %8s %9s\n", "link", "ticks", "sending", "late p50",
                "late p99", "late max", "cpu %", "wake/s", "reader/s", "off-line");
    std::vector<std::pair<Link, Result>> results;
    for (SimChild& sim : sims) {
        Result r = RunOnLink(sim, seconds, idleSeconds);
        StopSim(sim);
        if (!r.connected) {
            std::printf("%-6s not connected (%s)\n", bench::LinkName(sim.link),
                        boxes.empty() ? "" : boxes.back().toStdString().c_str());
            continue;
        }
        double wakeUps = 0;
        bench::ThreadRatesText(r.threads, &wakeUps);
        std::printf("%-6s %6d %7.1f%% %7.2fms %7.2fms %7.2fms %7.3f%% %8.1f %8.1f %9s\n",
                    bench::LinkName(sim.link), r.ticks, r.ticks ? 100.0 * r.sending / r.ticks : 0.0,
                    Percentile(r.lateness, 0.5), Percentile(r.lateness, 0.99), bench::Maximum(r.lateness),
                    r.seconds > 0 ? 100.0 * r.cpu / r.seconds : 0.0, wakeUps,
                    bench::SwitchesOf(r.threads, "reader"), r.offLine ? "yes" : "no");
        std::fflush(stdout);
        results.emplace_back(sim.link, std::move(r));
    }
    std::printf("peak memory %.1f MB\n", PeakMemoryKb() / 1024.0);
    std::printf("\nthreads during the run (context switches per second, CPU share of one core)\n");
    for (const auto& [link, r] : results)
        std::printf("%-6s %s\n", bench::LinkName(link), bench::ThreadRatesText(r.threads).c_str());
    if (idleSeconds > 0) {
        std::printf("\nidle connected on the Measure page (the range poll), %d s\n", idleSeconds);
        std::printf("%-6s %8s %8s  %s\n", "link", "cpu %", "wake/s", "threads");
        for (const auto& [link, r] : results) {
            double wakeUps = 0;
            const std::string text = bench::ThreadRatesText(r.idleThreads, &wakeUps);
            std::printf("%-6s %7.3f%% %8.1f  %s\n", bench::LinkName(link),
                        r.idleSeconds > 0 ? 100.0 * r.idleCpu / r.idleSeconds : 0.0, wakeUps, text.c_str());
        }
    }

    std::printf(
        "\nCharts, QEL-4203 over LAN, %d s, window shown, every chart drawn (main thread per reply)\n",
        chartSeconds);
    ChartResult charts = RunCharts(chartSim, chartSeconds, app);
    StopSim(chartSim);
    if (!charts.connected) {
        std::printf("not connected\n");
    } else {
        std::printf("%-10s %6s %10s %10s %10s\n", "reply", "count", "p50", "p99", "max");
        PrintTimes("waveform", charts.waveform);
        PrintTimes("harmonics", charts.harmonics);
        PrintTimes("numeric", charts.numeric);
        PrintTimes("paint", charts.paint);
        std::printf("threads: %s\n", bench::ThreadRatesText(charts.threads).c_str());
        std::printf("memory %.2f MB after %d s of the run, %.2f MB at its end (%+.2f MB)\n",
                    charts.memoryEarlyMb, charts.memoryEarlySeconds, charts.memoryEndMb,
                    charts.memoryEndMb - charts.memoryEarlyMb);
        std::printf("off-line %s; trend memory %.1f MB at 600 points, %.1f MB at 10,000 (%+.1f MB)\n",
                    charts.offLine ? "yes" : "no", charts.trendMbAt600, charts.trendMbAt10000,
                    charts.trendMbAt10000 - charts.trendMbAt600);
    }
    SetMessageBoxResponder({});
    return 0;
}
