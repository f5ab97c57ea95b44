/*
 * Runs the preload of PreloadResMgr against list files, bundles and script blocks written to disk,
 * and checks the order of reports, of opened bundles and of log lines. A test writes a JSON list
 * and the files it names, then Start records the callbacks in events and RunUntilComplete pumps
 * the engine until "complete" is the last entry. The manager, the bundle pool, the SystemConfig
 * switches and the record of opened bundles are shared state, so a test that preloads more than
 * once has to clear what would hide the second run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LoaderWorld.h"
#include "engine/assets/TextAsset.h"
#include "engine/testing/HttpServer.h"
#include "engine/testing/TempDir.h"
#include "resources/Loader/Preload/PreloadResMgr.h"

namespace {

using Qy::PreloadResMgr;
using Qy::SystemConfig;
using Qy::Loader::LoadType;
using Qy::Loader::ResPool;
using restest::LoaderWorld;
using Strings = std::vector<std::string>;

class Preload : public LoaderWorld {
protected:
    // Every test begins with a new manager and both switches on, so lists name bundles for
    // resources and scripts alike. A test that wants the developer setup turns the switches off
    // before Start, as the base set-up has already run.
    void SetUp() override {
        LoaderWorld::SetUp();
        Qy::Single<PreloadResMgr>::DestroyInstance();
        SystemConfig::IsResFromAB = true;
        SystemConfig::IsLuaFromAb = true;
    }
    void TearDown() override {
        // The callbacks given by Start capture this fixture, so the manager goes before the
        // fixture does; a preload still running could otherwise write into a destroyed events
        // list.
        Qy::Single<PreloadResMgr>::DestroyInstance();
        LoaderWorld::TearDown();
    }

    static PreloadResMgr& Mgr() { return PreloadResMgr::Instance(); }
    // The script type's folder is part of the bundle name. It is asked for at each call, so the
    // result follows the current configuration.
    static std::string Lua(const std::string& name) { return SystemConfig::GetLuaType() + "/" + name + ".ab"; }

    // Creates the parent folders first, since an ofstream does not. The temporary stream closes at
    // the end of its statement, so the file is complete on return, and binary mode keeps the bytes
    // exactly as given.
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteList(const std::string& json) const { WriteFile(PackOut() / "config/preload.json", json); }

    // Starts the preload, writing down "loaded/total" for each report and "complete".
    void Start() {
        // Clearing has to come before StartPreload: when everything is pooled the reports arrive
        // inside that call, and a later clear would drop them.
        events.clear();
        Mgr().StartPreload([this] { events.push_back("complete"); },
                           [this](int32_t loaded, int32_t total) {
                               events.push_back(std::to_string(loaded) + "/" + std::to_string(total));
                           });
    }
    // Looks at the last entry only, so a report that came after "complete" would make this false
    // again. The empty test guards back().
    bool Completed() const { return !events.empty() && events.back() == "complete"; }
    // Web requests run in real time: frames are not a bound for them, the wall clock is.
    void RunUntilComplete() {
        ASSERT_TRUE(h.RunUntil([this] { return Completed(); }));
    }
    // Being pooled is not enough: a bundle loaded with another load type gives false, and so does
    // a name the pool does not hold.
    static bool Kept(const std::string& name) {
        auto vo = ResPool::GetAsset(name);
        return vo && vo->GetLoadType() == LoadType::KEEP;
    }

    Strings events;
};

// "UI/A" has to open as "ui/a.ab", so names are lowered and given the suffix. The total is 3 ui
// names plus 2 lua names, and the empty arrays add nothing.
TEST_F(Preload, LoadsAndKeepsEveryListedBundleReportingEachOne) {
    WriteList(R"({"ui": ["UI/A", "ui/b", "ui/c"], "shader": [], "effects": [], "lua": ["lua", "modules_x"]})");
    for (const std::string name : {"ui/a.ab", "ui/b.ab", "ui/c.ab"}) WriteText(name);
    for (const std::string name : {"lua", "modules_x"}) WriteText(Lua(name));

    Start();
    RunUntilComplete();
    EXPECT_EQ(events, (Strings{"1/5", "2/5", "3/5", "4/5", "5/5", "complete"}));
    EXPECT_EQ(Opened(), (Strings{"ui/a.ab", "ui/b.ab", "ui/c.ab", Lua("lua"), Lua("modules_x")}));
    for (const std::string& name : Opened()) EXPECT_TRUE(Kept(name)) << name;
    // Script bundles count as bundles, hence 3 + 2 = 5 here, while luaCount stands for script
    // blocks, of which this run has none.
    EXPECT_EQ(Mgr().abCount, 5);
    EXPECT_EQ(Mgr().luaCount, 0);
    EXPECT_TRUE(Logged(engine::LogType::Log, "StartPreload"));
    EXPECT_TRUE(Logged(engine::LogType::Log, "preloadPath = " + (PackOut() / "config/preload.json").string()));
    // Script bundles go to the pool, not to the table of script blocks.
    EXPECT_FALSE(Mgr().GetLuaData("lua"));

    // A reload finds everything pooled: it completes within the call and counts from one again.
    Start();
    EXPECT_EQ(events, (Strings{"1/5", "2/5", "3/5", "4/5", "5/5", "complete"}));
    // The record was not cleared before the second Start, so a size of still 5 means that no
    // bundle was opened twice.
    EXPECT_EQ(Opened().size(), 5u);
}

// The list writes its keys as lua, effects, shader, ui, yet bundles are expected as ui, shader,
// effects, lua: the loading order is fixed and does not follow the JSON. IsResFromAB governs the
// first three groups and IsLuaFromAb the last.
TEST_F(Preload, TheSwitchesChooseWhichNamesAreLoaded) {
    struct Case {
        bool res, lua;
        Strings opened;
    };
    const std::vector<Case> cases = {
        {true, false, {"ui/a.ab", "shaders/s.ab", "effects/e.ab"}},
        {false, true, {Lua("lua")}},
        {true, true, {"ui/a.ab", "shaders/s.ab", "effects/e.ab", Lua("lua")}},
    };
    WriteList(R"({"lua": ["lua"], "effects": ["effects/e"], "shader": ["shaders/s"], "ui": ["ui/a"]})");
    for (const std::string name : {"ui/a.ab", "shaders/s.ab", "effects/e.ab"}) WriteText(name);
    WriteText(Lua("lua"));
    for (const Case& c : cases) {
        // Without an empty pool the later cases would find their bundles loaded and open nothing,
        // and without a cleared record the names of earlier cases would be counted again.
        ResPool::Reset();
        recorder->opened.clear();
        SystemConfig::IsResFromAB = c.res;
        SystemConfig::IsLuaFromAb = c.lua;
        Start();
        RunUntilComplete();
        EXPECT_EQ(Opened(), c.opened) << c.res << c.lua;
        EXPECT_EQ(events.size(), c.opened.size() + 1) << c.res << c.lua;
        // The entry before "complete" is the last report. With resources only, three bundles give
        // four events and this one is "3/3".
        EXPECT_EQ(events.end()[-2], std::to_string(c.opened.size()) + "/" + std::to_string(c.opened.size()));
    }
}

TEST_F(Preload, ReadsTheDownloadedListBeforeThePackagedOne) {
    WriteFile(Package() / "config/preload.json", R"({"ui": ["ui/packaged"], "shader": [], "effects": [], "lua": []})");
    WriteList(R"({"ui": ["ui/downloaded"], "shader": [], "effects": [], "lua": []})");
    WriteText("ui/packaged.ab");
    WriteText("ui/downloaded.ab");
    Start();
    RunUntilComplete();
    EXPECT_EQ(Opened(), (Strings{"ui/downloaded.ab"}));

    // The pool can stay as it is, because the first run did not open ui/packaged.ab; it still has
    // to be opened now.
    std::filesystem::remove(PackOut() / "config/preload.json");
    recorder->opened.clear();
    Start();
    RunUntilComplete();
    EXPECT_EQ(Opened(), (Strings{"ui/packaged.ab"}));
    EXPECT_TRUE(Logged(engine::LogType::Log, "preloadPath = " + SystemConfig::ResPathPackIn + "/config/preload.json"));
}

// The template names four bundles but only the two under "ui" are loaded and counted, so the total
// is 2. The missing "effects" key does no harm here.
TEST_F(Preload, WithoutBundlesTheDeveloperTemplateListsTheUIOnly) {
    SystemConfig::IsResFromAB = false;
    SystemConfig::IsLuaFromAb = false;
    engine::testing::TempDir dev;
    // The stored path ends in a slash, and the path expected in the log below has just one between
    // folder and file.
    SystemConfig::SaveExtCfg("ResPath", dev.Str() + "/");
    WriteFile(dev.Path() / "pf_common/preload_template.json",
              R"({"ui": ["ui/a", "ui/b"], "shader": ["shaders/s"], "lua": ["lua"]})");
    WriteText("ui/a.ab");
    WriteText("ui/b.ab");

    Start();
    RunUntilComplete();
    EXPECT_EQ(Opened(), (Strings{"ui/a.ab", "ui/b.ab"}));
    EXPECT_EQ(events, (Strings{"1/2", "2/2", "complete"}));
    EXPECT_TRUE(Logged(engine::LogType::Log, "preloadPath = " + dev.Str() + "/pf_common/preload_template.json"));
}

TEST_F(Preload, ScriptBlocksAreReadByFileAndByWebRequestAfterTheUI) {
    SystemConfig::IsResFromAB = false;
    SystemConfig::IsLuaFromAb = false;
    engine::testing::TempDir dev;
    SystemConfig::SaveExtCfg("ResPath", dev.Str() + "/");
    WriteFile(dev.Path() / "pf_common/preload_template.json", R"({"ui": ["ui/a"]})");
    WriteText("ui/a.ab");

    // Downloaded blocks are files; the others come from the package, here a web address.
    WriteFile(PackOut() / "blocks/local.bytes", "local bytes");
    engine::testing::HttpServer server;
    // The address is served in lower case although the block is listed as "Blocks/Remote.bytes":
    // the request path is lowered, while GetLuaData still finds the bytes under the listed
    // spelling.
    server.ServeBytes("/pkg/blocks/remote.bytes", std::string("remote bytes"));
    // 203 is a success status that carries a body, so this block tells a strict test for 200 from
    // a test for any success.
    server.Handle("GET", "/pkg/blocks/partial.bytes", [](const engine::testing::HttpRequestRecord&) {
        return engine::testing::HttpReply{203, {}, "not quite"};
    });
    SystemConfig::ResPathPackIn = server.Url("/pkg");

    // One block on disk, one served well, one answered with 203 and one the server has no route
    // for. With the single ui bundle this makes a total of 5.
    Mgr().luaList = {"blocks/local.bytes", "Blocks/Remote.bytes", "blocks/partial.bytes", "blocks/gone.bytes"};
    Start();
    RunUntilComplete();
    // Blocks that failed are counted as loaded too. If they were not, the count would stop at 3/5
    // and "complete" would never come.
    EXPECT_EQ(events, (Strings{"1/5", "2/5", "3/5", "4/5", "5/5", "complete"}));
    // The run uses up the list, so a later preload reads no blocks unless the names are set again.
    EXPECT_TRUE(Mgr().luaList.empty());
    EXPECT_TRUE(Logged(engine::LogType::Log, "LuaLoad:" + (PackOut() / "blocks/local.bytes").string()));
    EXPECT_TRUE(Logged(engine::LogType::Log, "LuaLoad:" + server.Url("/pkg/blocks/remote.bytes")));
    // Only a 200 answer counts; the others are reported and stored as nothing.
    EXPECT_TRUE(Logged(engine::LogType::Error, "LuaLoad failed: " + server.Url("/pkg/blocks/partial.bytes")));
    EXPECT_TRUE(Logged(engine::LogType::Error, "LuaLoad failed: " + server.Url("/pkg/blocks/gone.bytes")));

    // Shows an absent value as "<null>", which keeps it apart from a block that is present but
    // empty.
    auto text = [](const std::optional<std::vector<uint8_t>>& bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<null>");
    };
    EXPECT_EQ(text(Mgr().GetLuaData("blocks/local.bytes")), "local bytes");
    EXPECT_EQ(text(Mgr().GetLuaData("Blocks/Remote.bytes")), "remote bytes");
    // Given up once returned.
    EXPECT_EQ(text(Mgr().GetLuaData("blocks/local.bytes")), "<null>");
    EXPECT_EQ(text(Mgr().GetLuaData("blocks/partial.bytes")), "<null>");
    EXPECT_EQ(text(Mgr().GetLuaData("blocks/gone.bytes")), "<null>");
    EXPECT_EQ(text(Mgr().GetLuaData("never stored")), "<null>");
}

// A list that cannot be read as an object preloads nothing, but a fault within the object costs
// only the faulty part: the remaining names are still loaded. Both ways "complete" must arrive, or
// whoever waits for the preload would hang.
TEST_F(Preload, AMissingOrIncompleteListIsReportedAndStillCompletes) {
    struct Case {
        std::string what;
        std::string list;  // "" writes no file
        Strings errors;
        Strings opened;
    };
    // In the fourth case "effects" is a string, which is reported just like an absent key. In the
    // last case the number 7 is passed over and "ui/a" beside it still opens.
    const std::vector<Case> cases = {
        {"no list", "", {"preload list is missing or no JSON object, nothing preloaded"}, {}},
        {"not JSON", "{ui", {"preload list is missing or no JSON object, nothing preloaded"}, {}},
        {"not an object", R"(["ui/a"])", {"preload list is missing or no JSON object"}, {}},
        {"keys missing",
         R"({"ui": ["ui/a"], "effects": "effects/e"})",
         {"preload list has no array \"shader\"", "preload list has no array \"effects\"",
          "preload list has no array \"lua\""},
         {"ui/a.ab"}},
        {"a name that is no text",
         R"({"ui": ["ui/a", 7], "shader": [], "effects": [], "lua": []})",
         {"preload list \"ui\" holds a value that is no name: 7"},
         {"ui/a.ab"}},
    };
    WriteText("ui/a.ab");
    for (const Case& c : cases) {
        // Removing a file that is not there only returns false, so the first case needs no check.
        // Later cases must not read the list of the one before.
        std::filesystem::remove(PackOut() / "config/preload.json");
        if (!c.list.empty()) WriteList(c.list);
        ResPool::Reset();
        recorder->opened.clear();
        // Several cases expect the same message, so an error left from an earlier case would
        // satisfy a later one.
        h.Console().Clear();
        Start();
        RunUntilComplete();
        EXPECT_EQ(Opened(), c.opened) << c.what;
        for (const std::string& error : c.errors) EXPECT_TRUE(Logged(engine::LogType::Error, error)) << c.what;
    }
}

// Two kinds of failure are mixed with good bundles: ui/missing.ab has no file at all, and the
// corrupt script bundle has a file whose content is no bundle. Both still advance the count, so
// four names give "4/4".
TEST_F(Preload, BundlesThatDoNotOpenAreSkippedAndNamedOnceAtTheEnd) {
    WriteList(R"({"ui": ["ui/good", "ui/missing"], "shader": [], "effects": [], "lua": ["corrupt", "lua"]})");
    Write(engine::testing::BundleFixture("ui/good.ab").AddText("good", "good text"));
    WriteText(Lua("lua"));
    WriteFile(PackOut() / Lua("corrupt"), "not a bundle");

    Start();
    RunUntilComplete();
    // A few frames more, so that a late report or a second "complete" would show in events.
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(events, (Strings{"1/4", "2/4", "3/4", "4/4", "complete"}));
    EXPECT_TRUE(Kept("ui/good.ab"));
    EXPECT_TRUE(Kept(Lua("lua")));
    auto good = ResPool::GetAsset("ui/good.ab")->GetMainObject<engine::TextAsset>();
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Text(), "good text");
    EXPECT_FALSE(Pooled("ui/missing.ab"));
    EXPECT_FALSE(Pooled(Lua("corrupt")));
    EXPECT_TRUE(Logged(engine::LogType::Error,
                       "preload: bundles that did not load, skipped: ui/missing.ab, " + Lua("corrupt")));

    // A preload where everything opens names nothing.
    std::filesystem::remove(PackOut() / "config/preload.json");
    WriteList(R"({"ui": ["ui/good"], "shader": [], "effects": [], "lua": []})");
    h.Console().Clear();
    Start();
    RunUntilComplete();
    EXPECT_FALSE(Logged(engine::LogType::Error, "preload: bundles that did not load"));
}

// Covers the two ways a running preload loses its callbacks: another StartPreload on the same
// manager, and the end of the manager itself.
TEST_F(Preload, AReplacedOrDestroyedPreloadCallsNothingMore) {
    WriteList(R"({"ui": ["ui/a", "ui/b"], "shader": [], "effects": [], "lua": []})");
    WriteText("ui/a.ab");
    WriteText("ui/b.ab");
    // Opening has to take several frames, so that the first preload is still under way when the
    // second replaces it.
    engine::AssetBundle::SetAsyncFrames(3);

    int first = 0;
    Mgr().StartPreload([&first] { ++first; }, [&first](int32_t, int32_t) { ++first; });
    Start();
    RunUntilComplete();
    EXPECT_EQ(first, 0);
    // The second run asks for the bundles the first had begun to load, and still reports each of
    // them from 1/2 upwards.
    EXPECT_EQ(events, (Strings{"1/2", "2/2", "complete"}));

    // With the bundles still pooled the next preload would finish inside StartPreload and call
    // back before the manager could be destroyed.
    ResPool::Reset();
    int destroyed = 0;
    Mgr().StartPreload([&destroyed] { ++destroyed; }, [&destroyed](int32_t, int32_t) { ++destroyed; });
    Qy::Single<PreloadResMgr>::DestroyInstance();
    RunUntilIdle();
    EXPECT_EQ(destroyed, 0);
    // Only the callbacks end with the manager; a bundle load already begun runs on and reaches the
    // pool.
    EXPECT_TRUE(Pooled("ui/a.ab"));
}

}  // namespace
