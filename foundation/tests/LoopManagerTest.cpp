#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/testing/AllocationCount.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace Qy {

struct LoopManagerProbe {
    static int32_t NumThread() { return LoopManager::numThread.load(); }
};

// Callbacks with known declaring types, for the error line.
namespace Fixtures {

[[gnu::noinline]] void FailingTick() { throw InvalidOperationException("tick failed"); }

struct Arming {
    static int32_t Arm();
};

int32_t Arming::Arm() {
    return LoopManager::SetTimeout([] { throw InvalidOperationException("boom"); }, 0);
}

}  // namespace Fixtures
}  // namespace Qy

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using engine::LogType;
using Qy::ArgList;
using Qy::LoopKey;
using Qy::LoopManager;
using Qy::LoopManagerProbe;
using Strings = std::vector<std::string>;

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + engine::testing::kWallClockCap;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

class LoopManagerTest : public testing::Test {
protected:
    void SetUp() override {
        LoopManager::Dispose();
        GLog::InitLog();
    }
    void TearDown() override {
        LoopManager::Dispose();
        GLog::ReleaseLog();
    }

    // One engine frame, then the tick the entry component runs in it.
    void Frame(float dt = 0.25f) {
        h.Step(dt);
        LoopManager::Loop();
    }

    std::function<void()> Record(std::string name) {
        return [this, name] { calls.push_back(name); };
    }

    // Error lines that name a failing callback.
    std::vector<std::string> Failures() {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& e : h.Console().Entries()) {
            if (e.type == LogType::Error && e.message.find("执行出错") != std::string::npos) lines.push_back(e.message);
        }
        return lines;
    }

    std::string TakeCalls() {
        std::string joined;
        for (const std::string& c : calls) joined += (joined.empty() ? "" : ",") + c;
        calls.clear();
        return joined;
    }

    engine::testing::Harness h;
    Strings calls;
};

// ---- posted actions

TEST_F(LoopManagerTest, PostedActionsRunThirtyPerTickOldestFirst) {
    for (int i = 0; i < 31; ++i) {
        LoopManager::RunOnMainThread([this, i] {
            calls.push_back(std::to_string(i));
            // Posted while the drain runs: waits for the next tick.
            if (i == 0) LoopManager::RunOnMainThread(Record("late"));
        });
    }
    Frame();
    Strings first;
    for (int i = 0; i < 30; ++i) first.push_back(std::to_string(i));
    EXPECT_EQ(calls, first);
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (Strings{"30", "late"}));
}

TEST_F(LoopManagerTest, RaisingPostedActionIsLoggedAndTheNextRuns) {
    LoopManager::RunOnMainThread([] { throw Qy::InvalidOperationException("posted failed"); });
    LoopManager::RunOnMainThread([] { throw std::runtime_error("plain failed"); });
    LoopManager::RunOnMainThread(Record("after"));
    Frame();
    EXPECT_EQ(calls, Strings{"after"});
    // Message, a line break, then the stack the exception carries.
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "-posted failed\n  at "));
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "-plain failed\n"));
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

// ---- frame callbacks

TEST_F(LoopManagerTest, ReplaceThenRemoveInOneFrameRemovesTheKey) {
    LoopManager::AddToFrame("k", Record("a1"));
    Frame();
    EXPECT_EQ(TakeCalls(), "a1");
    LoopManager::AddToFrame("k", Record("a2"));
    LoopManager::RemoveFromFrame("k");
    Frame();
    Frame();
    EXPECT_EQ(TakeCalls(), "");
    LoopManager::AddToFrame("k", Record("a3"));
    Frame();
    EXPECT_EQ(TakeCalls(), "a3");
}

TEST_F(LoopManagerTest, ChangesByAnEarlierFrameCallbackStopLaterOnesAtOnce) {
    bool first = true;
    LoopManager::AddToFrame("a", [&] {
        calls.push_back("a");
        if (!first) return;
        first = false;
        LoopManager::RemoveFromFrame("b");
        LoopManager::AddToFrame("c", Record("c2"));
    });
    LoopManager::AddToFrame("b", Record("b"));
    LoopManager::AddToFrame("c", Record("c"));
    LoopManager::AddToFrame("d", Record("d"));
    Frame();
    EXPECT_EQ(TakeCalls(), "a,d");
    Frame();
    EXPECT_EQ(TakeCalls(), "a,c2,d");
}

TEST_F(LoopManagerTest, FrameCallbacksStartInTheTickAfterTheirRegistration) {
    bool first = true;
    LoopManager::AddToFrame("between", [&] {
        calls.push_back("between");
        if (std::exchange(first, false)) LoopManager::AddToFrame("fromFrame", Record("fromFrame"));
    });
    LoopManager::RunOnMainThread([this] { LoopManager::AddToFrame("fromPosted", Record("fromPosted")); });
    Frame();
    EXPECT_EQ(TakeCalls(), "between");
    Frame();
    EXPECT_EQ(TakeCalls(), "between,fromPosted,fromFrame");
}

TEST_F(LoopManagerTest, RaisingFrameCallbackIsLoggedAndStays) {
    LoopManager::AddToFrame("bad", &Qy::Fixtures::FailingTick);
    LoopManager::AddToFrame("good", Record("good"));
    Frame();
    Frame();
    EXPECT_EQ(TakeCalls(), "good,good");
    EXPECT_EQ(Failures().size(), 2u);
}

TEST_F(LoopManagerTest, NullFrameKeysDoNothing) {
    LoopManager::AddToFrame(nullptr, Record("null"));
    LoopManager::RemoveFromFrame(nullptr);
    LoopManager::RemoveFromFrame("never");
    Frame();
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(LoopManagerTest, KeysCompareByValueAndObjectsByIdentity) {
    int a = 0, b = 0;
    EXPECT_EQ(LoopKey("k"), LoopKey(std::string("k")));
    EXPECT_EQ(LoopKey(5), LoopKey(5));
    EXPECT_NE(LoopKey(5), LoopKey("5"));
    EXPECT_EQ(LoopKey(&a), LoopKey(static_cast<const void*>(&a)));
    EXPECT_NE(LoopKey(&a), LoopKey(&b));
    EXPECT_TRUE(LoopKey(static_cast<int*>(nullptr)).IsNull());

    LoopManager::AddToFrame(&a, Record("a"));
    LoopManager::AddToFrame(&b, Record("b"));
    LoopManager::AddToFrame(std::string("t"), Record("t1"));
    LoopManager::AddToFrame("t", Record("t2"));  // the same text replaces
    Frame();
    EXPECT_EQ(TakeCalls(), "a,b,t2");
    LoopManager::RemoveFromFrame(&a);
    Frame();
    EXPECT_EQ(TakeCalls(), "b,t2");
}

// ---- interval callbacks

TEST_F(LoopManagerTest, IntervalFiresOnlyStrictlyAfterItsInterval) {
    h.Step(10.0f);
    std::vector<float> firings;
    const LoopKey key = LoopManager::AddToInterval(nullptr,
                                                   [&](const std::string& text, int32_t n) {
                                                       EXPECT_EQ(text, "x");
                                                       EXPECT_EQ(n, 7);
                                                       firings.push_back(h.GetEngine().Time());
                                                   },
                                                   2, {std::string("x"), 7});
    EXPECT_TRUE(key.IsInt());
    for (float dt : {1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.25f}) Frame(dt);
    // 12.0 is not past 10 + 2; the next period counts from 12.5, so 14.5 is not past it either.
    EXPECT_EQ(firings, (std::vector<float>{12.5f, 14.75f}));
    // No catching up after a long frame.
    Frame(10.0f);
    EXPECT_EQ(firings.size(), 3u);
}

TEST_F(LoopManagerTest, IntervalRemovedDuringTheWalkStillFiresInIt) {
    LoopManager::AddToInterval(
        "a",
        [this] {
            calls.push_back("a");
            LoopManager::RemoveFromInterval("b");
        },
        0.1f);
    LoopManager::AddToInterval("b", Record("b"), 0.1f);
    Frame(0.25f);
    EXPECT_EQ(TakeCalls(), "a,b");
    Frame(0.25f);
    EXPECT_EQ(TakeCalls(), "a");
}

TEST_F(LoopManagerTest, RaisingIntervalKeepsItsSchedule) {
    LoopManager::AddToInterval("bad", &Qy::Fixtures::FailingTick, 0.5f);
    for (int i = 0; i < 8; ++i) Frame(0.25f);  // up to 2.0: fires at 0.75 and 1.5 only
    EXPECT_EQ(Failures().size(), 2u);
}

// The due queue must pick exactly the entries the plain rule picks, in table order, through additions,
// replacements and removals, also where frame times are large and float steps are coarse.
TEST_F(LoopManagerTest, IntervalsFollowTheExactFloatRuleInTableOrder) {
    const float intervals[] = {-1.0f,
                               0.0f,
                               0.016f,
                               0.1f,
                               0.25f,
                               0.3f,
                               1.0f / 3,
                               0.5f,
                               1.0f,
                               1.7f,
                               2.5f,
                               7.0f,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    const float steps[] = {0.0f, 0.016f, 1.0f / 60, 0.1f, 0.25f, 0.33f, 0.05f, 0.5f};
    for (const float start : {0.5f, 1000.3f, 100000.7f}) {
        SCOPED_TRACE(start);
        LoopManager::Dispose();
        h.Step(start);

        struct Entry {
            int32_t id;
            float interval;
            float reset;
        };
        std::vector<Entry> model;  // in table order
        std::vector<int32_t> fired;
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        int32_t nextId = 0;
        auto add = [&](int32_t id, float interval) {
            LoopManager::AddToInterval(
                LoopKey(id), [&fired, id] { fired.push_back(id); }, interval);
            const float reset = h.GetEngine().Time();
            auto it = std::find_if(model.begin(), model.end(), [id](const Entry& e) { return e.id == id; });
            if (it != model.end()) {
                *it = {id, interval, reset};
            } else {
                model.push_back({id, interval, reset});
            }
        };
        for (int i = 0; i < 200; ++i) add(nextId++, intervals[next(std::size(intervals))]);

        for (int round = 0; round < 400; ++round) {
            if (round % 5 == 4 && !model.empty()) {
                for (int i = 0; i < 3 && !model.empty(); ++i) {
                    const size_t at = next(static_cast<uint32_t>(model.size()));
                    LoopManager::RemoveFromInterval(LoopKey(model[at].id));
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                }
                for (int i = 0; i < 3; ++i) add(nextId++, intervals[next(std::size(intervals))]);
                for (int i = 0; i < 2 && !model.empty(); ++i) {
                    add(model[next(static_cast<uint32_t>(model.size()))].id, intervals[next(std::size(intervals))]);
                }
            }
            Frame(steps[next(std::size(steps))]);
            const float now = h.GetEngine().Time();
            std::vector<int32_t> expected;
            for (Entry& e : model) {
                const float elapsed = now - e.reset;
                if (elapsed > e.interval) {
                    expected.push_back(e.id);
                    e.reset = now;
                }
            }
            ASSERT_EQ(fired, expected) << "round " << round << " at " << now;
            fired.clear();
        }
    }
}

// ---- one-second callbacks

TEST_F(LoopManagerTest, SecondKeysAreTheGivenKeyWithSec) {
    const int32_t probe = LoopManager::SetTimeout([] {}, 1000);
    const std::string generated = LoopManager::AddToSecond(std::nullopt, Record("generated"));
    EXPECT_EQ(generated, std::to_string(probe + 1) + "_sec");
    const std::string named = LoopManager::AddToSecond("res", Record("named"));
    EXPECT_EQ(named, "res_sec");

    // The returned key is not what RemoveFromSecond takes.
    LoopManager::RemoveFromSecond(generated);
    Frame(1.5f);
    EXPECT_EQ(TakeCalls(), "generated,named");

    LoopManager::RemoveFromSecond(std::to_string(probe + 1));
    LoopManager::RemoveFromInterval(named);
    Frame(1.5f);
    Frame(1.5f);
    EXPECT_EQ(TakeCalls(), "");
}

// ---- timeouts

TEST_F(LoopManagerTest, TimeoutTakesEffectByWhenItWasSet) {
    // Set before the tick of the same frame: fires in it.
    h.Step(0.25f);
    LoopManager::SetTimeout(Record("before"), 0);
    LoopManager::Loop();
    EXPECT_EQ(TakeCalls(), "before");

    // Set during a tick, by the first posted action or by a frame callback: fires in the next one.
    LoopManager::RunOnMainThread([this] { LoopManager::SetTimeout(Record("posted"), 0); });
    LoopManager::AddToFrame("once", [this] {
        LoopManager::SetTimeout(Record("frame"), 0);
        LoopManager::RemoveFromFrame("once");
    });
    Frame();
    EXPECT_EQ(TakeCalls(), "");
    Frame();
    EXPECT_EQ(TakeCalls(), "posted,frame");
    Frame();
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(LoopManagerTest, TimeoutWaitsForItsDelay) {
    h.Step(1.0f);
    LoopManager::SetTimeout(Record("t"), 0.5f);
    Frame(0.25f);
    EXPECT_EQ(TakeCalls(), "");
    Frame(0.25f);  // 1.5: endTime <= now
    EXPECT_EQ(TakeCalls(), "t");
}

TEST_F(LoopManagerTest, ClearedTimeoutsNeverFire) {
    const int32_t setAndCleared = LoopManager::SetTimeout(Record("pending"), 0);
    LoopManager::ClearTimeout(setAndCleared);
    const int32_t live = LoopManager::SetTimeout(Record("live"), 1);
    Frame();
    LoopManager::ClearTimeout(live);
    LoopManager::ClearTimeout(123456);  // unknown keys do nothing
    Frame(2);
    Frame(2);
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(LoopManagerTest, ClearingADueTimeoutInTheWalkDoesNotStopIt) {
    int32_t second = -1;
    LoopManager::SetTimeout(
        [&] {
            calls.push_back("first");
            LoopManager::ClearTimeout(second);
        },
        0.5f);
    second = LoopManager::SetTimeout(Record("second"), 0.5f);
    Frame(1);
    EXPECT_EQ(TakeCalls(), "first,second");
    Frame(1);
    EXPECT_EQ(TakeCalls(), "");
}

TEST_F(LoopManagerTest, RaisingTimeoutIsLoggedOnceAndNeverFiresAgain) {
    Qy::Fixtures::Arming::Arm();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Failures().size(), 1u);
}

TEST_F(LoopManagerTest, TimeScaleZeroHoldsIntervalsAndTimeouts) {
    h.Step(1);
    LoopManager::SetTimeout(Record("timeout"), 0.5f);
    LoopManager::AddToInterval("i", Record("interval"), 0.1f);
    LoopManager::AddToFrame("f", Record("frame"));
    LoopManager::RunOnMainThread(Record("posted"));
    h.GetEngine().SetTimeScale(0);
    Frame(1);
    Frame(1);
    EXPECT_EQ(TakeCalls(), "posted,frame,frame");
    h.GetEngine().SetTimeScale(1);
    Frame(1);
    EXPECT_EQ(TakeCalls(), "frame,interval,timeout");
}

// ---- failures are named

TEST_F(LoopManagerTest, ErrorLineNamesTheFailingCallback) {
    struct Case {
        std::function<void()> arm;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[] { Qy::Fixtures::Arming::Arm(); },
         "-Qy.Fixtures.Arming.Arm.<lambda#1>执行出错System.InvalidOperationException: boom\n"},
        {[] {
             LoopManager::SetTimeout([] { throw Qy::InvalidOperationException("boom"); }, 0, {},
                                     "Qy.VeskTcp.CheckTimeOut");
         },
         "-Qy.VeskTcp.CheckTimeOut执行出错System.InvalidOperationException: boom\n"},
        {[] { LoopManager::SetTimeout(&Qy::Fixtures::FailingTick, 0); },
         "-Qy.Fixtures.FailingTick执行出错System.InvalidOperationException: tick failed\n"},
        {[] { LoopManager::AddToFrame("f", &Qy::Fixtures::FailingTick); },
         "-Qy.Fixtures.FailingTick执行出错System.InvalidOperationException: tick failed\n"},
        {[] {
             LoopManager::AddToInterval(
                 "i", [] { throw std::runtime_error("plain"); }, -1, {}, "Qy.Cam.Shake");
         },
         "-Qy.Cam.Shake执行出错plain"},
        // Too few arguments is the callable's failure too.
        {[] { LoopManager::SetTimeout([](int32_t) {}, 0, {}, "Qy.T.Count"); },
         "-Qy.T.Count执行出错System.ArgumentException: Parameter count mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        LoopManager::Dispose();
        h.Console().Clear();
        c.arm();
        Frame();
        const std::vector<std::string> failures = Failures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(c.expected), std::string::npos) << failures[0];
    }
}

// ---- arguments

TEST_F(LoopManagerTest, ArgumentsReachTheParametersAsStored) {
    std::string seen;
    LoopManager::SetTimeout(
        [&](float a, const std::string& b, std::string_view c, int64_t d) {
            seen = engine::FormatFloat(a) + "|" + b + "|" + std::string(c) + "|" + std::to_string(d);
        },
        0, {1, "literal", std::string("text"), 5});
    // A reference parameter sees the stored argument; an rvalue one a fresh copy each time.
    std::vector<int32_t> counts;
    std::vector<std::string> texts;
    LoopManager::AddToInterval(nullptr, [&](int32_t& n) { counts.push_back(++n); }, -1, {0});
    LoopManager::AddToInterval(nullptr, [&](std::string&& s) { texts.push_back(s += "!"); }, -1, {std::string("a")});
    Frame();
    Frame();
    EXPECT_EQ(seen, "1|literal|text|5");
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(texts, (Strings{"a!", "a!"}));
    EXPECT_TRUE(Failures().empty());
}

TEST_F(LoopManagerTest, MismatchedArgumentsFailTheCallable) {
    const std::vector<std::function<void()>> arms = {
        [] { LoopManager::SetTimeout([](int32_t) {}, 0, {std::string("x")}); },
        [] { LoopManager::SetTimeout([](int32_t) {}, 0, {3.5}); },         // no narrowing
        [] { LoopManager::SetTimeout([](int8_t) {}, 0, {300}); },          // out of range
        [] { LoopManager::SetTimeout([] {}, 0, {1}); },                    // too many
        [] { LoopManager::SetTimeout([](int32_t, int32_t) {}, 0, {1}); },  // too few
    };
    for (const auto& arm : arms) {
        LoopManager::Dispose();
        h.Console().Clear();
        arm();
        Frame();
        EXPECT_EQ(Failures().size(), 1u);
    }
}

TEST_F(LoopManagerTest, FourParameterTimeout) {
    std::string seen;
    LoopManager::SetTimeout([&](int32_t a, int32_t b, int32_t c, int32_t d) { seen = std::to_string(a + b + c + d); },
                            0, {1, 2, 3, 4});
    Frame();
    EXPECT_EQ(seen, "10");
}

// ---- disposal

TEST_F(LoopManagerTest, DisposeDropsEverythingAndKeysKeepCounting) {
    const int32_t before = LoopManager::SetTimeout(Record("timeout"), 0);
    LoopManager::AddToFrame("f", Record("frame"));
    LoopManager::AddToInterval("i", Record("interval"), -1);
    LoopManager::RunOnMainThread(Record("posted"));
    Frame();
    LoopManager::RunOnMainThread(Record("posted"));
    LoopManager::SetTimeout(Record("timeout"), 0);
    calls.clear();

    LoopManager::Dispose();
    Frame();
    EXPECT_EQ(TakeCalls(), "");
    const int32_t after = LoopManager::SetTimeout(Record("again"), 0);
    EXPECT_EQ(after, before + 2);
    Frame();
    EXPECT_EQ(TakeCalls(), "again");
}

TEST_F(LoopManagerTest, DisposeInsideATickEndsIt) {
    enum class Where { Posted, Frame, Interval, Timeout };
    for (Where where : {Where::Posted, Where::Frame, Where::Interval, Where::Timeout}) {
        SCOPED_TRACE(static_cast<int>(where));
        LoopManager::Dispose();
        auto disposing = [this] {
            calls.push_back("dispose");
            LoopManager::Dispose();
            LoopManager::AddToFrame("z", Record("z"));
        };
        LoopManager::RunOnMainThread(where == Where::Posted ? std::function<void()>(disposing) : Record("p1"));
        LoopManager::RunOnMainThread(Record("p2"));
        LoopManager::AddToFrame("f1", where == Where::Frame ? std::function<void()>(disposing) : Record("f1"));
        LoopManager::AddToFrame("f2", Record("f2"));
        LoopManager::AddToInterval("i1", where == Where::Interval ? std::function<void()>(disposing) : Record("i1"),
                                   -1);
        LoopManager::AddToInterval("i2", Record("i2"), -1);
        LoopManager::SetTimeout(where == Where::Timeout ? std::function<void()>(disposing) : Record("t1"), 0);
        LoopManager::SetTimeout(Record("t2"), 0);
        Frame();
        const std::string tick = TakeCalls();
        EXPECT_EQ(tick.substr(tick.size() - 7), "dispose") << tick;
        Frame();
        EXPECT_EQ(TakeCalls(), "z");
    }
}

// ---- cost of a tick

TEST_F(LoopManagerTest, TickWithoutChangesAllocatesNothing) {
    int32_t count = 0;
    for (int32_t i = 0; i < 50; ++i) {
        LoopManager::AddToFrame(i, [&count] { ++count; });
        LoopManager::AddToInterval(
            nullptr, [&count] { ++count; }, -1);  // due every tick
        LoopManager::AddToInterval(
            nullptr, [&count] { ++count; }, 1000);
        LoopManager::SetTimeout([&count] { ++count; }, 1000);
    }
    auto post = [&count] {
        for (int i = 0; i < 5; ++i) LoopManager::RunOnMainThread([&count] { ++count; });
    };
    for (int i = 0; i < 3; ++i) {
        post();
        Frame();
    }
    for (int i = 0; i < 5; ++i) {
        post();
        h.Step(0.25f);
        count = 0;
        engine::testing::AllocationCount allocations;
        LoopManager::Loop();
        EXPECT_EQ(allocations.Count(), 0);
        EXPECT_EQ(count, 105);
    }
}

// ---- workers

TEST_F(LoopManagerTest, RunAsyncAdmitsAtMostEightAmongConcurrentCallers) {
    std::atomic<bool> open{false};
    std::atomic<int32_t> returned{0}, finished{0}, most{0};
    auto task = [&] {
        const int32_t running = LoopManagerProbe::NumThread();
        int32_t seen = most.load();
        while (running > seen && !most.compare_exchange_weak(seen, running)) {
        }
        while (!open) std::this_thread::yield();
        ++finished;
    };
    std::vector<std::thread> callers;
    for (int i = 0; i < 16; ++i) {
        callers.emplace_back([&] {
            LoopManager::RunAsync(task);
            ++returned;
        });
    }
    ASSERT_TRUE(WaitFor([&] { return returned.load() >= 8; }));
    EXPECT_EQ(LoopManagerProbe::NumThread(), LoopManager::MAX_THREAD);
    EXPECT_EQ(returned.load(), 8);
    EXPECT_EQ(finished.load(), 0);
    open = true;
    for (std::thread& t : callers) t.join();
    ASSERT_TRUE(WaitFor([&] { return finished.load() == 16 && LoopManagerProbe::NumThread() == 0; }));
    EXPECT_LE(most.load(), LoopManager::MAX_THREAD);
}

TEST_F(LoopManagerTest, RunAsyncUnderManyCallersNeverExceedsEight) {
    std::atomic<int32_t> done{0}, most{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 16; ++i) {
        callers.emplace_back([&] {
            for (int j = 0; j < 100; ++j) {
                LoopManager::RunAsync([&] {
                    const int32_t running = LoopManagerProbe::NumThread();
                    int32_t seen = most.load();
                    while (running > seen && !most.compare_exchange_weak(seen, running)) {
                    }
                    ++done;
                });
            }
        });
    }
    for (std::thread& t : callers) t.join();
    ASSERT_TRUE(WaitFor([&] { return done.load() == 1600 && LoopManagerProbe::NumThread() == 0; }));
    EXPECT_LE(most.load(), LoopManager::MAX_THREAD);
}

TEST_F(LoopManagerTest, NestedRunAsyncWithAllSlotsTakenCompletes) {
    std::atomic<bool> go{false};
    std::atomic<int32_t> leaves{0};
    for (int i = 0; i < LoopManager::MAX_THREAD; ++i) {
        LoopManager::RunAsync([&] {
            while (!go) std::this_thread::yield();
            for (int j = 0; j < 4; ++j) {
                LoopManager::RunAsync([&] { LoopManager::RunAsync([&] { ++leaves; }); });
            }
        });
    }
    // Every slot is held by a callable that is about to call RunAsync itself.
    EXPECT_EQ(LoopManagerProbe::NumThread(), LoopManager::MAX_THREAD);
    go = true;
    ASSERT_TRUE(WaitFor([&] { return leaves.load() == 32 && LoopManagerProbe::NumThread() == 0; }));
}

TEST_F(LoopManagerTest, RaisingAsyncCallableIsLoggedAndFreesItsSlot) {
    LoopManager::RunAsync([] { throw Qy::InvalidOperationException("async failed"); });
    ASSERT_TRUE(WaitFor([&] {
        return LoopManagerProbe::NumThread() == 0 && h.Console().Contains(LogType::Log, "-async failed\n  at ");
    }));
}

}  // namespace
