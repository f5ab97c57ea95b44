#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AssetBundle;
}

namespace Script::LuaBind::Join {

// What the Lua host needs of the layers above boot: the loading screen, the platform SDK's script
// callbacks, the resource pool and the preload. Each layer fills its slots at start-up; an empty
// slot does nothing (the bundle slot gives no bundle). Main thread only.
struct LuaHostHooks {
    // FirstLoading.Instance.Show("").
    std::function<void()> showLoading;
    // FirstLoading.SetTxtBottomTips(text).
    std::function<void(const std::string& text)> setLoadingBottomTips;
    // SdkCallBack.UnregisterLuaCallback(): before a runtime is torn down.
    std::function<void()> unregisterSdkCallbacks;
    // ResPool.ClearAssetByReload(): a relogin.
    std::function<void()> clearAssetByReload;
    // PreloadResMgr.Instance.StartPreload(onComplete, progress ignored).
    std::function<void(std::function<void()> onComplete)> startPreload;
    // PreloadResMgr.Instance.GetLuaData(blockName).
    std::function<std::optional<std::vector<uint8_t>>(const std::string& blockName)> getLuaData;
    // The pooled script bundle (ResPool.GetAsset(abName)'s bundle), null when not in the pool; and
    // its release once its scripts are copied out (ResPool.DestroyAsset(abName)).
    std::function<std::shared_ptr<engine::AssetBundle>(const std::string& abName)> getLuaBundle;
    std::function<void(const std::string& abName)> releaseLuaBundle;

    static LuaHostHooks& Slots() {
        static LuaHostHooks hooks;
        return hooks;
    }
    // Every slot empty again (a restarted engine, tests).
    static void Reset() { Slots() = LuaHostHooks(); }
};

}  // namespace Script::LuaBind::Join
