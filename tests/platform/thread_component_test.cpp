// The reader thread component: passes, stop without waiting, and the hand-over
// of steps to the main thread that a stop cancels without ever deadlocking.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "platform/ThreadComponent.h"
#include "support/Wait.h"

namespace {

QThread* MainThread() { return QCoreApplication::instance()->thread(); }

} // namespace

TEST(ThreadComponent, StepsRunOnTheMainThreadAndTheReaderWaitsForThem)
{
    TIdThreadComponent thread;
    std::atomic<int> steps{0};
    std::atomic<bool> allOnMain{true};
    std::atomic<bool> allTrue{true};
    std::atomic<bool> waitedForStep{true};
    thread.OnRun = [&] {
        int value = 0;
        bool ran = thread.Synchronize([&] {
            if (QThread::currentThread() != MainThread())
                allOnMain = false;
            value = 42;
        });
        // The step has run by the time the hand-over returns.
        if (!ran)
            allTrue = false;
        if (value != 42)
            waitedForStep = false;
        if (++steps == 3)
            thread.Stop();
    };
    thread.Start();
    EXPECT_TRUE(thread.Active());
    ASSERT_TRUE(WaitUntil([&] { return steps == 3 && !thread.Running(); }));
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(allTrue);
    EXPECT_TRUE(waitedForStep);
    EXPECT_FALSE(thread.Active());
    EXPECT_TRUE(thread.Stopped());

    // Stopped: no further pass runs.
    PumpEvents(30);
    EXPECT_EQ(steps.load(), 3);

    // On the main thread itself the step simply runs.
    bool inline_ = false;
    EXPECT_TRUE(thread.Synchronize([&] { inline_ = true; }));
    EXPECT_TRUE(inline_);
}

// The main thread joins while the reader sits in a hand-over the main thread
// never takes up: the join returns, and the step never runs, not even later.
TEST(ThreadComponent, JoinDuringABlockedHandOverNeverDeadlocksNorRunsTheStep)
{
    TIdThreadComponent thread;
    std::atomic<bool> inHandOver{false};
    std::atomic<bool> stepRan{false};
    std::atomic<int> result{-1};
    std::atomic<int> passes{0};
    thread.OnRun = [&] {
        ++passes;
        inHandOver = true;
        result = thread.Synchronize([&] { stepRan = true; }) ? 1 : 0;
    };
    thread.Start();
    ASSERT_TRUE(WaitWithoutEvents([&] { return inHandOver.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let the hand-over be queued
    thread.WaitFor();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(passes.load(), 1);
    PumpEvents(50);
    EXPECT_FALSE(stepRan);
}

// Stop does not wait; a step the main thread has not taken up yet is called off,
// no pass follows, and Start brings the passes back.
TEST(ThreadComponent, NoStepRunsAfterStopAndStartResumes)
{
    TIdThreadComponent thread;
    std::atomic<bool> inHandOver{false};
    std::atomic<int> stepsRun{0};
    std::atomic<int> refused{0};
    std::atomic<int> passes{0};
    thread.OnRun = [&] {
        ++passes;
        inHandOver = true;
        if (thread.Synchronize([&] { ++stepsRun; }))
            return;
        ++refused;
    };
    thread.Start();
    ASSERT_TRUE(WaitWithoutEvents([&] { return inHandOver.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    thread.Stop();
    EXPECT_FALSE(thread.Active());
    ASSERT_TRUE(WaitWithoutEvents([&] { return !thread.Running(); }));
    int passesAtStop = passes;
    PumpEvents(50);
    EXPECT_EQ(stepsRun.load(), 0);
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(passes.load(), passesAtStop);

    // A hand-over asked for while stopped is refused at once.
    std::atomic<int> lateResult{-1};
    std::thread other([&] { lateResult = thread.Synchronize([&] { ++stepsRun; }) ? 1 : 0; });
    other.join();
    EXPECT_EQ(lateResult.load(), 0);

    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return stepsRun >= 2; }));
    thread.Stop();
    WaitUntil([&] { return !thread.Running(); });
    thread.WaitFor();
}

// Stop returns while a pass is still busy; a Start right after it never lets a
// second pass run beside the one that is finishing.
TEST(ThreadComponent, StopDoesNotWaitAndPassesNeverOverlap)
{
    TIdThreadComponent thread;
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> inPass{0};
    std::atomic<int> most{0};
    std::atomic<int> passes{0};
    thread.OnRun = [&] {
        int now = ++inPass;
        most = std::max(most.load(), now);
        {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] { return open; });
        }
        ++passes;
        --inPass;
        TIdThreadComponent::Yield(1);
    };
    thread.Start();
    ASSERT_TRUE(WaitWithoutEvents([&] { return inPass == 1; }));
    thread.Stop();
    EXPECT_FALSE(thread.Active());
    EXPECT_TRUE(thread.Running());
    thread.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(most.load(), 1);
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
    }
    cv.notify_all();
    ASSERT_TRUE(WaitWithoutEvents([&] { return passes >= 5; }));
    thread.WaitFor();
    EXPECT_EQ(most.load(), 1);
    EXPECT_FALSE(thread.Running());
}

// Steps that fail, steps that stop their own thread, and a step that joins it.
TEST(ThreadComponent, StepFailuresReachTheReaderAndStepsMayStopTheirThread)
{
    TIdThreadComponent thread;
    std::atomic<int> passes{0};
    std::atomic<bool> caught{false};
    std::atomic<bool> stopStepReturned{false};
    thread.OnRun = [&] {
        int pass = ++passes;
        if (pass == 1) {
            try {
                thread.Synchronize([] { throw std::runtime_error("lost"); });
            } catch (const std::runtime_error& e) {
                caught = std::string(e.what()) == "lost";
            }
        } else if (pass == 2) {
            stopStepReturned = thread.Synchronize([&] { thread.Stop(); });
        }
    };
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return passes == 2 && !thread.Running(); }));
    EXPECT_TRUE(caught);
    EXPECT_TRUE(stopStepReturned);
    PumpEvents(30);
    EXPECT_EQ(passes.load(), 2);

    // Started again (a new run) and then joined from inside one of its own steps
    // (going off-line from a reply handler): that must neither hang nor crash.
    std::atomic<bool> joinedInStep{false};
    thread.OnRun = [&] {
        thread.Synchronize([&] {
            thread.WaitFor();
            joinedInStep = true;
        });
    };
    thread.Start();
    ASSERT_TRUE(WaitUntil([&] { return joinedInStep && !thread.Running(); }));
    thread.WaitFor();
    EXPECT_FALSE(thread.Active());

    // After a join the component starts a fresh thread (the next connection).
    std::atomic<int> again{0};
    thread.OnRun = [&] {
        ++again;
        TIdThreadComponent::Yield(1);
    };
    thread.Start();
    ASSERT_TRUE(WaitWithoutEvents([&] { return again >= 3; }));
    thread.WaitFor();
}

// An idle pass waits for its wake and for nothing else: each wake lets exactly one wait go, a wake
// given while the pass is still busy is kept for its wait, Stop and the final join end a wait at
// once, and only a wait that nobody woke runs out.
TEST(ThreadComponent, AnIdlePassWaitsUntilItIsWoken)
{
    // Far longer than any test runs: only a wake, a stop or the join ends such a wait.
    constexpr int kLongMs = 100'000'000;
    TIdThreadComponent thread;
    std::mutex mutex;
    std::condition_variable cv;
    bool holdPass = false;
    std::atomic<int> waits{0};
    std::atomic<int> woken{0};
    thread.OnRun = [&] {
        {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] { return !holdPass; });
        }
        ++waits;
        if (thread.WaitForWake(kLongMs))
            ++woken;
    };
    thread.Start();
    // The start itself wakes: the first wait ends at once, the second one waits.
    ASSERT_TRUE(WaitWithoutEvents([&] { return waits == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(woken.load(), 1);
    EXPECT_EQ(waits.load(), 2);

    for (int round = 0; round < 3; ++round) {
        thread.Wake();
        ASSERT_TRUE(WaitWithoutEvents([&] { return woken == 2 + round && waits == 3 + round; }));
    }

    // A wake given while the pass is busy is not lost: its wait ends at once.
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdPass = true;
    }
    thread.Wake(); // ends the present wait; the next pass then holds before its wait
    ASSERT_TRUE(WaitWithoutEvents([&] { return woken == 5; }));
    thread.Wake(); // given while no pass waits
    {
        std::lock_guard<std::mutex> lock(mutex);
        holdPass = false;
    }
    cv.notify_all();
    ASSERT_TRUE(WaitWithoutEvents([&] { return woken == 6; }));
    ASSERT_TRUE(WaitWithoutEvents([&] { return waits == 7; }));

    // Stop ends the wait, and no pass follows.
    thread.Stop();
    ASSERT_TRUE(WaitWithoutEvents([&] { return !thread.Running(); }));
    const int waitsAtStop = waits;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(waits.load(), waitsAtStop);

    // Started again, the join ends the wait at once.
    thread.Start();
    ASSERT_TRUE(WaitWithoutEvents([&] { return waits == waitsAtStop + 2; }));
    thread.WaitFor();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.WaitsRunOut(), 0u);

    // A wait that nobody wakes ends when its time has run out, and is counted.
    TIdThreadComponent other;
    std::atomic<int> runOut{0};
    other.OnRun = [&] {
        if (!other.WaitForWake(1))
            ++runOut;
    };
    other.Start();
    ASSERT_TRUE(WaitWithoutEvents([&] { return runOut >= 2; }));
    other.WaitFor();
    EXPECT_GE(other.WaitsRunOut(), 2u);
}
