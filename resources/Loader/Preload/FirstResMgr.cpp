/*
 * Opens the listed bundles one after another and serves their assets by name. LoadNext chains
 * itself through the loader's callback, putting the assets in objMaps and the bundle in loadAb,
 * and GetInstance and GetTexture then look only in objMaps. UnloadAb lets go of the bundles but
 * leaves the map alone, so lookups still find the assets afterwards.
 */
#include "resources/Loader/Preload/FirstResMgr.h"

#include <utility>

#include "engine/assets/GameObjectTemplate.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/LoaderUtil.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

void FirstResMgr::LoadFirstRes(CallBack callback) {
    if (!objMaps.empty()) {
        if (callback) callback();
        return;
    }
    StartLoadAb(std::move(callback));
}

void FirstResMgr::StartLoadAb(CallBack callback) { LoadNext(0, std::move(callback), _session); }

void FirstResMgr::LoadNext(size_t index, CallBack callback, Session session) {
    if (index >= FirstResAbPaths.size()) {
        if (callback) callback();
        return;
    }
    const std::string name = FirstResAbPaths[index];
    loader.Load(Loader::LoaderUtil::GetPriorityPath(name, true, false),
                [this, index, name, callback = std::move(callback),
                 session](const std::shared_ptr<engine::AssetBundle>& bundle) mutable {
                    // Tested before any member is touched: the session expires with the manager,
                    // and this would then point at a destroyed object.
                    if (session.expired()) return;
                    if (!bundle) {
                        GLog::Error("ab加载失败：" + name);
                        return;
                    }
                    GLog::Info("ab加载成功：" + name);
                    for (const std::shared_ptr<engine::Asset>& asset : bundle->LoadAllAssets()) {
                        objMaps[asset->Name()] = asset;
                    }
                    loadAb.push_back(bundle);
                    // The next load starts only here, which keeps the list order. With one path,
                    // index 1 reaches the size test and the callback runs.
                    LoadNext(index + 1, std::move(callback), session);
                });
}

engine::GameObject* FirstResMgr::GetInstance(const std::string& name) {
    std::shared_ptr<engine::GameObjectTemplate> original = GetRes<engine::GameObjectTemplate>(name);
    return original ? original->Instantiate() : nullptr;
}

std::shared_ptr<engine::Texture2D> FirstResMgr::GetTexture(const std::string& name) {
    return GetRes<engine::Texture2D>(name);
}

void FirstResMgr::UnloadAb() {
    for (const std::shared_ptr<engine::AssetBundle>& bundle : loadAb) {
        Plugins::Scripts::Util::RoutineUtil::DoRoutine(UnloadLater(bundle));
    }
    loadAb.clear();
}

// Takes the bundle by value: the routine's frame must own it across the wait, since UnloadAb
// clears loadAb at once.
engine::Routine FirstResMgr::UnloadLater(std::shared_ptr<engine::AssetBundle> bundle) {
    co_await engine::NextFrame{};
    bundle->Unload(false);
}

void FirstResMgr::Dispose() {
    for (const auto& [name, asset] : objMaps) {
        switch (asset->Kind()) {
            case engine::AssetKind::Texture:
            case engine::AssetKind::Material:
            case engine::AssetKind::Mesh:
                engine::Object::DestroyImmediate(asset.get());
                break;
            default:
                break;
        }
    }
}

}  // namespace Qy
