/*
 * Sets up a world in which MassLoader opens bundles through a recorder around the real LoaderAb,
 * so tests can check which names were opened and in what order.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ResWorld.h"
#include "resources/Loader/Base/Items/LoaderAb.h"
#include "resources/Loader/Vo/LoaderVo.h"

namespace restest {

// The bundle loader itself, with the names it was asked to open written down in order.
struct RecordingLoader : Qy::Loader::ILoader {
    void Load(const std::shared_ptr<Qy::Loader::LoaderVo>& loaderVo, Complete callBack, Error loadError) override {
        // Noted before the open starts, so a bundle that fails to open is listed too.
        opened.push_back(loaderVo->abName);
        real.Load(loaderVo, std::move(callBack), std::move(loadError));
    }
    Qy::Loader::LoaderAb real;
    std::vector<std::string> opened;
};

class LoaderWorld : public ResWorld {
protected:
    void SetUp() override {
        ResWorld::SetUp();
        // A new recorder per test keeps names opened by an earlier test out of Opened().
        recorder = std::make_shared<RecordingLoader>();
        Qy::Loader::MassLoader::loader = recorder;
    }

    const std::vector<std::string>& Opened() const { return recorder->opened; }
    bool Idle() const { return !Qy::Loader::MassLoader::HasActiveLoads(); }
    void RunUntilIdle() { ASSERT_TRUE(h.RunUntil([this] { return Idle(); })); }

    std::shared_ptr<RecordingLoader> recorder;
};

}  // namespace restest
