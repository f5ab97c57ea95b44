#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/Console.h"
#include "engine/core/ThreadPool.h"

namespace engine {
namespace {

TEST(ThreadPool, RunsEveryPostedTask) {
    std::atomic<int> ran{0};
    {
        ThreadPool pool(4);
        EXPECT_EQ(pool.Size(), 4u);
        for (int i = 0; i < 1000; ++i) pool.Post([&] { ++ran; });
    }
    EXPECT_EQ(ran, 1000);
}

TEST(ThreadPool, WorkersRunAtTheSameTime) {
    constexpr int kThreads = 4;
    ThreadPool pool(kThreads);
    // Every task waits for all the others: this only finishes when all workers hold one at once.
    std::latch together(kThreads);
    std::vector<std::future<void>> done;
    for (int i = 0; i < kThreads; ++i) done.push_back(pool.Submit([&] { together.arrive_and_wait(); }));
    for (auto& f : done) f.get();
}

TEST(ThreadPool, DestructorDrainsQueuedTasksIncludingTheirFollowUps) {
    std::atomic<int> ran{0};
    std::promise<void> release;
    {
        ThreadPool pool(1);
        std::shared_future<void> gate = release.get_future().share();
        pool.Post([gate] { gate.wait(); });
        for (int i = 0; i < 200; ++i) pool.Post([&] { ++ran; });
        pool.Post([&] { pool.Post([&] { ran += 1000; }); });
        release.set_value();
    }
    EXPECT_EQ(ran, 1200);
}

TEST(ThreadPool, ThrowingTaskIsLoggedAndTheWorkerGoesOn) {
    ConsoleCapture capture;
    ThreadPool pool(1);
    pool.Post([] { throw std::runtime_error("disk gone"); });
    pool.Post([] { throw 42; });
    // One worker serves tasks in order, so both failures are logged once this returns.
    EXPECT_EQ(pool.Submit([] { return 5; }).get(), 5);

    EXPECT_TRUE(capture.Contains(LogType::Error, "thread pool task failed: disk gone"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "thread pool task failed: unknown exception"));
}

TEST(ThreadPool, SubmitCarriesResultOrException) {
    ConsoleCapture capture;
    ThreadPool pool(2);
    auto owned = std::make_unique<int>(21);
    EXPECT_EQ(pool.Submit([p = std::move(owned)] { return *p * 2; }).get(), 42);

    std::future<void> failing = pool.Submit([] { throw std::out_of_range("index 9"); });
    EXPECT_THROW(failing.get(), std::out_of_range);
    EXPECT_EQ(capture.Count(LogType::Error), 0u) << "a submitted task's failure belongs to its future";
}

TEST(ThreadPool, SharedPoolIsOneInstanceWithAtLeastTwoThreads) {
    ThreadPool& shared = ThreadPool::Shared();
    EXPECT_EQ(&shared, &ThreadPool::Shared());
    EXPECT_GE(shared.Size(), 2u);
    EXPECT_NE(shared.Submit([] { return std::this_thread::get_id(); }).get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
