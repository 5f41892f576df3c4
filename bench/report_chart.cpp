// The report chart of a 24-hour standby power test: the 172,800 points (two per second) appended one
// by one to the chart on screen, as the run adds them, with the time each append takes and the peak
// memory; then the time of the chart's bitmap save and of a PDF print of the report with that chart.
// Goals: each append under 1 ms at the 99th percentile, under 150 MB, the save and the print each
// under 3 s.
//
// Usage: bench_report_chart [seconds of the run (default 86400)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/Qel.h"
#include "measure/ItemCodes.h"
#include "platform/Charts.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "report/ReportRun.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const unsigned seconds = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 86400u;
    QApplication app(argc, argv);
    TQELForm form;
    form.show();
    form.QELPage->SetActivePage(form.TestReportTab);
    form.TestReportPage->SetActivePage(form.TestReportResultTab);
    form.TestReportResultPage->SetActivePage(form.ReportResultGraphTab);
    QApplication::processEvents();

    form.ModelClass = 1;
    form.Measuring = 1;
    ResetReportRun(form.ReportRun, seconds);
    const auto power = static_cast<size_t>(ItemStoreIndex(1, 6));
    form.ItemStore.ItemExp[power] = -3;
    form.ItemStore.ItemValueText[power] = "123.46 mW";

    std::vector<double> appends;
    appends.reserve(static_cast<size_t>(seconds) * 2);
    std::vector<double> repaints;
    for (unsigned second = 1; second <= seconds; ++second) {
        form.ReportRun.ReportElapsedSeconds = second;
        form.ReportRun.ReportElapsedText = ReportElapsedText(second);
        if (second == seconds)
            form.Measuring = 0;
        for (int point = 0; point < 2; ++point) {
            form.ItemStore.ItemValue[power] = 100.0 + static_cast<double>((second * 7 + point * 3) % 50);
            const Clock::time_point start = Clock::now();
            form.AddReportChartPoint();
            form.UpdateReportChartUnit();
            appends.push_back(Ms(Clock::now() - start));
        }
        // Between two seconds the window draws what has changed, as between two ticks of a run.
        const Clock::time_point start = Clock::now();
        QApplication::processEvents();
        repaints.push_back(Ms(Clock::now() - start));
    }
    std::printf("points %d, append p50 %.4f ms, p99 %.4f ms, max %.3f ms; drawing per second p50 %.3f ms, "
                "p99 %.3f ms\n",
                form.ReportChart->Series(0)->Count(), Percentile(appends, 0.5), Percentile(appends, 0.99),
                Percentile(appends, 1.0), Percentile(repaints, 0.5), Percentile(repaints, 0.99));

    QTemporaryDir folder;
    Clock::time_point start = Clock::now();
    const bool saved = form.ReportChart->SaveToBitmapFile(folder.filePath("chart.bmp"));
    std::printf("bitmap save %s in %.0f ms\n", saved ? "written" : "FAILED", Ms(Clock::now() - start));
    // The report printed to a PDF file, the chart with every point drawn as vectors.
    Printer().setOutputFormat(QPrinter::PdfFormat);
    Printer().setOutputFileName(folder.filePath("report.pdf"));
    SetDialogResponder([](TDialogRequest&) { return true; });
    start = Clock::now();
    form.TestReportPrintSetupbtn->setEnabled(true);
    form.TestReportPrintSetupbtnClick();
    std::printf("PDF print %s in %.0f ms (%lld bytes)\n",
                QFileInfo::exists(folder.filePath("report.pdf")) ? "written" : "FAILED",
                Ms(Clock::now() - start),
                static_cast<long long>(QFileInfo(folder.filePath("report.pdf")).size()));
    std::printf("peak memory %.1f MB\n", static_cast<double>(PeakMemoryKb()) / 1024.0);
    return 0;
}
