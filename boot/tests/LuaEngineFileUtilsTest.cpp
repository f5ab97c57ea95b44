/*
 * Checks how a Lua script name leads to script text, either from asset bundles or from loose
 * files, and how packed script blocks are parsed. SystemConfig selects the source: with
 * IsLuaFromAb set, the reader fetches bundles through the LuaHostHooks slots, which a small
 * counting pool fills here, and otherwise it reads under LuaFilePath. These settings and hooks are
 * shared static state, so tests that change them create a HostWorld first. LuaFileBlock takes its
 * bytes through another hook and keeps parsed blocks in a static map.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/LuaBind/Join/LuaEngineFileUtils.h"
#include "boot/LuaBind/Join/LuaFileBlock.h"
#include "boot/tests/LuaHostTestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/testing/BundleFixture.h"
#include "foundation/Comlib/Exceptions.h"

namespace {

using engine::testing::BundleFixture;
using lua_host_test::HostWorld;
using Script::LuaBind::Join::LuaEngineFileUtils;
using Script::LuaBind::Join::LuaFileBlock;
using Script::LuaBind::Join::LuaHostHooks;

// The last part of a name is the script, and the folders before it choose the bundle in lower
// case. With three or more parts and a first part of exactly "Modules", the second part is joined
// on, so Modules/Bag/Sub/BagCell gives modules_bag and deeper folders do not count. A name without
// a folder falls to the lua bundle.
TEST(LuaScriptNames, MapToTheirBundles) {
    struct Case {
        const char* script;
        bool lua64;
        const char* bundle;
    };
    const Case cases[] = {
        {"Main", true, "luascript64/lua.ab"},
        {"Modules/Bag/BagView", true, "luascript64/modules_bag.ab"},
        {"Modules/Bag/Sub/BagCell", true, "luascript64/modules_bag.ab"},
        {"Common/Util", true, "luascript64/common.ab"},
        {"modules/Bag/BagView", true, "luascript64/modules.ab"},  // only "Modules" exactly names a module
        {"Modules/Util", true, "luascript64/modules.ab"},         // two parts: the folder's own bundle
        {"Main", false, "luascript32/lua.ab"},
        {"Common/Util", false, "luascript32/common.ab"},
    };
    HostWorld world;
    for (const Case& c : cases) {
        Qy::SystemConfig::IsLua64 = c.lua64;
        EXPECT_EQ(LuaEngineFileUtils::BundlePathOf(c.script), c.bundle) << c.script;
    }
}

// Bundles as the resource pool holds them: opened on first request, counted.
struct PoolStandIn {
    // Both hooks capture this, so the object must stay in place and alive for as long as the hooks
    // can be called.
    explicit PoolStandIn(std::filesystem::path folder) : root(std::move(folder)) {
        LuaHostHooks::Slots().getLuaBundle = [this](const std::string& abName) -> std::shared_ptr<engine::AssetBundle> {
            // Counted before the file check, so a request for a missing bundle counts as well.
            ++gets[abName];
            const std::filesystem::path file = root / abName;
            if (!std::filesystem::exists(file)) return nullptr;
            auto& bundle = open[abName];
            if (!bundle) bundle = engine::AssetBundle::LoadFromFile(file.string());
            return bundle;
        };
        LuaHostHooks::Slots().releaseLuaBundle = [this](const std::string& abName) {
            ++releases[abName];
            if (auto found = open.find(abName); found != open.end()) {
                // After the unload the assets are gone too, so a reader must have copied the texts
                // it needs before it releases the bundle.
                found->second->Unload(true);
                open.erase(found);
            }
        };
    }
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<engine::AssetBundle>> open;
    std::map<std::string, int> gets, releases;
};

class LuaBundleSource : public testing::Test {
protected:
    void SetUp() override {
        Qy::SystemConfig::IsLuaFromAb = true;
        BundleFixture("luascript64/lua.ab")
            .AddText("Main", "return 'main'")
            .AddText("Other", "return 1")
            .WriteTo(bundles.Path());
        BundleFixture("luascript64/modules_bag.ab").AddText("BagView", "return 'bag'").WriteTo(bundles.Path());
    }

    // Members are built in this order: the world comes first, and the pool needs the folder's path
    // and then installs its hooks.
    HostWorld world;
    engine::testing::TempDir bundles{"vesk-lua-bundles"};
    PoolStandIn pool{bundles.Path()};
};

TEST_F(LuaBundleSource, EachScriptIsReadOnceAndEachBundleOpenedOnce) {
    LuaEngineFileUtils reader;
    EXPECT_EQ(reader.ReadFile("Main"), "return 'main'");
    EXPECT_EQ(reader.ReadFile("Main"), std::nullopt) << "a script is given once per runtime";
    // This script shares a bundle that the first read already released, and the counts below show
    // no second request. The reader therefore keeps the texts of the whole bundle when it first
    // opens it.
    EXPECT_EQ(reader.ReadFile("Other"), "return 1");
    EXPECT_EQ(reader.ReadFile("Modules/Bag/BagView"), "return 'bag'");
    // A script missing from a known bundle gives an empty result, while a missing bundle raises.
    EXPECT_EQ(reader.ReadFile("Modules/Bag/Missing"), std::nullopt);
    EXPECT_EQ(pool.gets["luascript64/lua.ab"], 1);
    EXPECT_EQ(pool.releases["luascript64/lua.ab"], 1) << "the bundle leaves the pool at its first read";
    EXPECT_EQ(pool.gets["luascript64/modules_bag.ab"], 1);
    EXPECT_TRUE(pool.open.empty());
}

TEST_F(LuaBundleSource, ANewReaderReadsTheScriptsAgain) {
    {
        // The record of scripts already given belongs to the reader object, so a second reader
        // starts afresh and requests the bundle again.
        LuaEngineFileUtils first;
        EXPECT_EQ(first.ReadFile("Main"), "return 'main'");
    }
    LuaEngineFileUtils second;
    EXPECT_EQ(second.ReadFile("Main"), "return 'main'");
}

TEST_F(LuaBundleSource, ABundleNotInThePoolIsLoggedAndRaised) {
    LuaEngineFileUtils reader;
    EXPECT_THROW(reader.ReadFile("Common/Util"), Qy::InvalidOperationException);
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Error,
                                                 "\n.abName = luascript64/common.ab\n.luaFileName = Common/Util"));
}

TEST(LuaLooseFiles, ReadFromTheScriptFolder) {
    HostWorld world;
    world.WriteScript("Main", "return 'main'");
    world.WriteScript("Common/Util", "return 'util'");
    LuaEngineFileUtils reader;
    EXPECT_EQ(reader.ReadFile("Main"), "return 'main'");
    EXPECT_EQ(reader.ReadFile("Common/Util"), "return 'util'");
    EXPECT_EQ(reader.ReadFile("Common/Util"), "return 'util'") << "loose files are read from disk each time";
    EXPECT_EQ(reader.ReadFile("Common/Missing"), std::nullopt);
    // The error text is the path that was tried, which tells a script's author where the file was
    // expected.
    EXPECT_EQ(reader.FindFileError("Common/Missing"), world.scripts.Str() + "/Common/Missing.lua");
}

TEST(LuaLooseFiles, AnEmptyScriptFolderIsRefusedNotReadFromTheRoot) {
    HostWorld world;
    Qy::SystemConfig::LuaFilePath = "";
    // A script that would exist at "/" + name + ".lua" if the root were asked.
    const std::filesystem::path rooted = std::filesystem::temp_directory_path() / "vesk-rooted-script.lua";
    std::ofstream(rooted) << "return 'from the root'";
    // Dropping the root from the path makes "/" + name + ".lua" point at the file just written: a
    // temporary folder /tmp gives the name tmp/vesk-rooted-script.
    const std::string name = rooted.parent_path().relative_path().string() + "/vesk-rooted-script";
    LuaEngineFileUtils reader;
    EXPECT_EQ(reader.ReadFile(name), std::nullopt);
    std::filesystem::remove(rooted);
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Error,
                                                 "loose script " + name + " not read: no script folder is configured"));
}

// Builds the block layout: a count, then for each entry its name, its length and that many bytes
// of fill. A zero or negative length is written as it stands with no bytes after it, which lets
// the tests make malformed entries.
std::vector<uint8_t> PackedBlock(const std::vector<std::pair<std::string, int32_t>>& entries, const std::string& fill) {
    Assets::Plugins::Scripts::Comlib::Tools::ByteArray out;
    out.WriteInt(static_cast<int32_t>(entries.size()));
    for (const auto& [name, length] : entries) {
        out.WriteUtf(name);
        out.WriteInt(length);
        if (length > 0) out.WriteUtfBytes(fill.substr(0, static_cast<size_t>(length)));
    }
    return std::vector<uint8_t>(out.Buffer().begin(), out.Buffer().begin() + out.Length());
}

TEST(LuaFileBlockTest, ParsesBlocksFromThePreloadOnce) {
    HostWorld world;
    int asked = 0;
    LuaHostHooks::Slots().getLuaData = [&](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        ++asked;
        if (name != "cfg") return std::nullopt;
        return PackedBlock({{"a", 3}, {"b/c", 0}}, "xyz");
    };
    LuaFileBlock& block = LuaFileBlock::GetBlock("cfg");
    EXPECT_EQ(block.GetData("a"), (std::vector<uint8_t>{'x', 'y', 'z'}));
    EXPECT_EQ(block.GetData("a"), (std::vector<uint8_t>{'x', 'y', 'z'})) << "entries stay";
    // An empty script gives an empty vector, which callers must tell apart from the nullopt of an
    // unknown name.
    EXPECT_EQ(block.GetData("b/c"), std::vector<uint8_t>());
    EXPECT_EQ(block.GetData("none"), std::nullopt);
    EXPECT_EQ(&LuaFileBlock::GetBlock("cfg"), &block);
    EXPECT_EQ(asked, 1);
    EXPECT_THROW(LuaFileBlock::GetBlock("missing"), Qy::ArgumentException);
    // The map of blocks is static, so a "cfg" left in it would be served to later tests without
    // asking their hook.
    LuaFileBlock::allBlocks.clear();
}

TEST(LuaFileBlockTest, RefusesMalformedBlocks) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = PackedBlock({{"a", 3}}, "xyz");
    // The entry still declares three bytes, but only two remain.
    cut.pop_back();
    const Case cases[] = {
        {"a repeated name", PackedBlock({{"a", 1}, {"a", 1}}, "x")},
        {"a negative length", PackedBlock({{"a", -1}}, "")},
        {"a script cut short", cut},
        {"more scripts counted than present", PackedBlock({{"a", 1}}, "x") /* count rewritten below */},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.bytes;
        // The count is written with its low byte last, so byte 3 turns it from 1 into 2 while just
        // one entry follows.
        if (std::string(c.what).starts_with("more")) bytes[3] = 2;
        LuaFileBlock block;
        EXPECT_ANY_THROW(block.Setup("b", bytes)) << c.what;
    }
}

}  // namespace
