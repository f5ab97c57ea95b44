#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/core/Routine.h"

namespace Qy::Loader {

// The dependency manifest: the asset "AssetBundleManifest" of the bundle "res.ab". Every list is empty while no
// manifest is held. Main thread only.
class DependMgr {
public:
    static std::shared_ptr<engine::AssetBundleManifest> manifest;

    // In bundle builds opens "res.ab" (pack-out folder first) on the routine host and takes its manifest; a manifest
    // whose dependencies form a cycle is refused. callBack runs in every case, at once in other builds.
    static void Init(std::function<void()> callBack);

    static std::vector<std::string> GetAllAssetBundles();
    // Transitive, nearest first, each once.
    static std::vector<std::string> GetAllDependencies(std::string_view abName);
    static std::vector<std::string> GetDirectDependencies(std::string_view abName);

    // Holds the manifest unless its dependencies form a cycle; then logs the bundles of the cycle, holds none and
    // returns false. The reference counts walk the dependency lists recursively, so a cycle would never end.
    static bool SetManifest(std::shared_ptr<engine::AssetBundleManifest> candidate);

private:
    static engine::Routine InitRoutine(std::function<void()> callBack);
    // The bundles of one cycle, the first repeated at the end; empty when there is none.
    static std::vector<std::string> FindCycle(const engine::AssetBundleManifest& candidate);
};

}  // namespace Qy::Loader
