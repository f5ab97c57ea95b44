/*
 * Tests sprites cut from a texture by a JSON sheet stored beside it in an asset bundle. LoadBag
 * packs a picture and a sheet into ui/bag.ab; loading the texture parses the sheet, and its
 * sprites are then found as "bag/sword" through the bundle, the texture or the reference resolver.
 * Malformed sheets and indexes must fail with a message that points at the cause. The remaining
 * tests cover lifetime, where texture and sprites depend on each other, and templates that name
 * sprites by reference.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/TestImages.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace {

using assettest::AssetTest;
using engine::AssetKind;
using engine::Component;
using engine::GameObject;
using engine::GameObjectTemplate;
using engine::LogType;
using engine::Rect;
using engine::Ref;
using engine::Sprite;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector4;
using engine::testing::BundleFixture;
using engine::testing::EncodePng;
using Json = nlohmann::ordered_json;

// Sprites by reference, as an atlas lists them.
class SpriteShelf : public Component {
public:
    std::vector<Ref<Sprite>> sprites;
};

// The size matters to the tests: 64 by 32 is the basis of the expected UVs and appears in the
// messages about rects that leave the picture.
const std::vector<uint8_t> kPicture = EncodePng(64, 32, {10, 20, 30, 255});

// The first sprite sets each optional key, the second only name and rect, so it shows the
// defaults. The second rect spans y from 8 to 32 and so ends exactly on the edge of the picture,
// which is allowed.
const Json kSheet = Json::parse(R"({"sprites": [
    {"name": "Sword", "rect": [0, 0, 32, 32], "pivot": [0.25, 0], "border": [1, 2, 3, 4], "pixelsPerUnit": 50},
    {"name": "shield", "rect": [32, 8, 16, 24]}]})");

// Registers the shelf component under the name that the template test writes in its JSON, and
// builds the bundle that most tests start from.
struct SpriteSheet : AssetTest {
    void SetUp() override {
        engine::reflect::Registry::Global()
            .Class<SpriteShelf, Component>("SpriteSheetTest.SpriteShelf")
            .Field("sprites", &SpriteShelf::sprites);
    }
    // The sheet goes in under the name of the texture it belongs to. A bad sheet still gives a
    // bundle here, because sheets are not judged until their texture is loaded.
    std::shared_ptr<engine::AssetBundle> LoadBag(const std::string& sheet = kSheet.dump()) {
        return Load(BundleFixture("ui/bag.ab").AddTexture("bag", kPicture).AddSpriteSheet("bag", sheet));
    }
};

// Reads back what the sheet says, then looks the sprites up along each available route, including
// names in other letter case and names that must find nothing.
TEST_F(SpriteSheet, ATexturesSpritesLoadWithItAndAreFoundByTextureAndSpriteName) {
    auto bundle = LoadBag();
    ASSERT_TRUE(bundle);
    auto texture = bundle->LoadAsset<Texture2D>("bag");
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->Sprites().size(), 2u);

    const std::shared_ptr<Sprite> sword = texture->Sprites()[0];
    EXPECT_EQ(sword->Name(), "Sword");
    EXPECT_EQ(sword->GetTexture(), texture.get());
    EXPECT_EQ(sword->BundleName(), "ui/bag.ab");
    EXPECT_EQ(sword->GetRect(), Rect(0, 0, 32, 32));
    EXPECT_EQ(sword->NormalizedPivot(), Vector2(0.25f, 0));
    EXPECT_EQ(sword->Border(), Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(sword->PixelsPerUnit(), 50);
    // The rect covers 32 of 64 texels across and 32 of 32 up, so the UVs run from 0 to 0.5 and
    // from 0 to 1.
    EXPECT_EQ(sword->OuterUV(), Vector4(0, 0, 0.5f, 1));
    // Left out: the centre, no border, 100 texels a unit.
    const std::shared_ptr<Sprite> shield = texture->Sprites()[1];
    EXPECT_EQ(shield->NormalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(shield->Border(), Vector4());
    EXPECT_FLOAT_EQ(shield->PixelsPerUnit(), 100);

    // Lookup ignores case while Name() keeps the spelling of the sheet: "SWORD" and "sword" both
    // find "Sword".
    EXPECT_EQ(texture->FindSprite("SWORD"), sword);
    EXPECT_EQ(bundle->LoadAsset<Sprite>("Bag/sword"), sword);
    EXPECT_EQ(bundle->LoadAsset("bag/shield"), shield);  // as Any: no asset has that name
    // Sprites are listed in the order of the sheet.
    EXPECT_THAT(bundle->LoadAllAssets(AssetKind::Sprite), ::testing::ElementsAre(sword, shield));
    // Goes by bundle and asset name without a bundle pointer, the route that references in
    // templates take.
    EXPECT_EQ(engine::AssetReferences::Resolve({"ui/bag.ab", "bag/sword"}, AssetKind::Sprite), sword);
    // In turn: a texture without that sprite, the texture's name alone, an empty sprite name, and
    // a texture the bundle does not have.
    for (const char* missing : {"bag/axe", "bag", "bag/", "pack/sword"}) {
        EXPECT_FALSE(bundle->LoadAsset<Sprite>(missing)) << missing;
    }
    EXPECT_FALSE(texture->FindSprite("axe"));
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

// Each case breaks one rule. The texture must fail as a whole, with one message naming the asset
// and another detail naming the cause.
TEST_F(SpriteSheet, ABadSheetFailsItsTextureWithTheSpriteNamed) {
    // Some cases sit close to a limit: a rect from x 40 with width 32 ends at 72, beyond 64;
    // borders of 2 and 3 add up to 5 in a rect 4 wide; "a" and "A" collide because names are
    // compared without regard to case.
    const struct {
        const char* sheet;
        const char* error;
    } cases[] = {
        {"[]", "a sprite sheet must be a JSON object"},
        {R"({"sprites": {}})", "needs an array \"sprites\""},
        {R"({"sprites": [], "scale": 2})", "unknown key \"scale\""},
        {R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", "a sprite needs a name"},
        {R"({"sprites": [{"name": "a"}]})", "sprite \"a\": rect is missing"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1]}]})", "rect must be [x, y, width, height]"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 0, 4]}]})", "the rect is empty"},
        {R"({"sprites": [{"name": "a", "rect": [40, 0, 32, 32]}]})", "the rect leaves the 64x32 picture"},
        {R"({"sprites": [{"name": "a", "rect": [-1, 0, 4, 4]}]})", "the rect leaves the 64x32 picture"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 4], "border": [2, 0, 3, 0]}]})", "wider than the rect"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 4], "border": [0, -1, 0, 0]}]})", "negative"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 4], "pivot": [0.5]}]})", "pivot must be [x, y]"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 4], "pixelsPerUnit": 0}]})", "pixelsPerUnit must be"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 4], "size": 1}]})", "sprite \"a\": unknown key \"size\""},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 4, 4]}, {"name": "A", "rect": [4, 0, 4, 4]}]})",
         "two sprites are named \"A\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // Several cases share messages, such as the general one about the texture, so what an
        // earlier case logged must not satisfy this one.
        h.Console().Clear();
        auto bundle = LoadBag(c.sheet);
        // The bundle itself loads; the sheet's error comes out with the texture.
        ASSERT_TRUE(bundle);
        EXPECT_FALSE(bundle->LoadAsset<Texture2D>("bag"));
        EXPECT_TRUE(Logged(LogType::Error, "the texture asset bag could not be loaded: bad sprite sheet"));
        EXPECT_TRUE(Logged(LogType::Error, c.error));
        // Each case builds a bundle with the same name, ui/bag.ab, so this one goes before the
        // next is loaded.
        bundle->Unload(true);
    }
}

// Errors in the index, unlike errors in a sheet, already refuse the bundle when it is loaded.
TEST_F(SpriteSheet, AnIndexNamingSpritesOnAnotherTypeOrAMissingSheetIsRefused) {
    const struct {
        const char* index;
        const char* error;
    } cases[] = {
        {R"({"v": 1, "assets": [{"name": "a", "type": "text", "file": "a.txt", "sprites": "a.json"}]})",
         "asset \"a\" has sprites, which only a texture has"},
        {R"({"v": 1, "assets": [{"name": "a", "type": "texture", "file": "a.txt", "sprites": ""}]})",
         "sprites must name a file"},
        {R"({"v": 1, "assets": [{"name": "a", "type": "texture", "file": "a.txt", "sprites": "gone.json"}]})",
         "the sprite sheet gone.json of a is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // a.txt and a.json are present in each case, so the first fails for its asset type and not
        // for an absent file. In the last, gone.json is the one file that is not there.
        EXPECT_FALSE(Load(BundleFixture("bad.ab").SetIndexText(c.index).AddFile("a.txt", "x").AddFile("a.json", "{}")));
        EXPECT_TRUE(Logged(LogType::Error, c.error));
    }
}

// An index without a "sprites" key must load as a texture with no sprites, and without errors.
TEST_F(SpriteSheet, BundlesWrittenBeforeSpritesLoadTheSame) {
    // The index as writers made it before textures had sheets, stored and deflated.
    const std::string index = R"({
  "v": 1,
  "name": "ui/old.ab",
  "assets": [
    {
      "name": "bag",
      "type": "texture",
      "file": "assets/bag.texture"
    }
  ],
  "scenes": []
})";
    // AddFile is given the encoded picture as a string; building it from the iterator range keeps
    // zero bytes, which a C string would stop at.
    const std::string picture(kPicture.begin(), kPicture.end());
    for (const bool deflated : {false, true}) {
        SCOPED_TRACE(deflated);
        BundleFixture old("ui/old.ab");
        // Writes the index text by hand instead of calling AddTexture, so that the layout under
        // test is exactly the one above.
        old.SetIndexText(index).AddFile("assets/bag.texture", picture);
        if (deflated) old.DeflateIndex();
        auto bundle = Load(old);
        ASSERT_TRUE(bundle);
        EXPECT_THAT(bundle->GetAllAssetNames(), ::testing::ElementsAre("bag"));
        auto texture = bundle->LoadAsset<Texture2D>("bag");
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Width(), 64);
        EXPECT_TRUE(texture->Sprites().empty());
        // Asking a texture without sprites for one gives null and logs nothing, as the error count
        // at the end confirms.
        EXPECT_FALSE(bundle->LoadAsset<Sprite>("bag/sword"));
        EXPECT_TRUE(bundle->LoadAllAssets(AssetKind::Sprite).empty());
        bundle->Unload(true);
    }
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

// Unloading with true destroys the assets even though a shared pointer to one of them is still
// held.
TEST_F(SpriteSheet, SpritesDieWithTheirTexture) {
    auto bundle = LoadBag();
    ASSERT_TRUE(bundle);
    // Keeps the memory of the sprite alive, which makes it possible to ask the object about its
    // state after the unload.
    std::shared_ptr<Sprite> held = bundle->LoadAsset<Sprite>("bag/sword");
    ASSERT_TRUE(held);
    // A Ref does not keep its target; it reads as empty once the object is destroyed, held or not.
    const Ref<Sprite> sword(held.get());
    const Ref<Sprite> shield(bundle->LoadAsset<Sprite>("bag/shield").get());
    bundle->Unload(true);
    EXPECT_FALSE(sword);
    EXPECT_FALSE(shield);
    EXPECT_TRUE(held->IsDestroyed());
    // The sprite lets go of the destroyed texture, so a leftover holder gets null and not a
    // dangling pointer.
    EXPECT_FALSE(held->GetTexture());
}

// A sprite in use keeps its texture through the collection of unused assets. Two uses, a shared
// pointer and an Image in the scene, are removed one after the other.
TEST_F(SpriteSheet, ATextureStaysWhileItsSpritesAreInUse) {
    auto bundle = LoadBag();
    ASSERT_TRUE(bundle);
    // Only observes: the temporary shared pointer ends with this statement, so the Ref does not
    // count as a use.
    const Ref<Texture2D> texture(bundle->LoadAsset<Texture2D>("bag").get());
    std::shared_ptr<Sprite> held = bundle->LoadAsset<Sprite>("bag/sword");
    auto* shown = GameObject::Create("Icon")->AddComponent<engine::Image>();
    shown->SetSprite(bundle->LoadAsset<Sprite>("bag/shield").get());
    // Unloading with false drops the bundle but leaves the loaded assets, which from here on live
    // by being used.
    bundle->Unload(false);
    // The operation needs a frame, so it is checked after a step. The ASSERT inside leaves this
    // lambda alone and not the whole test.
    const auto unload = [this] {
        auto operation = engine::Resources::UnloadUnusedAssets();
        h.Step();
        ASSERT_TRUE(operation->IsDone());
    };

    unload();
    EXPECT_TRUE(texture);  // a sprite is held and another shown
    held.reset();
    unload();
    EXPECT_TRUE(texture);  // the shown one is still in the scene
    ASSERT_TRUE(shown->GetSprite());
    EXPECT_EQ(shown->MainTexture(), texture.Get());
    // Removes the last use, so the next collection takes the texture and its sprites.
    shown->SetSprite(nullptr);
    unload();
    EXPECT_FALSE(texture);
}

// A template writes a sprite as "bundle#texture/sprite". The test counts what is asked of the
// resolver, then checks that copies share the sprites found.
TEST_F(SpriteSheet, TemplatesReferToSpritesAsBundleTextureAndSpriteName) {
    // The result is not kept, yet the bundle stays loaded: FindLoaded returns it further down, and
    // so does the resolver.
    ASSERT_TRUE(LoadBag());
    std::vector<AssetKind> asked;
    // Notes the kind asked for and passes the request on to the normal search, so the results are
    // unchanged.
    engine::AssetReferences::SetResolver([&asked](const engine::AssetReference& ref, AssetKind kind) {
        asked.push_back(kind);
        return engine::AssetReferences::FindInLoadedBundles(ref, kind);
    });
    const Json tree = Json::parse(R"({"name": "Bag", "components": [
        {"type": "engine.RectTransform"},
        {"type": "engine.Image", "fields": {"sprite": "ui/bag.ab#bag/sword"}},
        {"type": "SpriteSheetTest.SpriteShelf",
         "fields": {"sprites": ["ui/bag.ab#bag/shield", "ui/bag.ab#Bag/SWORD"]}}],
      "children": [{"name": "Broken", "components": [
        {"type": "engine.RectTransform"}, {"type": "engine.Image", "fields": {"sprite": "ui/bag.ab#bag/axe"}}]}]})");
    auto panel = Load(BundleFixture("ui/panel.ab").AddTemplate("panel", tree));
    ASSERT_TRUE(panel);
    auto bag = panel->LoadAsset<GameObjectTemplate>("panel");
    ASSERT_TRUE(bag);
    // Loaded straight from the bundle, past the resolver hook, and therefore not part of the count
    // of requests.
    const auto sword = engine::AssetBundle::FindLoaded("ui/bag.ab")->LoadAsset<Sprite>("bag/sword");
    const auto shield = engine::AssetBundle::FindLoaded("ui/bag.ab")->LoadAsset<Sprite>("bag/shield");

    // The prototype resolves them when the template is loaded for use; every copy refers to the same sprites.
    GameObject* prototype = bag->Prototype();
    ASSERT_TRUE(prototype);
    EXPECT_THAT(asked, ::testing::Each(AssetKind::Sprite));
    // One for the image on the root, two for the shelf and one for the unknown "bag/axe" on the
    // child.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(prototype->GetComponent<engine::Image>()->GetSprite(), sword.get());
    // Copies made by the template and copies of the prototype itself must come out the same.
    for (GameObject* copy : {bag->Instantiate(), GameObject::Instantiate(prototype)}) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetComponent<engine::Image>()->GetSprite(), sword.get());
        EXPECT_THAT(copy->GetComponent<SpriteShelf>()->sprites,
                    ::testing::ElementsAre(Ref<Sprite>(shield.get()), Ref<Sprite>(sword.get())));
        // The unknown sprite leaves the image empty but does not stop the object, its component or
        // its siblings from being built.
        EXPECT_FALSE(copy->GetTransform()->Find("Broken")->GetGameObject()->GetComponent<engine::Image>()->GetSprite());
    }
    // An unknown sprite is a warning, once, and the member keeps its default, as any missing reference.
    EXPECT_EQ(h.Console().Count(LogType::Warning), 1u);
    EXPECT_TRUE(Logged(LogType::Warning,
                       "object \"Broken\": engine.Image.sprite not set: the sprite ui/bag.ab#bag/axe "
                       "was not found"));
}

}  // namespace
