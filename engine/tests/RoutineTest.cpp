/*
 * Checks how coroutine routines are started, resumed, nested, stopped and freed by the scheduler,
 * and how AsyncOperation reports progress and completion. Most tests start routines on a Host,
 * step the harness by a fixed time and compare the whole list of recorded events, so an extra,
 * missing or misplaced resume fails. Frame lifetime is watched by moving a shared_ptr token into a
 * routine and keeping a weak_ptr to it outside. Starting happens in frame 0, before the first
 * step, which is why many lists begin with "0.start".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::AsyncOperation;
using engine::Component;
using engine::ConsoleCapture;
using engine::EndOfFrame;
using engine::Engine;
using engine::FramePhase;
using engine::GameObject;
using engine::LogType;
using engine::NextFrame;
using engine::Object;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::RoutineTask;
using engine::RoutineWait;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::testing::Harness;
using Events = std::vector<std::string>;
// Token held by a routine's frame: it expires exactly when the frame is freed.
using Token = std::shared_ptr<int>;

// At this step a wait of 0.5 is due in exactly two frames. A step such as 0.1 is rounded in
// binary, and its sums could land a frame early or late.
constexpr float kDt = 0.25f;  // exact in binary, so waits land on a known frame

// The smallest component that can own routines. A test sets onUpdate when it needs code to run in
// the Update part of a frame, ahead of the routine pass.
class Host : public Component {
public:
    std::function<void(Host&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// A service's operation type; routines await derived operations as they await the base.
class FakeLoad : public AsyncOperation {};

// Records events as "<frame>.<part>:<tag>". Frame hooks mark the parts: "frame" runs from the
// start of the frame through Update and the routine pass, "late" from tweens to rendering,
// "end" from the end-of-frame routines on. "start" is before the first frame.
class Trace {
public:
    // The hooks capture this, so the trace must stay at its address and be around for as long as
    // the engine runs frames. Each hook only switches the label; the label then holds until the
    // next hook of the frame.
    explicit Trace(Engine& engine) : _engine(engine) {
        engine.AddFrameHook(FramePhase::Pump, [this] { _part = "frame"; });
        engine.AddFrameHook(FramePhase::Tweens, [this] { _part = "late"; });
        engine.AddFrameHook(FramePhase::Render, [this] { _part = "end"; });
    }
    // The frame number is read at the moment of the call, so an event carries the frame in which
    // the routine really ran.
    void Mark(const std::string& tag) {
        _events.push_back(std::to_string(_engine.FrameCount()) + "." + _part + ":" + tag);
    }
    // Hands over the events and leaves the list empty, so each check covers just what happened
    // since the one before.
    Events Take() { return std::exchange(_events, {}); }

private:
    Engine& _engine;
    std::string _part = "start";
    Events _events;
};

// Routines are free functions: their parameters are copied into the frame, so nothing they use
// dies with a lambda or a host.
Routine Marks(Trace& t, std::string tag) {
    t.Mark(tag);
    co_return;
}

// Works for any awaitable, and marks both sides of the wait. The unnamed token is never read: as a
// parameter it lives in the coroutine frame and goes when that is destroyed.
template <class Wait>
Routine AwaitOnce(Trace& t, Wait wait, std::string tag, Token = nullptr) {
    t.Mark(tag + " before");
    co_await wait;
    t.Mark(tag + " after");
}

// Never ends by itself, so it disappears from the trace only when something stops it.
Routine EveryFrame(Trace& t, std::string tag, Token = nullptr) {
    for (;;) {
        co_await NextFrame{};
        t.Mark(tag);
    }
}

class RoutineOnHost : public ::testing::Test {
protected:
    void Step(int frames = 1) { h.Step(kDt, frames); }
    engine::RoutineScheduler& Routines() { return h.GetEngine().Routines(); }

    Harness h;
    // Declared after the harness, since it takes the engine from it; members are initialised in
    // the order of their declaration.
    Trace trace{h.GetEngine()};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST(Routine, EachYieldResumesInItsPass) {
    // One kind of wait, optionally with the moment its operation completes, and the single event
    // expected on resuming.
    struct Case {
        std::string name;
        std::function<Routine(Trace&, std::shared_ptr<FakeLoad>)> start;
        int completeFrame;  // when the operation completes: -1 never, 0 before the routine starts
        FramePhase completePhase;
        std::string resumed;
    };
    // With a step of 0.25, waiting 0.5 seconds ends in frame 2 and 0.75 in frame 3. Zero seconds
    // still costs a pass and resumes in frame 1. An operation completed in the Pump phase is seen
    // by the same frame's pass, one completed at Tweens by the next frame's. One that is already
    // done does not suspend at all, hence "0.start".
    const std::vector<Case> cases = {
        {"next frame", [](Trace& t, auto) { return AwaitOnce(t, NextFrame{}, "w"); }, -1, {}, "1.frame:w after"},
        {"end of frame", [](Trace& t, auto) { return AwaitOnce(t, EndOfFrame{}, "w"); }, -1, {}, "1.end:w after"},
        {"seconds", [](Trace& t, auto) { return AwaitOnce(t, WaitForSeconds{0.5}, "w"); }, -1, {}, "2.frame:w after"},
        {"zero seconds",
         [](Trace& t, auto) { return AwaitOnce(t, WaitForSeconds{0}, "w"); },
         -1,
         {},
         "1.frame:w after"},
        {"realtime seconds",
         [](Trace& t, auto) { return AwaitOnce(t, WaitForSecondsRealtime{0.75}, "w"); },
         -1,
         {},
         "3.frame:w after"},
        {"operation done before the pass", [](Trace& t, auto op) { return AwaitOnce(t, op, "w"); }, 3, FramePhase::Pump,
         "3.frame:w after"},
        {"operation done after the pass", [](Trace& t, auto op) { return AwaitOnce(t, op, "w"); }, 2,
         FramePhase::Tweens, "3.frame:w after"},
        {"operation already done", [](Trace& t, auto op) { return AwaitOnce(t, op, "w"); }, 0, {}, "0.start:w after"},
        {"base operation pointer",
         [](Trace& t, auto op) { return AwaitOnce(t, std::shared_ptr<AsyncOperation>(op), "w"); }, 2, FramePhase::Pump,
         "2.frame:w after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Engine& engine = h.GetEngine();
        Trace trace(engine);
        auto op = std::make_shared<FakeLoad>();
        if (c.completeFrame == 0) op->Complete();
        if (c.completeFrame > 0) {
            // The hook fires every frame, so it compares the frame number and completes the
            // operation in the chosen one. The number is copied into the lambda, and op is shared
            // with it.
            engine.AddFrameHook(c.completePhase, [&engine, op, frame = c.completeFrame] {
                if (engine.FrameCount() == frame) op->Complete();
            });
        }
        // Calling the routine function only builds it; StartCoroutine runs its body up to the
        // first wait, which is why "w before" is recorded in frame 0.
        RoutineHandle handle = GameObject::Create("host")->AddComponent<Host>()->StartCoroutine(c.start(trace, op));
        // Four frames go past the latest expected resume, in frame 3, so a routine that resumed
        // twice would leave an extra event.
        h.Step(kDt, 4);
        EXPECT_EQ(trace.Take(), (Events{"0.start:w before", c.resumed}));
        EXPECT_FALSE(handle.IsRunning());
    }
}

// Mixes both waits so that every change from one pass to the other is met. The next two events
// after a wait depend on where in the frame it was awaited.
Routine Chain(Trace& t) {
    t.Mark("a");
    co_await EndOfFrame{};
    t.Mark("b");
    co_await EndOfFrame{};  // awaited in the end-of-frame pass: the next frame's
    t.Mark("c");
    co_await NextFrame{};
    t.Mark("d");
    co_await EndOfFrame{};  // awaited in the routine pass: this frame's
    t.Mark("e");
    co_await NextFrame{};
    t.Mark("f");
}

TEST_F(RoutineOnHost, EndOfFrameAwaitedAfterTheFramesPassWaitsForTheNextFrame) {
    host->StartCoroutine(Chain(trace));
    Step(4);
    EXPECT_EQ(trace.Take(), (Events{"0.start:a", "1.end:b", "2.end:c", "3.frame:d", "3.end:e", "4.frame:f"}));
}

TEST_F(RoutineOnHost, StartedInUpdateNextFrameWaitsForTheNextFramesPass) {
    // Update of frame 1 comes before that frame's routine pass. The NextFrame wait must not be
    // satisfied by the pass still to come, while the EndOfFrame wait is due in this very frame.
    host->onUpdate = [this](Host& self) {
        if (h.GetEngine().FrameCount() != 1) return;
        self.StartCoroutine(AwaitOnce(trace, NextFrame{}, "next"));
        self.StartCoroutine(AwaitOnce(trace, EndOfFrame{}, "end"));
    };
    Step(3);
    EXPECT_EQ(trace.Take(),
              (Events{"1.frame:next before", "1.frame:end before", "1.end:end after", "2.frame:next after"}));
}

TEST_F(RoutineOnHost, RunsSynchronouslyToItsFirstSuspension) {
    // Started and IsRunning answer different questions: a routine without waits has already
    // finished when its handle comes back, and only Started tells it from one that was refused.
    RoutineHandle finished = host->StartCoroutine(Marks(trace, "no wait"));
    EXPECT_EQ(trace.Take(), (Events{"0.start:no wait"}));
    EXPECT_FALSE(finished.IsRunning());
    EXPECT_TRUE(finished.Started()) << "ended at once, yet it ran";

    RoutineHandle waiting = host->StartCoroutine(AwaitOnce(trace, NextFrame{}, "w"));
    EXPECT_EQ(trace.Take(), (Events{"0.start:w before"}));
    EXPECT_TRUE(waiting.IsRunning());
    EXPECT_EQ(Routines().RunningCountFor(host), 1u);

    // A routine never handed over never runs, and its frame goes with it.
    auto token = std::make_shared<int>();
    // The weak_ptr is taken before the token is moved into the routine. From then on the coroutine
    // frame is the sole owner, and expired() means that the frame has been destroyed.
    std::weak_ptr<int> frame = token;
    { Routine unused = AwaitOnce(trace, NextFrame{}, "unused", std::move(token)); }
    EXPECT_TRUE(frame.expired());

    Step();
    EXPECT_EQ(trace.Take(), (Events{"1.frame:w after"}));
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_EQ(Routines().RunningCount(), 0u);
    EXPECT_FALSE(RoutineHandle().IsRunning());
    // Stopping a finished routine or an empty handle has to be harmless, so callers need not check
    // the handle first.
    host->StopCoroutine(finished);
    host->StopCoroutine(RoutineHandle());
}

TEST_F(RoutineOnHost, StopsByHandleByNameOrAllOfAHost) {
    // A way of stopping, and the ids of the routines it must end; those not listed have to keep
    // running.
    struct Case {
        std::string name;
        std::function<void(Host& host, std::map<std::string, RoutineHandle>& handles)> stop;
        std::set<std::string> stopped;
    };
    // The names repeat on purpose: a and b are both "blink" on the first host, and d is "blink" on
    // the other. Stopping by name therefore ends a and b but spares d, and a handle that belongs
    // to another host is ignored.
    const std::vector<Case> cases = {
        {"by handle", [](Host& a, auto& handles) { a.StopCoroutine(handles["a"]); }, {"a"}},
        {"by name", [](Host& a, auto&) { a.StopCoroutine("blink"); }, {"a", "b"}},
        {"all", [](Host& a, auto&) { a.StopAllCoroutines(); }, {"a", "b", "c"}},
        {"another host's handle", [](Host& a, auto& handles) { a.StopCoroutine(handles["d"]); }, {}},
        {"unknown name", [](Host& a, auto&) { a.StopCoroutine("missing"); }, {}},
    };
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, RoutineHandle> handles;
        std::map<std::string, std::weak_ptr<int>> frames;
        // Files the handle and the weak token under the id, then moves the token into the routine
        // so that nothing else owns it.
        auto start = [&](Host* on, const std::string& id, std::string name) {
            auto token = std::make_shared<int>();
            frames[id] = token;
            handles[id] = on->StartCoroutine(std::move(name), EveryFrame(trace, id, std::move(token)));
        };
        start(host, "a", "blink");
        start(host, "b", "blink");
        start(host, "c", "other");
        start(other, "d", "blink");

        c.stop(*host, handles);
        Events expected;
        for (const std::string id : {"a", "b", "c", "d"}) {
            const bool stopped = c.stopped.contains(id);
            EXPECT_EQ(handles[id].IsRunning(), !stopped) << id;
            // Stopping frees the frame at once and does not wait for the next step.
            EXPECT_EQ(frames[id].expired(), stopped) << id;
            // All rows share one harness, so the frame number goes on growing and has to be
            // computed. In the first row the engine is at frame 0 and a is stopped, so
            // "1.frame:b", "1.frame:c" and "1.frame:d" are expected, in the order of starting.
            if (!stopped) expected.push_back(std::to_string(h.GetEngine().FrameCount() + 1) + ".frame:" + id);
        }
        c.stop(*host, handles);  // stopping what already stopped does nothing
        Step();
        EXPECT_EQ(trace.Take(), expected);

        // Clears the survivors, so the next row starts with no routines from this one.
        host->StopAllCoroutines();
        other->StopAllCoroutines();
        EXPECT_EQ(Routines().RunningCount(), 0u);
    }
}

// Marks both passes of a frame, so the trace shows how far through its last frame the routine got.
Routine EveryPass(Trace& t, Token) {
    for (;;) {
        co_await NextFrame{};
        t.Mark("frame");
        co_await EndOfFrame{};
        t.Mark("end");
    }
}

TEST_F(RoutineOnHost, HostDestroyedAtTheEndOfTheFrameRunsThatFrameThenStops) {
    auto token = std::make_shared<int>();
    std::weak_ptr<int> frame = token;
    RoutineHandle handle = host->StartCoroutine(EveryPass(trace, std::move(token)));
    host->onUpdate = [this](Host& self) {
        // Destroy is deferred: called in Update of frame 2, it lets both passes of that frame run.
        // The third step then shows nothing, and the frame of the routine is gone.
        if (h.GetEngine().FrameCount() == 2) Object::Destroy(self.GetGameObject());
    };
    Step(3);
    EXPECT_EQ(trace.Take(), (Events{"1.frame:frame", "1.end:end", "2.frame:frame", "2.end:end"}));
    EXPECT_TRUE(frame.expired());
    EXPECT_FALSE(handle.IsRunning());
}

// Runs the given action from inside its own body. The frame has to outlive the action, because the
// Mark after it still uses the frame's parameters.
Routine StopsItself(Trace& t, std::function<void()> act, Token) {
    co_await NextFrame{};
    t.Mark("acting");
    act();
    t.Mark("after");  // a stopped routine runs on to its next suspension, then never resumes
    co_await NextFrame{};
    t.Mark("resumed after the stop");
}

// Moves the token on to the inner routine, so in the nested cases it is the inner frame, the one
// executing during the stop, whose lifetime is watched.
Routine StopsItselfNested(Trace& t, std::function<void()> act, Token token) {
    co_await StopsItself(t, std::move(act), std::move(token));
    t.Mark("outer resumed after the stop");
}

TEST(Routine, StoppedFromInsideItselfKeepsItsFrameUntilItSuspends) {
    // An action taken by a running routine that ends the routine itself, directly or through its
    // host.
    struct Case {
        std::string name;
        std::function<void(Host*& host, RoutineHandle& self)> act;
    };
    const std::vector<Case> cases = {
        {"stop own handle", [](Host*& host, RoutineHandle& self) { host->StopCoroutine(self); }},
        {"stop own name", [](Host*& host, RoutineHandle&) { host->StopCoroutine("self"); }},
        {"stop all of the host", [](Host*& host, RoutineHandle&) { host->StopAllCoroutines(); }},
        {"destroy the host now", [](Host*& host, RoutineHandle&) { Object::DestroyImmediate(host); }},
        {"destroy the host's object now",
         [](Host*& host, RoutineHandle&) { Object::DestroyImmediate(host->GetGameObject()); }},
        {"deactivate the host's object", [](Host*& host, RoutineHandle&) { host->GetGameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        for (const bool nested : {false, true}) {
            SCOPED_TRACE(c.name + (nested ? " (nested)" : ""));
            // Several of the actions destroy or deactivate the host, so each run gets a new engine
            // and host.
            Harness h;
            Trace trace(h.GetEngine());
            Host* host = GameObject::Create("host")->AddComponent<Host>();
            Ref<Host> hostRef(host);
            RoutineHandle self;
            // Captures by reference, since the handle is not assigned until StartCoroutine has
            // returned. That is in time: the first wait puts the action off until frame 1.
            auto act = [&] { c.act(host, self); };
            auto token = std::make_shared<int>();
            std::weak_ptr<int> frame = token;
            self = host->StartCoroutine("self", nested ? StopsItselfNested(trace, act, std::move(token))
                                                       : StopsItself(trace, act, std::move(token)));
            h.Step(kDt, 3);
            // Two events and no more: the routine finishes its current stretch, then neither its
            // next wait nor, when nested, the outer routine is resumed.
            EXPECT_EQ(trace.Take(), (Events{"1.frame:acting", "1.frame:after"}));
            EXPECT_TRUE(frame.expired());
            EXPECT_FALSE(self.IsRunning());
            EXPECT_EQ(h.GetEngine().Routines().RunningCount(), 0u);
            // Stopping is an ordinary end and must not be reported as an error.
            EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
        }
    }
}

TEST_F(RoutineOnHost, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    GameObject* parent = host->GetGameObject();
    Host* child = GameObject::Create("child")->AddComponent<Host>();
    // Parented so that deactivating the parent's object takes the child with it, though the child
    // itself is never switched off.
    child->GetTransform()->SetParent(parent->GetTransform());
    Host* disabled = GameObject::Create("disabled")->AddComponent<Host>();

    auto childToken = std::make_shared<int>();
    std::weak_ptr<int> childFrame = childToken;
    host->StartCoroutine(EveryFrame(trace, "parent"));
    RoutineHandle childRoutine = child->StartCoroutine(EveryFrame(trace, "child", std::move(childToken)));
    disabled->StartCoroutine(EveryFrame(trace, "disabled"));
    // Disabling affects the component alone and its object stays active, so its routine goes on
    // through all the steps below.
    disabled->SetEnabled(false);
    Step();
    EXPECT_EQ(trace.Take(), (Events{"1.frame:parent", "1.frame:child", "1.frame:disabled"}));

    parent->SetActive(false);
    // The routine ends inside SetActive, before any further step, and its frame goes with it.
    EXPECT_FALSE(childRoutine.IsRunning());
    EXPECT_TRUE(childFrame.expired());
    parent->SetActive(true);  // stopped routines do not come back
    Step();
    EXPECT_EQ(trace.Take(), (Events{"2.frame:disabled"}));

    // An inactive object cannot start routines: the body never runs.
    parent->SetActive(false);
    auto token = std::make_shared<int>();
    std::weak_ptr<int> refused = token;
    // The handle comes back not running and not started, and the refused routine's frame is freed
    // during the call. The error names the object concerned.
    RoutineHandle handle = child->StartCoroutine(AwaitOnce(trace, NextFrame{}, "refused", std::move(token)));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(handle.Started());
    EXPECT_TRUE(refused.expired());
    EXPECT_EQ(trace.Take(), Events{});
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "child"));
}

// Waits once for each pass, so the routines awaiting it are resumed out of the end-of-frame pass.
Routine Inner(Trace& t, Token) {
    t.Mark("inner 1");
    co_await NextFrame{};
    t.Mark("inner 2");
    co_await EndOfFrame{};
    t.Mark("inner 3");
}

Routine Middle(Trace& t, Token token) {
    t.Mark("middle 1");
    co_await Inner(t, std::move(token));
    t.Mark("middle 2");
}

// Awaits one routine that ends without waiting and one that waits two levels down, and passes its
// token to the innermost.
Routine Outer(Trace& t, Token token) {
    t.Mark("outer 1");
    Routine instant = Marks(t, "instant");
    // Marks never suspends, so the outer routine goes on in the same stretch and "outer 2" is
    // still recorded in frame 0.
    co_await instant;
    t.Mark("outer 2");
    co_await Middle(t, std::move(token));
    t.Mark("outer 3");
    co_await NextFrame{};
    t.Mark("outer 4");
}

TEST_F(RoutineOnHost, NestedRoutineRunsAtOnceAndItsAwaiterResumesInThePassItFinishes) {
    RoutineHandle handle = host->StartCoroutine(Outer(trace, nullptr));
    EXPECT_EQ(trace.Take(),
              (Events{"0.start:outer 1", "0.start:instant", "0.start:outer 2", "0.start:middle 1", "0.start:inner 1"}));
    Step(2);
    // When the inner routine ends in frame 1's end pass, the middle and outer ones continue there
    // without losing a frame. The outer one then awaits NextFrame and finishes in frame 2.
    EXPECT_EQ(trace.Take(),
              (Events{"1.frame:inner 2", "1.end:inner 3", "1.end:middle 2", "1.end:outer 3", "2.frame:outer 4"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineOnHost, NestedRoutinesStopWithTheOuterOne) {
    auto token = std::make_shared<int>();
    std::weak_ptr<int> innerFrame = token;
    RoutineHandle handle = host->StartCoroutine("outer", Outer(trace, std::move(token)));
    trace.Take();
    host->StopCoroutine("outer");
    // The token was moved from outer through middle to inner, so its expiry shows that the deepest
    // frame went and not merely the one that was named.
    EXPECT_TRUE(innerFrame.expired());
    Step(2);
    EXPECT_EQ(trace.Take(), Events{});
}

Routine Throws(Trace& t, Token) {
    co_await NextFrame{};
    t.Mark("throwing");
    throw std::runtime_error("boom");
}

// Never gets past its co_await: the exception of the inner routine ends this one too, so "outer
// resumed" must not appear.
Routine AwaitsThrower(Trace& t, Token token) {
    co_await Throws(t, std::move(token));
    t.Mark("outer resumed");
}

Routine ThrowsAtOnce() {
    throw std::runtime_error("at once");
    // Never reached, but it is what makes this function a coroutine. Without it the exception
    // would leave the call itself, before StartCoroutine had a routine to run.
    co_return;
}

TEST_F(RoutineOnHost, ExceptionIsLoggedWithTheHostAndEndsOnlyThatRoutine) {
    auto throwerToken = std::make_shared<int>();
    auto nestedToken = std::make_shared<int>();
    std::weak_ptr<int> throwerFrame = throwerToken, nestedFrame = nestedToken;
    // Routines placed on both sides of the two failing ones show that the rest of the pass still
    // runs, and that both keep running in frame 2.
    host->StartCoroutine(EveryFrame(trace, "before"));
    RoutineHandle thrower = host->StartCoroutine(Throws(trace, std::move(throwerToken)));
    RoutineHandle outer = host->StartCoroutine(AwaitsThrower(trace, std::move(nestedToken)));
    host->StartCoroutine(EveryFrame(trace, "after"));

    Step(2);
    EXPECT_EQ(trace.Take(), (Events{"1.frame:before", "1.frame:throwing", "1.frame:throwing", "1.frame:after",
                                    "2.frame:before", "2.frame:after"}));
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_FALSE(outer.IsRunning());
    EXPECT_TRUE(throwerFrame.expired());
    EXPECT_TRUE(nestedFrame.expired());

    const auto errors = h.Console().Entries();
    // One error for the plain thrower and one for the nested pair: an exception that passes
    // through an awaiting routine is logged once.
    ASSERT_EQ(h.Console().Count(LogType::Error), 2u);
    for (const auto& entry : errors) {
        if (entry.type != LogType::Error) continue;
        EXPECT_THAT(entry.message, ::testing::HasSubstr("host"));
        EXPECT_THAT(entry.message, ::testing::HasSubstr("boom"));
    }

    // This one throws while it is being started. The exception must not reach the caller; it is
    // logged with the routine's name, and the handle is returned already ended.
    RoutineHandle atOnce = host->StartCoroutine("eager", ThrowsAtOnce());
    EXPECT_FALSE(atOnce.IsRunning());
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "at once"));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "eager"));
}

TEST_F(RoutineOnHost, ScaledWaitsFreezeAtTimeScaleZeroAndRealtimeWaitsDoNot) {
    h.GetEngine().SetTimeScale(0);
    host->StartCoroutine(AwaitOnce(trace, WaitForSeconds{0.5}, "scaled"));
    host->StartCoroutine(AwaitOnce(trace, WaitForSecondsRealtime{0.5}, "real"));
    trace.Take();
    Step(4);
    // Four frames of 0.25 pass in real time, so the realtime wait of 0.5 ends in frame 2, while no
    // scaled time has gone by.
    EXPECT_EQ(trace.Take(), (Events{"2.frame:real after"}));
    h.GetEngine().SetTimeScale(1);
    // The scaled wait still has its full 0.5 to go, so frames 5 and 6 complete it.
    Step(2);
    EXPECT_EQ(trace.Take(), (Events{"6.frame:scaled after"}));
}

// Takes a pointer to the handle because the victim is started after this routine; the handle is
// read only when the first wait is over.
Routine Meddler(Trace& t, Host* host, const RoutineHandle* victim) {
    co_await NextFrame{};
    t.Mark("meddling");
    host->StopCoroutine(*victim);
    host->StartCoroutine(AwaitOnce(t, NextFrame{}, "newcomer"));
    co_await NextFrame{};
    t.Mark("meddler again");
}

TEST_F(RoutineOnHost, RoutinesStartedOrStoppedDuringAPassWaitForALaterPass) {
    RoutineHandle victim;
    // Started ahead of the victim so that it runs first in the pass and can stop a routine whose
    // turn is still to come.
    host->StartCoroutine(Meddler(trace, host, &victim));
    auto token = std::make_shared<int>();
    std::weak_ptr<int> victimFrame = token;
    victim = host->StartCoroutine(EveryFrame(trace, "victim", std::move(token)));
    Step();
    // The victim is later in the pass than the meddler, and the newcomer joined during it.
    EXPECT_EQ(trace.Take(), (Events{"1.frame:meddling", "1.frame:newcomer before"}));
    EXPECT_TRUE(victimFrame.expired());
    Step();
    // Both events must come in frame 2, but their order within the pass is left open.
    EXPECT_THAT(trace.Take(), ::testing::UnorderedElementsAre("2.frame:meddler again", "2.frame:newcomer after"));
}

TEST_F(RoutineOnHost, QuitFreesTheFramesOfWaitingRoutines) {
    auto token = std::make_shared<int>();
    std::weak_ptr<int> frame = token;
    // The wait of 100 seconds cannot end within one step, so the frame is still held when the
    // engine quits and only quitting can have freed it.
    host->StartCoroutine(AwaitOnce(trace, WaitForSeconds{100}, "w", std::move(token)));
    Step();
    h.GetEngine().Quit();
    EXPECT_TRUE(frame.expired());
}

// A routine of another kind, as a script runtime brings: it counts down one frame at a time.
class Countdown final : public RoutineTask {
public:
    // Keeps references to the trace and the flag, so both have to outlive the task. The flag is
    // how the test sees Release being called.
    Countdown(Trace& trace, int count, bool& released) : _trace(trace), _count(count), _released(released) {}

protected:
    // Suspending again is what keeps the task alive; returning without it ends the task. A count
    // of 2 gives three ticks, 2, 1 and 0, and the last call does not suspend.
    void Resume() override {
        _trace.Mark("tick " + std::to_string(_count));
        if (_count-- > 0) Suspend({RoutineWait::Kind::NextFrame, 0, nullptr});
    }
    void Release() noexcept override { _released = true; }

private:
    Trace& _trace;
    int _count;
    bool& _released;
};

TEST_F(RoutineOnHost, OtherRoutineKindsRunThroughTheSameScheduler) {
    bool released = false;
    // Goes to the scheduler directly, as the task is not a coroutine Routine. The first Resume
    // happens inside Start, hence "0.start:tick 2".
    RoutineHandle handle = Routines().Start(*host, "script", std::make_shared<Countdown>(trace, 2, released));
    EXPECT_TRUE(handle.IsRunning());
    Step(3);
    EXPECT_EQ(trace.Take(), (Events{"0.start:tick 2", "1.frame:tick 1", "2.frame:tick 0"}));
    EXPECT_TRUE(released);
    EXPECT_FALSE(handle.IsRunning());

    // A scheduler frees what is still waiting when it goes.
    bool leftOver = false;
    {
        // A second scheduler on the same engine, given a block of its own so that it is destroyed
        // while its task still waits. The flag is declared outside the block because Release
        // writes to it during that destruction.
        engine::RoutineScheduler own(h.GetEngine());
        own.Start(*host, "", std::make_shared<Countdown>(trace, 5, leftOver));
        EXPECT_EQ(own.RunningCountFor(host), 1u);
    }
    EXPECT_TRUE(leftOver);
}

TEST(AsyncOperation, ProgressIsClampedAndFreezesWhenDone) {
    AsyncOperation op;
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(op.Progress(), 0.0f);
    op.SetProgress(0.4f);
    EXPECT_EQ(op.Progress(), 0.4f);
    // Values outside 0 to 1 are clamped, 3 to 1 and -1 to 0. Progress may also go down again for
    // as long as the operation is not done.
    op.SetProgress(3);
    EXPECT_EQ(op.Progress(), 1.0f);
    op.SetProgress(-1);
    EXPECT_EQ(op.Progress(), 0.0f);
    op.Complete();
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(op.Progress(), 1.0f);
    // Completing sets progress to 1 for good, so this later value is ignored.
    op.SetProgress(0.2f);
    EXPECT_EQ(op.Progress(), 1.0f);
}

TEST(AsyncOperation, CompletionCallbacksRunOnceInOrderAndAFailingOneDoesNotStopTheRest) {
    // No harness runs here, so the log is captured directly to check the error of the failing
    // listener.
    ConsoleCapture capture;
    auto op = std::make_shared<AsyncOperation>();
    std::vector<std::string> calls;
    op->OnCompleted([&](AsyncOperation& done) {
        calls.push_back(done.IsDone() ? "first (done)" : "first (not done)");
        // Registered while completing: the operation is done, so it runs at once.
        done.OnCompleted([&](AsyncOperation&) { calls.push_back("registered inside"); });
    });
    // Placed between two working callbacks, so "third" appears only if the exception is caught and
    // logged for each callback separately.
    op->OnCompleted([](AsyncOperation&) { throw std::runtime_error("listener failed"); });
    op->OnCompleted([&](AsyncOperation&) { calls.push_back("third"); });
    EXPECT_TRUE(calls.empty());

    op->Complete();
    // The second call must not run the callbacks again, or the list below would hold its entries
    // twice.
    op->Complete();
    // The callback registered inside the first one runs within that registration, so it comes
    // before "third" and not at the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"first (done)", "registered inside", "third"}));
    EXPECT_TRUE(capture.Contains(LogType::Error, "listener failed"));

    op->OnCompleted([&](AsyncOperation&) { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late");
    // Three calls came from completing and one from the late registration, which ran at once.
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
