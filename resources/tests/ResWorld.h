#pragma once
// The world the loader tests share: a live engine stepped frame by frame, the scheduler ticked once per frame by
// the entry object's stand-in, bundle files written for the case, and the loader's static state put back around
// every test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/RemoteResHook.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace restest {

// The entry object's part here: it ticks the scheduler once per frame and hosts the routines.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

inline void ResetLoaderState() {
    Qy::Loader::ResPool::Reset();
    Qy::Loader::MassLoader::Dispose();
    Qy::Loader::MassLoader::loader = nullptr;
    Qy::Loader::DependMgr::manifest = nullptr;
    Qy::Loader::RemoteResHook::Install({});
    engine::AssetBundle::SetAsyncFrames(1);
}

// The loader's world around one test, in a live engine: the log, the settings, the loader's state and the
// ticking host the routines run on. Also what the toolkit's loader tests stand on.
inline Ticker* OpenLoaderWorld() {
    Qy::LoopManager::Dispose();
    Assets::Plugins::Scripts::Comlib::GLog::InitLog();
    Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
    ResetLoaderState();
    Ticker* host = engine::GameObject::Create("Main")->AddComponent<Ticker>();
    Plugins::Scripts::Util::RoutineUtil::Init(host);
    return host;
}

inline void CloseLoaderWorld() {
    ResetLoaderState();
    Qy::LoopManager::Dispose();
    Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
}

class ResWorld : public ::testing::Test {
protected:
    void SetUp() override { host = OpenLoaderWorld(); }
    void TearDown() override { CloseLoaderWorld(); }

    // The downloaded-resources folder the loader looks in first.
    std::filesystem::path PackOut() const { return Qy::SystemConfig::ResPathPackOut; }
    // The package's folder as the engine sees it (the loader addresses it as "jar:file://...!/assets").
    std::filesystem::path Package() const { return engine::Application::StreamingAssetsPath(); }

    std::string Write(const engine::testing::BundleFixture& bundle) const { return bundle.WriteTo(PackOut()); }
    std::string WriteText(const std::string& name, const std::string& text = "x") const {
        return Write(engine::testing::BundleFixture(name).AddText(MainName(name), text));
    }
    // The asset a bundle is named after: "ui/login.ab" -> "login".
    static std::string MainName(const std::string& bundle) {
        std::string file = std::filesystem::path(bundle).filename().string();
        return file.substr(0, file.find_last_of('.'));
    }

    // Writes res.ab to the pack-out folder and lets DependMgr read it.
    void LoadManifest(const std::map<std::string, std::vector<std::string>>& dependencies) {
        engine::testing::WriteManifestBundle(PackOut(), dependencies);
        InitManifest();
    }
    void InitManifest() {
        bool done = false;
        Qy::Loader::DependMgr::Init([&done] { done = true; });
        ASSERT_TRUE(h.RunUntil([&done] { return done; }));
    }

    // A handle bound to the bundle file, pooled, as the bundle loader makes it.
    std::shared_ptr<Qy::Loader::AssetVo> Bind(const std::string& name,
                                              Qy::Loader::LoadType type = Qy::Loader::LoadType::DEFAULT) {
        auto bundle = engine::AssetBundle::LoadFromFile(WriteText(name));
        EXPECT_TRUE(bundle) << name;
        auto vo = std::make_shared<Qy::Loader::AssetVo>(name);
        vo->SetLoadType(type);
        vo->BindAssetBundle(bundle);
        Qy::Loader::ResPool::SetAsset(vo);
        return vo;
    }

    static bool Pooled(std::string_view name) { return Qy::Loader::ResPool::GetAsset(name) != nullptr; }
    float Now() const { return engine::Time::RealtimeSinceStartup(); }
    bool Logged(engine::LogType type, std::string_view text) { return h.Console().Contains(type, text); }

    engine::testing::Harness h;
    Ticker* host = nullptr;
};

}  // namespace restest
