#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"

namespace engine {
namespace {

// Removes the listener when the test ends, whatever happens.
class ScopedListener {
public:
    explicit ScopedListener(std::function<void(const ConsoleEntry&)> fn) : _id(Console::AddListener(std::move(fn))) {}
    ~ScopedListener() { Console::RemoveListener(_id); }
    int32_t Id() const { return _id; }

private:
    int32_t _id;
};

TEST(Console, EntriesFromManyThreadsAreRecordedOnceAndReachListeners) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 400;
    ConsoleCapture capture;
    std::mutex mutex;
    std::map<std::string, int> heard;
    ScopedListener listener([&](const ConsoleEntry& e) {
        if (e.message.rfind("mt-", 0) != 0) return;
        std::lock_guard lock(mutex);
        ++heard[e.message];
    });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int n = 0; n < kPerThread; ++n) Console::Log("mt-" + std::to_string(t) + "-" + std::to_string(n));
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::map<std::string, int> recorded;
    for (const ConsoleEntry& e : capture.Entries()) {
        if (e.message.rfind("mt-", 0) == 0) ++recorded[e.message];
    }
    ASSERT_EQ(recorded.size(), size_t{kThreads * kPerThread});
    for (const auto& [message, count] : recorded) EXPECT_EQ(count, 1) << message;
    std::lock_guard lock(mutex);
    EXPECT_EQ(heard, recorded);
}

TEST(Console, WritersSetTypeAndWriteKeepsTheStackTrace) {
    ConsoleCapture capture;
    Console::Log("a log");
    Console::Warning("a warning");
    Console::Error("an error");
    Console::Write(LogType::Exception, "an exception", "at Qy.Loader.Load");

    const std::vector<ConsoleEntry> entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[1].type, LogType::Warning);
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[3].type, LogType::Exception);
    EXPECT_EQ(entries[3].stackTrace, "at Qy.Loader.Load");
    EXPECT_TRUE(capture.Contains(LogType::Error, "error"));
    EXPECT_FALSE(capture.Contains(LogType::Log, "error"));
    EXPECT_EQ(capture.Count(LogType::Warning), 1u);

    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(Console, CaptureRecordsOnlyWhileItLives) {
    ConsoleCapture outer;
    Console::Log("before");
    {
        ConsoleCapture inner;
        Console::Log("during");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    Console::Log("after");
    EXPECT_EQ(outer.Entries().size(), 3u);
}

TEST(Console, ListenerThatLogsIsNotCalledForItsOwnEntry) {
    ConsoleCapture capture;
    std::atomic<int> calls{0};
    ScopedListener echo([&](const ConsoleEntry& e) {
        ++calls;
        Console::Warning("echo: " + e.message);
    });

    Console::Log("hello");

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains(LogType::Log, "hello"));
    EXPECT_TRUE(capture.Contains(LogType::Warning, "echo: hello"));
    EXPECT_EQ(capture.Entries().size(), 2u);

    Console::Log("again");
    EXPECT_EQ(calls, 2);
}

TEST(Console, ListenerMayChangeListenersWhileCalled) {
    std::atomic<int> laterCalls{0}, addedCalls{0};
    int32_t changerId = 0, laterId = 0;
    std::vector<int32_t> addedIds;
    // Listeners run in the order they were added: the changer runs before `later`.
    changerId = Console::AddListener([&](const ConsoleEntry&) {
        Console::RemoveListener(changerId);
        Console::RemoveListener(laterId);
        addedIds.push_back(Console::AddListener([&](const ConsoleEntry&) { ++addedCalls; }));
    });
    laterId = Console::AddListener([&](const ConsoleEntry&) { ++laterCalls; });

    Console::Log("first");
    EXPECT_EQ(laterCalls, 0) << "a listener removed during the call must not be reached";
    EXPECT_EQ(addedCalls, 0);
    Console::Log("second");
    Console::Log("third");
    EXPECT_EQ(addedCalls, 2);
    EXPECT_EQ(addedIds.size(), 1u) << "a listener that removed itself ran again";

    Console::RemoveListener(changerId);
    Console::RemoveListener(laterId);
    for (int32_t id : addedIds) Console::RemoveListener(id);
}

TEST(Console, ThrowingListenerIsReportedAndTheConsoleGoesOn) {
    ConsoleCapture capture;
    std::atomic<int> laterCalls{0};
    ScopedListener thrower([](const ConsoleEntry& e) {
        if (e.message == "boom") throw std::runtime_error("listener broke");
        if (e.message == "bang") throw 7;
    });
    ScopedListener later([&](const ConsoleEntry&) { ++laterCalls; });

    Console::Log("boom");
    Console::Log("bang");
    Console::Log("calm");

    EXPECT_EQ(laterCalls, 3);
    EXPECT_TRUE(capture.Contains(LogType::Error, "console listener failed: listener broke"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "console listener failed: unknown exception"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "calm"));
}

}  // namespace
}  // namespace engine
