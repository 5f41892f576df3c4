// The reader thread component and its cancellable hand-over to the main thread.
#include "platform/ThreadComponent.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include <pthread.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include "platform/Clock.h"

namespace {

bool OnMainThread()
{
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

struct TIdThreadComponent::HandOver {
    enum class State { Pending, Running, Done, Cancelled };
    const std::function<void()>* step = nullptr; // the caller's, alive while it waits
    State state = State::Pending;
    std::exception_ptr error;
};

TIdThreadComponent::TIdThreadComponent() : m_mainContext(std::make_unique<QObject>()) {}

TIdThreadComponent::~TIdThreadComponent()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_terminated = true;
        m_active = false;
    }
    m_wake.notify_all();
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        m_thread.join();
    else if (m_thread.joinable())
        m_thread.detach();
}

void TIdThreadComponent::Start()
{
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A pass that waits goes on at once.
        m_wakePending = true;
        if (m_thread.joinable() && !m_exited) {
            // The thread is still there (perhaps finishing a pass): it goes on.
            m_terminated = false;
            m_active = true;
            m_wake.notify_all();
            return;
        }
        finished = std::move(m_thread);
        m_terminated = false;
        m_active = true;
        m_exited = false;
    }
    if (finished.joinable())
        finished.join(); // it has left its loop already
    m_thread = std::thread([this] { Execute(); });
}

void TIdThreadComponent::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_active = false;
        // Even when a Start follows before the waiting pass sees the stop, that pass ends.
        m_wakePending = true;
    }
    m_wake.notify_all();
}

bool TIdThreadComponent::Active() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active;
}

bool TIdThreadComponent::Stopped() const { return !Active(); }

bool TIdThreadComponent::Running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

void TIdThreadComponent::Terminate()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_terminated = true;
        m_active = false;
    }
    m_wake.notify_all();
}

void TIdThreadComponent::WaitFor()
{
    Terminate();
    bool ownStep = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ownStep = m_inStep != nullptr && OnMainThread();
    }
    // The thread waits for the step that called us, and itself cannot join itself.
    if (ownStep || !m_thread.joinable() || std::this_thread::get_id() == m_thread.get_id())
        return;
    m_thread.join();
}

void TIdThreadComponent::Execute()
{
    // Named so that the thread can be told apart in the process's task list.
    pthread_setname_np(pthread_self(), "reader");
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_active || m_terminated; });
            if (m_terminated)
                break;
            m_running = true;
        }
        try {
            if (OnRun)
                OnRun();
            else
                Yield(10);
        } catch (...) {
            // A pass that fails past its own handling ends the thread's activity
            // rather than repeating the failure pass after pass.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_active = false;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_wake.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_exited = true;
}

bool TIdThreadComponent::Synchronize(const std::function<void()>& step)
{
    if (OnMainThread()) {
        step();
        return true;
    }
    auto handOver = std::make_shared<HandOver>();
    handOver->step = &step;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_active)
            return false;
    }

    QMetaObject::invokeMethod(
        m_mainContext.get(),
        [this, handOver] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (handOver->state != HandOver::State::Pending || !m_active) {
                    handOver->state = HandOver::State::Cancelled;
                    m_wake.notify_all();
                    return;
                }
                handOver->state = HandOver::State::Running;
                m_inStep = handOver;
            }
            try {
                (*handOver->step)();
            } catch (...) {
                handOver->error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                handOver->state = HandOver::State::Done;
                m_inStep.reset();
            }
            m_wake.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock<std::mutex> lock(m_mutex);
    // A step the main thread has begun is waited for; one it has not is called
    // off as soon as the thread is stopped, so a joining main thread is never held.
    m_wake.wait(lock, [&] {
        return handOver->state == HandOver::State::Done || handOver->state == HandOver::State::Cancelled ||
               (handOver->state == HandOver::State::Pending && !m_active);
    });
    if (handOver->state != HandOver::State::Done) {
        handOver->state = HandOver::State::Cancelled;
        return false;
    }
    if (handOver->error)
        std::rethrow_exception(handOver->error);
    return true;
}

void TIdThreadComponent::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wakePending = true;
    }
    m_wake.notify_all();
}

bool TIdThreadComponent::WaitForWake(int ms)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(1, ScaledMs(ms)));
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool woken =
        m_wake.wait_until(lock, deadline, [this] { return m_wakePending || !m_active || m_terminated; });
    m_wakePending = false;
    if (!woken)
        ++m_waitsRunOut;
    return woken;
}

unsigned long TIdThreadComponent::WaitsRunOut() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waitsRunOut;
}

void TIdThreadComponent::Yield(int ms)
{
    if (ms <= 0)
        ms = 1;
    if (ms * TimeScale() < 1.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
        Sleep(ms);
}
