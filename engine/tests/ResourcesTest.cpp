#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/testing/Harness.h"

namespace {

namespace fs = std::filesystem;

struct ResourcesTest : ::testing::Test {
    engine::testing::Harness h;
    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = fs::path(h.GameFolder()) / "Resources" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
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
    h.Step();
    ASSERT_TRUE(found->IsDone());
    ASSERT_TRUE(found->Asset());
    EXPECT_EQ(found->Asset()->Text(), "cfg");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Asset());
}

}  // namespace
