/*
 * Checks the order in which a frame calls component hooks and what happens when objects are added,
 * destroyed, disabled or throw along the way. Recorder components append their calls to one shared
 * list, which TakeCalls empties between steps so that each comparison covers one stretch of time.
 * Other tests count updates, compare clocks or register engine hooks by phase. Frames advance only
 * through Harness::Step, so the time that passes is exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::testing::Harness;

// One list for all recorders keeps the order between objects visible. It outlives a test, so tests
// that compare its contents clear it first.
std::vector<std::string> g_calls;

// Records every hook it receives as "<object>.<Hook>"; optional actions run inside chosen hooks.
class Recorder : public Component {
public:
    // Either may stay empty. An action runs after its own hook is logged, so the calls it causes
    // appear behind that entry.
    std::function<void(Recorder&)> onUpdate, onLateUpdate;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Log("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }

private:
    // The name is looked up at the time of the call, so the game object must still be reachable
    // even in OnDestroy.
    void Log(const char* hook) { g_calls.push_back(GetGameObject()->Name() + "." + hook); }
};

// Swapping with an empty vector returns the calls and resets the shared list in one step.
std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    out.swap(g_calls);
    return out;
}

TEST(Frame, HooksRunInOrderWithComponentsAddedAndDestroyedMidFrame) {
    Harness h;
    g_calls.clear();
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    engine::Ref<Recorder> bRef(b);
    // Captured by reference in both actions below, so the loop counter decides when they act: C is
    // created and B destroyed in frame 2 only.
    int frame = 0;
    a->onUpdate = [&](Recorder&) {
        if (frame == 2) GameObject::Create("C")->AddComponent<Recorder>();
    };
    b->onLateUpdate = [&](Recorder& self) {
        if (frame == 2) engine::Object::Destroy(&self);
    };

    // The index is the frame number, with entry 0 holding the calls made during setup, before any
    // step.
    const std::vector<std::vector<std::string>> expected = {
        // Adding a component on an active object wakes and enables it at once.
        {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"},
        // Frame 1: Start of both, then Update and LateUpdate in creation order.
        {"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
        // Frame 2: C is added during A's Update and waits for the next frame; B dies at the end.
        {"A.Update", "C.Awake", "C.OnEnable", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"},
        // Frame 3: C starts, B is gone.
        {"C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"},
    };
    EXPECT_EQ(TakeCalls(), expected[0]);
    for (frame = 1; frame <= 3; ++frame) {
        if (frame == 2) {
            h.Step();
            EXPECT_TRUE(bRef.IsDead());
        } else {
            h.Step();
        }
        EXPECT_EQ(TakeCalls(), expected[static_cast<size_t>(frame)]) << "frame " << frame;
    }
    // Every object hears OnApplicationQuit before the first one is torn down; then each is
    // disabled and destroyed in creation order.
    h.GetEngine().Quit();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A.OnApplicationQuit", "C.OnApplicationQuit", "A.OnDisable",
                                                     "A.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
}

TEST(Frame, DestroyTakesEffectAtTheEndOfTheFrame) {
    Harness h;
    GameObject* go = GameObject::Create("doomed");
    auto* r = go->AddComponent<Recorder>();
    // A Ref can be asked about its target after destruction, which a raw pointer cannot.
    engine::Ref<GameObject> goRef(go);
    engine::Ref<Recorder> rRef(r);
    bool aliveInLateUpdate = false;
    r->onUpdate = [&](Recorder& self) { engine::Object::Destroy(self.GetGameObject()); };
    // LateUpdate follows the Destroy call in the same frame, so this records whether the object is
    // still alive in between.
    r->onLateUpdate = [&](Recorder&) { aliveInLateUpdate = static_cast<bool>(goRef); };
    h.Step();
    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_TRUE(goRef == nullptr);
    EXPECT_TRUE(rRef == nullptr);
    // Access through a dead Ref throws instead of reaching freed memory.
    EXPECT_THROW(rRef->Enabled(), engine::DeadObjectError);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

TEST(Frame, DestroyImmediateDuringUpdateSkipsTheRestOfItsHooks) {
    Harness h;
    g_calls.clear();
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    engine::Ref<Recorder> bRef(b);
    // This step gets Start out of the way, and its calls are dropped, so the next list holds the
    // hooks of an ordinary frame.
    h.Step();
    TakeCalls();
    a->onUpdate = [&](Recorder&) {
        if (bRef) engine::Object::DestroyImmediate(bRef->GetGameObject());
    };
    h.Step();
    // B is torn down inside A.Update, so its OnDisable and OnDestroy come before A.LateUpdate, and
    // it gets neither Update nor LateUpdate.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"A.Update", "B.OnDisable", "B.OnDestroy", "A.LateUpdate"}));
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Frame, ExceptionInUpdateIsLoggedAndLaterComponentsStillUpdate) {
    Harness h;
    GameObject::Create("bad")->AddComponent<Thrower>();
    auto* counter = GameObject::Create("good")->AddComponent<Counter>();
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(counter->updates, 3);
    // Three frames give three errors, so a component that throws is not switched off and is called
    // again in the next frame.
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 3u);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "Update"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "boom"));
}

TEST(Frame, DisabledComponentStartsOnlyWhenEnabled) {
    Harness h;
    g_calls.clear();
    GameObject* go = GameObject::Create("D");
    // A component added to an inactive object gets no hooks, not even Awake.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    h.Step();
    EXPECT_TRUE(TakeCalls().empty());
    // Disabling the component before its object is activated separates the two conditions:
    // activation alone brings Awake, while OnEnable and Start wait for the component to be
    // enabled.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"D.Awake"});
    h.Step();
    EXPECT_TRUE(TakeCalls().empty());
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"D.OnEnable", "D.Start", "D.Update", "D.LateUpdate"}));
}

TEST(Frame, ClocksFollowTimeScale) {
    Harness h;
    engine::Engine& e = h.GetEngine();
    h.Step(0.5f, 2);
    // The first two frames add 1 s to both clocks. At scale 0 the next two add nothing to Time but
    // another 1 s to the unscaled clock, and frames are still counted.
    e.SetTimeScale(0);
    h.Step(0.5f, 2);
    EXPECT_EQ(e.FrameCount(), 4);
    EXPECT_FLOAT_EQ(e.Time(), 1.0f);
    EXPECT_FLOAT_EQ(e.DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(e.UnscaledTime(), 2.0f);
    EXPECT_FLOAT_EQ(e.RealtimeSinceStartup(), 2.0f);
    EXPECT_FLOAT_EQ(e.UnscaledDeltaTime(), 0.5f);
}

class FixedCounter : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(Frame, FixedStepsFollowScaledTime) {
    Harness h;
    auto* c = GameObject::Create("F")->AddComponent<FixedCounter>();
    // A step of zero length lets the component start without adding any time towards the fixed
    // steps.
    h.Step(0.0f);   // Start
    h.Step(0.05f);  // 0.05 s: two steps of 0.02
    EXPECT_EQ(c->fixed, 2);
    // The first 0.05 s used 0.04 and left 0.01. Adding 0.03 makes 0.04, which is two more steps;
    // without the carried remainder there would be just one.
    h.Step(0.03f);  // 0.08 s: four in all
    EXPECT_EQ(c->fixed, 4);
}

TEST(Frame, FrameHooksRunInTheirPhaseAndCanBeRemoved) {
    Harness h;
    std::vector<std::string> order;
    auto* r = GameObject::Create("R")->AddComponent<Recorder>();
    r->onUpdate = [&](Recorder&) { order.push_back("Update"); };
    r->onLateUpdate = [&](Recorder&) { order.push_back("LateUpdate"); };
    engine::Engine& e = h.GetEngine();
    const int pump = e.AddFrameHook(engine::FramePhase::Pump, [&] { order.push_back("Pump"); });
    // Render is registered ahead of Tweens and UIRebuild on purpose: the phase must decide the
    // order, not the registration.
    e.AddFrameHook(engine::FramePhase::Render, [&] { order.push_back("Render"); });
    e.AddFrameHook(engine::FramePhase::Tweens, [&] { order.push_back("Tweens"); });
    e.AddFrameHook(engine::FramePhase::UIRebuild, [&] { order.push_back("UIRebuild"); });
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Pump", "Update", "Tweens", "LateUpdate", "UIRebuild", "Render"}));
    order.clear();
    e.RemoveFrameHook(pump);
    h.Step();
    // With the Pump hook gone, the component's Update is the earliest entry.
    EXPECT_EQ(order.front(), "Update");
}

}  // namespace
