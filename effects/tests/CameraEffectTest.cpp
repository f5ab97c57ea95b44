/*
 * Follows a camera effect through its life: it is played, counted down by the scheduler, its
 * handlers run, and it is disabled. It also checks the choice of material and the blit that
 * carries the camera's image. The fixture puts a Ticker beside the camera, so a harness step also
 * advances the countdowns. The scheduler is reached through static calls, so each test that uses
 * it must dispose of it at the end, or a countdown left over could run in the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects/Camera/BaseCameraEffect.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/LoopManager.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Material;
using engine::Shader;
using Qy::BaseCameraEffect;
using Qy::CameraGrayEffect;

// The scheduler's tick, as the game entry runs it each frame.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// An effect that plays for a while, as the scripts' subclasses do.
struct TimedEffect : BaseCameraEffect {
    // Expects PlayEffect to enable the effect even if it was disabled; the countdown then sets how
    // long it stays so.
    void PlayFor(float seconds) {
        PlayEffect();
        StartCountdown(seconds);
    }
    using BaseCameraEffect::LoadShader;
};

std::shared_ptr<Shader> MakeShader(const std::string& name) {
    std::string error;
    // The name is pasted between two raw strings to form the JSON, so it must hold no quote or
    // backslash.
    auto shader = Shader::FromJson(name, R"({"name": ")" + name + R"("})", error);
    EXPECT_TRUE(shader) << error;
    return shader;
}

struct CameraEffectTest : ::testing::Test {
    // Declared first because members are built in order, and the object and camera below need a
    // running engine.
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("camera");
    engine::Camera* camera = go->AddComponent<engine::Camera>();

    CameraEffectTest() { go->AddComponent<Ticker>(); }
    // A destructor's body runs before the members go, so the scheduler is emptied while the engine
    // still exists.
    ~CameraEffectTest() override { Qy::LoopManager::Dispose(); }
};

TEST_F(CameraEffectTest, ACountdownRunsEveryHandlerThenDisablesTheEffectAndItNoLongerPlays) {
    auto* effect = go->AddComponent<TimedEffect>();
    effect->SetEnabled(false);
    std::vector<std::string> heard;
    // The handlers note whether the effect is enabled, which proves that it is disabled only after
    // they have run.
    effect->AppendCallBack([&] { heard.push_back(effect->Enabled() ? "first, enabled" : "first, disabled"); });
    // Placed in the middle to show that an exception does not keep the later handler from running.
    effect->AppendCallBack([] { throw std::runtime_error("handler broke"); });
    effect->AppendCallBack([&] { heard.push_back(effect->Enabled() ? "third, enabled" : "third, disabled"); });
    h.Step();
    effect->PlayFor(0.5f);
    EXPECT_TRUE(effect->Enabled());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->keepTimer, 0.5f);
    h.Step(0.25f);
    EXPECT_TRUE(heard.empty());
    // 0.25 + 0.3 = 0.55 s, past the 0.5 s set.
    h.Step(0.3f);
    EXPECT_EQ(heard, (std::vector<std::string>{"first, enabled", "third, enabled"}));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "handler broke")) << "a failing handler is logged";
    EXPECT_FALSE(effect->Enabled());
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(CameraEffectTest, ACountdownOutlivingItsEffectDoesNothing) {
    auto* effect = go->AddComponent<TimedEffect>();
    int heard = 0;
    effect->AppendCallBack([&] { ++heard; });
    h.Step();
    effect->PlayFor(0.1f);
    // Destroyed at once, with its countdown still pending; both steps below are longer than the
    // 0.1 s left.
    engine::Object::DestroyImmediate(effect);
    h.Step(0.2f, 2);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

TEST_F(CameraEffectTest, TheMaterialCheckKeepsAMaterialOnTheShaderAndMakesOneOtherwise) {
    auto gray = MakeShader("QY/QYGray");
    auto unsupported = MakeShader("QY/Heavy");
    unsupported->SetSupported(false);
    auto onGray = Material::Create("QY/QYGray");
    auto onOther = Material::Create("UI/Default");

    EXPECT_EQ(BaseCameraEffect::CheckShaderAndCreateMaterial(nullptr, onGray.get()), nullptr);
    // An unsupported shader gives null even though a usable material is offered.
    EXPECT_EQ(BaseCameraEffect::CheckShaderAndCreateMaterial(unsupported.get(), onGray.get()), nullptr);
    EXPECT_EQ(BaseCameraEffect::CheckShaderAndCreateMaterial(gray.get(), onGray.get()), onGray.get()) << "not a copy";
    // A material on another shader and no material at all must both lead to a new one.
    for (Material* given : {onOther.get(), static_cast<Material*>(nullptr)}) {
        Material* made = BaseCameraEffect::CheckShaderAndCreateMaterial(gray.get(), given);
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, given);
        EXPECT_EQ(made->ShaderName(), "QY/QYGray");
        EXPECT_EQ(made->hideFlags, engine::HideFlags::DontSave);
    }
}

TEST_F(CameraEffectTest, TheCamerasImageGoesThroughTheMaterialOnceThereIsOneAndUnchangedBefore) {
    auto* effect = go->AddComponent<CameraGrayEffect>();
    h.Step();
    // Drops what the first step recorded, so the count below covers one render.
    engine::Graphics::ClearRecords();
    camera->Render();
    ASSERT_EQ(engine::Graphics::Blits().size(), 1u);
    EXPECT_EQ(engine::Graphics::Blits().back().material, nullptr) << "a plain copy";

    auto gray = MakeShader("QY/QYGray");
    effect->shaderEffect = gray.get();
    // Shader and material are set by hand, so the test does not depend on loading.
    effect->materialEffect = BaseCameraEffect::CheckShaderAndCreateMaterial(gray.get(), nullptr);
    camera->Render();
    // Records add up: one blit from each of the two renders.
    ASSERT_EQ(engine::Graphics::Blits().size(), 2u);
    EXPECT_EQ(engine::Graphics::Blits().back().material, effect->materialEffect);
    EXPECT_EQ(engine::Graphics::Blits().back().destination, nullptr) << "the last step draws to the screen";
}

TEST_F(CameraEffectTest, TheGreyEffectNamesItsShaderWhenInitialised) {
    auto* effect = go->AddComponent<CameraGrayEffect>();
    // The name stays empty until Init sets it.
    EXPECT_EQ(effect->EffectName(), "");
    effect->Init();
    EXPECT_EQ(effect->EffectName(), CameraGrayEffect::EFFECT_TYPE);
    EXPECT_EQ(effect->abResName, "Shaders.shader");
    EXPECT_EQ(effect->ShaderPath(), "QY/QYGray");
    EXPECT_FALSE(effect->IsPlaying()) << "nothing plays it";
}

TEST(CameraEffectLoad, WithoutImageEffectsNoShaderIsAskedFor) {
    // The support flag must be known when the harness is built, so this test makes its own instead
    // of using the fixture.
    engine::testing::HarnessOptions options;
    options.facts.supportsImageEffects = false;
    engine::testing::Harness h(options);
    auto* effect = GameObject::Create("camera")->AddComponent<TimedEffect>();
    effect->LoadShader();
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "Don't support ImageEffect"));
    EXPECT_EQ(effect->shaderEffect, nullptr);
    // Without the fixture nobody else empties the scheduler.
    Qy::LoopManager::Dispose();
}

}  // namespace
