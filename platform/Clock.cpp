// Scaled sleeps and tick counts, and the program's wall clock.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Runs the program's time faster or slower than real time by one scale, taken from the environment
// at first use and replaceable later. Sleeps multiply their milliseconds by it, while the tick
// count and a scaled wall clock divide real elapsed time by it. The wall clock keeps its mode and
// base in one state under a mutex: it follows the system, runs on from a set time, or stands still
// and is moved by Sleep. An unusable scale text gives 1.
std::atomic<double>& ScaleStore()
{
    static std::atomic<double> scale = [] {
        const char* text = std::getenv("TESSIVAR_TIME_SCALE");
        if (text == nullptr || *text == '\0')
            return 1.0;
        char* end = nullptr;
        double value = std::strtod(text, &end);
        return (end != text && value > 0 && std::isfinite(value)) ? value : 1.0;
    }();
    return scale;
}

using SteadyClock = std::chrono::steady_clock;

// The wall clock: real, running on from a base in program time, or held (tests).
struct WallClockState {
    enum class Mode { Own, Running, Held };
    std::mutex Mutex;
    Mode ClockMode = Mode::Own;
    bool BaseMade = false;
    int64_t BaseMs = 0;
    SteadyClock::time_point BaseReal;
    double BaseScale = 1.0;
    int64_t HeldMs = 0;
};

WallClockState& Wall()
{
    static WallClockState state;
    return state;
}

int64_t RealWallMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The base's reading now, in program time; a changed scale moves the base on first,
// so the clock never jumps when a test sets another scale.
int64_t RunOnFromBase(WallClockState& w)
{
    // The caller holds the mutex. One reading of the time serves as end of the old base and start
    // of the new, so nothing is lost between them.
    const SteadyClock::time_point now = SteadyClock::now();
    const double scale = ScaleStore().load();
    auto sinceBase = [&] {
        double real = std::chrono::duration<double, std::milli>(now - w.BaseReal).count();
        // At scale 0.1, 50 real milliseconds count as 500.
        return w.BaseMs + static_cast<int64_t>(real / w.BaseScale);
    };
    if (scale != w.BaseScale) {
        // Must come first, as it still needs the old start and scale.
        w.BaseMs = sinceBase();
        w.BaseReal = now;
        w.BaseScale = scale;
    }
    return sinceBase();
}

} // namespace

double TimeScale() { return ScaleStore().load(); }

void SetTimeScale(double scale)
{
    // Other values are ignored, which keeps the divisions by the scale valid.
    if (scale > 0 && std::isfinite(scale))
        ScaleStore().store(scale);
}

int ScaledMs(int ms)
{
    if (ms <= 0)
        return 0;
    double scaled = ms * TimeScale();
    // Capped before rounding, so the result fits an int.
    if (scaled > 2e9)
        return 2000000000;
    return static_cast<int>(std::lround(scaled));
}

void Sleep(int ms)
{
    if (ms <= 0)
        return;
    {
        WallClockState& w = Wall();
        std::lock_guard lock(w.Mutex);
        // A held clock moves by the full program time, whatever the scale. The block ends before
        // the wait, so other threads can read the clock meanwhile.
        if (w.ClockMode == WallClockState::Mode::Held)
            w.HeldMs += ms;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * TimeScale() * 1000.0)));
}

static std::atomic<uint32_t>& TickOffset()
{
    static std::atomic<uint32_t> offset{0};
    return offset;
}

uint32_t GetTickCount()
{
    static const auto start = SteadyClock::now();
    double real = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    // Going through 64 bits lets the count wrap at 2^32, and the added offset wraps likewise.
    return static_cast<uint32_t>(static_cast<uint64_t>(real / TimeScale())) + TickOffset().load();
}

void SetTickCountOffset(uint32_t offset) { TickOffset().store(offset); }

int64_t WallClockMs()
{
    WallClockState& w = Wall();
    std::lock_guard lock(w.Mutex);
    switch (w.ClockMode) {
    case WallClockState::Mode::Held:
        return w.HeldMs;
    case WallClockState::Mode::Running:
        return RunOnFromBase(w);
    case WallClockState::Mode::Own:
        break;
    }
    if (TimeScale() == 1.0) {
        // Real time again at scale 1; a later scale runs on from here.
        w.BaseMade = false;
        return RealWallMs();
    }
    // The first reading at another scale starts from the real time, and later ones run on from it.
    if (!w.BaseMade) {
        w.BaseMade = true;
        w.BaseMs = RealWallMs();
        w.BaseReal = SteadyClock::now();
        w.BaseScale = TimeScale();
    }
    return RunOnFromBase(w);
}

QDateTime WallClockNow() { return QDateTime::fromMSecsSinceEpoch(WallClockMs()); }

void SetWallClock(const QDateTime& start)
{
    WallClockState& w = Wall();
    std::lock_guard lock(w.Mutex);
    w.ClockMode = WallClockState::Mode::Running;
    w.BaseMs = start.toMSecsSinceEpoch();
    w.BaseReal = SteadyClock::now();
    w.BaseScale = TimeScale();
}

void HoldWallClock(const QDateTime& time)
{
    WallClockState& w = Wall();
    std::lock_guard lock(w.Mutex);
    w.ClockMode = WallClockState::Mode::Held;
    w.HeldMs = time.toMSecsSinceEpoch();
}

void ReleaseWallClock()
{
    WallClockState& w = Wall();
    std::lock_guard lock(w.Mutex);
    w.ClockMode = WallClockState::Mode::Own;
    // Without this, a base made earlier and since overwritten by SetWallClock would still be used
    // at a scale other than 1.
    w.BaseMade = false;
}
