#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Comlib/Tools/SafeQueue.h"

namespace Assets::Plugins::Scripts::Comlib::Tools {

struct SafeQueueProbe {
    template <typename T>
    static std::atomic<int32_t>& Flag(SafeQueue<T>& queue) {
        return queue._isTaked;
    }
};

}  // namespace Assets::Plugins::Scripts::Comlib::Tools

namespace {

using Assets::Plugins::Scripts::Comlib::Tools::SafeQueue;
using Assets::Plugins::Scripts::Comlib::Tools::SafeQueueProbe;

TEST(SafeQueue, EmptyQueueGivesTheDefaultAtOnce) {
    SafeQueue<std::string> queue;
    EXPECT_EQ(queue.Dequeue(), "");
    std::string out = "stale";
    EXPECT_FALSE(queue.TryDequeue(out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(SafeQueueProbe::Flag(queue).load(), 0);
}

TEST(SafeQueue, FirstInFirstOut) {
    SafeQueue<int32_t> queue;
    queue.Enqueue(1);
    EXPECT_TRUE(queue.TryEnqueue(2));
    queue.Enqueue(3);
    int32_t out = 0;
    EXPECT_EQ(queue.Dequeue(), 1);
    EXPECT_TRUE(queue.TryDequeue(out));
    EXPECT_EQ(out, 2);
    EXPECT_EQ(queue.Dequeue(), 3);
    EXPECT_EQ(queue.Dequeue(), 0);
}

// Another thread holds the flag for as long as the test likes.
TEST(SafeQueue, TryOperationsGiveUpWhileAnotherThreadHoldsTheFlag) {
    SafeQueue<int32_t> queue;
    queue.Enqueue(7);
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        while (SafeQueueProbe::Flag(queue).exchange(1) != 0) {
        }
        held = true;
        while (!release) std::this_thread::yield();
        SafeQueueProbe::Flag(queue).store(0);
    });
    while (!held) std::this_thread::yield();

    EXPECT_FALSE(queue.TryEnqueue(8));
    int32_t out = 99;
    EXPECT_FALSE(queue.TryDequeue(out));
    EXPECT_EQ(out, 0);
    // The failed attempts left the holder's flag alone.
    EXPECT_EQ(SafeQueueProbe::Flag(queue).load(), 1);

    std::atomic<bool> enqueued{false};
    std::thread waiter([&] {
        queue.Enqueue(9);
        enqueued = true;
    });
    EXPECT_FALSE(enqueued.load());
    release = true;
    holder.join();
    waiter.join();
    // 8 never went in; 9 went in after the holder let go.
    EXPECT_EQ(queue.Dequeue(), 7);
    EXPECT_EQ(queue.Dequeue(), 9);
    EXPECT_EQ(queue.Dequeue(), 0);
}

struct Fragile {
    Fragile() = default;
    explicit Fragile(bool failOnMove) : failOnMove(failOnMove) {}
    Fragile(const Fragile&) = default;
    Fragile(Fragile&& other) : failOnMove(other.failOnMove) {
        if (failOnMove) throw std::runtime_error("move failed");
    }
    Fragile& operator=(const Fragile&) = default;
    Fragile& operator=(Fragile&&) = default;
    bool failOnMove = false;
};

TEST(SafeQueue, FailingQueueOperationFreesTheFlag) {
    SafeQueue<Fragile> queue;
    Fragile bad(true);
    EXPECT_THROW(queue.Enqueue(bad), std::runtime_error);
    EXPECT_EQ(SafeQueueProbe::Flag(queue).load(), 0);
    EXPECT_TRUE(queue.TryEnqueue(Fragile()));
    Fragile out(true);
    EXPECT_TRUE(queue.TryDequeue(out));
    EXPECT_FALSE(out.failOnMove);
}

TEST(SafeQueue, ItemsFromOneThreadComeOutInOrderOnAnother) {
    constexpr int32_t kCount = 100000;
    SafeQueue<int32_t> queue;
    std::thread producer([&] {
        for (int32_t i = 1; i <= kCount; ++i) queue.Enqueue(i);
    });
    int32_t expected = 1;
    while (expected <= kCount) {
        int32_t item = 0;
        if (queue.TryDequeue(item)) {
            ASSERT_EQ(item, expected);
            ++expected;
        }
    }
    producer.join();
    EXPECT_EQ(queue.Dequeue(), 0);
}

TEST(SafeQueue, ManyProducersAndConsumersLoseNothing) {
    constexpr int32_t kThreads = 4, kEach = 20000;
    SafeQueue<int64_t> queue;
    std::atomic<int64_t> sum{0};
    std::atomic<int32_t> taken{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int32_t i = 1; i <= kEach; ++i) queue.Enqueue(static_cast<int64_t>(t) * kEach + i);
        });
        threads.emplace_back([&] {
            while (taken.load() < kThreads * kEach) {
                int64_t item = 0;
                if (queue.TryDequeue(item)) {
                    sum += item;
                    ++taken;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const int64_t n = static_cast<int64_t>(kThreads) * kEach;
    EXPECT_EQ(sum.load(), n * (n + 1) / 2);
}

}  // namespace
