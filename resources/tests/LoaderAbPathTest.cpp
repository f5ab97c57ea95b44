/*
 * Checks where a bundle is opened from when its file lies in the pack-out folder, in the package,
 * in both or in neither. The tests write bundles whose text tells which place they came from,
 * request them by name, run frames until the scheduler is idle, and then look at the text read
 * back, the pool and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LoaderWorld.h"
#include "engine/assets/TextAsset.h"
#include "resources/Loader/AssetLoader.h"

namespace {

namespace fs = std::filesystem;
using Qy::Loader::AssetLoader;
using Qy::Loader::AssetVo;
using Qy::Loader::ResPool;
using restest::LoaderWorld;
using Handle = std::shared_ptr<AssetVo>;

class BundlePlaces : public LoaderWorld {
protected:
    // The bundle's main text, read through the handle the loader hands back; "" when it failed.
    std::string LoadedText(const std::string& url) {
        std::string text;
        // The callback writes to a local by reference, so the frames below have to run before this
        // function returns.
        AssetLoader::LoadAsset(url, [&text](const Handle& vo) {
            if (auto asset = vo->LoadAsset<engine::TextAsset>(MainName(vo->url))) text = asset->Text();
        });
        RunUntilIdle();
        return text;
    }
};

TEST_F(BundlePlaces, ThePackOutFolderWinsOverThePackageAndTheOpenFallsBackToIt) {
    struct Case {
        const char* label;
        bool inPackOut;
        bool folderInPackOut;  // a folder where the pack-out file would be
        bool inPackage;
        const char* expected;
    };
    const Case cases[] = {
        {"both", true, false, true, "downloaded"},
        {"pack-out only", true, false, false, "downloaded"},
        {"package only", false, false, true, "shipped"},
        {"a folder in the pack-out place", false, true, true, "shipped"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new name per case, ui/place1.ab to ui/place4.ab, keeps a handle pooled by the case
        // before from answering for this one.
        const std::string name = "ui/place" + std::to_string(++n) + ".ab";
        const std::string main = MainName(name);
        if (c.inPackOut) Write(engine::testing::BundleFixture(name).AddText(main, "downloaded"));
        if (c.folderInPackOut) fs::create_directories(PackOut() / name);
        if (c.inPackage) engine::testing::BundleFixture(name).AddText(main, "shipped").WriteTo(Package());
        EXPECT_EQ(LoadedText(name), c.expected);
        ASSERT_TRUE(ResPool::GetAsset(name));
        EXPECT_FALSE(ResPool::GetAsset(name)->IsNil());
    }
}

TEST_F(BundlePlaces, ABundleInNeitherPlaceFailsNamingThePackagesFile) {
    bool completed = false;
    std::string failedName;
    // The record is built by hand so that it can carry an error callback. The name goes in without
    // a suffix and comes back in the error as ui/nowhere.ab.
    auto vo = Qy::Loader::LoaderVo::NewVo("ui/nowhere", [&completed](const Handle&) { completed = true; },
                                          [&failedName](const std::string& name) { failedName = name; });
    Qy::Loader::MassLoader::AddToLoadDepends(vo, Qy::Loader::LoadType::DEFAULT, Qy::Loader::Priority::DEFAULT);
    RunUntilIdle();
    EXPECT_FALSE(completed);
    EXPECT_EQ(failedName, "ui/nowhere.ab");
    EXPECT_FALSE(ResPool::GetAsset("ui/nowhere.ab"));
    EXPECT_TRUE(Logged(engine::LogType::Error, (Package() / "ui/nowhere.ab").string() + " could not be loaded"));
}

}  // namespace
