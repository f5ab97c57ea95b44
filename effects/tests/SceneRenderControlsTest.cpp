/*
 * Steps a test engine and reads back what the scene-effect components wrote, either as global
 * shader values with their write counts or as values on a renderer's own material. A test sets a
 * component's public fields, steps the harness and compares, and the write counts tell a skipped
 * write from a repeated one. Several components take up their settings as they are enabled, so
 * those tests fill the fields first and then switch the component or its object off and on. The
 * counts and objects belong to the engine session of the fixture's harness, so the expected counts
 * assume a fresh start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/Scene/GlobalRenderControls.h"
#include "effects/Scene/MaterialDrivers.h"
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Shader;
using engine::Vector3;
using engine::Vector4;

// GoogleTest builds a new fixture for each test, so the harness exists before the body creates its
// first object and outlives the body's local variables.
struct SceneControls : ::testing::Test {
    engine::testing::Harness h;

    // A test that needs a second camera destroys the earlier one first, as the bloom cases do, or
    // two objects would carry the same tag.
    GameObject* MainCamera(const Vector3& at = {}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<engine::Camera>();
        go->GetTransform()->SetPosition(at);
        return go;
    }
    // An object drawn with its own material; the material is returned (as the renderer's instance).
    Material* Drawn(GameObject* go, std::shared_ptr<Material>& shared, const char* property = nullptr,
                    float value = 0) {
        // The renderer is handed a raw pointer, so the owning pointer goes out through the
        // parameter and the caller keeps it in scope while the material is in use.
        shared = Material::Create("Test/Lit");
        // Set before the renderer makes its instance, so that the instance starts with this value;
        // the bloom test reads its 0.25 back from there.
        if (property) shared->SetFloat(property, value);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(shared.get());
        return renderer->GetMaterial();
    }
};

TEST_F(SceneControls, TheShockwaveWritesAllThreeOnTheFirstFrameThenOnlyWhatChanged) {
    // The origin at zero and the phase of 0 equal what a zeroed cache would hold. A component that
    // merely compared against such a cache would skip the first write, and the counts of 1 below
    // would fail.
    GameObject* origin = GameObject::Create("origin");  // at the world's zero point
    auto* wave = GameObject::Create("wave")->AddComponent<QYShockwaveControl>();
    wave->OriginA = origin;
    wave->PhaseA = 0;
    // Two frames with the same inputs: a count of 1 means the first frame wrote and the second did
    // not.
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwaveOrigin"), 1);
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwaveForce"), 1);
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwavePhase"), 1);
    EXPECT_EQ(Shader::GetGlobalVector("_ShockwaveOrigin"), Vector4(0, 0, 0, 0));
    EXPECT_EQ(Shader::GetGlobalFloat("_ShockwaveForce"), 1);

    // Phase and origin change while the force stays, so two counts go to 2 and the force's stays
    // at 1.
    wave->PhaseA = 0.5f;
    origin->GetTransform()->SetPosition({0, 1, 0});
    h.Step();
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwaveOrigin"), 2);
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwaveForce"), 1);
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwavePhase"), 2);
    EXPECT_EQ(Shader::GetGlobalVector("_ShockwaveOrigin"), Vector4(0, 1, 0, 0));

    wave->OriginA = nullptr;
    // The force changes in the same frame as the origin goes, so a write would be due if the
    // missing origin did not stop it.
    wave->ForceA = 3;
    h.Step();
    EXPECT_EQ(Shader::GlobalWriteCount("_ShockwaveForce"), 1) << "without an origin nothing is written";
}

// The factor is the minimum plus the clamped share of the range. For 2..10 at distance 6 the share
// is (6 - 2) / (10 - 2) = 0.5, which gives 0.5 + 0.5 * (1.5 - 0.5) = 1.0. Distances 1 and 20 clamp
// to shares 0 and 1. For 4..4 the width is zero and a plain division would break down, so the
// minimum is expected.
TEST_F(SceneControls, BloomFollowsTheMainCameraDistanceClampedToItsRange) {
    struct Case {
        float minDynamic, maxDynamic, distance, expected;
    };
    const Case cases[] = {
        {2, 10, 1, 0.5f},   // nearer than the range: the minimum exactly
        {2, 10, 20, 1.5f},  // farther: the maximum exactly
        {2, 10, 6, 1.0f},   // half way
        {4, 4, 20, 0.5f},   // an empty range: the minimum, never NaN
    };
    for (const Case& c : cases) {
        // The glow object stays at the world's zero point, so a camera at z = -distance is exactly
        // that far away.
        GameObject* camera = MainCamera({0, 0, -c.distance});
        GameObject* go = GameObject::Create("glow");
        std::shared_ptr<Material> shared;
        Material* material = Drawn(go, shared, "_BloomFactor", 0.25f);
        auto* bloom = go->AddComponent<DynamicBloomFactor>();
        bloom->minFactor = 0.5f;
        bloom->maxFactor = 1.5f;
        bloom->minDynamicValue = c.minDynamic;
        bloom->maxDynamicValue = c.maxDynamic;
        // Set up on the enable after these settings, as a template's would be.
        bloom->SetEnabled(false);
        bloom->SetEnabled(true);
        // The component has to hold the renderer's instance, not the shared material, or its
        // writes would not show in the value read below.
        ASSERT_EQ(bloom->matFix, material);
        // 0.25 lies outside the factor range of 0.5 to 1.5, so the value restored on disable
        // cannot be mistaken for a computed one.
        EXPECT_EQ(bloom->initVal, 0.25f);
        h.Step();
        const float factor = material->GetFloat("_BloomFactor");
        EXPECT_FALSE(std::isnan(factor));
        EXPECT_FLOAT_EQ(factor, c.expected) << c.minDynamic << ".." << c.maxDynamic << " at " << c.distance;

        bloom->SetEnabled(false);
        EXPECT_EQ(material->GetFloat("_BloomFactor"), 0.25f) << "disabling puts the first value back";
        EXPECT_EQ(bloom->matFix, nullptr);
        EXPECT_TRUE(bloom->matList.empty());
        // Both objects go at once, without waiting for a frame, so the next case starts with a
        // single tagged camera and a single glow.
        engine::Object::DestroyImmediate(camera);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(SceneControls, ADissolveBurnsForItsDurationCallsBackOnceAndWritesFromWhenDisabled) {
    GameObject* go = GameObject::Create("body");
    std::shared_ptr<Material> shared;
    auto* dissolve = go->AddComponent<DissolveDir>();
    Material* material = Drawn(go, shared);
    // The component was added before the object had a renderer, so the reference is set by hand.
    dissolve->renderer = go->GetComponent<engine::Renderer>();
    dissolve->from = 0.2f;
    dissolve->to = 1;
    h.Step();
    int calls = 0;
    float endedAt = -1;
    // The callback notes the engine's time at the moment of the call, which lets the duration be
    // measured apart from when the loop below notices it.
    dissolve->doDissolve([&] {
        ++calls;
        endedAt = h.GetEngine().Time();
    });
    const float startedAt = h.GetEngine().Time();
    // 200 steps of 1/60 s are about 3.3 s, twice the expected burn, so a dissolve that never ends
    // fails here instead of hanging.
    ASSERT_TRUE(h.RunUntil([&] { return calls > 0; }, 200, engine::testing::kWallClockCap, 1.0f / 60));
    // The burn advances by 0.6 a second, so going from 0 to 1 takes 1 / 0.6, about 1.67 s. The end
    // is noticed on a frame, hence the tolerance of one frame.
    EXPECT_NEAR(endedAt - startedAt, 1 / 0.6f, 1.0f / 60 + 1e-4);
    // One frame advances the burn by 0.01, which is 0.008 of the amount between 0.2 and 1, so the
    // last written value falls within 0.02 of the end.
    EXPECT_NEAR(material->GetFloat("_BurnAmount"), 1, 0.02f) << "the last frame at or under 1 is written";
    EXPECT_FALSE(dissolve->isOpen);
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(calls, 1);

    // A dissolve can start again after it has ended, and it runs without a callback too.
    dissolve->doDissolve(nullptr);
    h.Step(0.5f);
    // Half a second at 0.6 a second is a progress of 0.3, so the amount is 0.2 + 0.3 * (1 - 0.2) =
    // 0.44.
    EXPECT_NEAR(material->GetFloat("_BurnAmount"), 0.2f + 0.3f * 0.8f, 1e-5);
    dissolve->SetEnabled(false);
    EXPECT_FLOAT_EQ(material->GetFloat("_BurnAmount"), 0.2f);
    EXPECT_FALSE(dissolve->isOpen);
    EXPECT_EQ(dissolve->t, 0);
}

TEST_F(SceneControls, FogIsResetOnDisableAndDestroyButKeepsItsFunction) {
    auto* fog = GameObject::Create("fog")->AddComponent<QYHeightFogControl>();
    fog->TopColor = Color::Red();
    fog->BottomColor = Color::Blue();
    fog->FogStartAt = 3;
    fog->FogThickness = 7;
    fog->FogFunction = FogFunctions::Exp;
    h.Step();
    EXPECT_EQ(Shader::GetGlobalColor("_XWorldHeightFogColor1"), Color::Red());
    EXPECT_EQ(Shader::GetGlobalFloat("_XWorldHeightFogThickness"), 7);
    EXPECT_EQ(Shader::GetGlobalFloat("_XWorldHeightFogFunc"), 1);

    // 5 is the value of no named function. The count stays at the 1 write made for Exp, so the
    // shader keeps its last valid function.
    fog->FogFunction = static_cast<FogFunctions>(5);
    h.Step();
    EXPECT_EQ(Shader::GlobalWriteCount("_XWorldHeightFogFunc"), 1) << "an unknown function writes nothing";

    fog->SetEnabled(false);
    EXPECT_EQ(Shader::GetGlobalColor("_XWorldHeightFogColor1"), Color::White());
    EXPECT_EQ(Shader::GetGlobalColor("_XWorldHeightFogColor2"), Color::White());
    EXPECT_EQ(Shader::GetGlobalFloat("_XWorldHeightFogStart"), 0);
    EXPECT_EQ(Shader::GetGlobalFloat("_XWorldHeightFogThickness"), 0);
    EXPECT_EQ(Shader::GetGlobalFloat("_XWorldHeightFogFunc"), 1) << "the function stays";

    // Enabling and stepping puts the red back, so the white found after the destroy has to come
    // from a second reset.
    fog->SetEnabled(true);
    h.Step();
    // Read after the step, so a higher count afterwards can come only from the destroy.
    const int32_t resets = Shader::GlobalWriteCount("_XWorldHeightFogStart");
    // This destroys the component alone; its object stays.
    engine::Object::DestroyImmediate(fog);
    EXPECT_GT(Shader::GlobalWriteCount("_XWorldHeightFogStart"), resets);
    EXPECT_EQ(Shader::GetGlobalColor("_XWorldHeightFogColor1"), Color::White());
}

TEST_F(SceneControls, TheVirtualSpecularLightIsOffAtZeroAnglesAndLeavesItsLastRotation) {
    auto* light = GameObject::Create("specular")->AddComponent<QYGlobalVirtualSpecularLight>();
    light->eularAngles = {0, 90, 0};
    h.Step();
    EXPECT_EQ(Shader::GetGlobalFloat("_XGlobalVirtualSpecularLightToggle"), 1);
    const engine::Matrix4x4 turned = Shader::GetGlobalMatrix("_XGlobalVirtualSpecularLightRotation");
    // A quarter turn about y takes z to x and x to -z, which are these two rows.
    EXPECT_EQ(turned.GetRow(0), Vector4(0, 0, 1, 0));
    EXPECT_EQ(turned.GetRow(2), Vector4(-1, 0, 0, 0));

    light->eularAngles = {};
    // Two frames at zero angles add two toggle writes to the first one, making 3. The matrix is
    // not written again and keeps the quarter turn.
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(Shader::GlobalWriteCount("_XGlobalVirtualSpecularLightToggle"), 3) << "toggle 0 every frame";
    EXPECT_EQ(Shader::GetGlobalFloat("_XGlobalVirtualSpecularLightToggle"), 0);
    EXPECT_EQ(Shader::GlobalWriteCount("_XGlobalVirtualSpecularLightRotation"), 1);
}

TEST_F(SceneControls, StencilAndGodRayWriteTheirValuesOnceOrEveryFrame) {
    auto* stencil = GameObject::Create("stencil")->AddComponent<GlobalSceneStencilControl>();
    stencil->SceneStencilRefNum = 2;
    stencil->SceneStencilComp = 8;
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform()->SetPosition({1, 2, 3});
    // The object is inactive while the component is added, so the flag is already set when the
    // component is first enabled.
    sun->SetActive(false);
    auto* once = sun->AddComponent<GodRayLightSource>();
    once->isUpdateOnce = true;
    sun->SetActive(true);
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(Shader::GetGlobalFloat("_GlobalSceneStencilRef"), 2);
    EXPECT_EQ(Shader::GetGlobalFloat("_GlobalSceneStencilComp"), 8);
    EXPECT_EQ(Shader::GlobalWriteCount("_XGodRayLightPos"), 1);
    EXPECT_EQ(Shader::GetGlobalVector("_XGodRayLightPos"), Vector4(1, 2, 3, 0));
    // The flag is read while running: after the single write, two more frames add two, making 3.
    once->isUpdateOnce = false;
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(Shader::GlobalWriteCount("_XGodRayLightPos"), 3);
}

TEST_F(SceneControls, TheRippleIsOneInstanceWhoseSettersWriteOnlyChangesToItsMaterial) {
    auto* ripple = GameObject::Create("ripple")->AddComponent<RippleEffectComponent>();
    auto* second = GameObject::Create("again")->AddComponent<RippleEffectComponent>();
    EXPECT_EQ(RippleEffectComponent::ins, ripple);
    // The second instance is still there when it is created; the step gives its removal time to
    // happen.
    h.Step();
    // Looked up by name, because the pointer from its creation may no longer point to a live
    // component.
    EXPECT_EQ(GameObject::Find("again")->GetComponent<RippleEffectComponent>(), nullptr)
        << "a second ripple removes itself";
    (void)second;

    ripple->DistanceFactor(90);
    EXPECT_EQ(ripple->distanceFactor, 80) << "without a material the old value stays";
    auto material = Material::Create("Test/Ripple");
    ripple->rippleMaterial = material.get();
    // The 5 is planted past the setter. Setting 80, the value the component already holds, would
    // overwrite it if the setter wrote unconditionally.
    material->SetFloat("_DistanceFactor", 5);
    ripple->DistanceFactor(80);
    EXPECT_EQ(material->GetFloat("_DistanceFactor"), 5) << "an unchanged value is not written";
    ripple->DistanceFactor(90);
    ripple->WaveWidth(0.5f);
    EXPECT_EQ(material->GetFloat("_DistanceFactor"), 90);
    EXPECT_EQ(material->GetFloat("_WaveWidth"), 0.5f);

    // PlayEffect is called on a disabled component, and the wave has to advance in the next step
    // all the same.
    ripple->SetEnabled(false);
    ripple->PlayEffect();
    const float started = h.GetEngine().Time();
    h.Step(0.5f);
    // The wave travels 1.5 a second, so 0.5 s would give 0.75. The elapsed time comes from the
    // engine's clock, not from the step asked for.
    EXPECT_FLOAT_EQ(material->GetFloat("_CurWaveDis"), (h.GetEngine().Time() - started) * 1.5f);
}

TEST_F(SceneControls, MaskParticleClipsTheMaterialsBelowItAndListsEachOnce) {
    GameObject* canvas = GameObject::Create("mask");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    GameObject* root = GameObject::Create("particles");
    std::shared_ptr<Material> a, b;
    GameObject* childA = GameObject::Create("a");
    childA->GetTransform()->SetParent(root->GetTransform());
    Material* first = Drawn(childA, a);
    GameObject* childB = GameObject::Create("b");
    // The second object hangs below the first, not below the root, so finding two materials shows
    // that the scan goes deeper than direct children.
    childB->GetTransform()->SetParent(childA->GetTransform());
    Material* second = Drawn(childB, b);

    auto* mask = root->AddComponent<MaskParticle>();
    EXPECT_TRUE(mask->materials.empty()) << "without a rectangle nothing is written";
    EXPECT_FALSE(first->HasProperty("_MinX"));

    // A rectangle of 200 by 100 around the zero point gives edges at -100 and 100 across and at
    // -50 and 50 upwards.
    mask->SetMaskRectTr(rect);
    ASSERT_EQ(mask->materials.size(), 2u);
    EXPECT_EQ(first->GetFloat("_MinX"), -100);
    EXPECT_EQ(second->GetFloat("_MaxX"), 100);
    EXPECT_EQ(second->GetFloat("_MinY"), -50);
    EXPECT_EQ(second->GetFloat("_MaxY"), 50);
    mask->SetEnabled(false);
    mask->SetEnabled(true);
    EXPECT_EQ(mask->materials.size(), 2u) << "a new scan does not list the same materials again";

    mask->SetMaskUpdate(true);
    // With updating on, the next step follows the rectangle: the left edge moves from -100 to -90.
    canvas->GetTransform()->SetPosition({10, 0, 0});
    h.Step();
    EXPECT_EQ(second->GetFloat("_MinX"), -90);
}

TEST_F(SceneControls, SortingOrderAndDepthTextureSetTheirRenderersAndCamera) {
    GameObject* root = GameObject::Create("root");
    auto* top = root->AddComponent<engine::MeshRenderer>();
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(root->GetTransform());
    auto* below = child->AddComponent<engine::LineRenderer>();
    // The order is filled in while the object is inactive, then applied by the activation itself,
    // as no step is taken before the checks.
    root->SetActive(false);
    root->AddComponent<ChangeSortingOrder>()->sortingOrder = 12;
    root->SetActive(true);
    EXPECT_EQ(top->SortingOrder(), 12);
    EXPECT_EQ(below->SortingOrder(), 12);

    GameObject* camera = MainCamera();
    auto* cam = camera->GetComponent<engine::Camera>();
    // A mode set beforehand has to survive: the component adds its depth flag to the mode and does
    // not replace it.
    cam->depthTextureMode = engine::DepthTextureMode::MotionVectors;
    camera->AddComponent<DepthTexture>();
    h.Step();
    EXPECT_EQ(cam->depthTextureMode, engine::DepthTextureMode::MotionVectors | engine::DepthTextureMode::Depth);
}

}  // namespace
