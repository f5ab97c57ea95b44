/*
 * Makes assets, drops or keeps their owners, runs an unload and checks which of them died. A Ref
 * in a test's local variable only watches an asset, while a shared_ptr, a material's texture slot
 * or a registered component field keeps it in use. Every test goes through Unload, which starts
 * the operation and steps one frame to finish it. Flags that spare an asset, hooks that release
 * assets just before the check and reloading from a bundle are covered too.
 */
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Material.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace {

using assettest::AssetTest;
using engine::Component;
using engine::GameObject;
using engine::Material;
using engine::Ref;
using engine::Resources;
using engine::TextAsset;
using engine::Texture2D;

// Stands in for a scene object that refers to assets. Its field counts as use through the
// registration in SetUp, not through ownership, since a Ref alone keeps nothing alive.
class Holder : public Component {
public:
    std::vector<Ref<Texture2D>> textures;  // serialized: the scene's reference keeps them in use
};

struct UnloadUnused : AssetTest {
    void SetUp() override {
        engine::reflect::Registry::Global()
            .Class<Holder, Component>("UnloadUnusedTest.Holder")
            .Field("textures", &Holder::textures);
    }
    // Runs an unload to its end.
    void Unload() {
        auto operation = Resources::UnloadUnusedAssets();
        // The call only starts the unload, so anything a test releases must be released before it.
        // The work ends within the next frame, which is why a single step is enough.
        EXPECT_FALSE(operation->IsDone());
        h.Step();
        EXPECT_TRUE(operation->IsDone());
    }
};

TEST_F(UnloadUnused, DestroysWhatNothingHoldsAndKeepsTheRest) {
    // A plain shared_ptr owned by the test, so this texture has to survive both unloads.
    auto held = Texture2D::Create(1, 1);
    const Ref<Texture2D> dropped(Texture2D::Create(1, 1).get());  // only the store holds it
    const Ref<Texture2D> inScene(Texture2D::Create(1, 1).get());
    GameObject::Create("Shelf")->AddComponent<Holder>()->textures.push_back(inScene);
    auto material = Material::Create("UI/Default");
    // The lambda is called on the spot so that its local shared_ptr is gone when it returns. After
    // that the material's slot is what keeps the texture.
    const Ref<Texture2D> viaMaterial([&] {
        auto texture = Texture2D::Create(1, 1);
        material->SetTexture("_MainTex", texture);
        return texture.get();
    }());
    // Without this check, a texture that was dead from the start would pass the test below.
    ASSERT_TRUE(dropped);

    Unload();
    EXPECT_TRUE(dropped.IsDead());
    EXPECT_FALSE(held->IsDestroyed());
    EXPECT_TRUE(inScene);
    EXPECT_TRUE(viaMaterial);

    // A material that goes takes the textures only it held with it, in the same unload.
    const Ref<Material> materialRef(material.get());
    // The Ref above has to be taken first, because get() gives null after the reset.
    material.reset();
    // The object goes at once, so its list of textures no longer counts when the next unload
    // looks.
    GameObject::DestroyImmediate(GameObject::Find("Shelf"));
    Unload();
    EXPECT_TRUE(materialRef.IsDead());
    EXPECT_TRUE(viaMaterial.IsDead());
    EXPECT_TRUE(inScene.IsDead());
    EXPECT_FALSE(held->IsDestroyed());
}

TEST_F(UnloadUnused, AssetsFlaggedNotToUnloadAreSparedHoweverUnused) {
    using engine::HideFlags;
    struct Case {
        const char* what;
        HideFlags flags;
        bool spared;
    };
    // DontSave and HideAndDontSave spare an asset just as DontUnloadUnusedAsset does. Hiding, not
    // being editable and not being saved in the editor do not.
    const Case cases[] = {
        {"no flags", HideFlags::None, false},
        {"kept by its own flag", HideFlags::DontUnloadUnusedAsset, true},
        {"never saved", HideFlags::DontSave, true},
        {"hidden and never saved", HideFlags::HideAndDontSave, true},
        {"a UI particle material's flags", static_cast<HideFlags>(60), true},
        {"hidden and not editable only", HideFlags::HideInHierarchy | HideFlags::NotEditable, false},
        {"not saved in the editor only", HideFlags::DontSaveInEditor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ref<Material> material(Material::Create("UI/Gray").get());  // only the store holds it
        material->hideFlags = c.flags;
        Unload();
        EXPECT_EQ(static_cast<bool>(material), c.spared);
        // A spared material would otherwise stay in the store for the later rounds. For the others
        // the Ref is already false here.
        if (material) engine::Object::DestroyImmediate(material.Get());  // as its owner would
    }

    // Scripts set the flags as a number; a flagged asset still dies with its engine.
    const Ref<Texture2D> texture(Texture2D::Create(1, 1).get());
    const engine::reflect::TypeInfo* type = texture->GetTypeInfo();
    ASSERT_TRUE(type);
    // Writes the field by name from a plain int32_t, so the reflection layer has to turn the
    // number into the enum. Here 61 must come out as HideAndDontSave.
    type->Set(type->Cast(texture.Get()), "hideFlags", engine::reflect::Value::From(int32_t{61}));
    EXPECT_EQ(texture->hideFlags, HideFlags::HideAndDontSave);
    Unload();
    EXPECT_TRUE(texture);
    // The flag holds off unloads, not the end of the engine that owns the asset.
    h.Restart();
    EXPECT_TRUE(texture.IsDead());
}

TEST_F(UnloadUnused, CollectHooksRunFirstSoWhatTheyReleaseCounts) {
    // A script runtime holds its objects until it collects its garbage, which it does in its hook.
    std::shared_ptr<TextAsset> scriptHeld = engine::MakeAsset<TextAsset>("note", std::vector<uint8_t>{'x'});
    const Ref<TextAsset> ref(scriptHeld.get());
    int calls = 0;
    // The hook drops the last owner while the unload is running. Had use been worked out before
    // the hooks ran, the asset would live until the next unload.
    const int32_t hook = Resources::AddCollectHook([&] {
        ++calls;
        scriptHeld.reset();
    });
    Unload();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ref.IsDead());
    // A second unload with the hook gone must leave the count at 1.
    Resources::RemoveCollectHook(hook);
    Unload();
    EXPECT_EQ(calls, 1);
}

TEST_F(UnloadUnused, BundleAssetsNobodyHoldsAreUnloadedAndLoadAgainAsNewCopies) {
    auto bundle = Load(engine::testing::BundleFixture("ui/a.ab").AddText("Hello", "hi"));
    ASSERT_TRUE(bundle);
    // The returned pointer is a temporary that dies with this statement, so nothing in the test
    // owns the asset when the unload starts. The bundle itself stays loaded for the second
    // LoadAsset.
    const Ref<engine::Asset> first(bundle->LoadAsset("Hello").get());
    ASSERT_TRUE(first);
    Unload();
    EXPECT_TRUE(first.IsDead());
    auto again = bundle->LoadAsset<TextAsset>("Hello");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Text(), "hi");
}

}  // namespace
