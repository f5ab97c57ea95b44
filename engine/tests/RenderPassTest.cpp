/*
 * Checks the rendering layer by what it records and counts, from pooled render textures and
 * material copies to shader globals and the order of camera callbacks. Hooks writes each callback
 * into a shared log, while Graphics keeps records of camera renders and blits that the tests
 * compare with the expected sequence. Those records outlast a single render, so tests clear them
 * just before the part they measure. Error counts come from the harness console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderCallbacks.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::Graphics;
using engine::LogType;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::MeshRenderer;
using engine::RenderTexture;
using engine::RenderTextureFormat;
using engine::Shader;
using engine::Vector4;

// Gives each test a harness, an empty log and a baseline for the texture count.
struct RenderPass : ::testing::Test {
    engine::testing::Harness h;
    std::vector<std::string> log;
    // CreatedCount is a static counter, so tests compare it with this starting value instead of
    // assuming zero.
    int32_t createdBefore = RenderTexture::CreatedCount();
    int32_t Errors() { return static_cast<int32_t>(h.Console().Count(LogType::Error)); }
};

// Writes every render hook it hears into the test's log, tagged with its name.
class Hooks : public engine::Component, public engine::RenderCallbacks, public engine::ImageEffect {
public:
    // Must be set before the first callback, since Say dereferences it; AddHooks sets it together
    // with the tag.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Say(const std::string& what) { log->push_back(tag + ":" + what); }
    void OnPreCull() override { Say("cull"); }
    void OnPreRender() override { Say("pre"); }
    // Relies on a camera being current, which holds while one renders; after the render Current is
    // null.
    void OnWillRenderObject() override { Say("will " + Camera::Current()->GetGameObject()->Name()); }
    void OnPostRender() override { Say("post"); }
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        // Pool textures are logged as "temporary" whatever follows the TempBuffer prefix, so the
        // expected log does not depend on generated names. A null destination means the screen.
        Say("image " + std::to_string(source ? source->Width() : 0) + " -> " +
            (destination ? (destination->Name().rfind("TempBuffer", 0) == 0 ? "temporary" : destination->Name())
                         : "screen"));
        // Passes the picture on unchanged, and adds one entry to the blit records for each image
        // step.
        Graphics::Blit(source, destination);
    }
};

// Returns the component so that a test can disable it later.
Hooks* AddHooks(GameObject* go, std::vector<std::string>& log, std::string tag) {
    auto* hooks = go->AddComponent<Hooks>();
    hooks->log = &log;
    hooks->tag = std::move(tag);
    return hooks;
}

TEST_F(RenderPass, TheTemporaryPoolReusesEqualRequestsAndDropsIdleTextures) {
    RenderTexture* a = RenderTexture::GetTemporary(256, 256, 16);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 1);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0);
    EXPECT_EQ(RenderTexture::GetTemporary(256, 256, 16), a) << "an equal request takes the released one";
    // The first texture is still in use here and also has another depth, so this request needs a
    // new one.
    RenderTexture* depth = RenderTexture::GetTemporary(256, 256, 24);
    RenderTexture::ReleaseTemporary(a);
    // The 16-bit texture is free again at this point, so only the different format keeps it from
    // being reused.
    RenderTexture* format = RenderTexture::GetTemporary(256, 256, 16, RenderTextureFormat::R8);
    EXPECT_NE(depth, a);
    EXPECT_NE(format, a) << "another depth or format makes another texture";
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 2);
    // Five requests made three textures: two were served by the first one.
    EXPECT_EQ(RenderTexture::CreatedCount() - createdBefore, 3);
    RenderTexture::ReleaseTemporary(depth);
    RenderTexture::ReleaseTemporary(format);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0);

    // A Ref does not keep the texture alive; it turns false once the texture is destroyed, which
    // makes the sweep observable.
    const engine::Ref<RenderTexture> kept(a);
    // Stops one frame short of the idle limit, so the single step after it is the one that reaches
    // it.
    h.Step(1.0f / 60, engine::RenderTexturePool::kIdleFrames - 1);
    EXPECT_TRUE(kept) << "idle, but not for long enough";
    h.Step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(RenderTexture::CreatedCount(), createdBefore) << "idle textures are destroyed with their storage";

    EXPECT_EQ(RenderTexture::GetTemporary(0, 64), nullptr);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 8), nullptr);
    RenderTexture::ReleaseTemporary(depth);  // swept with the rest: only compared, never read
    // One error each for the zero width, the depth of 8 bits and the release of a texture that is
    // no longer held.
    EXPECT_EQ(Errors(), 3);
}

TEST_F(RenderPass, ARenderersOwnMaterialIsMadeOnceAndItsBlockIsACopy) {
    auto shared = Material::Create("FX/Water");
    shared->SetName("Water");
    shared->SetTextureScale("_MainTex", {2, 2});
    auto* one = GameObject::Create("one")->AddComponent<MeshRenderer>();
    auto* two = GameObject::Create("two")->AddComponent<MeshRenderer>();
    // The same material fills both slots, to show that copies are made per slot and not per
    // material.
    one->SetSharedMaterials({shared.get(), shared.get()});
    two->SetSharedMaterial(shared.get());
    // The first call makes the copy and puts it into the slot; the second renderer keeps using the
    // shared material.
    Material* own = one->GetMaterial();
    EXPECT_EQ(own->Name(), "Water (Instance)");
    EXPECT_EQ(one->GetMaterial(), own) << "one copy";
    EXPECT_EQ(one->SharedMaterial(), own) << "the shared slot now gives the copy";
    EXPECT_EQ(two->SharedMaterial(), shared.get());
    EXPECT_EQ(own->MainTextureScale(), engine::Vector2(2, 2)) << "tiling travels with the copy";
    const std::vector<Material*> all = one->GetMaterials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], own);
    EXPECT_NE(all[1], own) << "each slot gets its own copy";
    // Written by id and read by name, which address the same property. The shared material still
    // reads 0, so the copy has its own values.
    own->SetFloat(Shader::PropertyToID("_Wave"), 3);
    EXPECT_FLOAT_EQ(own->GetFloat("_Wave"), 3);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Wave"), 0);

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_RefAlpha", 0.5f);
    block.SetTexture(Shader::PropertyToID("_ReflectionTex"), RenderTexture::GetTemporary(128, 128));
    one->SetPropertyBlock(block);
    // These changes come after the block was handed over and must not reach the renderer.
    block.SetFloat("_RefAlpha", 0.9f);
    block.Clear();
    MaterialPropertyBlock read;
    one->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat("_RefAlpha"), 0.5f) << "the renderer kept its own copy";
    EXPECT_TRUE(read.GetTexture("_ReflectionTex"));
    EXPECT_TRUE(block.isEmpty());
    read.SetColor("_Tint", Color::Red());
    MaterialPropertyBlock again;
    one->GetPropertyBlock(again);
    EXPECT_EQ(again.GetColor("_Tint"), Color::Clear()) << "reading out copies too";
}

TEST_F(RenderPass, GlobalsAreKeptByNameOrIdAndEveryWriteIsCounted) {
    const int32_t fog = Shader::PropertyToID("_XWorldHeightFogStart");
    EXPECT_EQ(Shader::PropertyToID("_XWorldHeightFogStart"), fog) << "one id per name";
    EXPECT_NE(Shader::PropertyToID("_XWorldHeightFogThickness"), fog);
    // The same value is written twice, by id and by name, and the expected count is 2: a write
    // counts even if it changes nothing.
    Shader::SetGlobalFloat(fog, 2);
    Shader::SetGlobalFloat("_XWorldHeightFogStart", 2);
    Shader::SetGlobalInt("_XWorldHeightFogFunc", 1);
    Shader::SetGlobalColor("_XWorldHeightFogColor1", Color(1, 0.5f, 0, 1));
    Shader::SetGlobalVector("_XGodRayLightPos", {1, 2, 3, 0});
    const engine::Matrix4x4 rotation =
        engine::Matrix4x4::TRS({}, engine::Quaternion::Euler(0, 90, 0), engine::Vector3::One());
    Shader::SetGlobalMatrix("_Project_VP", rotation);
    RenderTexture* rt = RenderTexture::GetTemporary(64, 64);
    Shader::SetGlobalTexture("_Project_RT", rt);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_XWorldHeightFogStart"), 2);
    EXPECT_EQ(Shader::GetGlobalInt("_XWorldHeightFogFunc"), 1);
    EXPECT_EQ(Shader::GetGlobalColor("_XWorldHeightFogColor1"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(Shader::GetGlobalVector("_XGodRayLightPos"), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Shader::GetGlobalMatrix("_Project_VP"), rotation);
    EXPECT_EQ(Shader::GetGlobalTexture("_Project_RT"), rt);
    EXPECT_EQ(Shader::GlobalWriteCount(fog), 2);
    EXPECT_EQ(Shader::GlobalWriteCount("_XWorldHeightFogFunc"), 1);
    EXPECT_EQ(Shader::GlobalWriteCount("_NeverWritten"), 0);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_NeverWritten"), 0);

    // An id that PropertyToID did not hand out. The global, the block and the material each report
    // one error for it, which gives the three expected below.
    const int32_t unknown = 1 << 30;
    Shader::SetGlobalFloat(unknown, 1);
    MaterialPropertyBlock block;
    block.SetFloat(unknown, 1);
    auto material = Material::Create("FX/Any");
    material->SetFloat(unknown, 1);
    EXPECT_EQ(Errors(), 3);
    EXPECT_EQ(Shader::GlobalWriteCount(unknown), 0);
    EXPECT_TRUE(block.isEmpty()) << "an unknown id changes nothing";

    engine::Object::DestroyImmediate(rt);
    EXPECT_EQ(Shader::GetGlobalTexture("_Project_RT"), nullptr) << "a destroyed texture reads null";
}

TEST_F(RenderPass, PixelsAreClampedAndRoundedAndUploadsCounted) {
    auto texture = engine::Texture2D::Create(128, 1, engine::TextureFormat::RGB24, false);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->MipChain());
    // Traced in bytes: 0.5 is 127.5 and rounds to 128, 1.5 is clamped to 255 and -0.2 to 0. The
    // alpha of 0.1 is lost because RGB24 has no place for it.
    texture->SetPixel(0, 0, Color(0.5f, 1.5f, -0.2f, 0.1f));
    texture->SetPixel(1, 0, Color(2.5f / 255, 1.5f / 255, 0.5f / 255, 1));
    EXPECT_EQ(texture->GetPixel32(0, 0), (engine::Color32{128, 255, 0, 255})) << "no alpha channel: alpha 1";
    EXPECT_EQ(texture->GetPixel32(1, 0), (engine::Color32{2, 2, 0, 255})) << "halves round to even";
    // Setting pixels is not an upload; only Apply is counted, whatever its argument.
    EXPECT_EQ(texture->ApplyCount(), 0);
    texture->Apply();
    texture->Apply(false);
    EXPECT_EQ(texture->ApplyCount(), 2);
    EXPECT_EQ(engine::Texture2D::Create(0, 1, engine::TextureFormat::RGB24, false), nullptr);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(RenderPass, ARenderCallsItsHooksInOrderAndRecordsWhatItSaw) {
    GameObject* eye = GameObject::Create("eye");
    Camera* camera = eye->AddComponent<Camera>();
    // Sees layers 0 and 4 only. The hidden object goes to layer 5 and is skipped, while the water
    // keeps the default layer 0.
    camera->cullingMask = 1 << 0 | 1 << 4;
    AddHooks(eye, log, "cam");
    Hooks* second = AddHooks(eye, log, "cam2");
    GameObject* water = GameObject::Create("water");
    water->AddComponent<MeshRenderer>();
    AddHooks(water, log, "water");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetLayer(5);
    hidden->AddComponent<MeshRenderer>();
    AddHooks(hidden, log, "hidden");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<MeshRenderer>()->SetEnabled(false);
    AddHooks(off, log, "off");
    auto target = engine::MakeAsset<RenderTexture>(320, 200, 24);
    target->SetName("target");
    camera->SetTargetTexture(target.get());
    // Culling and light count are global state; the render must copy them into its record, which
    // is checked below.
    engine::GL::SetInvertCulling(true);
    engine::QualitySettings::SetPixelLightCount(0);
    Graphics::ClearRecords();

    camera->Render();
    // Each stage runs for both camera components, in the order they were added, before the next
    // stage begins. The image steps form a chain: the first writes to a temporary, which the
    // second reads and writes to the camera's target.
    const std::vector<std::string> expected = {
        "cam:cull",
        "cam2:cull",
        "cam:pre",
        "cam2:pre",
        "water:will eye",
        "cam:image 320 -> temporary",
        "cam2:image 320 -> target",
        "cam:post",
        "cam2:post",
    };
    EXPECT_EQ(log, expected);
    ASSERT_EQ(Graphics::CameraRenders().size(), 1u);
    const engine::CameraRenderRecord& record = Graphics::CameraRenders().front();
    EXPECT_EQ(record.camera, camera);
    EXPECT_EQ(record.target, target.get());
    EXPECT_EQ(record.worldToCamera, camera->WorldToCameraMatrix());
    EXPECT_EQ(record.projection, camera->ProjectionMatrix());
    EXPECT_TRUE(record.invertCulling);
    EXPECT_EQ(record.pixelLightCount, 0);
    ASSERT_EQ(record.renderers.size(), 1u) << "only the enabled renderer in a seen layer";
    EXPECT_EQ(record.renderers[0]->GetGameObject(), water);
    EXPECT_EQ(Graphics::Blits().size(), 2u);
    EXPECT_EQ(RenderTexture::TemporaryHeldCount(), 0) << "the image steps' temporaries went back";
    EXPECT_EQ(Camera::Current(), nullptr);

    log.clear();
    // With one image step left no temporary is needed, so it writes straight to the target.
    second->SetEnabled(false);
    camera->Render();
    const std::vector<std::string> alone = {"cam:cull", "cam:pre", "water:will eye", "cam:image 320 -> target",
                                            "cam:post"};
    EXPECT_EQ(log, alone) << "a disabled component hears nothing";
}

TEST_F(RenderPass, EnabledCamerasRenderEachFrameByDepthAndADisabledOneOnlyByHand) {
    Camera* late = GameObject::Create("late")->AddComponent<Camera>();
    late->depth = 2;
    Camera* early = GameObject::Create("early")->AddComponent<Camera>();
    // Created second but with the lower depth, so it has to render first.
    early->depth = -1;
    early->GetGameObject()->SetTag("MainCamera");
    Camera* off = GameObject::Create("off")->AddComponent<Camera>();
    off->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), early);
    // The disabled camera is not listed.
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    Graphics::ClearRecords();
    h.Step();
    h.Step();
    ASSERT_EQ(Graphics::CameraRenders().size(), 4u);
    // Two frames with two cameras give four records, so each pair is one frame.
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(Graphics::CameraRenders()[i].camera, early);
        EXPECT_EQ(Graphics::CameraRenders()[i + 1].camera, late);
    }
    EXPECT_EQ(off->RenderCount(), 0);
    off->Render();
    EXPECT_EQ(off->RenderCount(), 1);
    EXPECT_EQ(Graphics::CameraRenders().back().camera, off);
    early->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "the main camera is an enabled one";
}

// Renders its own camera again from inside each render, as a mirror that forgets to guard itself would.
class Recursive : public engine::Component, public engine::RenderCallbacks {
public:
    // Counts how often the callback ran, nested calls included.
    int32_t depthSeen = 0;
    void OnPreRender() override {
        ++depthSeen;
        GetGameObject()->GetComponent<Camera>()->Render();
    }
};

TEST_F(RenderPass, RendersNestedDeeperThanEightAreRefused) {
    GameObject* mirror = GameObject::Create("mirror");
    Camera* camera = mirror->AddComponent<Camera>();
    // Disabled, so it renders only through the explicit calls here and in the callback.
    camera->SetEnabled(false);
    auto* recursive = mirror->AddComponent<Recursive>();
    Graphics::ClearRecords();
    camera->Render();
    // The callback of the eighth render asks for a ninth, which is refused with one error, and
    // then the eight open renders finish one after another.
    EXPECT_EQ(camera->RenderCount(), 8);
    EXPECT_EQ(recursive->depthSeen, 8);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "nested more than 8"));
    ASSERT_EQ(Graphics::CameraRenders().size(), 8u);
    EXPECT_EQ(Graphics::CameraRenders().front().nesting, 8) << "recorded once its pre-render hooks are done";
    EXPECT_EQ(Graphics::CameraRenders().back().nesting, 1);
    camera->Render();
    // Another eight succeed, which would not happen if the refused call had left the nesting count
    // raised.
    EXPECT_EQ(camera->RenderCount(), 16) << "the count is back to zero after the refusal";
}

}  // namespace
