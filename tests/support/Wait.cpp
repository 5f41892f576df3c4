// Event loop waits for tests.
#include "support/Wait.h"

#include <chrono>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>

// Three waits bounded by real time. WaitUntil and PumpEvents process Qt events as they wait;
// WaitWithoutEvents only sleeps, so a condition that depends on this thread's event loop cannot
// come true there.
bool WaitUntil(const std::function<bool()>& condition, int realMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // Past the limit the condition gets one last test, so a change made since the loop's own
        // test still counts.
        if (clock.elapsed() > realMs)
            return condition();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PumpEvents(int realMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < realMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool WaitWithoutEvents(const std::function<bool()>& condition, int realMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
