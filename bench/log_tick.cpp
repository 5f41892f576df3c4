// The log timer's tick at real time: a record tick of a list of 200 rows in txt and in csv,
// and the final snapshot of a class 3 list run (the last record, the GraphVAMeas and
// GraphTHDMeas files and the chart bitmaps). Prints the 50th and 99th percentile and the
// longest tick. Goals: a record tick under 2 ms at the 99th percentile, the snapshot under 1 s.
//
// Usage: bench_log_tick [record ticks per layout (default 3000)] [snapshots (default 20)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QTemporaryDir>

#include "app/Qel.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

constexpr int kListRows = 200;
using Clock = std::chrono::steady_clock;

struct Figures {
    double p50 = 0, p99 = 0, max = 0;
};

Figures FiguresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))];
    };
    return {at(0.50), at(0.99), ms.back()};
}

// The window of a connected class 3 instrument with 200 list rows shown, logging ticked.
std::unique_ptr<TQELForm> MakeForm(const std::string& folder, int logFormat)
{
    auto form = std::make_unique<TQELForm>();
    TQELForm& f = *form;
    f.MeasResultFolder = folder;
    f.ModelClass = 3;
    f.ModelName = "QEL-4203";
    f.ApplyModelLayout();
    f.LogTimer->OnTimer = {}; // the bench ticks
    f.LogFormat->SetItemIndex(logFormat);
    f.LogCheck->SetChecked(true);
    TStringGrid* grid = f.ListMeasGrid1;
    const char* names[] = {"V", "I", "P", "VA", "VAR", "PF", "VHz", "IHz"};
    const char* values[] = {"230.05 V",   "1.2345 A", "284.01 W",  "284.00 VA",
                            "12.345 var", "0.9999",   "50.000 Hz", "50.001 Hz"};
    f.ListItemCount = kListRows;
    grid->SetRowCount(kListRows + 1);
    for (int row = 1; row <= kListRows; ++row) {
        grid->SetCells(0, row, QString::number(row));
        grid->SetCells(1, row, names[row % 8]);
        grid->SetCells(2, row, QString::number(row % 3 + 1));
    }
    f.Measuring = 1;
    f.MeasStartLogArms();
    for (int row = 1; row <= kListRows; ++row)
        grid->SetCells(3, row, values[row % 8]);
    for (int e = 0; e < 3; ++e) {
        for (int i = 0; i < 600; ++i) {
            f.WaveVolt[e][i] = 325.0 * ((i % 100) - 50) / 50.0;
            f.WaveCurrent[e][i] = 1.5 * ((i % 60) - 30) / 30.0;
        }
        for (int k = 0; k < 50; ++k) {
            f.HarmVoltText[e][k] = "1.2345";
            f.HarmCurrentText[e][k] = "12.345";
            f.HarmVoltPctText[e][k] = "0.52";
            f.HarmCurrentPctText[e][k] = "4.1";
        }
    }
    return form;
}

// Record ticks one wall-clock second apart, so no tick waits for the next second.
Figures RecordTicks(const std::string& folder, int logFormat, int ticks)
{
    std::unique_ptr<TQELForm> form = MakeForm(folder, logFormat);
    QDateTime moment(QDate(2025, 11, 26), QTime(8, 0, 0));
    auto tick = [&] {
        moment = moment.addSecs(1);
        HoldWallClock(moment);
        auto start = Clock::now();
        form->LogTimerTimer();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    tick(); // the start skip
    tick(); // the names and the header
    std::vector<double> ms;
    for (int i = 0; i < ticks; ++i)
        ms.push_back(tick());
    return FiguresOf(ms);
}

// The final snapshot of one list run each time, in a run folder of its own.
Figures Snapshots(const std::string& folder, int runs)
{
    std::vector<double> ms;
    QDateTime moment(QDate(2025, 11, 26), QTime(9, 0, 0));
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<TQELForm> form = MakeForm(folder, 0);
        for (int i = 0; i < 3; ++i) {
            moment = moment.addSecs(1);
            HoldWallClock(moment);
            form->LogTimerTimer();
        }
        form->Measuring = 0;
        form->MeasStopLogArms();
        moment = moment.addSecs(1);
        HoldWallClock(moment);
        auto start = Clock::now();
        form->LogTimerTimer();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return FiguresOf(ms);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    unsetenv("TESSIVAR_TIME_SCALE");
    QApplication app(argc, argv);
    SetMessageBoxResponder([](const MessageBoxRequest&) { return IDOK; });
    const int ticks = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;

    std::printf("case                         count   p50 ms   p99 ms   max ms\n");
    for (int format : {0, 1}) {
        QTemporaryDir folder;
        Figures f = RecordTicks(folder.path().toStdString(), format, ticks);
        std::printf("record tick, 200 rows, %s %8d %8.3f %8.3f %8.3f\n", format == 1 ? "csv" : "txt", ticks,
                    f.p50, f.p99, f.max);
    }
    QTemporaryDir folder;
    Figures s = Snapshots(folder.path().toStdString(), runs);
    std::printf("final snapshot, class 3    %8d %8.3f %8.3f %8.3f\n", runs, s.p50, s.p99, s.max);
    // What each snapshot wrote besides its last record.
    int files = 0, bitmaps = 0;
    QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bitmaps += path.endsWith(QStringLiteral(".bmp"));
        files += path.contains(QStringLiteral("_Graph")) && !path.endsWith(QStringLiteral(".bmp"));
    }
    std::printf("per snapshot: %d snapshot files, %d bitmaps\n", files / runs, bitmaps / runs);
    ReleaseWallClock();
    return 0;
}
