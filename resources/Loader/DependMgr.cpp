/*
 * Holds the bundle dependency manifest and answers dependency queries from it. Init opens "res.ab"
 * in a routine, and InitRoutine passes the manifest it finds to SetManifest, which lets FindCycle
 * search it before it replaces the held one. The query methods read the shared manifest and give
 * empty lists without it, so they are of use only once the callback of Init has run.
 */
#include "resources/Loader/DependMgr.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "boot/Util/SystemConfig.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/Base/Items/LoaderAb.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

std::shared_ptr<engine::AssetBundleManifest> DependMgr::manifest;

void DependMgr::Init(std::function<void()> callBack) {
    if (!SystemConfig::IsResFromAB) {
        if (callBack) callBack();
        return;
    }
    RoutineUtil::DoRoutine(InitRoutine(std::move(callBack)));
}

// The callback is taken by value, so it lives in the routine's frame across the wait. A bundle
// that does not open, or one without the manifest asset, leaves the manifest held before in place.
engine::Routine DependMgr::InitRoutine(std::function<void()> callBack) {
    const std::string path = FileUtil::ResolvePackagedPath(LoaderAb::GetResUrl("res.ab"));
    auto request = engine::AssetBundle::LoadFromFileAsync(path);
    co_await request;
    if (const std::shared_ptr<engine::AssetBundle>& bundle = request->AssetBundle()) {
        auto found = bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
        // The manifest outlives its file; closing it lets a later Init open "res.ab" again.
        bundle->Unload(false);
        if (found) {
            SetManifest(std::move(found));
        } else {
            engine::Console::Error("can not found AssetBundleManifest");
        }
    } else {
        engine::Console::Error("can not found res.ab");
    }
    // Reached after the failures above as well, so whoever waits for Init is not left hanging.
    if (callBack) callBack();
}

// A null candidate skips the cycle search, clears the held manifest and counts as success.
bool DependMgr::SetManifest(std::shared_ptr<engine::AssetBundleManifest> candidate) {
    if (candidate) {
        const std::vector<std::string> cycle = FindCycle(*candidate);
        if (!cycle.empty()) {
            std::string text;
            for (const std::string& name : cycle) text += (text.empty() ? "" : " -> ") + name;
            GLog::Error("res.ab: the dependencies form a cycle, manifest refused: " + text, false);
            // A refusal also drops the manifest held before, so the queries turn empty rather than
            // answer from the old one.
            manifest = nullptr;
            return false;
        }
    }
    manifest = std::move(candidate);
    return true;
}

std::vector<std::string> DependMgr::FindCycle(const engine::AssetBundleManifest& candidate) {
    enum class Mark { Unseen, OnPath, Done };
    // Keyed by the lower-cased name, so two spellings that differ only in ASCII case are one
    // bundle in the search.
    std::unordered_map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycle;

    // Depth first; a bundle met again while it is still on the path closes a cycle.
    const std::function<bool(const std::string&)> visit = [&](const std::string& name) {
        const std::string key = engine::ToLowerAscii(name);
        Mark& mark = marks[key];
        if (mark == Mark::Done) return false;
        if (mark == Mark::OnPath) {
            // The path may begin with bundles that only lead to the cycle, and these are cut off.
            // With the path a, b, c and c depending on b, start points at b and the result is b,
            // c, b.
            const auto start = std::find_if(path.begin(), path.end(),
                                            [&](const std::string& p) { return engine::EqualsIgnoringCase(p, key); });
            cycle.assign(start, path.end());
            cycle.push_back(name);
            return true;
        }
        mark = Mark::OnPath;
        path.push_back(name);
        for (const std::string& dependency : candidate.GetDirectDependencies(name)) {
            if (visit(dependency)) return true;
        }
        path.pop_back();
        // Done means that nothing reachable from this bundle leads back to the path, so a bundle
        // shared by many others is walked once.
        marks[key] = Mark::Done;
        return false;
    };
    // Each bundle serves as a starting point, because a cycle need not be reachable from the first
    // one.
    for (const std::string& name : candidate.GetAllAssetBundles()) {
        if (visit(name)) return cycle;
    }
    return {};
}

std::vector<std::string> DependMgr::GetAllAssetBundles() {
    return manifest ? manifest->GetAllAssetBundles() : std::vector<std::string>{};
}

std::vector<std::string> DependMgr::GetAllDependencies(std::string_view abName) {
    return manifest ? manifest->GetAllDependencies(abName) : std::vector<std::string>{};
}

std::vector<std::string> DependMgr::GetDirectDependencies(std::string_view abName) {
    return manifest ? manifest->GetDirectDependencies(abName) : std::vector<std::string>{};
}

}  // namespace Qy::Loader
