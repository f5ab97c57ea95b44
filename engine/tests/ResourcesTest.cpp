/*
 * Checks loading by name from the Resources folder of the game: text assets, object templates and
 * textures, both at once and asynchronously. Each test writes its own files below the harness's
 * game folder and then asks for them by a path without extension. Missing names, names with an
 * extension and paths that climb out of the folder give an empty result, while unreadable content
 * is also reported on the console.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestImages.h"

namespace {

namespace fs = std::filesystem;

struct ResourcesTest : ::testing::Test {
    engine::testing::Harness h;
    // The parent folders are created first, because opening an ofstream does not create them.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = fs::path(h.GameFolder()) / "Resources" / relative;
        fs::create_directories(path.parent_path());
        // Binary mode keeps the bytes as given; on Windows, text mode would turn each newline byte
        // into two and spoil the pictures. The temporary stream closes at the end of the
        // statement, so the file is complete before anything loads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // Searches entries of every type, so it shows that something was reported but not at which
    // level.
    bool ConsoleHas(const std::string& part) {
        for (const auto& entry : h.Console().Entries()) {
            if (entry.message.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(ResourcesTest, LoadsByNameWithoutExtension) {
    Write("syscfg.txt", "{\"AppVersion\":\"1\"}");
    Write("config/preload.json", "[]");
    auto asset = engine::Resources::Load("syscfg");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Name(), "syscfg");
    EXPECT_EQ(asset->Text(), "{\"AppVersion\":\"1\"}");
    ASSERT_TRUE(engine::Resources::Load("config/preload"));
    EXPECT_FALSE(engine::Resources::Load("missing"));
    EXPECT_FALSE(engine::Resources::Load("syscfg.txt"));  // names carry no extension
    EXPECT_FALSE(engine::Resources::Load("../persistent/prefs"));
}

TEST_F(ResourcesTest, AsyncLoadCompletesInTheNextFrameAndMissingGivesNoAsset) {
    Write("syscfg.txt", "cfg");
    auto found = engine::Resources::LoadAsync("syscfg");
    auto missing = engine::Resources::LoadAsync("nothing");
    EXPECT_FALSE(found->IsDone());
    // Both requests finish in this one step. The missing one is done too, with an empty asset, so
    // a caller has to test the asset and not just IsDone.
    h.Step();
    ASSERT_TRUE(found->IsDone());
    ASSERT_TRUE(found->Asset());
    EXPECT_EQ(found->Asset()->Text(), "cfg");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Asset());
}

TEST_F(ResourcesTest, TemplatesLoadFromPrefabJsonAndBuildUnderAParent) {
    Write("UI/Templates/Panel.prefab.json", R"({"name": "Panel", "children": [{"name": "Title"}]})");
    Write("UI/Templates/Plain.json", R"({"name": "Plain"})");  // only the bundle form counts
    auto panel = engine::Resources::LoadTemplate("UI/Templates/Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Name(), "Panel");
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    engine::GameObject* built = panel->Instantiate(parent->GetTransform());
    ASSERT_TRUE(built);
    EXPECT_EQ(built->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(built->GetTransform()->ChildCount(), 1);
    // The file exists but lacks the ".prefab.json" ending, so it is treated like the missing one.
    EXPECT_FALSE(engine::Resources::LoadTemplate("UI/Templates/Plain"));
    EXPECT_FALSE(engine::Resources::LoadTemplate("UI/Templates/Missing"));
    EXPECT_FALSE(engine::Resources::LoadTemplate("../UI/Templates/Panel"));
}

TEST_F(ResourcesTest, TexturesLoadFromPngOrJpegWithPngFirst) {
    // The two pictures named bg differ in size and colour, so the width of 2 shows that the PNG
    // won over the 4 x 4 JPEG.
    Write("Tex/bg.png", engine::testing::EncodePng(2, 1, {255, 0, 0, 255}));
    Write("Tex/bg.jpg", engine::testing::EncodeJpeg(4, 4, {0, 0, 255, 255}));
    Write("Tex/photo.jpeg", engine::testing::EncodeJpeg(3, 2, {0, 255, 0, 255}));
    auto bg = engine::Resources::LoadTexture("Tex/bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->Width(), 2);
    EXPECT_EQ(bg->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
    auto photo = engine::Resources::LoadTexture("Tex/photo");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Height(), 2);
    EXPECT_FALSE(engine::Resources::LoadTexture("Tex/none"));
}

TEST_F(ResourcesTest, BadTemplateOrPictureIsReportedAndGivesNothing) {
    Write("Bad/Panel.prefab.json", "{not json");
    // Valid JSON, yet refused for its missing name, so parsing alone does not make a template.
    Write("Bad/NoName.prefab.json", R"({"children": []})");
    Write("Bad/pic.png", "not a picture");
    EXPECT_FALSE(engine::Resources::LoadTemplate("Bad/Panel"));
    EXPECT_FALSE(engine::Resources::LoadTemplate("Bad/NoName"));
    EXPECT_FALSE(engine::Resources::LoadTexture("Bad/pic"));
    EXPECT_TRUE(ConsoleHas("template Bad/Panel"));
    EXPECT_TRUE(ConsoleHas("template Bad/NoName"));
    EXPECT_TRUE(ConsoleHas("texture Bad/pic"));
}

}  // namespace
