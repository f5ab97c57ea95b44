#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/Console.h"
#include "engine/core/ThreadTimer.h"
#include "engine/testing/WaitCaps.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A count the test waits on.
struct Counter {
    // Notifies under the lock: a waiter may destroy the counter as soon as it sees the count.
    void Bump() {
        std::lock_guard lock(mutex);
        ++n;
        changed.notify_all();
    }
    bool WaitFor(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, testing::kWallClockCap, [&] { return n >= count; });
    }
    int Value() {
        std::lock_guard lock(mutex);
        return n;
    }
    std::mutex mutex;
    std::condition_variable changed;
    int n = 0;
};

TEST(ThreadTimer, TicksOnItsOwnThreadUntilStoppedAndAgainAfterAStart) {
    ConsoleCapture capture;
    Counter ticks;
    std::atomic<std::thread::id> tickThread;
    ThreadTimer timer(1ms, [&] {
        tickThread = std::this_thread::get_id();
        ticks.Bump();
        if (ticks.Value() == 1) throw std::runtime_error("first tick fails");
    });
    EXPECT_FALSE(timer.Running());
    timer.Start();
    EXPECT_TRUE(timer.Running());
    ASSERT_TRUE(ticks.WaitFor(3)) << "a failing tick stops nothing";
    EXPECT_NE(tickThread.load(), std::this_thread::get_id());
    EXPECT_TRUE(capture.Contains(LogType::Error, "timer tick failed: first tick fails"));

    timer.Stop();
    EXPECT_FALSE(timer.Running());
    const int stoppedAt = ticks.Value();
    timer.Start();
    ASSERT_TRUE(ticks.WaitFor(stoppedAt + 2));
    timer.Stop();
}

TEST(ThreadTimer, StopFromInsideATickReturnsAndEndsTheTimer) {
    Counter ticks;
    Counter stopped;
    std::unique_ptr<ThreadTimer> timer;
    timer = std::make_unique<ThreadTimer>(1ms, [&] {
        ticks.Bump();
        if (ticks.Value() == 2) {
            timer->Stop();  // neither joins itself nor waits for itself
            EXPECT_FALSE(timer->Running());
            stopped.Bump();
        }
    });
    timer->Start();
    ASSERT_TRUE(stopped.WaitFor(1));
    timer->Stop();  // from here it waits for that tick's thread
    EXPECT_EQ(ticks.Value(), 2) << "no tick after the one that stopped it";
}

TEST(ThreadTimer, TickMayDestroyItsTimer) {
    Counter done;
    std::unique_ptr<ThreadTimer> timer;
    timer = std::make_unique<ThreadTimer>(1ms, [&] {
        if (!timer) return;
        timer.reset();
        done.Bump();
    });
    timer->Start();
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(timer, nullptr);
}

TEST(ThreadTimer, StopWaitsForARunningTick) {
    Counter entered;
    std::atomic<bool> finished{false};
    ThreadTimer* self = nullptr;
    ThreadTimer timer(1ms, [&] {
        if (entered.Value() > 0) return;
        entered.Bump();
        // Runs on until Stop has begun, so Stop finds it running.
        while (self->Running()) std::this_thread::yield();
        finished = true;
    });
    self = &timer;
    timer.Start();
    ASSERT_TRUE(entered.WaitFor(1));
    timer.Stop();
    EXPECT_TRUE(finished);
}

TEST(ThreadTimer, RefusesAPeriodBelowOneMillisecond) {
    EXPECT_THROW(ThreadTimer(0ms, [] {}), std::invalid_argument);
    EXPECT_THROW(ThreadTimer(1ms, {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
