/*
 * Checks the render-side components through the state they report, such as counters, flags,
 * references and console entries, and compares no rendered pixels. The tests share a fixture that
 * measures created render textures against a baseline taken when the test began. Lifetime checks
 * follow one pattern: take a Ref, drop the owning pointer, run the unused sweep, then ask whether
 * the Ref is dead. Several tests are ordered scripts, where a later expectation depends on the
 * state an earlier step left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestImages.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"

namespace {

using assettest::AssetTest;
using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::LogType;
using engine::MakeAsset;
using engine::Material;
using engine::Object;
using engine::Particle;
using engine::ParticleSystem;
using engine::Ref;
using engine::Renderer;
using engine::RenderTexture;
using engine::Texture2D;
using engine::testing::BundleFixture;
using Json = nlohmann::ordered_json;

// Adds an unused-asset sweep and a per-test storage count to AssetTest. The count is a difference,
// so a test can expect exact numbers such as 0 or 2 even if the process-wide counter did not start
// at zero.
struct RenderWorld : AssetTest {
    int32_t Unload() { return h.GetEngine().Service<engine::AssetStore>().UnloadUnused(); }
    // What this test created, whatever earlier tests of the process left.
    int32_t created() const { return RenderTexture::CreatedCount() - _createdBefore; }

private:
    // Read while the fixture is constructed, after the AssetTest base and before the test body.
    // GoogleTest builds a new fixture for each test, so the baseline is taken afresh every time.
    int32_t _createdBefore = RenderTexture::CreatedCount();
};

TEST_F(RenderWorld, CreatedRenderTexturesAreCountedUntilReleasedOrDestroyed) {
    auto a = MakeAsset<RenderTexture>(256, 256, 0);
    auto b = MakeAsset<RenderTexture>(512, 256, 24, engine::RenderTextureFormat::ARGB32);
    // A width of 0 leaves no area, so Create on this one has to fail and log an error without
    // changing the count.
    auto flat = MakeAsset<RenderTexture>(0, 64, 0);
    auto untracked = std::make_shared<RenderTexture>(8, 8, 0);  // made outside the store
    // One row of the script below: an action, what it returns, and the count of created textures
    // once it has run.
    struct Step {
        const char* what;
        std::function<bool()> act;
        bool result;
        int32_t created;
    };
    // Release returns nothing useful to the table, so the lambda reports whether the storage is
    // gone.
    const auto released = [](RenderTexture& t) {
        t.Release();
        return !t.IsCreated();
    };
    // Destroys the object while the test's shared_ptr still holds its memory, which is why
    // IsCreated can be asked afterwards and a later row can try Create again.
    const auto destroyed = [](RenderTexture& t) {
        Object::DestroyImmediate(&t);
        return !t.IsCreated();
    };
    // The Ref must be taken before the pointer is reset, since afterwards nothing else here could
    // tell what became of the texture. The caller's pointer is null from then on, so no later row
    // may use it.
    const auto swept = [&](std::shared_ptr<RenderTexture>& t) {
        const Ref<RenderTexture> ref(t.get());
        t.reset();
        Unload();
        return ref.IsDead();
    };
    // Dropping the last shared_ptr runs the destructor with no DestroyImmediate and no sweep; the
    // count must fall on this path too.
    const auto freed = [](std::shared_ptr<RenderTexture>& t) {
        t.reset();
        return true;
    };
    // The rows build on each other and cannot be reordered. With a and b created the count is 2;
    // releasing a gives 1, releasing it again changes nothing, and destroying b gives 0. Creating
    // a anew gives 1, and the sweep takes it back to 0.
    const Step steps[] = {
        {"made, not created", [] { return true; }, true, 0},
        {"create", [&] { return a->Create(); }, true, 1},
        {"create again", [&] { return a->Create(); }, true, 1},
        {"create another", [&] { return b->Create(); }, true, 2},
        {"no area, no storage", [&] { return flat->Create(); }, false, 2},
        {"release", [&] { return released(*a); }, true, 1},
        {"release again", [&] { return released(*a); }, true, 1},
        {"destroy a created one", [&] { return destroyed(*b); }, true, 0},
        {"a destroyed one is never created", [&] { return b->Create(); }, false, 0},
        {"create after release", [&] { return a->Create(); }, true, 1},
        {"swept when unused", [&] { return swept(a); }, true, 0},
        {"an untracked one", [&] { return untracked->Create(); }, true, 1},
        {"freed without being destroyed", [&] { return freed(untracked); }, true, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The action has to run before the count is read, so the two checks stay separate
        // statements in this order.
        EXPECT_EQ(step.act(), step.result);
        EXPECT_EQ(created(), step.created);
    }
    EXPECT_TRUE(Logged(LogType::Error, "cannot be created with a size of 0 x 64"));

    // Quitting destroys every asset, and with it the storage of those still created.
    auto kept = MakeAsset<RenderTexture>(4, 4, 16);
    ASSERT_TRUE(kept->Create());
    EXPECT_EQ(created(), 1);
    // The test gives up its own pointer first, so that the storage is not kept by anything here
    // when the harness restarts.
    kept.reset();
    h.Restart();
    EXPECT_EQ(created(), 0);
}

TEST_F(RenderWorld, ARenderTexturesDescriptionChangesOnlyWhileItHasNoStorage) {
    auto texture = MakeAsset<RenderTexture>(256, 256, 0, engine::RenderTextureFormat::ARGB32,
                                            engine::RenderTextureReadWrite::sRGB);
    ASSERT_TRUE(texture->Create());
    // The texture has storage now, so each of these three setters is refused: the old value stays
    // and one error is logged, which makes the 3 counted below.
    texture->SetWidth(128);
    texture->SetDepth(24);
    texture->SetAntiAliasing(4);
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Depth(), 0);
    EXPECT_EQ(texture->AntiAliasing(), 1);
    EXPECT_EQ(h.Console().Count(LogType::Error), 3u);

    texture->Release();
    // The same calls succeed once the storage is released. Only the sample count of 3 is turned
    // down, leaving anti-aliasing at 1.
    texture->SetWidth(128);
    texture->SetDepth(24);
    texture->SetAntiAliasing(3);  // not a sample count
    EXPECT_EQ(texture->Width(), 128);
    EXPECT_EQ(texture->Depth(), 24);
    EXPECT_EQ(texture->AntiAliasing(), 1);
    EXPECT_EQ(texture->ReadWrite(), engine::RenderTextureReadWrite::sRGB);
    EXPECT_TRUE(texture->Create());
}

TEST_F(RenderWorld, CameraRendersAreCountedAndMakeTheirTargetsStorage) {
    auto* camera = GameObject::Create("RenderCamera")->AddComponent<Camera>();
    camera->SetEnabled(false);  // a preview camera renders on demand only
    // Rendering on demand works on a disabled camera and without a target texture, and still
    // counts.
    camera->Render();
    EXPECT_EQ(camera->RenderCount(), 1);

    auto target = MakeAsset<RenderTexture>(512, 256, 24);
    camera->SetTargetTexture(target.get());
    // Create was never called on the target; rendering into it makes the storage. The same happens
    // again below after a Release, so a released target needs no special care from the caller.
    camera->Render();
    EXPECT_TRUE(target->IsCreated());
    target->Release();
    camera->Render();
    EXPECT_TRUE(target->IsCreated());
    EXPECT_EQ(camera->RenderCount(), 3);
    // The storage was made twice but released in between, so the count stands at 1 and not 2.
    EXPECT_EQ(created(), 1);
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(camera->RenderCount(), 3);  // frames render nothing by themselves

    // The camera's reference keeps its target through the unused sweep; dropped, the target goes.
    const Ref<RenderTexture> ref(target.get());
    target.reset();
    Unload();
    // The test's pointer is gone and the sweep has run, so the camera's reference is the one thing
    // left that can have kept the target.
    ASSERT_TRUE(ref);
    camera->SetTargetTexture(nullptr);
    Unload();
    EXPECT_TRUE(ref.IsDead());
    EXPECT_EQ(created(), 0);
}

TEST_F(RenderWorld, RawImagesShowPicturesAndRenderTargetsAlikeFromCodeAndScripts) {
    auto* rect = GameObject::Create("Preview")->AddComponent<engine::RectTransform>();
    auto* image = rect->GetGameObject()->AddComponent<engine::RawImage>();
    // With no texture set, the image falls back to the shared white texture instead of returning
    // null.
    EXPECT_EQ(image->MainTexture(), engine::Graphic::WhiteTexture());
    auto target = MakeAsset<RenderTexture>(512, 256, 0);
    image->SetTexture(target.get());
    EXPECT_EQ(image->MainTexture(), target.get());
    image->SetNativeSize();
    // The native size is the texture's own size, so a 512 x 256 target gives a 512 x 256 rect.
    EXPECT_EQ(rect->GetRect().size(), engine::Vector2(512, 256));

    const engine::reflect::TypeInfo* type = image->GetTypeInfo();
    ASSERT_TRUE(type);
    // Set and Get of the type description work on the pointer that Cast returns, not on the
    // component pointer itself.
    void* instance = type->Cast(image);
    auto picture = Texture2D::Create(4, 2);
    // The value is passed as a Ref to the base Object, the form that fits both a Texture2D and a
    // RenderTexture. The property must accept either one, as the second Set below shows.
    type->Set(instance, "texture", engine::reflect::Value::From(Ref<Object>(picture.get())));
    EXPECT_EQ(image->GetTexture(), picture.get());
    EXPECT_EQ(type->Get(instance, "mainTexture"), engine::reflect::Value::From(Ref<Object>(picture.get())));
    type->Set(instance, "texture", engine::reflect::Value::From(Ref<Object>(target.get())));
    EXPECT_EQ(image->GetTexture(), target.get());
}

TEST_F(RenderWorld, TheOwnMaterialIsCopiedOnceAndTheSharedOneStaysUntouched) {
    // The material's texture entry "#Spark" names no bundle, so it can only be resolved relative
    // to the bundle the material came from. The copy made later has to keep that link.
    auto bundle = Load(BundleFixture("fx/spark.ab")
                           .AddMaterial("Glow", Json::parse(R"({"shader": "Particles/Additive",
                               "colors": {"_TintColor": [1, 0.5, 0, 1]}, "floats": {"_Boost": 2},
                               "textures": {"_MainTex": "#Spark"}})"))
                           .AddTexture("Spark", engine::testing::EncodePng(1, 1, {9, 9, 9, 9})));
    ASSERT_TRUE(bundle);
    auto shared = bundle->LoadAsset<Material>("Glow");
    ASSERT_TRUE(shared);
    // Changed after loading, so finding 3100 on the copy proves that it is taken from the
    // material's current state and not from the bundle's data.
    shared->SetRenderQueue(3100);
    auto* first = GameObject::Create("First")->AddComponent<engine::ParticleSystemRenderer>();
    // The second renderer never asks for its own material. It is the control that shows the first
    // one's copy does not leak into other users of the shared material.
    auto* second = GameObject::Create("Second")->AddComponent<engine::TrailRenderer>();
    first->SetSharedMaterial(shared.get());
    second->SetSharedMaterial(shared.get());

    // The first GetMaterial makes the copy and puts it in the renderer's shared slot, so
    // SharedMaterial returns the copy as well. A second call finds it there and makes no other.
    Material* own = first->GetMaterial();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->Name(), "Glow (Instance)");
    EXPECT_EQ(own->ShaderName(), "Particles/Additive");
    EXPECT_EQ(own->GetColor("_TintColor"), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(own->GetFloat("_Boost"), 2);
    EXPECT_EQ(own->RenderQueue(), 3100);
    // A reference into the source's own bundle still finds its texture from the copy.
    EXPECT_EQ(own->GetTexture("_MainTex"), bundle->LoadAsset<Texture2D>("Spark"));
    EXPECT_EQ(first->GetMaterial(), own);
    EXPECT_EQ(first->SharedMaterial(), own);
    EXPECT_EQ(second->SharedMaterial(), shared.get());

    // Writes to the copy must not reach the source, which still has to show 3100 and its old tint
    // afterwards.
    own->SetRenderQueue(3000);
    own->SetColor("_TintColor", Color::White());
    EXPECT_EQ(shared->RenderQueue(), 3100);
    EXPECT_EQ(shared->GetColor("_TintColor"), Color(1, 0.5f, 0, 1));

    // Another shared material makes another copy; the first copy dies with nothing holding it.
    const Ref<Material> firstCopy(own);
    first->SetSharedMaterial(shared.get());
    Material* again = first->GetMaterial();
    EXPECT_NE(again, own);
    EXPECT_EQ(again->RenderQueue(), 3100);
    Unload();
    EXPECT_TRUE(firstCopy.IsDead());
    EXPECT_FALSE(shared->IsDestroyed());

    // A renderer without a material has nothing to copy and gives null.
    EXPECT_EQ(GameObject::Create("Bare")->AddComponent<Renderer>()->GetMaterial(), nullptr);
}

TEST_F(RenderWorld, RenderersRefuseUnknownSortingLayers) {
    const int32_t effects = engine::SortingLayer::Add("Effects");
    auto* renderer = GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
    // One attempt to set the layer, with the id expected afterwards and whether the attempt logs a
    // warning.
    struct Case {
        const char* what;
        std::function<void()> set;
        int32_t id;
        bool warns;
    };
    // Order matters here: the two refused rows expect the id set by the first row, which shows
    // that a refused layer leaves the current one in place. The last row moves to layer 0, whose
    // name is checked after the loop.
    const Case cases[] = {
        {"by name", [&] { renderer->SetSortingLayerName("Effects"); }, effects, false},
        {"an unknown name", [&] { renderer->SetSortingLayerName("Nowhere"); }, effects, true},
        {"an unknown id", [&] { renderer->SetSortingLayerID(effects + 40); }, effects, true},
        {"by id", [&] { renderer->SetSortingLayerID(0); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each row, so a row is judged by the warnings it adds and not by those of
        // earlier rows.
        const size_t warnings = h.Console().Count(LogType::Warning);
        c.set();
        EXPECT_EQ(renderer->SortingLayerID(), c.id);
        EXPECT_EQ(h.Console().Count(LogType::Warning), warnings + (c.warns ? 1 : 0));
    }
    EXPECT_EQ(renderer->SortingLayerName(), "Default");
}

TEST_F(RenderWorld, ParticleSystemsReportTheParticlesTheyAreGivenAndCountSimulations) {
    auto* system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    system->main().maxParticles = 3;
    std::vector<Particle> given(5);
    // Each particle carries its index as its rotation, so the checks below can tell which ones
    // were kept: of five given to a system that holds three, 0, 1 and 2 remain.
    for (size_t i = 0; i < given.size(); ++i) given[i].rotation = static_cast<float>(i);
    system->SetParticles(given);
    EXPECT_EQ(system->ParticleCount(), 3);  // no more than the system holds

    std::vector<Particle> buffer(2);
    // The result is the number written, bounded by both sides: 2 for a buffer of two, and 3 for a
    // buffer of eight.
    ASSERT_EQ(system->GetParticles(buffer), 2);
    EXPECT_FLOAT_EQ(buffer[1].rotation, 1);
    buffer.resize(8);
    ASSERT_EQ(system->GetParticles(buffer), 3);
    EXPECT_FLOAT_EQ(buffer[2].rotation, 2);

    system->Simulate(0.5f);
    // The last call is the one remembered. Its fixedTimeStep is left to the default, which the
    // checks expect to be true.
    system->Simulate(1.0f / 30, false, false);
    EXPECT_EQ(system->SimulateCount(), 2);
    EXPECT_FLOAT_EQ(system->LastSimulate().t, 1.0f / 30);
    EXPECT_FALSE(system->LastSimulate().withChildren);
    EXPECT_FALSE(system->LastSimulate().restart);
    EXPECT_TRUE(system->LastSimulate().fixedTimeStep);
    EXPECT_EQ(system->ParticleCount(), 3);  // nothing moves
}

TEST_F(RenderWorld, TemplatesAndClonesCarryTheRenderSettings) {
    auto material = Material::Create("Mobile/Particles/Alpha Blended");
    // Stands in for loading a bundle: any reference whose asset part is "Fire" yields the material
    // made above, whatever its bundle or kind, and everything else resolves to null.
    engine::AssetReferences::SetResolver([&](const engine::AssetReference& reference, engine::AssetKind) {
        return reference.asset == "Fire" ? std::static_pointer_cast<engine::Asset>(material) : nullptr;
    });
    std::string error;
    auto effect = engine::GameObjectTemplate::FromJson("Effect", R"({
      "name": "Effect",
      "components": [
        {"type": "engine.Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0],
            "orthographic": true, "orthographicSize": 1}},
        {"type": "engine.TrailRenderer", "fields": {"startWidth": 0.5, "endWidth": 0.1, "widthMultiplier": 2,
            "sortingOrder": 7, "sharedMaterial": "fx/fire.ab#Fire"}}
      ],
      "children": [{"name": "Sparks", "components": [{"type": "engine.ParticleSystem"},
          {"type": "engine.ParticleSystemRenderer", "fields": {"sortingOrder": -2}}]}]
    })",
                                                       error);
    ASSERT_TRUE(effect) << error;
    GameObject* root = effect->Instantiate();
    ASSERT_TRUE(root);
    // Cloning from the live object takes another path than building from the template, so the same
    // checks run on both. A field that one path failed to carry over would show up here.
    GameObject* clone = GameObject::Instantiate(root);
    for (GameObject* made : {root, clone}) {
        auto* camera = made->GetComponent<Camera>();
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
        EXPECT_EQ(camera->backgroundColor, Color(0, 0, 0, 0));
        auto* trail = made->GetComponent<engine::TrailRenderer>();
        ASSERT_TRUE(trail);
        EXPECT_FLOAT_EQ(trail->startWidth, 0.5f);
        EXPECT_FLOAT_EQ(trail->endWidth, 0.1f);
        EXPECT_FLOAT_EQ(trail->widthMultiplier, 2);
        EXPECT_EQ(trail->SortingOrder(), 7);
        // Compared by address: both objects must refer to the very same material and not to copies
        // of it.
        EXPECT_EQ(trail->SharedMaterial(), material.get());
        auto* sparks = made->GetComponentInChildren<engine::ParticleSystemRenderer>();
        ASSERT_TRUE(sparks);
        EXPECT_EQ(sparks->SortingOrder(), -2);
    }
    // An unknown field, type or reference in the JSON could pass the value checks, so a quiet
    // console is asked for as well.
    EXPECT_EQ(h.Console().Count(LogType::Warning), 0u);
}

}  // namespace
