// A measuring run with logging on, an hour of program time per link, while the simulated instrument
// cycles through every fault it knows: silence, slow replies, wrong field counts, overlong and short
// waveform blocks, garbage bytes, hang-up, peer close, GPIB ERR and TIMO. After a fault that takes
// the link the window is connected again and the run restarted, as a user would. Per link it prints
// the faults injected, the off-line transitions (and whether each came from a lost link), the
// reconnects, the log records written against those the log interval asks for, the peak memory and
// the memory growth after the first cycle.
//
// Usage: bench_fault_soak [program seconds per link (3600)] [time scale (0.05)] [links (all)]
// e.g.   bench_fault_soak 3600 0.05 LAN,GPIB
// The simulator runs in this process on its own threads (its transcript is emptied each cycle).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <limits.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Qel.h"
#include "core/Instrument.h"
#include "core/Models.h"
#include "front/GpibSimServer.h"
#include "front/PtySimServer.h"
#include "front/TcpSimServer.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

namespace {

namespace fs = std::filesystem;

enum class Link { RS232, USB, LAN, GPIB };
const char* const kLinkNames[] = {"RS232", "USB", "LAN", "GPIB"};
constexpr int kComPort = 7;
constexpr int kGpibAddress = 9;
constexpr int kBaud115200Item = 4;

// Program milliseconds: a fault is watched this long, and on until it has met its commands or taken
// the window off-line, at most the longer time (a silent serial line takes four rounds of 16 ticks);
// then the run is left alone before the next.
constexpr int kObserveMs = 30000;
constexpr int kObserveLongMs = 150000;
constexpr int kWatchStepMs = 1000;
constexpr int kQuietMs = 10000;
// Attempts to connect again after a lost link, a pause apart.
constexpr int kReconnectAttempts = 5;
constexpr int kReconnectPauseMs = 3000;
// The goal: memory flat within this over the hour.
constexpr double kGrowthLimitMb = 5.0;

void Pump(int programMs)
{
    QEventLoop loop;
    QTimer::singleShot(ScaledMs(programMs), &loop, &QEventLoop::quit);
    loop.exec();
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The high-water mark of the resident set, from the same source as ResidentKb (getrusage's figure
// can lag behind it).
long PeakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The simulated instrument on one link, in this process.
struct SimHost {
    Link Kind;
    sim::Instrument Instrument;
    std::unique_ptr<sim::TcpSimServer> Tcp;
    std::unique_ptr<sim::PtySimServer> Pty;
    std::unique_ptr<sim::GpibSimServer> Gpib;

    SimHost(Link kind, const std::string& model) : Kind(kind), Instrument(sim::ModelInfoFor(model)) {}

    bool Start()
    {
        switch (Kind) {
        case Link::RS232:
        case Link::USB:
            Pty = std::make_unique<sim::PtySimServer>(Instrument);
            if (!Pty->Start())
                return false;
            Pty->ExportAsComPort(kComPort);
            return true;
        case Link::LAN:
            Tcp = std::make_unique<sim::TcpSimServer>(Instrument);
            return Tcp->Start();
        case Link::GPIB:
            Gpib = std::make_unique<sim::GpibSimServer>(Instrument, std::string(), kGpibAddress);
            if (!Gpib->Start())
                return false;
            Gpib->ExportEnvironment();
            return true;
        }
        return false;
    }

    // The instrument back to health after a fault that took the link: a fresh pseudo-terminal (a
    // hung-up one is gone), the instrument back on the bus, the faults and the silence lifted.
    void Heal()
    {
        Instrument.ClearFaults();
        Instrument.SetSilent(false);
        if (Pty && Pty->HungUp()) {
            Pty->Stop();
            Pty = std::make_unique<sim::PtySimServer>(Instrument);
            if (Pty->Start())
                Pty->ExportAsComPort(kComPort);
        }
        if (Gpib)
            Gpib->SetPresent(true);
    }

    void Stop()
    {
        if (Tcp)
            Tcp->Stop();
        if (Pty)
            Pty->Stop();
        if (Gpib)
            Gpib->Stop();
    }
};

struct FaultPlan {
    const char* Name;
    bool TakesLink; // the link is lost: the window must go off-line, once
    std::vector<Link> Links;
    std::function<void(sim::Instrument&)> Inject;
};

sim::Fault MakeFault(sim::FaultKind kind, const std::string& match, int count)
{
    sim::Fault fault = sim::Fault::Make(kind, match, count);
    return fault;
}

std::vector<FaultPlan> Plans()
{
    const std::vector<Link> all{Link::RS232, Link::USB, Link::LAN, Link::GPIB};
    using K = sim::FaultKind;
    // Bytes no instrument sends: control characters, high bytes, a stray terminator, commas.
    const std::string garbage("\x01\xff\xfe,,\r\x7f\x80garbage\x00\x1b[2J,\xc3\x28", 22);
    return {
        {"silence", true, all, [](sim::Instrument& i) { i.SetSilent(true); }},
        {"slow replies", false, all,
         [](sim::Instrument& i) {
             sim::Fault slow = MakeFault(K::Delay, "", 4);
             slow.delayMs = 2500;
             i.AddFault(slow);
         }},
        {"field count +", false, all,
         [](sim::Instrument& i) {
             sim::Fault more = MakeFault(K::FieldCount, "", 3);
             more.amount = 3;
             i.AddFault(more);
         }},
        {"field count -", false, all,
         [](sim::Instrument& i) {
             sim::Fault fewer = MakeFault(K::FieldCount, "", 3);
             fewer.amount = -5;
             i.AddFault(fewer);
         }},
        {"overlong block", false, all,
         [](sim::Instrument& i) {
             sim::Fault longer = MakeFault(K::WaveLength, "", 3);
             longer.amount = 96;
             i.AddFault(longer);
         }},
        {"short block", false, all,
         [](sim::Instrument& i) {
             sim::Fault shorter = MakeFault(K::WaveLength, "", 3);
             shorter.amount = -96;
             i.AddFault(shorter);
         }},
        {"garbage bytes", false, all,
         [garbage](sim::Instrument& i) {
             for (const char* query : {":NUMERIC:VALUE?", ":RECALL:THD:ALL?"}) {
                 sim::Fault bytes = MakeFault(K::ReplaceReply, query, 2);
                 bytes.text = garbage;
                 i.AddFault(bytes);
             }
         }},
        {"hang-up",
         true,
         {Link::RS232, Link::USB},
         [](sim::Instrument& i) { i.AddFault(MakeFault(K::HangUp, ":NUMERIC:VALUE?", 1)); }},
        {"peer close",
         true,
         {Link::LAN, Link::GPIB},
         [](sim::Instrument& i) { i.AddFault(MakeFault(K::CloseConnection, ":NUMERIC:VALUE?", 1)); }},
        {"GPIB ERR",
         false,
         {Link::GPIB},
         [](sim::Instrument& i) {
             sim::Fault error = MakeFault(K::GpibReadError, ":NUMERIC:VALUE?", 2);
             error.gpibError = 6; // EABO
             i.AddFault(error);
         }},
        {"GPIB TIMO",
         false,
         {Link::GPIB},
         [](sim::Instrument& i) { i.AddFault(MakeFault(K::GpibTimeout, ":NUMERIC:VALUE?", 2)); }},
    };
}

struct FaultTally {
    int Injected = 0;   // steps whose fault the instrument applied
    int NotReached = 0; // steps whose fault no command met in the watch time
    int OffLine = 0;    // steps after which the window went off-line
};

struct LogTally {
    int Runs = 0;
    int Written = 0;   // records in the files
    int Expected = 0;  // one per log interval from a run's first record to its last
    int Gaps = 0;      // record numbers missing in a file
    int LateSteps = 0; // consecutive records more than one interval apart (a late log tick)
    int LongestStep = 0;
};

struct LinkResult {
    bool Connected = false;
    std::map<std::string, FaultTally> Faults;
    int OffLineTransitions = 0;
    int UnexpectedOffLine = 0; // off-line after a fault that leaves the link up
    int MissedOffLine = 0;     // still on-line after a fault that took the link
    int Reconnects = 0;
    int FailedReconnects = 0;
    int MeasureTicks = 0;
    int MessageBoxes = 0;
    int Numbered = 0; // records the program numbered, over all its runs
    LogTally Log;
    double ProgramSeconds = 0;
    double RealSeconds = 0;
    long StartKb = 0, BaselineKb = 0, EndKb = 0, PeakSeenKb = 0;
    std::vector<long> CycleKb;
};

struct Record {
    int Number = 0;
    QDateTime Stamp;
};

// The records of one list log file: lines that start with their number; the stamp is the last field.
std::vector<Record> ReadRecords(const fs::path& path)
{
    std::vector<Record> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        std::string trimmed = line;
        while (!trimmed.empty() && trimmed.back() == ',')
            trimmed.pop_back();
        const size_t comma = trimmed.rfind(',');
        Record record;
        record.Number = std::atoi(line.c_str());
        record.Stamp = QDateTime::fromString(QString::fromStdString(trimmed.substr(comma + 1)),
                                             QStringLiteral("yyyy/MM/dd-HH:mm:ss"));
        records.push_back(record);
    }
    return records;
}

// Every list log of the link's folder, in the order written: a run's records number from 1 on and
// continue over its parts.
LogTally CountRecords(const fs::path& folder, int intervalSeconds)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() &&
            entry.path().filename().string().find("_ListMeas") != std::string::npos)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::last_write_time(a) < fs::last_write_time(b) ||
               (fs::last_write_time(a) == fs::last_write_time(b) && a < b);
    });
    LogTally tally;
    QDateTime first, last;
    int previous = 0;
    auto closeRun = [&] {
        if (first.isValid() && last.isValid())
            tally.Expected += static_cast<int>(first.secsTo(last) / intervalSeconds) + 1;
        first = last = QDateTime();
    };
    for (const fs::path& file : files) {
        for (const Record& record : ReadRecords(file)) {
            if (record.Number == 1) {
                closeRun();
                ++tally.Runs;
                first = record.Stamp;
            } else if (record.Number != previous + 1) {
                tally.Gaps += std::max(0, record.Number - previous - 1);
            }
            if (record.Number != 1 && last.isValid()) {
                const int step = static_cast<int>(last.secsTo(record.Stamp));
                tally.LateSteps += step > intervalSeconds;
                tally.LongestStep = std::max(tally.LongestStep, step);
            }
            previous = record.Number;
            last = record.Stamp;
            ++tally.Written;
        }
    }
    closeRun();
    return tally;
}

void ChooseLink(TQELForm& form, const SimHost& host)
{
    form.SerialPort->Click();
    form.IOType_RG->UserSelect(static_cast<int>(host.Kind));
    switch (host.Kind) {
    case Link::RS232:
    case Link::USB:
        form.SetComPort->SetItemIndex(kComPort - 1);
        if (host.Kind == Link::RS232)
            form.BaudRate->SetItemIndex(kBaud115200Item);
        break;
    case Link::LAN:
        form.LANIPAddressEdit->SetText("127.0.0.1");
        form.LANIPPortEdit->SetText(QString::number(host.Tcp->Port()));
        break;
    case Link::GPIB:
        form.GPIBAddress->SetItemIndex(kGpibAddress - 1);
        break;
    }
    form.SetConnectionOkBtn->Click();
}

// Every readout on, then Start: the list log, the harmonics, the waveforms and auto range.
void StartRun(TQELForm& form, const std::string& folder)
{
    const bool class1 = form.ModelClass == 1;
    (class1 ? form.THDSetup : form.THDSetup1)->SetItemIndex(0);
    form.THDGraph->SetChecked(true);
    form.VoltCurrentGraph->SetChecked(true);
    (class1 ? form.VoltAutoCheckBox : form.VoltAutoCheckBox1)->SetChecked(true);
    (class1 ? form.CurrentAutoCheckBox : form.CurrentAutoCheckBox1)->SetChecked(true);
    form.MeasResultFolder = folder;
    form.LogFormat->SetItemIndex(1);
    form.LogCheck->SetChecked(true);
    form.MeasItemStartBtn->Click();
}

LinkResult Soak(Link kind, const std::string& model, int programSeconds, int& boxes)
{
    LinkResult result;
    SimHost host(kind, model);
    if (!host.Start())
        return result;
    QTemporaryDir logs;
    const std::string folder = logs.path().toStdString();

    auto form = std::make_unique<TQELForm>();
    ChooseLink(*form, host);
    result.Connected = form->Connected != 0;
    if (!result.Connected) {
        host.Stop();
        return result;
    }
    form->MeasTimer->OnTimer = [&] {
        ++result.MeasureTicks;
        form->MeasTimerTimer();
    };
    const int boxesBefore = boxes;
    StartRun(*form, folder);
    const int intervalSeconds = std::max(1, form->LogTimeEdit->IntValue());

    const uint32_t start = GetTickCount();
    QElapsedTimer real;
    real.start();
    result.StartKb = ResidentKb();
    const std::vector<FaultPlan> plans = Plans();
    bool firstCycle = true;
    auto programElapsed = [&] { return static_cast<int>((GetTickCount() - start) / 1000); };
    while (programElapsed() < programSeconds) {
        for (const FaultPlan& plan : plans) {
            if (std::find(plan.Links.begin(), plan.Links.end(), kind) == plan.Links.end())
                continue;
            if (programElapsed() >= programSeconds)
                break;
            FaultTally& tally = result.Faults[plan.Name];
            plan.Inject(host.Instrument);
            const bool silence = host.Instrument.Silent();
            Pump(kObserveMs);
            // Until the fault has met its commands (a serial block that never completes costs a round
            // of 16 ticks each time) and, for a lost link, until the window has seen it.
            auto settled = [&] {
                return form->Connected == 0 ||
                       (plan.TakesLink ? false : silence || host.Instrument.PendingFaults() == 0);
            };
            for (int waited = kObserveMs; !settled() && waited < kObserveLongMs; waited += kWatchStepMs)
                Pump(kWatchStepMs);
            const bool reached = silence || host.Instrument.PendingFaults() == 0;
            (reached ? tally.Injected : tally.NotReached) += 1;
            const bool offLine = form->Connected == 0;
            if (offLine) {
                ++tally.OffLine;
                ++result.OffLineTransitions;
                if (!plan.TakesLink)
                    ++result.UnexpectedOffLine;
            } else if (plan.TakesLink && reached) {
                ++result.MissedOffLine;
            }
            host.Heal();
            if (offLine) {
                form->WaitForReaderIdle();
                // The run's last number, before connecting again and the next Start number anew.
                result.Numbered += form->LogState.ListLogRecordNo;
                bool back = false;
                for (int attempt = 0; attempt < kReconnectAttempts && !back; ++attempt) {
                    Pump(kReconnectPauseMs);
                    ChooseLink(*form, host);
                    back = form->Connected != 0;
                }
                if (!back) {
                    ++result.FailedReconnects;
                    break;
                }
                ++result.Reconnects;
                StartRun(*form, folder);
            }
            // The run must have recovered before the next fault: on a serial link every damaged block
            // costs a timeout round and four in a row are a lost link, so two faults back to back
            // would read as one that took the link.
            Pump(kQuietMs);
            for (int waited = kQuietMs; form->ExchangeState.TimeoutRounds != 0 && waited < kObserveLongMs;
                 waited += kWatchStepMs)
                Pump(kWatchStepMs);
            host.Instrument.ClearLog();
        }
        if (result.FailedReconnects > 0)
            break;
        result.CycleKb.push_back(ResidentKb());
        if (firstCycle)
            result.BaselineKb = result.CycleKb.back();
        firstCycle = false;
    }
    form->MeasItemStopBtn->Click();
    Pump(3000);
    form->MeasTimer->SetEnabled(false);
    form->StopReaderThread();
    form->WaitForReaderIdle();
    result.Numbered += form->LogState.ListLogRecordNo;
    result.ProgramSeconds = programElapsed();
    result.RealSeconds = static_cast<double>(real.elapsed()) / 1000.0;
    result.EndKb = ResidentKb();
    // The kernel's mark can trail the last sample by the pages touched since it was set.
    result.PeakSeenKb = std::max(PeakKb(), result.EndKb);
    result.MessageBoxes = boxes - boxesBefore;
    form.reset();
    host.Stop();
    result.Log = CountRecords(folder, intervalSeconds);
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
    const int programSeconds = argc > 1 ? std::max(60, std::atoi(argv[1])) : 3600;
    const double scale = argc > 2 ? std::atof(argv[2]) : 0.05;
    const std::string wanted = argc > 3 ? argv[3] : "RS232,USB,LAN,GPIB";
    const std::string model = argc > 4 ? argv[4] : "QEL-4203";

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TESSIVAR_TIME_SCALE", std::to_string(scale).c_str(), 1);
    if (std::getenv("TESSIVAR_GPIB_LIBRARY") == nullptr)
        setenv("TESSIVAR_GPIB_LIBRARY",
               (ExecutableFolder() + "/../tests/sim/libtessivar_gpib_test.so").c_str(), 1);
    QTemporaryDir home;
    setenv("TESSIVAR_HOME", home.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    SetTimeScale(scale);
    int boxes = 0;
    SetMessageBoxResponder([&](const MessageBoxRequest&) {
        ++boxes;
        return static_cast<int>(IDOK);
    });

    std::printf("Fault soak, %s, %d program seconds per link at time scale %g, logging every second (csv)\n",
                model.c_str(), programSeconds, scale);
    bool goalMet = true;
    for (Link kind : {Link::RS232, Link::USB, Link::LAN, Link::GPIB}) {
        const char* name = kLinkNames[static_cast<int>(kind)];
        if (("," + wanted + ",").find(std::string(",") + name + ",") == std::string::npos)
            continue;
        LinkResult r = Soak(kind, model, programSeconds, boxes);
        std::printf("\n== %s\n", name);
        if (!r.Connected) {
            std::printf("not connected\n");
            goalMet = false;
            continue;
        }
        std::printf("%.0f program s in %.0f real s, %d measuring ticks, %d message boxes\n", r.ProgramSeconds,
                    r.RealSeconds, r.MeasureTicks, r.MessageBoxes);
        std::printf("%-16s %8s %11s %9s\n", "fault", "injected", "not reached", "off-line");
        for (const auto& [fault, tally] : r.Faults)
            std::printf("%-16s %8d %11d %9d\n", fault.c_str(), tally.Injected, tally.NotReached,
                        tally.OffLine);
        std::printf("off-line transitions %d (unexpected %d, missed %d), reconnects %d (failed %d)\n",
                    r.OffLineTransitions, r.UnexpectedOffLine, r.MissedOffLine, r.Reconnects,
                    r.FailedReconnects);
        // Lost: a record the program numbered that no file holds. A log tick that came late writes its
        // record a second later, so the interval's count falls short by one without a loss.
        const int lost = std::max(0, r.Numbered - r.Log.Written) + r.Log.Gaps;
        std::printf("log: %d runs, %d records written of %d numbered, %d expected by the interval (%d late "
                    "ticks, longest step %d s), %d lost\n",
                    r.Log.Runs, r.Log.Written, r.Numbered, r.Log.Expected, r.Log.LateSteps, r.Log.LongestStep,
                    lost);
        const double growth = (r.EndKb - r.BaselineKb) / 1024.0;
        std::printf("memory: %.1f MB at start, %.1f MB after the first cycle, %.1f MB at the end (%+.1f MB), "
                    "peak %.1f MB\n",
                    r.StartKb / 1024.0, r.BaselineKb / 1024.0, r.EndKb / 1024.0, growth,
                    r.PeakSeenKb / 1024.0);
        std::printf("memory by cycle (MB):");
        for (long kb : r.CycleKb)
            std::printf(" %.1f", kb / 1024.0);
        std::printf("\n");
        const bool met = r.UnexpectedOffLine == 0 && r.MissedOffLine == 0 && r.FailedReconnects == 0 &&
                         lost == 0 && growth < kGrowthLimitMb;
        std::printf(
            "goal (no crash, off-line exactly on a lost link, no record lost, growth under %.0f MB): %s\n",
            kGrowthLimitMb, met ? "met" : "NOT met");
        goalMet = goalMet && met;
        std::fflush(stdout);
    }
    SetMessageBoxResponder({});
    return goalMet ? 0 : 1;
}
