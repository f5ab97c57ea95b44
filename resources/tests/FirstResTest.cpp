/*
 * Checks FirstResMgr, which loads a fixed list of bundles and indexes their assets by name, and
 * FirstResUtil, which writes bundle names to a numbered list on disk. Both keep state beyond a
 * single test, a singleton with a static path list in one case and static writer state in the
 * other, so each fixture resets it before and after. Manager loads finish over several frames: the
 * tests start one, step the harness and look at the callback, the index and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ResWorld.h"
#include "engine/assets/TextAsset.h"
#include "engine/testing/TestImages.h"
#include "resources/Loader/Preload/FirstResMgr.h"
#include "resources/Loader/Preload/FirstResUtil.h"

namespace {

using Qy::FirstResMgr;
using Qy::FirstResUtil;
using restest::ResWorld;
using Strings = std::vector<std::string>;

// The braces matter: the inner pair makes the child an object, and the outer one makes children a
// list.
nlohmann::ordered_json PanelTemplate() { return {{"name", "Panel"}, {"children", {{{"name", "Title"}}}}}; }

class FirstRes : public ResWorld {
protected:
    void SetUp() override {
        ResWorld::SetUp();
        // Drops a manager left by an earlier test. One that had already indexed its assets would
        // call back at once and read none of the new files.
        Qy::Single<FirstResMgr>::DestroyInstance();
        // Two paths, so that load order and replacement can be seen; TearDown puts the single
        // default path back.
        FirstResMgr::FirstResAbPaths = {"font/font.ab", "first/extra.ab"};
    }
    void TearDown() override {
        Qy::Single<FirstResMgr>::DestroyInstance();
        FirstResMgr::FirstResAbPaths = {"font/font.ab"};
        ResWorld::TearDown();
    }

    // Fetches the instance on each call, so no reference outlives DestroyInstance.
    static FirstResMgr& Mgr() { return FirstResMgr::Instance(); }

    // font.ab from the package; extra.ab downloaded, beside an older packaged copy that must not be read.
    void WriteBundles() const {
        // "Title" is in both bundles, while "Logo" is only here and "Panel" only in extra.ab. That
        // makes four assets under three names.
        engine::testing::BundleFixture("font/font.ab")
            .AddText("Title", "from font")
            .AddTexture("Logo", engine::testing::EncodePng(1, 1, {9, 9, 9, 255}))
            .WriteTo(Package());
        engine::testing::BundleFixture("first/extra.ab").AddText("Title", "old packaged").WriteTo(Package());
        engine::testing::BundleFixture("first/extra.ab")
            .AddText("Title", "from extra")
            .AddTemplate("Panel", PanelTemplate())
            .WriteTo(PackOut());
    }
    void Load() {
        bool done = false;
        Mgr().LoadFirstRes([&done] { done = true; });
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_TRUE(h.RunUntil([&done] { return done; }));
    }
    Strings LoadedNames() const {
        Strings names;
        for (const auto& bundle : Mgr().loadAb) names.push_back(bundle->Name());
        return names;
    }
    // Gives a readable mismatch for a missing asset instead of dereferencing null.
    static std::string TextOf(const std::shared_ptr<engine::TextAsset>& text) { return text ? text->Text() : "<null>"; }
};

TEST_F(FirstRes, LoadsTheBundlesInOrderAndALaterAssetReplacesAnEarlierOne) {
    WriteBundles();
    Load();
    EXPECT_EQ(LoadedNames(), (Strings{"font/font.ab", "first/extra.ab"}));
    EXPECT_TRUE(Logged(engine::LogType::Log, "ab加载成功：font/font.ab"));
    EXPECT_TRUE(Logged(engine::LogType::Log, "ab加载成功：first/extra.ab"));
    // The index counts names, not assets: the second "Title" took the place of the first.
    EXPECT_EQ(Mgr().objMaps.size(), 3u);

    EXPECT_EQ(TextOf(Mgr().GetRes<engine::TextAsset>("Title")), "from extra");
    ASSERT_TRUE(Mgr().GetTexture("Logo"));
    EXPECT_EQ(Mgr().GetTexture("Logo")->Width(), 1);
    // Present but of another type: null without an error.
    h.Console().Clear();
    EXPECT_FALSE(Mgr().GetRes<engine::Texture2D>("Title"));
    EXPECT_FALSE(Mgr().GetInstance("Title"));
    EXPECT_FALSE(Logged(engine::LogType::Error, "找不到首包资源"));

    engine::GameObject* panel = Mgr().GetInstance("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Name(), "Panel(Clone)");
    // Each call makes a new clone, so two panels are never the same object.
    EXPECT_NE(Mgr().GetInstance("Panel"), panel);

    // Indexed already: the callback runs within the call and nothing is opened again.
    bool again = false;
    Mgr().LoadFirstRes([&again] { again = true; });
    EXPECT_TRUE(again);
    // Still the two bundles of the first load.
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
}

TEST_F(FirstRes, AMissingNameIsLoggedAndGivesNull) {
    WriteBundles();
    Load();
    EXPECT_FALSE(Mgr().GetRes<engine::Asset>("Nope"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "找不到首包资源：Nope"));
    h.Console().Clear();
    EXPECT_FALSE(Mgr().GetTexture("Missing"));
    EXPECT_FALSE(Mgr().GetInstance("Gone"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "找不到首包资源：Missing"));
    EXPECT_TRUE(Logged(engine::LogType::Error, "找不到首包资源：Gone"));
}

TEST_F(FirstRes, ABundleThatFailsStopsTheChain) {
    // font.ab is left out although it comes first in the list, so the chain breaks before it
    // reaches this good bundle.
    engine::testing::BundleFixture("first/extra.ab").AddText("Title", "extra").WriteTo(PackOut());
    bool done = false;
    Mgr().LoadFirstRes([&done] { done = true; });
    // Steps a fixed ten frames rather than waiting for the callback, which must not come.
    h.Step(1.0f / 60, 10);
    EXPECT_FALSE(done);
    EXPECT_TRUE(Logged(engine::LogType::Error, "ab加载失败：font/font.ab"));
    EXPECT_TRUE(Mgr().loadAb.empty());
    EXPECT_TRUE(Mgr().objMaps.empty());
    EXPECT_FALSE(engine::AssetBundle::FindLoaded("first/extra.ab"));
}

TEST_F(FirstRes, UnloadingKeepsTheLoadedAssetsAndDisposeDestroysTheHeavyOnes) {
    WriteBundles();
    Load();
    // Copies the shared pointers, because UnloadAb empties the manager's list and the bundles are
    // checked afterwards.
    std::vector<std::shared_ptr<engine::AssetBundle>> bundles = Mgr().loadAb;
    Mgr().UnloadAb();
    EXPECT_TRUE(Mgr().loadAb.empty());
    // The bundles close one frame later.
    for (const auto& bundle : bundles) EXPECT_TRUE(bundle->IsLoaded());
    h.Step();
    for (const auto& bundle : bundles) EXPECT_FALSE(bundle->IsLoaded());

    // Asked for after the bundles have closed, so the answer comes from the index. Holding the
    // pointer also lets the test ask about the texture after Dispose.
    std::shared_ptr<engine::Texture2D> logo = Mgr().GetTexture("Logo");
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->IsDestroyed());
    EXPECT_EQ(TextOf(Mgr().GetRes<engine::TextAsset>("Title")), "from extra");
    EXPECT_TRUE(Mgr().GetInstance("Panel"));

    Mgr().Dispose();
    EXPECT_TRUE(logo->IsDestroyed());
    // The lookup still finds "Title" after Dispose: the text asset is spared while the texture is
    // destroyed.
    EXPECT_FALSE(Mgr().GetRes<engine::TextAsset>("Title")->IsDestroyed());
}

TEST_F(FirstRes, ADestroyedManagerIgnoresItsLoadsInFlight) {
    WriteBundles();
    bool done = false;
    Mgr().LoadFirstRes([&done] { done = true; });
    // Destroys the manager before any frame has run, with its load still pending. The steps that
    // follow let that load finish with no manager to report to.
    Qy::Single<FirstResMgr>::DestroyInstance();
    h.Step(1.0f / 60, 10);
    EXPECT_FALSE(done);
}

class FirstResWriter : public ResWorld {
protected:
    void SetUp() override {
        ResWorld::SetUp();
        // The next write is a first use.
        FirstResUtil::Release();
        // The switch is static and one test turns it off, so it is set on both sides of each test.
        FirstResUtil::isEnable = true;
    }
    void TearDown() override {
        FirstResUtil::Release();
        FirstResUtil::isEnable = true;
        ResWorld::TearDown();
    }
    // Reads the file through a stream of its own, so it sees only what has reached the disk.
    // Binary mode keeps line ends as written.
    static std::string FileText() {
        std::ifstream in(FirstResUtil::FilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FirstResWriter, WritesEachNameOnceInTheLineFormat) {
    EXPECT_EQ(FirstResUtil::FilePath(), h.PersistentPath() + "/firstResJson/firstRes.json");
    // A file of an earlier run is started again.
    std::filesystem::create_directories(std::filesystem::path(FirstResUtil::FilePath()).parent_path());
    // This line must be gone from the text compared below: the first write replaces the file
    // instead of adding to it.
    std::ofstream(FirstResUtil::FilePath()) << "\"old.ab\" :0,\n";

    FirstResUtil::Write("ui/a.ab");
    FirstResUtil::Write("ui/b.ab");
    // A repeat adds no line and uses up no number, so the file ends at ui/b.ab with 1.
    FirstResUtil::Write("ui/a.ab");
    // Each line is on disk as soon as it is written.
    EXPECT_EQ(FileText(), "\"ui/a.ab\" :0,\n\"ui/b.ab\" :1,\n");

    FirstResUtil::isEnable = false;
    // Dropped while the writer is off, and without taking a number: ui/d.ab gets 2, not 3.
    FirstResUtil::Write("ui/c.ab");
    FirstResUtil::isEnable = true;
    FirstResUtil::Write("ui/d.ab");
    FirstResUtil::Release();
    EXPECT_EQ(FileText(), "\"ui/a.ab\" :0,\n\"ui/b.ab\" :1,\n\"ui/d.ab\" :2,\n");
    // Read after Release, which closes the file but leaves the count as it was.
    EXPECT_EQ(FirstResUtil::num, 3);
}

TEST_F(FirstResWriter, WritersOnSeveralThreadsWriteEachNameOnce) {
    constexpr int kThreads = 4;
    constexpr int kNames = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            // Every thread writes the same names, so 4 times 50 calls must leave 50 lines.
            for (int i = 0; i < kNames; ++i) FirstResUtil::Write("ui/n" + std::to_string(i) + ".ab");
        });
    }
    // All writers must be done before Release closes the file they share.
    for (std::thread& thread : threads) thread.join();
    FirstResUtil::Release();

    std::istringstream lines(FileText());
    std::set<std::string> names;
    std::set<int> numbers;
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        const size_t colon = line.find(" :");
        ASSERT_NE(colon, std::string::npos) << line;
        names.insert(line.substr(0, colon));
        // stoi stops at the comma, so the ending " :12," gives 12.
        numbers.insert(std::stoi(line.substr(colon + 2)));
        EXPECT_EQ(line.back(), ',') << line;
    }
    // The line count is checked apart from the sets, because a set would swallow a line written
    // twice.
    EXPECT_EQ(count, kNames);
    EXPECT_EQ(names.size(), static_cast<size_t>(kNames));
    EXPECT_EQ(numbers.size(), static_cast<size_t>(kNames));
    // Numbering starts at 0, so 50 different numbers with 49 as the largest leave no gap.
    EXPECT_EQ(*numbers.rbegin(), kNames - 1);
}

}  // namespace
