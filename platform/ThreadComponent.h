// The reader thread component: calls OnRun pass after pass while active, lets an idle
// pass wait until it is woken, and hands steps to the main thread with a blocking
// hand-over that a stop cancels.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

class TIdThreadComponent
{
public:
    // Create on the main thread: Synchronize hands its steps to that thread.
    TIdThreadComponent();
    // Terminates and joins the thread.
    ~TIdThreadComponent();
    TIdThreadComponent(const TIdThreadComponent&) = delete;
    TIdThreadComponent& operator=(const TIdThreadComponent&) = delete;

    // One pass of the thread; called again as soon as it returns, while active.
    // A pass that lets an exception escape stops the thread (as Stop does).
    std::function<void()> OnRun;

    // Makes the thread active. A thread that was stopped goes on with its next
    // pass after the one it is finishing: two passes never run at once.
    void Start();
    // Marks the thread as stopped and returns at once: the pass in progress runs
    // to its end (its hand-overs no longer run), then no pass follows until Start.
    void Stop();
    // Started and not stopped since.
    bool Active() const;
    bool Stopped() const;
    // A pass is being run now (it may be finishing after Stop).
    bool Running() const;

    // Stops the thread for good and lets it end (does not wait).
    void Terminate();
    // Terminate, then wait until the thread has ended. Called from a step that
    // the thread handed over, it does not wait (that would never end).
    void WaitFor();

    // Runs the step on the main thread and returns once it has run; an exception
    // it raises is raised here. Returns false without running it when the thread
    // is, or becomes, stopped before the main thread takes it up, so a main thread
    // that stops and joins the thread never waits on a step. On the main thread
    // itself the step runs at once.
    bool Synchronize(const std::function<void()>& step);

    // Wakes a pass that waits in WaitForWake. A wake that comes while no pass waits is
    // kept for the next wait, so a wake given between a pass's test and its wait is not lost.
    void Wake();
    // Waits until Wake, Start, Stop or Terminate, or until `ms` of program time have
    // passed; returns at once when a wake came since the last wait. True when woken,
    // false when the time ran out.
    bool WaitForWake(int ms);
    // Waits that ran out without a wake, since the component was made.
    unsigned long WaitsRunOut() const;

    // A short pause for an idle pass, so the loop does not spin a core: ms of
    // program time, never less than about a millisecond of real time.
    static void Yield(int ms);

private:
    struct HandOver;
    void Execute();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_active = false;
    bool m_terminated = false;
    bool m_running = false;
    bool m_exited = false; // the thread has left its loop (after Terminate)
    bool m_wakePending = false;
    unsigned long m_waitsRunOut = 0;
    std::thread m_thread;
    std::thread::id m_threadId;
    std::unique_ptr<QObject> m_mainContext; // receives the hand-overs on the main thread
    std::shared_ptr<HandOver> m_inStep;     // the hand-over the main thread is running, if any
};
