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
#include "engine/testing/BundleFixture.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/RemoteResHook.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "resources/tests/ResWorld.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/tests/UiWorld.h"

namespace uitest {

class UiLoaderWorld : public UiWorld {
protected:
    void SetUp() override {
        host = restest::OpenLoaderWorld();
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
        restest::CloseLoaderWorld();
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

    restest::Ticker* host = nullptr;
    std::vector<std::string> textureLoads;
    std::vector<std::string> templateLoads;
};

}  // namespace uitest
