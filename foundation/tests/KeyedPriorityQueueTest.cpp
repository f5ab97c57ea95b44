#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/Comlib/Tools/KeyedPriorityQueue.h"

namespace {

using Assets::Plugins::Scripts::Comlib::Tools::KeyedPriorityQueue;
using Queue = KeyedPriorityQueue<int32_t, std::string, int32_t>;
using Args = Queue::HeadChangedEventArgs;

struct Entry {
    int32_t key;
    std::string value;
    int32_t priority;
};

void Fill(Queue& queue, const std::vector<Entry>& entries) {
    for (const Entry& e : entries) queue.Enqueue(e.key, e.value, e.priority);
}

std::vector<std::string> Drain(Queue& queue) {
    std::vector<std::string> out;
    while (queue.Count() > 0) out.push_back(queue.Dequeue());
    return out;
}

// Entries that land in the heap array in the given order: each is no higher than its parent.
std::vector<Entry> LevelOrder(const std::vector<int32_t>& priorities) {
    std::vector<Entry> entries;
    for (size_t i = 0; i < priorities.size(); ++i) {
        entries.push_back({static_cast<int32_t>(i), "p" + std::to_string(priorities[i]), priorities[i]});
    }
    return entries;
}

struct OrderCase {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::string> expected;
};

class KeyedPriorityQueueOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(KeyedPriorityQueueOrder, ServesLowestPriorityThenLowestKey) {
    const OrderCase& c = GetParam();
    Queue queue;
    Fill(queue, c.entries);
    EXPECT_EQ(queue.Count(), static_cast<int32_t>(c.entries.size()));
    EXPECT_EQ(queue.Peek(), c.expected.front());
    EXPECT_EQ(Drain(queue), c.expected);
    EXPECT_EQ(queue.Dequeue(), "");
    EXPECT_EQ(queue.Peek(), "");
}

INSTANTIATE_TEST_SUITE_P(
    KeyedPriorityQueue, KeyedPriorityQueueOrder,
    testing::Values(OrderCase{"ByPriority", {{1, "three", 3}, {2, "one", 1}, {3, "two", 2}}, {"one", "two", "three"}},
                    OrderCase{"EqualPrioritiesByKey",
                              {{5, "k5", 1}, {2, "k2", 1}, {9, "k9", 1}, {1, "late", 4}},
                              {"k2", "k5", "k9", "late"}},
                    OrderCase{"NegativePriorities",
                              {{1, "a", 0}, {2, "b", -5}, {3, "c", 7}, {4, "d", -5}, {0, "e", 0}},
                              {"b", "d", "e", "a", "c"}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(KeyedPriorityQueue, RemoveRestoresTheHeapUpwards) {
    // Array: p1 / p4 p2 / p5 p6 p7 p3. Removing p5 moves p3, the last node, under p4: it must rise.
    Queue queue;
    Fill(queue, LevelOrder({1, 4, 2, 5, 6, 7, 3}));
    ASSERT_EQ(queue.Values(), (std::vector<std::string>{"p1", "p4", "p2", "p5", "p6", "p7", "p3"}));

    EXPECT_EQ(queue.Remove(3), "p5");
    EXPECT_EQ(queue.Count(), 6);
    // The bounded search stops at entries not above the bound, so a buried p3 would not be found.
    EXPECT_EQ(queue.FindByPriority(100, 3, [](const std::string& v) { return v == "p3"; }), "p3");
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"p1", "p2", "p3", "p4", "p6", "p7"}));
}

TEST(KeyedPriorityQueue, RemoveRestoresTheHeapDownwards) {
    Queue queue;
    Fill(queue, LevelOrder({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(queue.Remove(1), "p2");  // p7 moves into slot 2, above p4 and p5
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"p1", "p3", "p4", "p5", "p6", "p7"}));
}

TEST(KeyedPriorityQueue, RemoveOfMissingKeyOrLastSlot) {
    Queue queue;
    EXPECT_EQ(queue.Remove(1), "");
    Fill(queue, LevelOrder({1, 2, 3}));
    EXPECT_EQ(queue.Remove(42), "");
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Remove(2), "p3");  // the last slot itself
    EXPECT_EQ(queue.Remove(0), "p1");
    EXPECT_EQ(queue.Remove(1), "p2");
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Peek(), "");
}

// The queue must agree with a sorted model through any mix of operations.
TEST(KeyedPriorityQueue, MatchesASortedModelUnderMixedOperations) {
    std::mt19937 random(20260101);
    Queue queue;
    std::set<std::pair<int32_t, int32_t>> model;  // (priority, key)
    int32_t nextKey = 0;
    for (int step = 0; step < 4000; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        if (op < 5 || model.empty()) {
            const int32_t priority = std::uniform_int_distribution<int32_t>(0, 40)(random);
            const int32_t key = nextKey++;
            queue.Enqueue(key, std::to_string(key), priority);
            model.emplace(priority, key);
        } else if (op < 8) {
            auto it = model.begin();
            std::advance(it, std::uniform_int_distribution<size_t>(0, model.size() - 1)(random));
            ASSERT_EQ(queue.Remove(it->second), std::to_string(it->second)) << "step " << step;
            model.erase(it);
        } else {
            ASSERT_EQ(queue.Dequeue(), std::to_string(model.begin()->second)) << "step " << step;
            model.erase(model.begin());
        }
        ASSERT_EQ(queue.Count(), static_cast<int32_t>(model.size()));
        ASSERT_EQ(queue.Peek(), model.empty() ? "" : std::to_string(model.begin()->second)) << "step " << step;
    }
}

TEST(KeyedPriorityQueue, HeadChangedReportsOldAndNewHead) {
    Queue queue;
    std::vector<std::pair<std::string, std::string>> events;
    queue.FirstElementChanged.push_back([&](Queue& sender, const Args& args) {
        EXPECT_EQ(&sender, &queue);
        EXPECT_EQ(sender.Peek(), args.NewFirstElement);
        events.emplace_back(args.OldFirstElement, args.NewFirstElement);
    });
    using Events = std::vector<std::pair<std::string, std::string>>;

    queue.Enqueue(1, "a", 5);
    queue.Enqueue(2, "b", 9);  // not the head: no event
    queue.Enqueue(3, "c", 1);
    EXPECT_EQ(events, (Events{{"", "a"}, {"a", "c"}}));

    events.clear();
    EXPECT_EQ(queue.Dequeue(), "c");  // a dequeue never names the old head
    EXPECT_EQ(queue.Remove(2), "b");  // the head stays: no event
    EXPECT_EQ(queue.Remove(1), "a");
    EXPECT_EQ(events, (Events{{"", "a"}, {"a", ""}}));

    events.clear();
    EXPECT_EQ(queue.Dequeue(), "");  // none before and after: nothing changed
    queue.Enqueue(4, "d", 1);
    queue.Enqueue(5, "d", 0);  // the same value at the head counts as no change
    EXPECT_EQ(events, (Events{{"", "d"}}));
}

TEST(KeyedPriorityQueue, FindByPrioritySearchesEntriesAboveTheBound) {
    Queue queue;
    Fill(queue, LevelOrder({1, 2, 3, 4, 4, 5, 6}));  // keys 0 … 6; the two 4s have keys 3 and 4
    const auto any = [](const std::string&) { return true; };
    const auto is = [](std::string wanted) { return [wanted](const std::string& v) { return v == wanted; }; };

    EXPECT_EQ(queue.FindByPriority(0, 4, any), "p1");
    EXPECT_EQ(queue.FindByPriority(0, 9, is("p6")), "p6");
    EXPECT_EQ(queue.FindByPriority(0, 5, is("p6")), "");
    // Equal priority falls to the key: an entry is above the bound when its key is no greater.
    EXPECT_EQ(queue.FindByPriority(3, 4, is("p4")), "p4");
    EXPECT_EQ(queue.FindByPriority(2, 4, is("p4")), "");
    EXPECT_EQ(queue.FindByPriority(0, 9, is("none")), "");
    EXPECT_EQ(Queue().FindByPriority(0, 9, any), "");
}

TEST(KeyedPriorityQueue, FindByPrioritySkipsNullValues) {
    KeyedPriorityQueue<int32_t, const char*, int32_t> queue;
    const char* second = "second";
    queue.Enqueue(1, nullptr, 1);
    queue.Enqueue(2, second, 2);
    EXPECT_EQ(queue.FindByPriority(0, 9, [](const char*) { return true; }), second);
}

TEST(KeyedPriorityQueue, KeysAndValuesAreSnapshotsInArrayOrder) {
    Queue queue;
    Fill(queue, {{30, "c", 3}, {10, "a", 1}, {20, "b", 2}});
    const std::vector<int32_t> keys = queue.Keys();
    EXPECT_EQ(keys, (std::vector<int32_t>{10, 30, 20}));
    EXPECT_EQ(queue.Values(), (std::vector<std::string>{"a", "c", "b"}));
    queue.Dequeue();
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(queue.Keys(), (std::vector<int32_t>{20, 30}));
}

TEST(KeyedPriorityQueue, ClearThenEnqueueWorksAsNew) {
    Queue queue;
    Fill(queue, LevelOrder({5, 6, 7, 8}));
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Peek(), "");
    EXPECT_TRUE(queue.Keys().empty());

    std::vector<std::string> heads;
    queue.FirstElementChanged.push_back([&](Queue&, const Args& args) { heads.push_back(args.NewFirstElement); });
    Fill(queue, {{2, "y", 2}, {1, "x", 2}});
    EXPECT_EQ(heads, (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"x", "y"}));
}

TEST(KeyedPriorityQueue, IsHigherIsPriorityAtMost) {
    const Queue queue;
    EXPECT_TRUE(queue.IsHigher(1, 2));
    EXPECT_TRUE(queue.IsHigher(2, 2));
    EXPECT_FALSE(queue.IsHigher(3, 2));
}

}  // namespace
