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
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSim.h"
#include "app/Qel.h"
#include "measure/ItemCodes.h"
#include "platform/MessageBox.h"

namespace {

using bench::CpuSeconds;
using bench::Link;
using bench::PeakMemoryKb;
using bench::Percentile;
using bench::SimChild;
using bench::StopSim;

constexpr double kTickMs = 250.0;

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
    std::vector<bench::ThreadRate> threads;
};

Result RunOnLink(const SimChild& sim, int seconds)
{
    Result result;
    auto form = std::make_unique<TQELForm>();
    result.connected = bench::ConnectTo(*form, sim);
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
        const bool turn = form->ExchangeState.ReplyHandled == 1;
        form->ReportTestTimerTimer();
        result.queries += turn && form->Measuring && form->ExchangeState.ReplyHandled == 0;
    };

    const double cpuBefore = CpuSeconds();
    const auto threadsBefore = bench::CountThreads();
    const Clock::time_point start = Clock::now();
    form->TestReportStartBtn->Click();
    QEventLoop loop;
    QTimer poll;
    bool counted = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Counted once, near the end, while the reader thread is still there.
        if (!counted && Clock::now() - start >= std::chrono::seconds(seconds - 2)) {
            counted = true;
            result.threads = bench::ThreadRates(threadsBefore, bench::CountThreads(),
                                                std::chrono::duration<double>(Clock::now() - start).count());
        }
        if (!form->Measuring || form->OffLine || Clock::now() - start > std::chrono::seconds(seconds + 30))
            loop.quit();
    });
    // Slow, so that the bench's own look adds little to the figures.
    poll.start(500);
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

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 180;
    const std::string model = argc > 2 ? argv[2] : "QEL-4201";

    // The simulators first, before the application starts its threads.
    std::vector<SimChild> sims;
    for (Link link : bench::kAllLinks)
        sims.push_back(bench::StartSim(link, model, true));

    bench::PrepareEnvironment();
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
    std::vector<std::pair<Link, std::string>> threadTexts;
    for (SimChild& sim : sims) {
        Result r = RunOnLink(sim, seconds);
        threadTexts.emplace_back(sim.link, bench::ThreadRatesText(r.threads));
        StopSim(sim);
        if (!r.connected) {
            std::printf("%-6s not connected (%s)\n", bench::LinkName(sim.link),
                        boxes.empty() ? "" : boxes.back().toStdString().c_str());
            continue;
        }
        std::printf("%-6s %6d %8d %8u %7.2fms %7.2fms %7.2fms %7.3f%% %9s %7s%s\n", bench::LinkName(sim.link),
                    r.ticks, r.queries, r.replies, Percentile(r.lateness, 0.5), Percentile(r.lateness, 0.99),
                    bench::Maximum(r.lateness), r.seconds > 0 ? 100.0 * r.cpu / r.seconds : 0.0,
                    r.offLine ? "yes" : "no", r.status.c_str(), r.finished ? "" : " (not finished)");
        std::fflush(stdout);
    }
    std::printf("peak memory %.1f MB\n", PeakMemoryKb() / 1024.0);
    std::printf("\nthreads during the test (context switches per second, CPU share of one core)\n");
    for (const auto& [link, threads] : threadTexts)
        std::printf("%-6s %s\n", bench::LinkName(link), threads.c_str());
    SetMessageBoxResponder({});
    return 0;
}
