// Scaled sleeps and tick counts.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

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

} // namespace

double TimeScale() { return ScaleStore().load(); }

void SetTimeScale(double scale)
{
    if (scale > 0 && std::isfinite(scale))
        ScaleStore().store(scale);
}

int ScaledMs(int ms)
{
    if (ms <= 0)
        return 0;
    double scaled = ms * TimeScale();
    if (scaled > 2e9)
        return 2000000000;
    return static_cast<int>(std::lround(scaled));
}

void Sleep(int ms)
{
    if (ms <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * TimeScale() * 1000.0)));
}

uint32_t GetTickCount()
{
    static const auto start = std::chrono::steady_clock::now();
    double real = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return static_cast<uint32_t>(static_cast<uint64_t>(real / TimeScale()));
}
