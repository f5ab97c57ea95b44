/*
 * Exercises small scene components by stepping frames of chosen length and comparing textures,
 * positions, rotations and visibility after each one. A flip book, a mover and a spinner are
 * driven directly, while the loading play is driven by messages sent by name, as its callers would
 * do. The last fixture runs Lua scripts against a dissolve and a spectrum texture, and needs its
 * types registered before the runtime starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/Scene/AudioDataToTexture.h"
#include "effects/Scene/MaterialDrivers.h"
#include "effects/Scene/SceneComponents.h"
#include "effects/Scene/SceneScriptTypes.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Texture2D;

struct SmallComponents : ::testing::Test {
    engine::testing::Harness h;
};

// The start index counts from 1 and is also where the loop returns: from 3 of 4 textures the book
// shows 2, 3, 2, 3 by zero-based position and does not go back to 0. With no textures the image
// stays empty.
TEST_F(SmallComponents, TheFlipBookShowsEachFrameInTurnFromItsStart) {
    struct Case {
        int32_t startIndex;
        int32_t textures;
        std::vector<int32_t> shown;  // the texture shown after each frame's turn, -1 for none
    };
    const Case cases[] = {
        {1, 4, {0, 1, 2, 3, 0, 1}}, {3, 4, {2, 3, 2, 3, 2, 3}},
        {0, 4, {0, 1, 2, 3, 0, 1}},  // outside 1..count: from the first
        {9, 4, {0, 1, 2, 3, 0, 1}}, {1, 0, {-1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("flip");
        auto* image = go->AddComponent<engine::RawImage>();
        // Holds the textures for the whole case, since the list is given plain pointers taken from
        // these.
        std::vector<std::shared_ptr<Texture2D>> textures;
        auto* flip = go->AddComponent<ImageAnimation>();
        for (int32_t i = 0; i < c.textures; ++i) {
            textures.push_back(Texture2D::Create(8 + i, 4));
            flip->texList.emplace_back(textures.back().get());
        }
        flip->startIndex = c.startIndex;
        flip->speed = 10;
        // A frame of zero length lets Start run without using up any of the first picture's time.
        h.Step(0.0f);  // Start
        for (size_t turn = 0; turn < c.shown.size(); ++turn) {
            // At speed 10 a picture lasts 0.1 seconds and is replaced only once that is exceeded.
            // The extra 0.001 makes each step strictly due, and over six turns adds up to far less
            // than another picture.
            h.Step(0.101f);
            const int32_t expected = c.shown[turn];
            EXPECT_EQ(image->GetTexture(), expected < 0 ? nullptr : textures[static_cast<size_t>(expected)].get())
                << "start " << c.startIndex << " turn " << turn;
        }
        if (c.textures > 0) {
            EXPECT_EQ(go->GetTransform()->LocalScale(), engine::Vector3::One());
        }
        engine::Object::DestroyImmediate(go);
    }
}

// Speed 4 gives 0.25 seconds per picture: at 0.25 nothing is shown yet, at 0.26 the first texture
// appears.
TEST_F(SmallComponents, TheFlipBookAdvancesOnlyOnceAFrameIsStrictlyDue) {
    GameObject* go = GameObject::Create("flip");
    auto* image = go->AddComponent<engine::RawImage>();
    auto* flip = go->AddComponent<ImageAnimation>();
    auto first = Texture2D::Create(4, 4);
    flip->texList.emplace_back(first.get());
    flip->speed = 4;
    h.Step(0.25f);
    EXPECT_EQ(image->GetTexture(), nullptr) << "exactly one frame's time is not yet past it";
    h.Step(0.01f);
    EXPECT_EQ(image->GetTexture(), first.get());

    flip->speed = 0;
    // The image is emptied so that any advance at speed 0 would put the texture back and be
    // noticed.
    image->SetTexture(nullptr);
    h.Step(1.0f, 5);
    EXPECT_EQ(image->GetTexture(), nullptr) << "speed 0 never advances";
}

// The offset from the original z of 3 is the elapsed time modulo the length 2: 3.5 at 0.5 seconds,
// 4.5 at 1.5, and 3 again at 2 and at 4.
TEST_F(SmallComponents, RepeatMoveSweepsFromStartToEndAndIsBackEveryLength) {
    GameObject* go = GameObject::Create("mover");
    go->GetTransform()->SetLocalPosition({0, 0, 3});
    // Inactive until its range is set, so it is enabled with the final start, end and speed.
    go->SetActive(false);
    auto* move = go->AddComponent<RepeatMove>();
    move->start = 0;
    move->end = 2;
    move->speed = 1;
    go->SetActive(true);
    // The original position is already recorded on activation, before a frame has run.
    EXPECT_EQ(move->original, 3);
    const auto z = [&] { return go->GetTransform()->LocalPosition().z; };
    h.Step(0.5f);
    EXPECT_NEAR(z(), 3.5f, 1e-4);
    h.Step(1.0f);
    EXPECT_NEAR(z(), 4.5f, 1e-4);
    h.Step(0.5f);
    EXPECT_NEAR(z(), 3, 1e-4) << "back at the start after 2 s";
    h.Step(2.0f);
    EXPECT_NEAR(z(), 3, 1e-4) << "and after 4 s";
    h.Step(0.25f);
    // At 4.25 seconds the object stands at 3.25, so returning to 3 is a real move.
    move->SetEnabled(false);
    EXPECT_NEAR(z(), 3, 1e-4) << "disabled, it goes back";

    move->end = 0;
    move->SetEnabled(true);
    // Placed after enabling, so any write by the component during the next frame would show. A
    // range of length 0 must leave the object alone.
    go->GetTransform()->SetLocalPosition({0, 0, 1});
    h.Step(0.7f);
    EXPECT_EQ(z(), 1) << "start = end does nothing";
}

// The step is per frame and not per second: 359.95 + 0.1 wraps to 0.05, and ten more frames add 1
// degree to give 1.05.
TEST_F(SmallComponents, RotateGOTurnsATenthOfADegreeEachFrame) {
    GameObject* go = GameObject::Create("spinner");
    auto* spin = go->AddComponent<Plugins::Scripts::Util::RotateGO>();
    spin->rotateParam = {0, 359.95f, 0};
    h.Step();
    EXPECT_NEAR(spin->rotateParam.y, 0.05f, 1e-3) << "wrapped once past 360";
    h.Step(1.0f / 60, 10);
    EXPECT_NEAR(go->GetTransform()->EulerAngles().y, 1.05f, 1e-3);
}

// The part order begin, main, end, interact is fixed by the constructor, and Shown reports
// visibility in that same order.
struct Loading : ::testing::Test {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("Loading");
    GameObject* parts[4] = {};
    engine::CanvasGroup* panel = nullptr;
    LoadingPlay* play = nullptr;

    Loading() {
        // Messages reach the handlers the type registered.
        Qy::RegisterSceneScriptTypes(engine::reflect::Registry::Global());
        const char* names[] = {"begin", "main", "end", "interact"};
        for (int i = 0; i < 4; ++i) {
            parts[i] = GameObject::Create(names[i]);
            parts[i]->GetTransform()->SetParent(root->GetTransform());
            // The parts start off their resting pose, so the test can see the play put them in
            // place on its first frame.
            parts[i]->GetTransform()->SetLocalPosition({1, 2, 3});
            parts[i]->GetTransform()->SetLocalEulerAngles({0, 45, 0});
        }
        // The faded panel sits on the begin part, so its alpha is what the begin step animates.
        panel = parts[0]->AddComponent<engine::CanvasGroup>();
        play = root->AddComponent<LoadingPlay>();
        play->beginObj = parts[0];
        play->mainObj = parts[1];
        play->endObj = parts[2];
        play->interactObj = parts[3];
        play->panel = panel;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (GameObject* part : parts) shown.push_back(part->ActiveSelf());
        return shown;
    }
};

// Runs the whole sequence: reset, begin with a fade, scene loaded, end. The play must remember the
// camera it disabled, because looking up the main camera again at the end could find a different
// one.
TEST_F(Loading, ThePlayRunsItsStepsByNameAndGivesBackTheCameraItTook) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    h.Step();
    for (GameObject* part : parts) EXPECT_EQ(part->GetTransform()->LocalPosition(), engine::Vector3::Zero());
    EXPECT_EQ(parts[0]->GetTransform()->LocalRotation(), engine::Quaternion::Euler(-180, 0, 0));
    EXPECT_EQ(parts[2]->GetTransform()->LocalRotation(), engine::Quaternion::Identity());

    // SendMessage returns how many handlers took the message, so 1 proves that the name was found.
    EXPECT_EQ(root->SendMessage("ResetPlayStatus"), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
    root->SendMessage("BeginPlayLoading");
    EXPECT_TRUE(parts[0]->ActiveSelf());
    EXPECT_EQ(panel->Alpha(), 1);
    EXPECT_FALSE(camera->Enabled());
    h.Step(0.5f);
    EXPECT_FALSE(parts[3]->ActiveSelf()) << "the fade is still under way";
    EXPECT_GT(panel->Alpha(), 0);
    // The fade is unfinished at 0.5 seconds and done by 0.75. Only then does the interact part
    // appear.
    h.Step(0.25f);
    EXPECT_EQ(panel->Alpha(), 0);
    EXPECT_TRUE(parts[3]->ActiveSelf());

    // Another main camera now exists; the one switched off is the one switched back on.
    GameObject* other = GameObject::Create("Other Camera");
    other->SetTag("MainCamera");
    auto* second = other->AddComponent<Camera>();
    root->SendMessage("OnLoadSceneComplelted");
    EXPECT_TRUE(parts[2]->ActiveSelf());
    // The end part is still shown after 1.6 seconds and gone by 1.8, which also closes the play
    // and returns the camera.
    h.Step(1.6f);
    EXPECT_TRUE(parts[2]->ActiveSelf());
    h.Step(0.2f);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(camera->Enabled());
    EXPECT_TRUE(second->Enabled());
}

// The only camera has no main camera tag, so the play finds none to take. Both beginning and
// ending must cope with that, without logging errors.
TEST_F(Loading, WithoutAMainCameraNothingIsSwitchedOff) {
    auto* plain = GameObject::Create("Plain Camera")->AddComponent<Camera>();
    h.Step();
    root->SendMessage("ResetPlayStatus");
    root->SendMessage("BeginPlayLoading");
    EXPECT_TRUE(plain->Enabled());
    h.Step(1.0f);
    // Ends the play directly by its handler, without going through the scene-loaded step.
    root->SendMessage("OnLoadingPlayEnd");
    EXPECT_TRUE(plain->Enabled());
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);
}

// The engine outlives the script runtime.
struct EngineFirst {
    engine::testing::Harness h;
};

// Bases are built in the order listed and destroyed in reverse, so the script runtime goes before
// the engine. A harness held as a plain member would be destroyed before the bases, which is why
// it has a base of its own.
class SceneScripts : public ::testing::Test, protected EngineFirst, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    SceneScripts() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::RegisterSceneScriptTypes(registry);
        StartRuntime();
    }
};

TEST_F(SceneScripts, ScriptsDriveTheDissolveAndTheSpectrumTextureAndSeeNothingElse) {
    GameObject* go = GameObject::Create("body");
    // Kept in a local because renderers hold their materials weakly.
    auto shared = engine::Material::Create("Test/Burn");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared.get());
    auto* dissolve = go->AddComponent<DissolveDir>();
    auto* texture = go->AddComponent<AudioDataToTexture>();
    h.Step();
    ASSERT_TRUE(runtime->SetGlobal("dissolve", dissolve));
    ASSERT_TRUE(runtime->SetGlobal("texture", texture));
    ASSERT_TRUE(runtime->SetGlobal("body", renderer));
    // The three names must be nil although the scene types are registered: scripts reach only
    // those meant for them. The sizes are set before the fill calls, which work from them.
    ASSERT_TRUE(Run(R"(
        assert(PlanarReflection == nil and LoadingPlay == nil and MaskParticle == nil)
        dissolve.renderer = body
        dissolve.from = 1
        dissolve.to = 0
        dissolve.speed = 2
        texture.isListener = true
        texture.dataCount = 256
        texture.TexDataCount = 64
        texture:OnFillDspData()
        texture:OnFillTexData()
    )")) << AllErrors();
    EXPECT_EQ(texture->dspData.size(), 256u);
    // Called by hand because the script set the renderer only after the frame stepped above.
    dissolve->Start();  // takes the renderer the script gave
    ASSERT_TRUE(Run(R"(
        dissolve:doDissolve(function() calls = (calls or 0) + 1 end)
        opened = dissolve.isOpen
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("opened"), true);
    // From 1 to 0 at speed 2 takes 0.5 seconds, so after 0.25 the amount is 1 - 2 * 0.25 = 0.5. It
    // is read through GetMaterial, the renderer's own material, not from the shared one.
    h.Step(0.25f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_BurnAmount"), 0.5f);
    // At 0.55 seconds in total the dissolve has passed its end, and the script's callback must
    // have run exactly once.
    h.Step(0.3f);
    EXPECT_EQ(Global<int>("calls"), 1);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
