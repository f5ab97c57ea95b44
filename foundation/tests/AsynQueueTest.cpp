/*
 * Checks a queue that many threads fill and one consumer drains in batches. AddQueue appends,
 * DequeueList moves up to MaxExeNum items into a result list that it reuses, and Dequeue takes a
 * single item. Beyond order and limits, the tests cover how the queue's lock behaves: released
 * after a failure, and not taken by a drain of an empty queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Comlib/AsynQueue.h"
#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Comlib {

// Gives the lock test below the queue's own mutex, so that the test can hold it from outside.
struct AsynQueueProbe {
    template <typename T>
    static std::mutex& Lock(AsynQueue<T>& queue) {
        return queue._queueLock;
    }
};

}  // namespace Assets::Plugins::Scripts::Comlib

namespace {

using Assets::Plugins::Scripts::Comlib::AsynQueue;
using Assets::Plugins::Scripts::Comlib::AsynQueueProbe;

TEST(AsynQueue, DrainsAtMostMaxExeNumOldestFirstIntoOneList) {
    AsynQueue<int32_t> queue;
    EXPECT_EQ(queue.MaxExeNum(), 30);
    // Five items more than the limit of 30, so the first drain must leave 5 behind.
    for (int32_t i = 0; i < 35; ++i) queue.AddQueue(i);
    EXPECT_EQ(queue.Count(), 35);

    std::vector<int32_t>& first = queue.DequeueList();
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first.front(), 0);
    EXPECT_EQ(first.back(), 29);
    EXPECT_EQ(queue.Count(), 5);

    queue.SetMaxExeNum(2);
    std::vector<int32_t>& second = queue.DequeueList();
    // Both references name one list, so each drain overwrites the last result; a caller must
    // finish with or copy the items before draining again.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second, (std::vector<int32_t>{30, 31}));
    queue.SetMaxExeNum(30);
    EXPECT_EQ(queue.DequeueList(), (std::vector<int32_t>{32, 33, 34}));
    EXPECT_TRUE(queue.DequeueList().empty());
}

TEST(AsynQueue, DequeueTakesTheOldestAndFailsWhenEmpty) {
    AsynQueue<std::string> queue;
    queue.AddQueue("a");
    queue.AddQueue("b");
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_EQ(queue.Dequeue(), "b");
    EXPECT_THROW(queue.Dequeue(), Qy::InvalidOperationException);
    // The lock was given back before the failure.
    queue.AddQueue("c");
    EXPECT_EQ(queue.Count(), 1);
}

TEST(AsynQueue, ClearEmptiesTheQueueAndTheResultList) {
    AsynQueue<int32_t> queue;
    // With 40 items the drain takes 30 and leaves 10, so Clear has something to empty in both the
    // list and the queue.
    for (int32_t i = 0; i < 40; ++i) queue.AddQueue(i);
    std::vector<int32_t>& list = queue.DequeueList();
    queue.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(queue.DequeueList().empty());
}

TEST(AsynQueue, EmptyDrainTakesNoLock) {
    AsynQueue<int32_t> queue;
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        std::lock_guard lock(AsynQueueProbe::Lock(queue));
        // Set only once the lock is held, so the main thread cannot run its drain too early.
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    // Would block on the held lock if the drain took it.
    EXPECT_TRUE(queue.DequeueList().empty());
    // Must come before the join, since the holder spins until it sees this flag.
    release = true;
    holder.join();
}

TEST(AsynQueue, ItemsFromManyThreadsAllArriveInEachThreadsOrder) {
    constexpr int32_t kThreads = 4, kEach = 5000;
    AsynQueue<int32_t> queue;
    std::vector<std::thread> producers;
    for (int32_t t = 0; t < kThreads; ++t) {
        producers.emplace_back([&queue, t] {
            // The number carries its origin: 12,345 is item 2,345 of thread 2. Dividing by kEach
            // gives the thread back.
            for (int32_t i = 0; i < kEach; ++i) queue.AddQueue(t * kEach + i);
        });
    }
    // Starts at -1 so that item 0 of thread 0 passes the strictly-greater check.
    std::vector<int32_t> last(kThreads, -1);
    int32_t received = 0;
    // Drains while the producers still run. The loop ends only when 20,000 items have arrived, so
    // a lost item shows as a hang rather than a failed check.
    while (received < kThreads * kEach) {
        for (int32_t item : queue.DequeueList()) {
            const int32_t thread = item / kEach;
            EXPECT_GT(item, last[thread]);
            last[thread] = item;
            ++received;
        }
    }
    for (std::thread& p : producers) p.join();
    EXPECT_EQ(queue.Count(), 0);
}

}  // namespace
