/*
 * Checks PriorityQueue, which keeps one first-in, first-out bucket per priority and serves the
 * best bucket first. The constructor flag decides whether a higher or a lower number is better.
 * Tests fill a queue from a list of pairs, then drain it and compare the full order. Others look
 * at counts, lookups, clearing and the switch of the current bucket when a better item arrives or
 * a bucket runs empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Util/PriorityQueue.h"

namespace {

using Queue = Qy::PriorityQueue<std::string>;
using Entries = std::vector<std::pair<std::string, int32_t>>;

// Empties the caller's queue, relying on Count to stop before Dequeue would throw.
std::vector<std::string> Drain(Queue& queue) {
    std::vector<std::string> out;
    while (queue.Count() > 0) {
        out.push_back(queue.Dequeue());
    }
    return out;
}

// List order is arrival order, which decides between equal priorities.
Queue& Fill(Queue& queue, const Entries& entries) {
    for (const auto& [obj, priority] : entries) {
        queue.Enqueue(obj, priority);
    }
    return queue;
}

struct OrderCase {
    const char* name;
    bool isBigPriority;
    Entries entries;
    std::vector<std::string> expected;
};

class PriorityQueueOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(PriorityQueueOrder, ServesBestFirstThenArrivalOrder) {
    const OrderCase& c = GetParam();
    Queue queue(c.isBigPriority);
    Fill(queue, c.entries);
    EXPECT_EQ(queue.Count(), static_cast<int32_t>(c.entries.size()));
    EXPECT_EQ(Drain(queue), c.expected);
}

// In HigherFirst, b and c share 700 and leave in arrival order, then a at 0 and d at -1.
// LowerFirst reverses the buckets but still keeps b before c.
INSTANTIATE_TEST_SUITE_P(
    PriorityQueue, PriorityQueueOrder,
    testing::Values(OrderCase{"HigherFirst", true, {{"a", 0}, {"b", 700}, {"c", 700}, {"d", -1}}, {"b", "c", "a", "d"}},
                    OrderCase{"LowerFirst", false, {{"a", 0}, {"b", 700}, {"c", 700}, {"d", -1}}, {"d", "a", "b", "c"}},
                    // The empty bucket 0 is current at the start; a worse first arrival still takes over.
                    OrderCase{"HigherFirstAllNegative", true, {{"a", -5}, {"b", -1}, {"c", -5}}, {"b", "a", "c"}},
                    OrderCase{"LowerFirstAllPositive", false, {{"a", 9}, {"b", 3}, {"c", 9}}, {"b", "a", "c"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(PriorityQueue, BetterArrivalTakesOverBetweenDequeues) {
    Queue queue(true);
    Fill(queue, {{"a", 1}, {"b", 1}});
    EXPECT_EQ(queue.Dequeue(), "a");
    queue.Enqueue("c", 4);
    // This item joins the bucket where b is already waiting, so it leaves after b even though c
    // and e overtake both.
    queue.Enqueue("d", 1);
    EXPECT_EQ(queue.Dequeue(), "c");
    queue.Enqueue("e", 2);
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"e", "b", "d"}));
}

TEST(PriorityQueue, DequeueOnEmptyThrows) {
    Queue queue(false);
    EXPECT_THROW(queue.Dequeue(), std::out_of_range);

    queue.Enqueue("a", 3);
    queue.Dequeue();
    // EXPECT_THROW cannot read the message, so the exception is caught by hand, and FAIL covers
    // the case where nothing is thrown.
    try {
        queue.Dequeue();
        FAIL() << "Dequeue on an empty queue returned";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Queue empty.");
    }
    // A failed Dequeue must not push the count below zero.
    EXPECT_EQ(queue.Count(), 0);
}

TEST(PriorityQueue, CountsPerBucket) {
    Queue queue(true);
    Fill(queue, {{"a", 5}, {"b", 5}, {"c", 0}});
    EXPECT_EQ(queue.GetCount(5), 2);
    EXPECT_EQ(queue.GetCount(0), 1);
    // Asking for a priority that was never used gives 0 and does not throw.
    EXPECT_EQ(queue.GetCount(42), 0);
    queue.Dequeue();
    EXPECT_EQ(queue.GetCount(5), 1);
    EXPECT_EQ(queue.Count(), 2);
}

TEST(PriorityQueue, ContainsAndIsInPriorityQueue) {
    Queue queue(true);
    Fill(queue, {{"a", 5}, {"b", -2}});

    EXPECT_TRUE(queue.Contains("a"));
    EXPECT_TRUE(queue.Contains("b"));
    EXPECT_FALSE(queue.Contains("z"));
    EXPECT_TRUE(queue.IsInPriorityQueue(5, "a"));
    EXPECT_TRUE(queue.IsInPriorityQueue(-2, "b"));
    // The object must sit in the named bucket; being queued under 5 does not count for -2.
    EXPECT_FALSE(queue.IsInPriorityQueue(-2, "a"));
    EXPECT_FALSE(queue.IsInPriorityQueue(99, "a"));

    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_FALSE(queue.Contains("a"));
    EXPECT_FALSE(queue.IsInPriorityQueue(5, "a"));
}

TEST(PriorityQueue, GetPriorityFollowsBucketCreationOrder) {
    Queue queue(false);
    // Buckets 7 then 3 are created, then emptied: creation order stays 0, 7, 3.
    Fill(queue, {{"y", 7}, {"z", 3}});
    Drain(queue);

    Fill(queue, {{"x", 3}, {"x", 7}, {"w", -4}});
    // Here x sits in both 3 and 7. Lower is better in this queue, yet 7 is returned, because the
    // search follows creation order and not serving order.
    EXPECT_EQ(queue.GetPriority("x"), 7);
    EXPECT_EQ(queue.GetPriority("w"), -4);
    // The result for an absent object equals a real priority of 0, so Contains is needed to tell
    // the two apart.
    EXPECT_EQ(queue.GetPriority("missing"), 0);

    // Bucket 0 exists from construction, so it comes before all others.
    queue.Enqueue("w", 0);
    EXPECT_EQ(queue.GetPriority("w"), 0);
}

TEST(PriorityQueue, ClearEmptiesEverythingAndRestartsAtBucketZero) {
    Queue queue(true);
    Fill(queue, {{"a", 5}, {"b", 0}, {"c", -3}});
    queue.Clear();

    EXPECT_EQ(queue.Count(), 0);
    for (const char* former : {"a", "b", "c"}) {
        EXPECT_EQ(queue.GetPriority(former), 0) << former;
        EXPECT_FALSE(queue.Contains(former)) << former;
    }
    EXPECT_THROW(queue.Dequeue(), std::out_of_range);

    // Both priorities are worse than 0, so this fails if the emptied bucket 0 keeps its place as
    // current after Clear.
    Fill(queue, {{"d", -8}, {"e", -1}});
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"e", "d"}));
}

// Holds one call of Clear with a priority: what is queued, which bucket is emptied and what must
// still be served, in order.
struct ClearBucketCase {
    const char* name;
    bool isBigPriority;
    Entries entries;
    int32_t cleared;
    std::vector<std::string> expected;
};

class PriorityQueueClearBucket : public testing::TestWithParam<ClearBucketCase> {};

TEST_P(PriorityQueueClearBucket, KeepsServingTheRest) {
    const ClearBucketCase& c = GetParam();
    Queue queue(c.isBigPriority);
    Fill(queue, c.entries);
    queue.Clear(c.cleared);

    EXPECT_EQ(queue.GetCount(c.cleared), 0);
    EXPECT_EQ(queue.Count(), static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(Drain(queue), c.expected);
    // Draining must end in the normal empty state, also when the cleared bucket was the current
    // one.
    EXPECT_THROW(queue.Dequeue(), std::out_of_range);
}

// With higher first, 5 is the current bucket and holds two items, so clearing 5 forces a move to
// 3, while clearing 3 leaves a gap to step over.
const Entries kMixed = {{"a", 5}, {"b", 5}, {"c", 3}, {"d", 0}, {"e", -2}};

INSTANTIATE_TEST_SUITE_P(
    PriorityQueue, PriorityQueueClearBucket,
    testing::Values(ClearBucketCase{"NotCurrent", true, kMixed, 3, {"a", "b", "d", "e"}},
                    ClearBucketCase{"Current", true, kMixed, 5, {"c", "d", "e"}},
                    ClearBucketCase{"Missing", true, kMixed, 42, {"a", "b", "c", "d", "e"}},
                    // Bucket 0 as the current bucket hands over to the next best one like any other.
                    ClearBucketCase{"CurrentZeroHigherFirst", true, {{"a", 0}, {"b", -1}}, 0, {"b"}},
                    ClearBucketCase{"CurrentZeroLowerFirst", false, {{"a", 0}, {"b", 6}}, 0, {"b"}},
                    ClearBucketCase{"LastBucket", false, {{"a", 4}, {"b", 4}}, 4, {}}),
    [](const testing::TestParamInfo<ClearBucketCase>& info) { return std::string(info.param.name); });

// Clearing 5 makes 1 the best bucket, and the new arrival at 5 must take over again without
// bringing back a.
TEST(PriorityQueue, ClearedBucketIsReusedByLaterArrivals) {
    Queue queue(true);
    Fill(queue, {{"a", 5}, {"b", 1}});
    queue.Clear(5);
    queue.Enqueue("c", 5);
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"c", "b"}));
}

}  // namespace
