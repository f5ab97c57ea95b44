/*
 * Builds manifest bundles and checks what DependMgr answers about bundle dependencies, then checks
 * which folder LoaderUtil picks for a path. The Manifest tests run on the ResWorld fixture under
 * another name: they load a manifest and query the static DependMgr, whose manifest pointer stays
 * null when loading is refused or fails. The LoaderUtil test sets up its own harness and system
 * configuration.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResWorld.h"
#include "foundation/Util/FileUtil.h"
#include "resources/Loader/LoaderUtil.h"

namespace {

using Qy::Loader::DependMgr;
using Qy::Loader::LoaderUtil;
using restest::ResWorld;
using Strings = std::vector<std::string>;

using Manifest = ResWorld;

TEST_F(Manifest, ListsDependenciesNearestFirst) {
    LoadManifest({{"ui/a.ab", {"ui/b.ab", "common.ab"}}, {"ui/b.ab", {"common.ab", "fonts/f.ab"}},
                  {"common.ab", {}}, {"fonts/f.ab", {}}});
    ASSERT_TRUE(DependMgr::manifest);
    // Asked in mixed case, although the manifest lists the name in lower case.
    EXPECT_EQ(DependMgr::GetDirectDependencies("UI/A.ab"), (Strings{"ui/b.ab", "common.ab"}));
    // Direct dependencies come first, then fonts/f.ab, which is reached only through ui/b.ab.
    // common.ab is named by both bundles but listed once.
    EXPECT_EQ(DependMgr::GetAllDependencies("ui/a.ab"), (Strings{"ui/b.ab", "common.ab", "fonts/f.ab"}));
    EXPECT_EQ(DependMgr::GetAllAssetBundles().size(), 4u);
    EXPECT_TRUE(DependMgr::GetAllDependencies("unknown.ab").empty());
    // The manifest outlives its file, which is closed again.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(Manifest, ACycleIsRefusedNamingItsBundles) {
    // The cycle text is the loop alone, with its first bundle repeated at the end. In the second
    // case x.ab leads to y.ab, which depends on itself, so x.ab is not named; in the third, top.ab
    // is left out likewise.
    struct Case {
        std::map<std::string, std::vector<std::string>> deps;
        std::string cycle;
    };
    const std::vector<Case> cases = {
        {{{"a.ab", {"b.ab"}}, {"b.ab", {"c.ab"}}, {"c.ab", {"a.ab"}}}, "a.ab -> b.ab -> c.ab -> a.ab"},
        {{{"x.ab", {"ok.ab", "y.ab"}}, {"ok.ab", {}}, {"y.ab", {"y.ab"}}}, "y.ab -> y.ab"},
        {{{"m.ab", {"n.ab"}}, {"n.ab", {"m.ab"}}, {"top.ab", {"m.ab"}}}, "m.ab -> n.ab -> m.ab"},
    };
    for (const Case& c : cases) {
        h.Console().Clear();
        LoadManifest(c.deps);
        EXPECT_FALSE(DependMgr::manifest) << c.cycle;
        EXPECT_TRUE(Logged(engine::LogType::Error, c.cycle)) << c.cycle;
        // In the first case a.ab does have dependencies, so an empty list shows that nothing of
        // the refused manifest is used.
        EXPECT_TRUE(DependMgr::GetAllDependencies("a.ab").empty());
    }
    // A diamond shares a bundle without a cycle.
    LoadManifest({{"top.ab", {"l.ab", "r.ab"}}, {"l.ab", {"base.ab"}}, {"r.ab", {"base.ab"}}, {"base.ab", {}}});
    // base.ab is reached through both l.ab and r.ab, but no path returns to its own start. It also
    // shows that a refused manifest doesn't block a later one.
    EXPECT_TRUE(DependMgr::manifest);
}

TEST_F(Manifest, CallbackRunsWithoutTheFileOrItsAsset) {
    InitManifest();
    EXPECT_FALSE(DependMgr::manifest);
    EXPECT_TRUE(Logged(engine::LogType::Error, "can not found res.ab"));

    // Now the bundle opens but has no manifest asset, which gives a different message from a
    // missing file.
    Write(engine::testing::BundleFixture("res.ab").AddText("Other", "x"));
    InitManifest();
    EXPECT_FALSE(DependMgr::manifest);
    EXPECT_TRUE(Logged(engine::LogType::Error, "can not found AssetBundleManifest"));
}

TEST_F(Manifest, NonBundleBuildsCallBackAtOnce) {
    Qy::SystemConfig::IsResFromAB = false;
    bool done = false;
    DependMgr::Init([&done] { done = true; });
    // The flag is global, so it is restored before the check. No frame is stepped in between: the
    // callback must have run inside Init.
    Qy::SystemConfig::IsResFromAB = true;
    EXPECT_TRUE(done);
}

TEST_F(Manifest, IsReadFromThePackageWhenNotDownloaded) {
    // Nothing is written to the downloaded folder, so the manifest can only come from the package.
    engine::testing::WriteManifestBundle(Package(), {{"ui/a.ab", {"common.ab"}}, {"common.ab", {}}});
    InitManifest();
    ASSERT_TRUE(DependMgr::manifest);
    EXPECT_EQ(DependMgr::GetAllDependencies("ui/a.ab"), Strings{"common.ab"});
}

TEST(LoaderUtil, PrefersThePackOutFolderThenThePackage) {
    engine::testing::Harness h;
    Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
    const std::string packOut = Qy::SystemConfig::ResPathPackOut;
    const std::string packIn = Qy::SystemConfig::ResPathPackIn;
    ASSERT_TRUE(packIn.starts_with("jar:file://"));  // the emulated Android device addresses its package so

    std::filesystem::create_directories(packOut + "/ui");
    // The content is no real bundle; for choosing a path it is enough that the file exists.
    std::ofstream(packOut + "/ui/here.ab") << "x";
    EXPECT_EQ(LoaderUtil::GetPriorityPath("UI/Here.ab", true, false), packOut + "/ui/here.ab");
    // With the second argument false the downloaded file is passed over although it exists, and
    // the name keeps its case; the downloaded path above is in lower case.
    EXPECT_EQ(LoaderUtil::GetPriorityPath("UI/Here.ab", false, false), packIn + "/UI/Here.ab");
    // No such file was written to the package either, so the packaged path is returned without
    // proof that it exists.
    EXPECT_EQ(LoaderUtil::GetPriorityPath("ui/gone.ab", true, false), packIn + "/ui/gone.ab");
    // Turns the jar address into the plain folder path behind it.
    EXPECT_EQ(Qy::FileUtil::ResolvePackagedPath(packIn + "/ui/gone.ab"),
              engine::Application::StreamingAssetsPath() + "/ui/gone.ab");
    EXPECT_EQ(LoaderUtil::GetPriorityPath("ui/gone.ab", true, true), "");  // no remote store installed
}

}  // namespace
