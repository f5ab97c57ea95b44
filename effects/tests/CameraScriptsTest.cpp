/*
 * Runs Lua scripts against the camera components and checks from C++ that both sides work on the
 * same objects. The fixture registers the engine's and the camera's types, starts the runtime, and
 * puts components into the global table under short names. Each test runs one script that sets
 * fields, calls methods and installs callbacks, then steps the world and compares the components
 * and the globals the script left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/Camera/BaseCameraEffect.h"
#include "effects/Camera/CameraFollow.h"
#include "effects/Camera/CameraRts.h"
#include "effects/Camera/CameraScriptTypes.h"
#include "effects/Camera/EffectTrigger.h"
#include "effects/Camera/MapBgFollow.h"
#include "effects/tests/CameraRigWorld.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The harness sits in a base class, not in the fixture itself, because bases are built in the
// order listed and destroyed in reverse. Being listed first, the world is there before the script
// runtime and outlives it.
struct CameraWorld : ::testing::Test {
    engine::testing::Harness h;
};

// The runtime goes before the world it uses.
struct CameraScriptsTest : CameraWorld, engine::testing::ScriptFixture {
    using engine::testing::ScriptFixture::Run;

    // Both sets of types go into the registry before the runtime starts, so the scripts find them
    // from their first line.
    CameraScriptsTest() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::RegisterCameraScriptTypes(registry);
        StartRuntime();
    }
    // Stores an engine Ref to the object as a Lua global, so a script reaches the very object the
    // test holds and its writes show up in C++.
    template <class T>
    void Share(const char* name, T* object) {
        runtime->GetTable("_G").Set(name, engine::Ref<T>(object));
    }
};

TEST_F(CameraScriptsTest, ScriptsDriveTheFollowRigAndTheStrategyRig) {
    camtest::MakeUiRoot(720, 1440);
    GameObject* rig = camtest::MakeRig();
    auto* follow = rig->AddComponent<Qy::CameraFollow>();
    GameObject* target = GameObject::Create("target");
    target->GetTransform()->SetPosition({40, 0, 40});
    GameObject* rtsRig = camtest::MakeRig("rts");
    auto* rts = rtsRig->AddComponent<Qy::CameraRts>();
    auto* bg = GameObject::Create("bg")->AddComponent<Qy::MapBgFollow>();
    h.Step();
    Share("follow", follow);
    Share("target", target->GetTransform());
    Share("rts", rts);
    Share("bg", bg);
    ASSERT_TRUE(Run(R"(
        follow.mapWidth, follow.mapHeight, follow.distance, follow.vAngle = 500, 500, 10, 30
        follow.offset = {x = 0, y = 1, z = 0}
        follow.target = target
        follow:UpdateImmediately()
        screenW = follow.screenW
        rts.smooth = 2
        rts.zoomLimit = {x = 3, y = 4}
        rts:SetOnPosChange(function(p) lastX = p.x end)
        rts:SetCameraPos({x = 50, y = 0, z = 60})
        bg:Init(target)
    )")) << AllErrors();
    // 720 units of UI width at 100 to one world unit. The script's number is a double, so it is
    // compared with the float 7.2 widened to double; a plain 7.2 would differ in the last digits.
    EXPECT_EQ(Global<double>("screenW"), 7.2f);
    EXPECT_EQ(rig->GetTransform()->Position(), follow->pos);
    // The target at (40, 0, 40) plus the script's offset of (0, 1, 0).
    EXPECT_EQ(follow->look, Vector3(40, 1, 40));
    EXPECT_EQ(rts->targetPos, Vector3(50, 0, 60));
    EXPECT_EQ(rts->zoomLimit, engine::Vector2(3, 4));
    h.Step(0.25f);
    // With smooth at 2, a step of 0.25 s covers 2 x 0.25 = half of the way from 0 to 50. The value
    // arrives through the Lua callback, which shows that it is called with the new position.
    EXPECT_EQ(Global<double>("lastX"), 25);
    EXPECT_EQ(bg->target.Get(), target->GetTransform());
    // Init called from Lua doubles the default scale of 1.
    EXPECT_EQ(bg->GetTransform()->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(CameraScriptsTest, ScriptsHearTriggersMakeShakeClipsAndPlayTheGreyEffect) {
    GameObject* zone = GameObject::Create("zone");
    zone->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* trigger = zone->AddComponent<Qy::EffectTrigger>();
    auto* gray = GameObject::Create("camera")->AddComponent<Qy::CameraGrayEffect>();
    auto clip = engine::MakeAsset<engine::AnimationClip>("hit", 0.3f);
    Share("trigger", trigger);
    Share("gray", gray);
    Share("clip", clip.get());
    ASSERT_TRUE(Run(R"(
        trigger:SetOnTriggerEnterLuaCall(function(other) entered = other.gameObject.name end)
        trigger:SetOnTriggerEnterStayCall(function(other) stays = (stays or 0) + 1 end)
        trigger:SetOnTriggerExitLuaCall(function(other) exited = other.gameObject.name end)
        local res = Qy.ShakeRes.CreateInstance()
        res.list = {clip}
        clips, length = #res.list, res.list[1].length
        gray:Init()
        gray:AppendCallBack(function() end)
        gray:PlayEffect()
        effectType, name, shaderPath, playing = Qy.CameraGrayEffect.EFFECT_TYPE, gray.EffectName, gray.ShaderPath, gray.IsPlaying
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("clips"), 1);
    EXPECT_EQ(Global<double>("length"), 0.3f);
    EXPECT_EQ(Global<std::string>("effectType"), "CameraGrayEffect");
    EXPECT_EQ(Global<std::string>("name"), "CameraGrayEffect");
    EXPECT_EQ(Global<std::string>("shaderPath"), "QY/QYGray");
    EXPECT_EQ(Global<bool>("playing"), true);
    // The Lua function given to AppendCallBack is held as one entry here, even after the effect
    // has begun to play.
    EXPECT_EQ(gray->CountdownEndEvent.size(), 1u);

    GameObject* body = GameObject::Create("body");
    body->AddComponent<engine::SphereCollider>();
    // The body starts at the origin, inside the zone, and has a rigidbody so that the physics step
    // reports it to the trigger.
    body->AddComponent<engine::Rigidbody>();
    const float fixed = h.GetEngine().FixedDeltaTime();
    // Steps of exactly the fixed time run one physics step apiece. The first reports the entry and
    // the next two a stay, hence the count of 2; the fourth, after the body has moved 10 away,
    // reports the exit.
    h.Step(fixed, 3);
    body->GetTransform()->SetPosition({10, 0, 0});
    h.Step(fixed);
    EXPECT_EQ(Global<std::string>("entered"), "body");
    EXPECT_EQ(Global<int>("stays"), 2);
    EXPECT_EQ(Global<std::string>("exited"), "body");
}

}  // namespace
