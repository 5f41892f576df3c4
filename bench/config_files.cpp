// The system configuration files: a full set-up of each layout (200 list rows on classes 3
// and 4) written, read and applied again and again with no instrument, with the 50th and
// 99th percentile and the longest time of each step and the memory before and after; then a
// Load at real time over LAN against the simulator, next to the pauses its commands prescribe.
// Goals: each step under 5 ms at the 99th percentile with the memory flat; a Load adds under
// 2% to the pauses.
//
// Usage: bench_config_files [rounds per layout (default 1000)] [loads on LAN (default 1)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include "app/Qel.h"
#include "config/SysConfigFile.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/TcpSimServer.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MessageBox.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Measures two things. BenchLayout fills a form without a connection and repeats write, read and
// apply on one file, keeping a time for each step. BenchLoad connects to a simulator, saves a file
// that differs from the instrument and then clicks the form's own load button, comparing real time
// with the pauses the program made. The goals are not tested in code: the results are only
// printed, and the exit code stays 0.
struct Figures {
    double p50 = 0, p99 = 0, max = 0;
};

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty;
// BenchLayout has one entry per round by the time it calls this, and main asks for at least 20
// rounds.
Figures FiguresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    // Picks the nearest rank without interpolating. With 1000 times, the median is index 500
    // (499.5 + 0.5) and the 99th percentile is index 989 (989.01 + 0.5, cut down).
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))];
    };
    return {at(0.50), at(0.99), ms.back()};
}

// Uses the steady clock, so it keeps running while BenchLoad holds the program's wall clock.
double Since(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// Resident memory in MB.
double ResidentMb()
{
    // The first two numbers are total and resident size in pages. For example, 25600 resident
    // pages of 4096 bytes make 100 MB. If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Layout {
    const char* Name;
    const char* Model;
    int ModelClass;
    bool HighCurrent;
};

// The second and third entries share class and current flag, so only the model name tells them
// apart.
const Layout kLayouts[] = {
    {"class 1", "QEL-4102", 1, false},
    {"class 2", "QEL-4201", 2, false},
    {"E edition", "QEL-4201E", 2, false},
    {"class 3, 200 rows", "QEL-4203", 3, false},
    {"class 4 HC, 200 rows", "QEL-4202-HC", 4, true},
};

// Sets the box with its click handler taken off, so filling the form does not start what a user's
// click would.
void SetBox(TCheckBox* box, bool checked)
{
    TNotifyEvent handler = box->OnClick;
    box->OnClick = nullptr;
    box->SetChecked(checked);
    box->OnClick = handler;
}

// A set-up that uses every column: ticks, fixed ranges, kept lists, element values, the list.
void FillSetUp(TQELForm& f)
{
    // Class 1 has its own set of controls, and the other classes use those whose names end in 1.
    // The element values and the longer list apply to classes 3 and 4 only.
    const bool class1 = f.ModelClass == 1;
    const bool multi = f.ModelClass >= 3;
    // Comes before the channel selections further down, which need filled lists to pick from.
    for (int channel = 1; channel <= 12; ++channel)
        f.FillAnalogOutputItemLists(channel);
    SetBox(class1 ? f.VoltAutoCheckBox : f.VoltAutoCheckBox1, false);
    SetBox(class1 ? f.CurrentAutoCheckBox : f.CurrentAutoCheckBox1, false);
    SetBox(f.VoltCurrentGraph, true);
    SetBox(class1 ? f.VAConfigCheckBox : f.VAExtConfigCheckBox, true);
    SetBox(f.LogCheck, true);
    f.LogFileNameEdit->SetText(QStringLiteral("bench run"));
    f.LogTimeEdit->SetText(QStringLiteral("10"));
    for (TCheckGroup* group :
         {f.VoltRangeConfig, f.CurrentRangeConfig, f.VoltRangeConfig1, f.CurrentRangeConfig1,
          f.VoltRangeConfig2, f.CurrentRangeConfig2, f.Ext1RangeConfig, f.Ext2RangeConfig})
        for (int item = 0; item < group->Items().Count(); ++item)
            group->SetChecked(item, true);
    if (multi) {
        // Even entries alternate 0 and 1 by element, and odd ones hold 1005 to 1008. Element 2,
        // for instance, gets 0 in its even entries and 1007 in its odd ones.
        for (int element = 0; element < 4; ++element)
            for (int entry = 0; entry < 6; ++entry)
                f.SentSettings34[Settings34::Scaling(element, static_cast<ScalingEntry::Field>(entry))] =
                    entry % 2 == 0 ? element % 2 : 1005 + element;
        for (int channel = 1; channel <= 12; ++channel)
            f.DACH_1[static_cast<size_t>(channel)]->SetItemIndex(channel);
    }
    const int rows = multi ? 200 : 50;
    TStringGrid* grid = multi ? f.ListMeasGrid1 : f.ListMeasGrid;
    const char* names1[] = {"Vrms", "Irms", "P", "VA", "VAR", "PF", "VHz", "IHz"};
    const char* names[] = {"V", "I", "P", "VA", "VAR", "PF", "VHz", "IHz"};
    // One row more than the data, because row 0 is left as the heading and items start at row 1.
    grid->SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row) {
        grid->SetCells(0, row, QString::number(row));
        // The names repeat every eight rows, starting from the second: row 1 gets Irms or I, and
        // row 8 gets Vrms or V.
        grid->SetCells(1, row, (class1 ? names1 : names)[row % 8]);
        // The third column runs 2, 3, 1 and repeats.
        if (multi)
            grid->SetCells(2, row, QString::number(row % 3 + 1));
    }
    // Counts the items without the heading row, so it must stay in step with the rows filled
    // above.
    f.ListItemCount = rows;
}

void BenchLayout(const Layout& layout, int rounds, const std::string& folder)
{
    TQELForm form;
    // The model fields are set by hand because nothing connects here. They have to be in place
    // before ApplyModelLayout and FillSetUp, which reads the class.
    form.ModelClass = layout.ModelClass;
    form.ModelName = layout.Model;
    form.HighCurrentModel = layout.HighCurrent ? 1 : 0;
    form.ApplyModelLayout();
    FillSetUp(form);
    const std::string path = folder + "/bench_SysConfig.txt";
    std::vector<double> write, read, apply;
    double memoryStart = 0;
    for (int round = 0; round < rounds; ++round) {
        // The first memory reading waits for a warm-up, so early allocations do not count as
        // growth. It is a tenth of the rounds but at most 100: 20 rounds give 2, and 5000 give
        // 100.
        if (round == std::min(100, rounds / 10))
            memoryStart = ResidentMb();
        auto start = SteadyClock::now();
        if (!form.WriteSysConfigFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return;
        }
        write.push_back(Since(start));
        start = SteadyClock::now();
        std::optional<SysConfigContent> content = form.ReadSysConfigFile(path);
        read.push_back(Since(start));
        // A refused file ends this layout without printing its figures, as a failed write does.
        if (!content) {
            std::fprintf(stderr, "%s: the file was refused\n", layout.Name);
            return;
        }
        start = SteadyClock::now();
        // Applies to the same form that the next round writes from, so each later file is made
        // from the result of a full round trip.
        form.ApplySysConfig(*content);
        apply.push_back(Since(start));
    }
    const double memoryEnd = ResidentMb();
    const char* steps[] = {"write", "read", "apply"};
    const std::vector<double>* times[] = {&write, &read, &apply};
    for (int step = 0; step < 3; ++step) {
        Figures f = FiguresOf(*times[step]);
        std::printf("%-22s %-6s %7d %8.3f %8.3f %8.3f\n", layout.Name, steps[step], rounds, f.p50, f.p99,
                    f.max);
    }
    std::printf("%-22s memory %.1f MB after %d rounds, %.1f MB after %d (%+.1f MB)\n", layout.Name,
                memoryStart, std::min(100, rounds / 10), memoryEnd, rounds, memoryEnd - memoryStart);
}

// A Load at real time: the file differs from the instrument in its crest factor, its list (copied to the
// display) and, on classes 3 and 4, element values.
void BenchLoad(const char* model, const std::string& folder)
{
    sim::ModelInfo info = sim::ModelInfoFor(model);
    info.DAOption = true;
    sim::Instrument instrument(info);
    sim::TcpSimServer tcp(instrument);
    tcp.Start();
    TQELForm form;
    form.SerialPortClick();
    form.IOType_RG->UserSelect(2);
    form.LANIPAddressEdit->SetText("127.0.0.1");
    form.LANIPPortEdit->SetText(QString::number(tcp.Port()));
    form.SetConnectionOkBtn->Click();
    if (!form.Connected) {
        std::fprintf(stderr, "%s: not connected\n", model);
        tcp.Stop();
        return;
    }
    form.WarnRangeTimer->SetEnabled(false);
    // Picks the crest factor control of the connected class; the class is known only after the
    // connection.
    TRadioGroup* crestFactor = form.ModelClass == 1 ? form.CFSetup : form.CFSetup1;
    SetBox(form.ListMeasItemScreenSync, true);
    // These values exist for the file. The crest factor and the ratio are put back after the
    // write, so loading the file brings a real change.
    crestFactor->SetItemIndex(1);
    TStringGrid* grid = form.ModelClass >= 3 ? form.ListMeasGrid1 : form.ListMeasGrid;
    grid->SetCells(1, 1, form.ModelClass == 1 ? "P" : "VA");
    grid->SetCells(1, 2, "PF");
    if (form.ModelClass >= 3)
        form.SentSettings34[Settings34::Scaling(1, ScalingEntry::VTRatio)] = 2000;
    const QString path = QString::fromStdString(folder) + "/load_SysConfig.txt";
    if (!form.WriteSysConfigFile(path.toStdString())) {
        tcp.Stop();
        return;
    }
    crestFactor->SetItemIndex(0);
    if (form.ModelClass >= 3)
        form.SentSettings34[Settings34::Scaling(1, ScalingEntry::VTRatio)] = 1000;

    // Stands in for the user: it fills in the path and accepts, so the load click does not wait at
    // a file dialog. The path is captured by value.
    SetDialogResponder([path](TDialogRequest& request) {
        request.FileName = path;
        return true;
    });
    instrument.ClearLog();
    // The held clock moves with the program's own pauses only.
    HoldWallClock(QDateTime(QDate(2025, 11, 26), QTime(8, 0, 0)));
    // With the clock held, the difference between this reading and the one after the click is the
    // sum of the pauses, while SteadyClock measures the real time beside it.
    const int64_t pausesFrom = WallClockMs();
    auto start = SteadyClock::now();
    (form.ModelClass == 1 ? form.SysConfigLoadBtn : form.SysConfigLoadBtn1)->Click();
    const double took = Since(start);
    const double pauses = static_cast<double>(WallClockMs() - pausesFrom);
    ReleaseWallClock();
    // Removed again, so the responder for this file does not serve a later dialog.
    SetDialogResponder(nullptr);
    std::printf("%-10s %8zu %10.0f %10.0f %11.2f%%%s\n", model, instrument.Log().size(), took, pauses,
                100.0 * (took - pauses) / pauses, form.OffLine ? "  (off-line)" : "");
    std::fflush(stdout);
    tcp.Stop();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    // Drops an inherited time scale, leaving the explicit scale of 1 below to decide.
    unsetenv("TESSIVAR_TIME_SCALE");
    QApplication app(argc, argv);
    SetTimeScale(1);
    SetMessageBoxResponder([](const MessageBoxRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.Text.toStdString().c_str());
        return static_cast<int>(IDOK);
    });
    // Text that is not a number reads as 0 and is raised to 20 rounds. For the loads, 0 is allowed
    // and skips the LAN part entirely.
    const int rounds = argc > 1 ? std::max(20, std::atoi(argv[1])) : 1000;
    const int loads = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1;

    // Holds the written files and is removed with them when main returns.
    QTemporaryDir folder;
    std::printf("%-22s %-6s %7s %8s %8s %8s\n", "layout", "step", "count", "p50 ms", "p99 ms", "max ms");
    for (const Layout& layout : kLayouts)
        BenchLayout(layout, rounds, folder.path().toStdString());

    if (loads > 0) {
        std::printf("\n%-10s %8s %10s %10s %12s\n", "Load", "commands", "took ms", "pauses ms",
                    "over pauses");
        for (int load = 0; load < loads; ++load)
            for (const char* model : {"QEL-4102", "QEL-4201", "QEL-4203"})
                BenchLoad(model, folder.path().toStdString());
    }
    return 0;
}
