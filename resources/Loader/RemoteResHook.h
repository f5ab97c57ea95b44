#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetBundle.h"

namespace Qy::Loader {

// Where the loader meets the on-demand remote bundles: whether a bundle must be downloaded first, where it lives
// remotely, and its download. The remote-bundle code installs its handlers at start-up; until then every bundle is
// local. Main thread only.
class RemoteResHook {
public:
    using Complete = std::function<void(std::shared_ptr<engine::AssetBundle> bundle)>;
    struct Handlers {
        std::function<bool(const std::string& abName)> checkNeedRemote;
        std::function<std::string(const std::string& resName)> remoteUrl;
        // Fetches and opens the bundle; complete gets null when that fails.
        std::function<void(const std::string& abName, int32_t priority, Complete complete)> load;
    };

    static void Install(Handlers handlers) { Slot() = std::move(handlers); }

    static bool CheckNeedRemote(const std::string& abName) {
        const Handlers& h = Slot();
        return h.checkNeedRemote && h.checkNeedRemote(abName);
    }
    // "" without a handler.
    static std::string GetRemoteUrl(const std::string& resName) {
        const Handlers& h = Slot();
        return h.remoteUrl ? h.remoteUrl(resName) : std::string();
    }
    // Without a handler the download fails at once.
    static void Load(const std::string& abName, int32_t priority, Complete complete) {
        const Handlers& h = Slot();
        if (h.load) {
            h.load(abName, priority, std::move(complete));
        } else if (complete) {
            complete(nullptr);
        }
    }

private:
    static Handlers& Slot() {
        static Handlers handlers;
        return handlers;
    }
};

}  // namespace Qy::Loader
