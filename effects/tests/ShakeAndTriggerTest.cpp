/*
 * Drives the camera shake and the trigger callbacks step by step and checks the outcome at exact
 * steps. The shake tests run on a step that binary floats hold exactly, so the delay, the end and
 * the return home can be pinned to a step number. The trigger test moves a kinematic body through
 * a zone, one physics step per position, and compares the whole list of callbacks.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Camera/CameraShakeTools.h"
#include "effects/Camera/EffectTrigger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Qy::CameraShakeTools;

// A fixed step of 1/32 s: every time the shake reads is exact.
constexpr float kStep = 1.0f / 32;

// The fixed step equals the frame step the shake tests pass to Step, so the two clocks advance
// together.
engine::testing::HarnessOptions ExactSteps() {
    engine::testing::HarnessOptions options;
    options.fixedDeltaTime = kStep;
    return options;
}

TEST(CameraShake, TheDefaultsWaitHalfASecondShakeForHalfASecondAndEndExactlyAtTheStart) {
    const engine::AnimationCurve curve = CameraShakeTools::DefaultCurve();
    ASSERT_EQ(curve.Keys().size(), 6u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.13f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.33f), -0.33f);
    // Flat tangents at the keys keep the curve between the values of neighbouring keys, with no
    // overshoot.
    for (const engine::Keyframe& key : curve.Keys()) {
        EXPECT_EQ(key.inTangent, 0) << key.time;
        EXPECT_EQ(key.outTangent, 0) << key.time;
    }

    engine::testing::Harness h(ExactSteps());
    GameObject* go = GameObject::Create("camera");
    const Vector3 start{3, 4, 5};
    go->GetTransform()->SetPosition(start);
    auto* shake = go->AddComponent<CameraShakeTools>();
    h.Step(kStep);
    shake->ResetTime();
    EXPECT_TRUE(shake->IsShaking());
    // Steps after the start: still for 16 (0.5 s), moving until the 32nd (1.0 s), then home.
    for (int step = 1; step <= 32; ++step) {
        h.Step(kStep);
        const Vector3 at = go->GetTransform()->Position();
        // The delay of 0.5 s is 16 steps of 1/32 s and the shake lasts 16 more, so step 32 is
        // already home. The axes are compared as plain floats, so a near return would fail.
        if (step <= 16 || step == 32) {
            EXPECT_EQ(at.x, start.x) << step;
            EXPECT_EQ(at.y, start.y) << step;
            EXPECT_EQ(at.z, start.z) << step;
        } else {
            EXPECT_NE(at.x, start.x) << step;
        }
        // Asked again mid-shake, from a shaken position: ignored.
        if (step == 20) shake->ResetTime();
        // Had the call at step 20 restarted the shake, it would run until step 52 and this check
        // would fail at step 32.
        EXPECT_EQ(shake->IsShaking(), step < 32) << step;
    }
    h.Step(kStep, 4);
    EXPECT_EQ(go->GetTransform()->Position(), start);
}

TEST(CameraShake, ATargetDestroyedMidShakeEndsIt) {
    engine::testing::Harness h(ExactSteps());
    auto* shake = GameObject::Create("shaker")->AddComponent<CameraShakeTools>();
    GameObject* target = GameObject::Create("target");
    // The target is a separate object, so the component outlives it and has to notice the loss
    // itself.
    shake->targetTran = target->GetTransform();
    // Without a delay the shake is already moving its target in the three steps before the
    // destroy.
    shake->delayTime = 0;
    h.Step(kStep);
    shake->ResetTime();
    h.Step(kStep, 3);
    EXPECT_TRUE(shake->IsShaking());
    engine::Object::DestroyImmediate(target);
    h.Step(kStep);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);
}

TEST(EffectTrigger, ABodyCrossingTheTriggerReachesTheCallbacksEnterOnceStayEachStepExitOnce) {
    engine::testing::Harness h;
    GameObject* zone = GameObject::Create("zone");
    zone->AddComponent<engine::SphereCollider>()->radius = 1;
    zone->GetComponent<engine::Collider>()->isTrigger = true;
    auto* trigger = zone->AddComponent<Qy::EffectTrigger>();
    std::vector<std::string> heard;
    // Makes a callback that appends its label and the other object's name, so one list records the
    // order across all three kinds.
    const auto note = [&](const char* what) {
        return [&heard, what](engine::Collider* other) {
            heard.push_back(fmt::format("{} {}", what, other->GetGameObject()->Name()));
        };
    };
    trigger->SetOnTriggerEnterLuaCall(note("enter"));
    trigger->SetOnTriggerEnterStayCall(note("stay"));
    trigger->SetOnTriggerExitLuaCall(note("exit"));

    GameObject* body = GameObject::Create("body");
    body->AddComponent<engine::BoxCollider>();
    // Kinematic, so neither gravity nor contacts move the body and its place is the one set in the
    // loop.
    body->AddComponent<engine::Rigidbody>()->isKinematic = true;
    body->GetTransform()->SetPosition({-3, 0, 0});
    const float fixed = h.GetEngine().FixedDeltaTime();
    // One position per physics step: -1 enters, the next four stay, the first 3 exits and the
    // second 3 adds nothing. The step that enters reports no stay.
    for (float x : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 3.0f, 3.0f}) {
        body->GetTransform()->SetPosition({x, 0, 0});
        h.Step(fixed);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"enter body", "stay body", "stay body", "stay body", "stay body",
                                               "exit body"}));
}

}  // namespace
