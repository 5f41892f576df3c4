// The reader thread component and its cancellable hand-over to the main thread.
#include "platform/ThreadComponent.h"

#include <chrono>
#include <exception>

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

TIdThreadComponent::TIdThreadComponent() : mainContext_(std::make_unique<QObject>()) {}

TIdThreadComponent::~TIdThreadComponent()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        terminated_ = true;
        active_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable() && std::this_thread::get_id() != thread_.get_id())
        thread_.join();
    else if (thread_.joinable())
        thread_.detach();
}

void TIdThreadComponent::Start()
{
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable() && !exited_) {
            // The thread is still there (perhaps finishing a pass): it goes on.
            terminated_ = false;
            active_ = true;
            wake_.notify_all();
            return;
        }
        finished = std::move(thread_);
        terminated_ = false;
        active_ = true;
        exited_ = false;
    }
    if (finished.joinable())
        finished.join(); // it has left its loop already
    thread_ = std::thread([this] { Execute(); });
}

void TIdThreadComponent::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        active_ = false;
    }
    wake_.notify_all();
}

bool TIdThreadComponent::Active() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return active_;
}

bool TIdThreadComponent::Stopped() const { return !Active(); }

bool TIdThreadComponent::Running() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void TIdThreadComponent::Terminate()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        terminated_ = true;
        active_ = false;
    }
    wake_.notify_all();
}

void TIdThreadComponent::WaitFor()
{
    Terminate();
    bool ownStep = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ownStep = inStep_ != nullptr && OnMainThread();
    }
    // The thread waits for the step that called us, and itself cannot join itself.
    if (ownStep || !thread_.joinable() || std::this_thread::get_id() == thread_.get_id())
        return;
    thread_.join();
}

void TIdThreadComponent::Execute()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return active_ || terminated_; });
            if (terminated_)
                break;
            running_ = true;
        }
        try {
            if (OnRun)
                OnRun();
            else
                Yield(10);
        } catch (...) {
            // A pass that fails past its own handling ends the thread's activity
            // rather than repeating the failure pass after pass.
            std::lock_guard<std::mutex> lock(mutex_);
            active_ = false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_ = false;
        }
        wake_.notify_all();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    exited_ = true;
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
        std::lock_guard<std::mutex> lock(mutex_);
        if (!active_)
            return false;
    }

    QMetaObject::invokeMethod(
        mainContext_.get(),
        [this, handOver] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (handOver->state != HandOver::State::Pending || !active_) {
                    handOver->state = HandOver::State::Cancelled;
                    wake_.notify_all();
                    return;
                }
                handOver->state = HandOver::State::Running;
                inStep_ = handOver;
            }
            try {
                (*handOver->step)();
            } catch (...) {
                handOver->error = std::current_exception();
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                handOver->state = HandOver::State::Done;
                inStep_.reset();
            }
            wake_.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock<std::mutex> lock(mutex_);
    // A step the main thread has begun is waited for; one it has not is called
    // off as soon as the thread is stopped, so a joining main thread is never held.
    wake_.wait(lock, [&] {
        return handOver->state == HandOver::State::Done || handOver->state == HandOver::State::Cancelled ||
               (handOver->state == HandOver::State::Pending && !active_);
    });
    if (handOver->state != HandOver::State::Done) {
        handOver->state = HandOver::State::Cancelled;
        return false;
    }
    if (handOver->error)
        std::rethrow_exception(handOver->error);
    return true;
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
