/*
 * Checks the animator as a recorder of calls, a holder of triggers and a sender of animation
 * events. The fixture registers two listener components by name and makes a controller with two
 * clips, and the tests build animators on fresh objects. Events go from FireEvent through the
 * registered message handlers to the listeners, and mistakes surface as console entries that the
 * tests count. The last test follows how long a controller and its clips live once only an
 * animator uses them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCall;
using engine::Component;
using engine::GameObject;
using engine::LogType;
using engine::MakeAsset;
using engine::Ref;
using engine::RuntimeAnimatorController;
using Kind = engine::AnimatorCall::Kind;

// Declares the handlers animation events call by name, as components do through the registry.
class EventListener : public Component {
public:
    // Handlers append here in the order they run, so a test can compare both which handlers ran
    // and what they were passed.
    std::vector<std::string> heard;
};

// Its one handler, registered in SetUp, throws, which lets a test see how a failing receiver
// affects the others.
class ThrowingListener : public Component {};

struct AnimatorWorld : ::testing::Test {
    engine::testing::Harness h;
    // The fixture holds the owning pointer and animators receive a plain one. The sweep test
    // resets this pointer to leave an animator as the only user.
    std::shared_ptr<RuntimeAnimatorController> controller = MakeAsset<RuntimeAnimatorController>(
        "Tab", std::vector{MakeAsset<AnimationClip>("onSelect", 0.25f), MakeAsset<AnimationClip>("onDeselect", 0.5f)});

    void SetUp() override {
        // The two handlers differ in shape on purpose: one takes nothing, the other takes the
        // event's string parameter, and FireEvent has to serve both.
        engine::reflect::Registry::Global()
            .Class<EventListener, Component>("AnimatorTest.EventListener")
            .Message("onAnimationStart", [](EventListener& l) { l.heard.push_back("start"); })
            .Message("OnHit", [](EventListener& l, const std::string& side) { l.heard.push_back("hit " + side); });
        engine::reflect::Registry::Global()
            .Class<ThrowingListener, Component>("AnimatorTest.ThrowingListener")
            .Message("onAnimationStart", [](ThrowingListener&) { throw std::runtime_error("bad handler"); });
    }
    Animator* MakeAnimator(const char* name, bool withController = true) {
        auto* animator = GameObject::Create(name)->AddComponent<Animator>();
        if (withController) animator->SetRuntimeAnimatorController(controller.get());
        return animator;
    }
};

TEST_F(AnimatorWorld, CallsAreRecordedInTheOrderMade) {
    Animator* animator = MakeAnimator("Cell");
    // What a carousel cell and a tab effect ask of their animators.
    animator->Play("scroll", 0, 0.25f);
    animator->SetSpeed(0);
    animator->ResetTrigger("onSelect");
    animator->SetTrigger("onSelect");
    animator->Play("idle");
    animator->SetTrigger("onDeselect");
    animator->ResetTrigger("onDeselect");
    // Entries with only a kind and a name take the defaults of AnimatorCall for the rest, so
    // Play("idle") must record those same defaults for the layer and time it was not given.
    const std::vector<AnimatorCall> expected = {
        {Kind::Play, "scroll", 0, 0.25f, 0}, {Kind::SetSpeed, "", -1, 0, 0}, {Kind::ResetTrigger, "onSelect"},
        {Kind::SetTrigger, "onSelect"},      {Kind::Play, "idle"},           {Kind::SetTrigger, "onDeselect"},
        {Kind::ResetTrigger, "onDeselect"},
    };
    EXPECT_EQ(std::vector<AnimatorCall>(animator->Calls().begin(), animator->Calls().end()), expected);
    EXPECT_FLOAT_EQ(animator->Speed(), 0);
    // The last call for a trigger decides: onSelect was reset and then set, onDeselect was set and
    // then reset. Playing a state in between leaves onSelect set.
    EXPECT_TRUE(animator->IsTriggerSet("onSelect"));
    EXPECT_FALSE(animator->IsTriggerSet("onDeselect"));
    EXPECT_EQ(h.Console().Count(LogType::Warning), 0u);

    // An animator driven every frame keeps only its newest calls.
    animator->ClearCalls();
    // Going 44 over the limit pushes out the calls with times 0 to 43, so the oldest one left
    // carries 44.
    const int32_t total = static_cast<int32_t>(Animator::kMaxRecordedCalls) + 44;
    for (int32_t i = 0; i < total; ++i) animator->Play("scroll", 0, static_cast<float>(i));
    ASSERT_EQ(animator->Calls().size(), Animator::kMaxRecordedCalls);
    EXPECT_FLOAT_EQ(animator->Calls().front().normalizedTime, 44);
    EXPECT_FLOAT_EQ(animator->Calls().back().normalizedTime, static_cast<float>(total - 1));
}

TEST_F(AnimatorWorld, WithoutAControllerCallsAreRecordedAndWarnedAboutButSetNothing) {
    Animator* animator = MakeAnimator("Bare", false);
    animator->SetTrigger("onSelect");
    animator->Play("idle");
    ASSERT_EQ(animator->Calls().size(), 2u);
    // The call is recorded although it had no effect, so the record shows what was asked, not what
    // was applied. Each of the two calls also logs its own warning.
    EXPECT_EQ(animator->Calls()[0], (AnimatorCall{Kind::SetTrigger, "onSelect"}));
    EXPECT_FALSE(animator->IsTriggerSet("onSelect"));
    EXPECT_EQ(h.Console().Count(LogType::Warning), 2u);
    EXPECT_TRUE(h.Console().Contains(LogType::Warning, "Animator Bare: Play without an animator controller"));
}

TEST_F(AnimatorWorld, AnimationEventsReachTheHandlersOnTheAnimatorsObject) {
    struct Case {
        const char* what;
        const char* event;
        const char* parameter;
        std::function<void(Animator&)> prepare;
        // The return value of FireEvent: how many listeners handled the event. It is 2 when the
        // name matches, one for the enabled and one for the disabled listener.
        int32_t handled;
        std::vector<std::string> heard;  // by each listener on the animator's object
        bool error;
    };
    // Steps that put the animator in the state the case needs, run after the listeners are added
    // and before the event is fired.
    const auto nothing = [](Animator&) {};
    const auto disable = [](Animator& a) { a.SetEnabled(false); };
    const auto deactivate = [](Animator& a) { a.GetGameObject()->SetActive(false); };
    const auto dropController = [](Animator& a) { a.SetRuntimeAnimatorController(nullptr); };
    // Two kinds of zero are told apart: an animator that is not playing stays silent, while a
    // playing one whose event finds no handler logs an error.
    const Case cases[] = {
        {"a handler without a parameter", "onAnimationStart", "", nothing, 2, {"start"}, false},
        {"a handler with one", "OnHit", "left", nothing, 2, {"hit left"}, false},
        {"no handler of that name", "onAnimationEnd", "", nothing, 0, {}, true},
        {"a disabled animator plays nothing", "onAnimationStart", "", disable, 0, {}, false},
        {"nor does one on an inactive object", "onAnimationStart", "", deactivate, 0, {}, false},
        {"nor one without a controller", "onAnimationStart", "", dropController, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Animator* animator = MakeAnimator("Model");
        GameObject* model = animator->GetGameObject();
        auto* enabled = model->AddComponent<EventListener>();
        auto* disabled = model->AddComponent<EventListener>();
        disabled->SetEnabled(false);  // events reach disabled components, as engine messages do
        // Sits on another object and must stay empty in every case, which shows that events do not
        // spread beyond the animator's own object.
        auto* elsewhere = GameObject::Create("Other")->AddComponent<EventListener>();
        c.prepare(*animator);
        // Taken after the preparation and compared as a difference, since the console keeps the
        // errors of earlier cases.
        const size_t errors = h.Console().Count(LogType::Error);

        EXPECT_EQ(animator->FireEvent(c.event, c.parameter), c.handled);
        EXPECT_EQ(enabled->heard, c.heard);
        EXPECT_EQ(disabled->heard, c.heard);
        EXPECT_TRUE(elsewhere->heard.empty());
        EXPECT_EQ(h.Console().Count(LogType::Error), errors + (c.error ? 1 : 0));
        // Each case starts with new objects, so no listener carries over what it heard in an
        // earlier one.
        GameObject::DestroyImmediate(model);
        GameObject::DestroyImmediate(elsewhere->GetGameObject());
    }
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "AnimationEvent 'onAnimationEnd' on Model has no receiver"));
}

TEST_F(AnimatorWorld, AHandlerThatThrowsIsReportedAndTheOthersStillRun) {
    Animator* animator = MakeAnimator("Model");
    animator->GetGameObject()->AddComponent<ThrowingListener>();
    auto* listener = animator->GetGameObject()->AddComponent<EventListener>();
    // The handler that threw still counts as one that handled the event, so the result is 2 and
    // not 1.
    EXPECT_EQ(animator->FireEvent("onAnimationStart"), 2);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"start"});
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "bad handler"));
}

TEST_F(AnimatorWorld, AControllerInUseKeepsItsClipsThroughTheUnusedSweep) {
    Animator* animator = MakeAnimator("Model");
    const Ref<RuntimeAnimatorController> ref(controller.get());
    std::vector<AnimationClip*> clips = controller->AnimationClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->Name(), "onSelect");
    EXPECT_FLOAT_EQ(clips[1]->Length(), 0.5f);
    const Ref<AnimationClip> select(clips[0]);
    // Destroying a clip leaves its slot in the controller's list, so the positions of the other
    // clips do not shift. The list is fetched again because the old raw pointer to this clip no
    // longer points at a live object.
    engine::Object::DestroyImmediate(clips[1]);
    clips = controller->AnimationClips();
    EXPECT_EQ(clips[0], select.Get());
    EXPECT_EQ(clips[1], nullptr);  // as a missing clip reads

    // With the owning pointer gone, the animator is what keeps the controller in use, and through
    // the controller the remaining clip.
    controller.reset();
    auto& store = h.GetEngine().Service<engine::AssetStore>();
    store.UnloadUnused();
    ASSERT_TRUE(ref);
    EXPECT_TRUE(select);
    GameObject::DestroyImmediate(animator->GetGameObject());
    store.UnloadUnused();
    // Both were still referenced by a Ref when the sweep removed them: a Ref notices the death of
    // an asset but does not keep it loaded.
    EXPECT_TRUE(ref.IsDead());
    EXPECT_TRUE(select.IsDead());
}

}  // namespace
