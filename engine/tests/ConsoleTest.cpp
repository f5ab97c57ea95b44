/*
 * Checks how console entries travel from the writer to captures, to plain listeners and to
 * main-thread listeners. Plain listeners and captures see an entry by the time the write returns,
 * while main-thread listeners get entries from other threads at the next Step or the next
 * main-thread write. The console is shared by the whole process, so listeners are removed before
 * the locals they capture go away, and several of them filter on a message prefix to ignore
 * unrelated entries.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Removes the listener when the test ends, whatever happens.
class ScopedListener {
public:
    // Declare it after the variables its function captures: locals are destroyed in reverse order,
    // so the listener is removed before they go.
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
        // Entries come from eight threads, so the map needs its own lock.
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
    // 8 threads times 400 entries gives 3200 different messages. A lost or garbled entry would
    // change the recorded set, and a repeated one would show as a count above 1.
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
    // Contains matches part of the message and also the type: "error" is found in "an error", but
    // not among the Log entries.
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
    // The outer capture holds "before", "during" and "after": an inner capture doesn't take
    // entries away from it.
    EXPECT_EQ(outer.Entries().size(), 3u);
}

TEST(Console, ListenerThatLogsIsNotCalledForItsOwnEntry) {
    ConsoleCapture capture;
    std::atomic<int> calls{0};
    // Without the guard under test this would recurse for ever, since each echo would call the
    // listener again.
    ScopedListener echo([&](const ConsoleEntry& e) {
        ++calls;
        Console::Warning("echo: " + e.message);
    });

    Console::Log("hello");

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains(LogType::Log, "hello"));
    EXPECT_TRUE(capture.Contains(LogType::Warning, "echo: hello"));
    // The echo is kept from its own writer but is still recorded, so the capture holds both
    // entries.
    EXPECT_EQ(capture.Entries().size(), 2u);

    // The guard ends with the call, so a later entry reaches the listener again.
    Console::Log("again");
    EXPECT_EQ(calls, 2);
}

TEST(Console, ListenerMayChangeListenersWhileCalled) {
    std::atomic<int> laterCalls{0}, addedCalls{0};
    // Declared before the listeners because the changer reads both ids by reference when it runs,
    // after they have been assigned.
    int32_t changerId = 0, laterId = 0;
    std::vector<int32_t> addedIds;
    // Listeners run in the order they were added: the changer runs before `later`.
    changerId = Console::AddListener([&](const ConsoleEntry&) {
        Console::RemoveListener(changerId);
        Console::RemoveListener(laterId);
        // The new listener must not hear the entry being delivered, only those that follow it.
        addedIds.push_back(Console::AddListener([&](const ConsoleEntry&) { ++addedCalls; }));
    });
    laterId = Console::AddListener([&](const ConsoleEntry&) { ++laterCalls; });

    Console::Log("first");
    EXPECT_EQ(laterCalls, 0) << "a listener removed during the call must not be reached";
    EXPECT_EQ(addedCalls, 0);
    Console::Log("second");
    Console::Log("third");
    // The added listener hears "second" and "third". A second run of the changer would have added
    // another id.
    EXPECT_EQ(addedCalls, 2);
    EXPECT_EQ(addedIds.size(), 1u) << "a listener that removed itself ran again";

    // Both ids should be gone by now, and removing them again does nothing. If an expectation
    // above failed, this keeps listeners with dead references out of later tests.
    Console::RemoveListener(changerId);
    Console::RemoveListener(laterId);
    for (int32_t id : addedIds) Console::RemoveListener(id);
}

TEST(Console, ThrowingListenerIsReportedAndTheConsoleGoesOn) {
    ConsoleCapture capture;
    std::atomic<int> laterCalls{0};
    ScopedListener thrower([](const ConsoleEntry& e) {
        if (e.message == "boom") throw std::runtime_error("listener broke");
        // An int carries no message text, so this one must be reported as an unknown exception.
        if (e.message == "bang") throw 7;
    });
    ScopedListener later([&](const ConsoleEntry&) { ++laterCalls; });

    Console::Log("boom");
    Console::Log("bang");
    Console::Log("calm");

    // One call each for "boom", "bang" and "calm". The two failure reports are recorded in the
    // capture but don't reach this listener.
    EXPECT_EQ(laterCalls, 3);
    EXPECT_TRUE(capture.Contains(LogType::Error, "console listener failed: listener broke"));
    EXPECT_TRUE(capture.Contains(LogType::Error, "console listener failed: unknown exception"));
    EXPECT_TRUE(capture.Contains(LogType::Log, "calm"));
}

// ---- the main-thread event

// What a main-thread listener heard, with the thread it heard it on.
struct Heard {
    std::vector<std::string> texts;
    std::vector<LogType> types;
    std::vector<std::string> stacks;
    // Once false it stays false, so one delivery on a wrong thread is enough to fail the check.
    bool allOnMain = true;
};

class ScopedMainListener {
public:
    explicit ScopedMainListener(Console::MainThreadListener fn) : _id(Console::AddMainThreadListener(std::move(fn))) {}
    ~ScopedMainListener() { Console::RemoveMainThreadListener(_id); }

private:
    int32_t _id;
};

// The caller must keep `heard` alive longer than the returned listener, which holds a reference to
// it. Returning the temporary directly builds it in the caller's variable, so no copy exists whose
// destructor would remove the listener early.
ScopedMainListener Recorder(Heard& heard, const std::string& prefix) {
    return ScopedMainListener([&heard, prefix](const std::string& text, const std::string& stack, LogType type) {
        if (text.rfind(prefix, 0) != 0) return;
        heard.texts.push_back(text);
        heard.types.push_back(type);
        heard.stacks.push_back(stack);
        heard.allOnMain = heard.allOnMain && Engine::Instance().IsMainThread();
    });
}

TEST(ConsoleMainThread, EntriesArriveOnTheMainThreadInWritingOrder) {
    testing::Harness h;
    Heard heard;
    const ScopedMainListener listener = Recorder(heard, "o-");

    Console::Write(LogType::Exception, "o-main", "at Main.Start");
    ASSERT_EQ(heard.texts, std::vector<std::string>{"o-main"}) << "an entry written on the main thread arrives at once";
    EXPECT_EQ(heard.types[0], LogType::Exception);
    EXPECT_EQ(heard.stacks[0], "at Main.Start");

    // Joining before the check means both entries are already written, so a count of 1 shows they
    // are waiting rather than late.
    std::thread([] {
        Console::Warning("o-worker-1");
        Console::Error("o-worker-2");
    }).join();
    EXPECT_EQ(heard.texts.size(), 1u) << "another thread's entries wait for the main thread";
    h.Step();
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"o-main", "o-worker-1", "o-worker-2"}));

    // A main-thread entry after waiting ones comes after them.
    std::thread([] { Console::Log("o-worker-3"); }).join();
    // There is no Step here: writing on the main thread first hands over the waiting "o-worker-3"
    // and then its own entry.
    Console::Log("o-main-2");
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"o-main", "o-worker-1", "o-worker-2", "o-worker-3", "o-main-2"}));
    EXPECT_EQ(heard.types,
              (std::vector<LogType>{LogType::Exception, LogType::Warning, LogType::Error, LogType::Log, LogType::Log}));
    EXPECT_TRUE(heard.allOnMain);
}

TEST(ConsoleMainThread, AnEntryWrittenByAListenerArrivesAfterItReturns) {
    testing::Harness h;
    std::vector<std::string> events;
    int depth = 0;
    const ScopedMainListener echo([&](const std::string& text, const std::string&, LogType) {
        if (text.rfind("e-", 0) != 0) return;
        // Puts one '>' before the text for each call still running, so a nested delivery would
        // show up as ">e-a+".
        events.push_back(std::string(static_cast<size_t>(depth), '>') + text);
        ++depth;
        // "e-a" has 3 characters and "e-a+" has 4, so both are echoed. "e-a++" has 5 and ends the
        // chain.
        if (text.size() < 5) Console::Log(text + "+");  // echoes twice, then stops
        --depth;
    });
    Heard other;
    const ScopedMainListener second = Recorder(other, "e-");

    Console::Log("e-a");
    EXPECT_EQ(events, (std::vector<std::string>{"e-a", "e-a+", "e-a++"})) << "never nested, never dropped";
    // The second listener sees the same order, so each entry reaches both listeners before the
    // next one starts.
    EXPECT_EQ(other.texts, (std::vector<std::string>{"e-a", "e-a+", "e-a++"}));
}

TEST(ConsoleMainThread, AThrowingListenerIsReportedButNotToItself) {
    testing::Harness h;
    int calls = 0;
    // Has no prefix filter, unlike Recorder, so a failure report sent back to it would raise the
    // count to 3.
    const ScopedMainListener thrower([&](const std::string& text, const std::string&, LogType) {
        ++calls;
        if (text == "t-boom") throw std::runtime_error("listener broke");
    });
    Heard later;
    const ScopedMainListener laterListener = Recorder(later, "t-");

    Console::Log("t-boom");
    Console::Log("t-calm");

    EXPECT_EQ(calls, 2) << "the failure report reached the listener that failed";
    EXPECT_EQ(later.texts, (std::vector<std::string>{"t-boom", "t-calm"}));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "console listener failed: listener broke"));
}

TEST(ConsoleMainThread, AListenerGetsNothingWrittenBeforeItCame) {
    testing::Harness h;
    {
        Heard first;
        // Keeps a main-thread listener registered while the worker writes. It is gone before any
        // Step, so the entry is still undelivered when the second listener arrives.
        const ScopedMainListener listener = Recorder(first, "b-");
        std::thread([] { Console::Log("b-before"); }).join();
    }
    Heard second;
    const ScopedMainListener listener = Recorder(second, "b-");
    h.Step();
    EXPECT_TRUE(second.texts.empty());
}

}  // namespace
}  // namespace engine
