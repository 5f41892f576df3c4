// Event loop waits for tests.
#include "support/Wait.h"

#include <QApplication>
#include <QElapsedTimer>

bool WaitUntil(const std::function<bool()>& condition, int realMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > realMs)
            return condition();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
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
