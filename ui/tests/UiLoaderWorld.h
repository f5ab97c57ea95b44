#pragma once
// The UI world with the real bundle loader and pool behind the agent's hooks, as the game entry
// installs them: bundle files written for the case into the downloaded-resources folder, the
// scheduler ticked once a frame, every path the toolkit asked for written down, and the loader's
// static state put back around every test.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/testing/BundleFixture.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/RemoteResHook.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/tests/UiWorld.h"

namespace uitest {

// The entry object's part: it ticks the scheduler once a frame and hosts the routines.
struct LoopTicker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

class UiLoaderWorld : public UiWorld {
protected:
    void SetUp() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
        ResetLoader();
        host = engine::GameObject::Create("Main")->AddComponent<LoopTicker>();
        Plugins::Scripts::Util::RoutineUtil::Init(host);
        VeskUIAgent::InitLoadProxy(
            [this](const std::string& path, VeskUIAgent::ItemCallBack callBack) {
                textureLoads.push_back(path);
                Qy::Loader::AssetLoader::VeskUILoaderUITexture(path, std::move(callBack));
            },
            [this](const std::string& path, VeskUIAgent::ItemCallBack callBack) {
                templateLoads.push_back(path);
                Qy::Loader::AssetLoader::VeskUILoaderTemplate(path, std::move(callBack));
            });
    }

    void TearDown() override {
        VeskUIAgent::InitLoadProxy(nullptr, nullptr);
        ResetLoader();
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    static void ResetLoader() {
        Qy::Loader::ResPool::Reset();
        Qy::Loader::MassLoader::Dispose();
        Qy::Loader::MassLoader::loader = nullptr;
        Qy::Loader::DependMgr::manifest = nullptr;
        Qy::Loader::RemoteResHook::Install({});
        engine::AssetBundle::SetAsyncFrames(1);
    }

    std::string Write(const engine::testing::BundleFixture& bundle) const {
        return bundle.WriteTo(Qy::SystemConfig::ResPathPackOut);
    }
    static std::shared_ptr<Qy::Loader::AssetVo> Pooled(std::string_view bundle) {
        return Qy::Loader::ResPool::GetAsset(bundle);
    }
    bool Idle() const { return !Qy::Loader::MassLoader::HasActiveLoads(); }
    void RunUntilIdle() {
        ASSERT_TRUE(h.RunUntil([this] { return Idle(); }));
    }

    LoopTicker* host = nullptr;
    std::vector<std::string> textureLoads;
    std::vector<std::string> templateLoads;
};

}  // namespace uitest
