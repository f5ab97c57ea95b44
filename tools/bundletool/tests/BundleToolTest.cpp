/*
 * Tests the bundle builder end to end: small source files go into a temporary folder, are built,
 * and the output is examined. Most success checks load the bundles back through the engine's own
 * AssetBundle and compare assets, references and sprites, so they do not depend on the file
 * format. Failures are judged by the error text and by the absence of a manifest. The last test
 * runs the tool as a separate process to cover its arguments and exit codes. The fixture supplies
 * the temporary folders and a small game's sources that several tests share.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestImages.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tools/bundletool/FolderBuilder.h"

namespace {

namespace fs = std::filesystem;
using bundletool::BuildError;
using bundletool::BuildFolder;
using engine::AssetBundle;
using engine::Ref;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A component with a texture and a text reference, so that instantiating the panel shows whether
// references into other bundles resolve.
class Badge : public engine::Component {
public:
    Ref<engine::Texture2D> icon;
    Ref<engine::TextAsset> motto;
};

// Two pixels of four bytes each, red then blue. Tests rely on the 2x1 size, both for the width and
// height checks and for the sprite that is too tall.
const std::vector<uint8_t> kPng = engine::testing::EncodePng(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});

// Google Test makes a new fixture for each test, so the temporary folders are not shared between
// tests.
struct BundleTool : ::testing::Test {
    engine::testing::Harness h;
    engine::testing::TempDir src{"vesk-bundle-src"};
    engine::testing::TempDir out{"vesk-bundle-out"};

    // Creates missing parent folders first, since ofstream does not. The temporary stream closes
    // at the end of its statement, so the file is complete before a build reads it.
    void File(const std::string& relative, const std::string& bytes) {
        const fs::path path = src.Path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void Png(const std::string& relative) { File(relative, std::string(kPng.begin(), kPng.end())); }
    // A small game's sources: a shared bundle, a UI bundle that needs it, and scenes.
    void WriteGame() {
        // The folder names mix upper and lower case, while the bundle names expected later are all
        // lower-case.
        File("Common/motto.txt", "keep going");
        File("Common/config.json", "{\"a\":1}");
        // A subfolder with assets makes a bundle of its own, common/art.ab, and adds nothing to
        // common.ab.
        Png("Common/Art/badge.png");
        // The references read as bundle#asset and point into two other bundles, the same two that
        // deps.json names below.
        File("UI/Login/panel.prefab.json", R"({"name": "Panel", "components": [{"type": "ToolTest.Badge",
            "fields": {"icon": "common/art.ab#badge", "motto": "common.ab#motto"}}]})");
        File("UI/Login/boot.lua", "print('hi')");
        // One entry lacks the extension and the other has capitals. The manifest must list them as
        // common.ab and common/art.ab.
        File("UI/Login/deps.json", R"(["common", "Common/Art.ab"])");
        File("UI/Login/notes.md", "not an asset");
        // The scenes folder holds no files itself, so scenes/world.ab is expected but no
        // scenes.ab.
        File("scenes/world/Main.scene.json", R"({"roots": [{"name": "World"}]})");
        File("readme.txt", "at the top: in no bundle");
        File(".git/config", "hidden");
    }
};

TEST_F(BundleTool, BuildsEveryFolderIntoABundleThatLoadsBack) {
    // Links the type name used in panel.prefab.json to Badge and the field names to its members,
    // so that Instantiate can create and fill it.
    engine::reflect::Registry::Global()
        .Class<Badge, engine::Component>("ToolTest.Badge")
        .Field("icon", &Badge::icon)
        .Field("motto", &Badge::motto);
    WriteGame();
    const bundletool::BuildResult result = BuildFolder(src.Path(), out.Path());
    std::vector<std::string> names;
    for (const auto& bundle : result.bundles) names.push_back(bundle.name);
    // common.ab comes before common/art.ab because '.' (0x2E) sorts before '/' (0x2F).
    EXPECT_THAT(names, ElementsAre("common.ab", "common/art.ab", "scenes/world.ab", "ui/login.ab"));
    // The matcher allows just these two, so the file in .git must be passed over without a
    // warning.
    EXPECT_THAT(result.warnings, ::testing::UnorderedElementsAre(HasSubstr("notes.md: not an asset type"),
                                                                 HasSubstr("readme.txt: not in a bundle folder")));

    auto res = AssetBundle::LoadFromFile((out.Path() / "res.ab").string());
    ASSERT_TRUE(res);
    auto manifest = res->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles(), names);
    EXPECT_THAT(manifest->GetDirectDependencies("ui/login.ab"), ElementsAre("common.ab", "common/art.ab"));

    // Loads them all before the panel is instantiated, because its references lead into common.ab
    // and common/art.ab. FindLoaded can then look them up by bundle name.
    for (const std::string& name : names) {
        ASSERT_TRUE(AssetBundle::LoadFromFile((out.Path() / name).string())) << name;
    }
    auto common = AssetBundle::FindLoaded("common.ab");
    EXPECT_THAT(common->GetAllAssetNames(), ElementsAre("config", "motto"));
    // The asset is stored as "motto", so the capitals check that lookup ignores case.
    EXPECT_EQ(common->LoadAsset<engine::TextAsset>("MOTTO")->Text(), "keep going");
    EXPECT_EQ(AssetBundle::FindLoaded("common/art.ab")->LoadAsset<engine::Texture2D>("badge")->Width(), 2);
    auto login = AssetBundle::FindLoaded("ui/login.ab");
    EXPECT_THAT(login->GetAllAssetNames(), ElementsAre("boot", "panel"));
    auto panel = login->LoadAsset<engine::GameObjectTemplate>("panel");
    ASSERT_TRUE(panel);
    Badge* badge = panel->Instantiate()->GetComponent<Badge>();
    ASSERT_TRUE(badge);
    ASSERT_TRUE(badge->icon);
    EXPECT_EQ(badge->icon->Height(), 1);
    ASSERT_TRUE(badge->motto);
    EXPECT_EQ(badge->motto->Text(), "keep going");
    EXPECT_TRUE(AssetBundle::FindLoaded("scenes/world.ab")->IsStreamedSceneAssetBundle());
    EXPECT_TRUE(engine::SceneManager::LoadScene("Main").IsValid());
    EXPECT_TRUE(engine::GameObject::Find("World"));
}

TEST_F(BundleTool, ASpriteSheetBesideAPictureGivesItsTextureTheSprites) {
    // Both rects fit into 64x32: sword ends at 32 and 32, shield at 32.5 + 16 = 48.5 in width and
    // at 8 + 24 = 32 in height, exactly on the edge.
    const std::vector<uint8_t> png = engine::testing::EncodePng(64, 32, {10, 20, 30, 255});
    File("UI/Bag/Bag.png", std::string(png.begin(), png.end()));
    // The sheet's name differs from Bag.png in case, so pairing the two must ignore case.
    File("UI/Bag/bag.sprites.json", R"({"sprites": [
        {"name": "sword", "rect": [0, 0, 32, 32], "pivot": [0.25, 0.75], "border": [1, 2, 3, 4], "pixelsPerUnit": 64},
        {"name": "shield", "rect": [32.5, 8, 16, 24]}]})");
    // Nothing before the '#' means the panel's own bundle, and the part after the slash names a
    // sprite of the texture.
    File("UI/Bag/panel.prefab.json", R"({"name": "Panel", "components": [{"type": "engine.RectTransform"},
        {"type": "engine.Image", "fields": {"sprite": "#bag/shield"}}]})");
    const bundletool::BuildResult result = BuildFolder(src.Path(), out.Path());
    ASSERT_EQ(result.bundles.size(), 1u);
    EXPECT_EQ(result.bundles[0].assets, 2u);  // the sheet is part of the texture
    EXPECT_THAT(result.warnings, ::testing::IsEmpty());

    auto bundle = AssetBundle::LoadFromFile((out.Path() / "ui/bag.ab").string());
    ASSERT_TRUE(bundle);
    EXPECT_THAT(bundle->GetAllAssetNames(), ElementsAre("Bag", "panel"));
    auto texture = bundle->LoadAsset<engine::Texture2D>("bag");
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->Sprites().size(), 2u);
    const engine::Sprite& sword = *texture->Sprites()[0];
    EXPECT_EQ(sword.Name(), "sword");
    EXPECT_EQ(sword.GetRect(), engine::Rect(0, 0, 32, 32));
    EXPECT_EQ(sword.NormalizedPivot(), engine::Vector2(0.25f, 0.75f));
    EXPECT_EQ(sword.Border(), engine::Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(sword.PixelsPerUnit(), 64);
    const engine::Sprite& shield = *texture->Sprites()[1];
    EXPECT_EQ(shield.GetRect(), engine::Rect(32.5f, 8, 16, 24));
    // The sheet gives shield no pivot and no pixelsPerUnit, so these are the defaults: the centre
    // and 100.
    EXPECT_EQ(shield.NormalizedPivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(shield.PixelsPerUnit(), 100);

    auto panel = bundle->LoadAsset<engine::GameObjectTemplate>("panel");
    ASSERT_TRUE(panel);
    engine::GameObject* shown = panel->Instantiate();
    ASSERT_TRUE(shown);
    // Compares addresses: the image must hold the texture's own sprite, not an equal copy.
    EXPECT_EQ(shown->GetComponent<engine::Image>()->GetSprite(), &shield);
}

TEST_F(BundleTool, RebuildingTheSameSourcesGivesTheSameBytes) {
    WriteGame();
    BuildFolder(src.Path(), out.Path());
    const auto read = [&](const char* name) {
        std::ifstream in(out.Path() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Read into memory now, since the second build overwrites the file.
    const std::string first = read("ui/login.ab");
    BuildFolder(src.Path(), out.Path());
    EXPECT_EQ(read("ui/login.ab"), first);
}

TEST_F(BundleTool, BadSourcesStopTheBuildNamingTheFile) {
    // Each entry of files pairs a relative path with its content. The error is only a part of the
    // message, because the full text also holds the path of the temporary folder.
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> files;
        const char* error;
    };
    // In the clash row "a.lua" sorts before "a.txt", so the error arises at a.txt. In the last row
    // the sprite is 2 high but its picture only 1.
    const Case cases[] = {
        {"bad template", {{"ui/hud.prefab.json", R"({"components": []})"}}, "hud.prefab.json: bad template"},
        {"bad picture", {{"art/icon.png", "not a png"}}, "icon.png: not a PNG or JPEG image"},
        {"unknown dependency",
         {{"ui/a.txt", "a"}, {"ui/deps.json", R"(["nowhere"])"}},
         "there is no bundle nowhere.ab"},
        {"self dependency", {{"ui/a.txt", "a"}, {"ui/deps.json", R"(["ui.ab"])"}}, "cannot depend on itself"},
        {"deps not a list", {{"ui/a.txt", "a"}, {"ui/deps.json", R"({"deps": []})"}}, "must be a JSON array"},
        {"two assets one name", {{"ui/a.txt", "a"}, {"ui/a.lua", "b"}}, "another text asset of ui.ab is named a"},
        {"reserved name", {{"res/a.txt", "a"}}, "kept for the manifest"},
        {"sheet without its picture",
         {{"art/icon.txt", "a"}, {"art/icon.sprites.json", R"({"sprites": []})"}},
         "icon.sprites.json: a sprite sheet needs its picture beside it (icon.png, .jpg or .jpeg)"},
        {"sprite outside its picture",
         {{"art/icon.png", std::string(kPng.begin(), kPng.end())},
          {"art/icon.sprites.json", R"({"sprites": [{"name": "a", "rect": [0, 0, 2, 2]}]})"}},
         "icon.sprites.json: sprite \"a\": the rect leaves the 2x1 picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case keeps the bad files of one out of the next.
        engine::testing::TempDir folder{"vesk-bundle-bad"};
        for (const auto& [file, bytes] : c.files) {
            fs::create_directories((folder.Path() / file).parent_path());
            std::ofstream(folder.Path() / file, std::ios::binary) << bytes;
        }
        try {
            BuildFolder(folder.Path(), out.Path() / c.label);
            ADD_FAILURE() << "expected a BuildError";
        } catch (const BuildError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
        EXPECT_FALSE(fs::exists(out.Path() / c.label / "res.ab"));  // nothing written
    }
    // A source folder that does not exist must give a BuildError too, not a file system exception.
    EXPECT_THROW(BuildFolder(src.Path() / "missing", out.Path()), BuildError);
}

TEST_F(BundleTool, CommandLineBuildsAndCleansAndFailsWithAnExitCode) {
    WriteGame();
    // Lies in a subfolder that matches no source folder, so its removal shows that cleaning walks
    // the whole output tree.
    const fs::path stale = out.Path() / "old/gone.ab";
    fs::create_directories(stale.parent_path());
    std::ofstream(stale) << "left from an earlier build";
    const std::string tool = BUNDLETOOL_PATH;
    const std::string quiet = " >/dev/null 2>&1";
    EXPECT_EQ(std::system((tool + " build --clean " + src.Str() + " " + out.Str() + quiet).c_str()), 0);
    EXPECT_TRUE(fs::exists(out.Path() / "ui/login.ab"));
    EXPECT_TRUE(fs::exists(out.Path() / "res.ab"));
    EXPECT_FALSE(fs::exists(stale));
    // Added only after the good build, so the next run fails because of this file alone.
    File("UI/Login/broken.prefab.json", "{");
    EXPECT_NE(std::system((tool + " build " + src.Str() + " " + out.Str() + quiet).c_str()), 0);
    // Without a subcommand the tool must fail while parsing its arguments.
    EXPECT_NE(std::system((tool + quiet).c_str()), 0);
}

}  // namespace
