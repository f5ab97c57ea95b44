#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Single.h"
#include "resources/Loader/Preload/SimpleLoaderAb.h"

namespace Qy {

// The assets of the first-resource bundles, which exist before the bundle loader runs: loaded one bundle after
// another, every asset indexed by name (a later asset of a name replaces an earlier one). Main thread only.
class FirstResMgr : public Single<FirstResMgr> {
    friend class Single<FirstResMgr>;

public:
    using CallBack = std::function<void()>;

    static inline std::vector<std::string> FirstResAbPaths = {"font/font.ab"};

    SimpleLoaderAb loader;
    // In load order.
    std::vector<std::shared_ptr<engine::AssetBundle>> loadAb;
    std::unordered_map<std::string, std::shared_ptr<engine::Asset>> objMaps;

    // Calls back at once when assets are indexed already, else StartLoadAb.
    void LoadFirstRes(CallBack callback);
    // Loads FirstResAbPaths in order, each from the downloaded copy when there is one, then calls back. A bundle that
    // does not open is logged and stops the chain: the callback is not called.
    void StartLoadAb(CallBack callback);

    // The asset as T; null when it is of another type, and with an error line when there is none of that name.
    template <class T>
    std::shared_ptr<T> GetRes(const std::string& name);
    // A new copy of the template asset, or null.
    engine::GameObject* GetInstance(const std::string& name);
    std::shared_ptr<engine::Texture2D> GetTexture(const std::string& name);
    // Each kept bundle is unloaded one frame later, its loaded assets kept; the list is emptied now.
    void UnloadAb();
    // Destroys the indexed textures, materials and meshes.
    void Dispose();

private:
    // Tells the loads of a destroyed manager to do nothing.
    using Session = std::weak_ptr<int>;

    FirstResMgr() = default;
    void LoadNext(size_t index, CallBack callback, Session session);
    static engine::Routine UnloadLater(std::shared_ptr<engine::AssetBundle> bundle);

    std::shared_ptr<int> _session = std::make_shared<int>(0);
};

template <class T>
std::shared_ptr<T> FirstResMgr::GetRes(const std::string& name) {
    auto it = objMaps.find(name);
    if (it == objMaps.end()) {
        Assets::Plugins::Scripts::Comlib::GLog::Error("找不到首包资源：" + name, true);
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(it->second);
}

}  // namespace Qy
