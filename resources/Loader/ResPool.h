#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace Qy::Loader {

// Every loaded bundle's handle, keyed by its lower-cased name, in insertion order. A sweep every 10 s (from the
// scheduler's one-second list) destroys the handles nobody has referenced for long enough; KEEP handles stay for the
// process. The first use registers the sweep. Main thread only.
class ResPool {
public:
    using Table = OrderedTable<std::string, std::shared_ptr<AssetVo>>;

    static Table pool;
    static constexpr float intervalTime = 10;
    // Real time of the last sweep.
    static float lastTime;
    static bool isUnloadingAssets;
    static bool pendingForceGC;

    static std::shared_ptr<AssetVo> GetAsset(std::string_view url);
    // The first handle stored under a name stays.
    static void SetAsset(const std::shared_ptr<AssetVo>& vo);
    // Closes the file of an instantiated handle (not a script bundle's).
    static void UnloadAsset(std::string_view url);
    static void DestroyAsset(std::string_view url);
    static void ReleaseVo(std::string_view url);
    static int32_t GetAssetVoCount();
    // In pool order.
    static std::vector<std::shared_ptr<AssetVo>> GetAssetVoList();
    static std::vector<std::shared_ptr<AssetVo>> GetAllAssetVo();

    // Destroys, in pool order, every handle whose release time is old enough.
    static void CheckGC();
    // A sweep now, then the engine's unload of unused assets once no load is active.
    static void ForceGC();
    static bool IsUnloadingAssets() { return isUnloadingAssets; }
    // The loader became idle: runs a forced collection that had to wait for it.
    static void OnAllLoadsComplete();

    static void UnloadAssetByType(ResType t);
    // Destroys every handle but the KEEP ones (a re-login).
    static void ClearAssetByReload();
    static void ClearAllAsset();
    static void ClearAllRef();

    // The one-second callback: sweeps when intervalTime has passed since the last sweep.
    static void Loop();

    // Back to the state of a fresh process: every handle destroyed, the table emptied, the flags and the sweep clock
    // cleared, and the sweep registered again on next use (for a restarted engine or scheduler).
    static void Reset();
    // Registers the sweep with the scheduler unless done; storing a handle does it.
    static void EnsureSweep();

private:
    static void StartUnloadAssets();
    static engine::Routine UnloadAssetsRoutine();
    static std::string Key(std::string_view url);

    static bool _sweepRegistered;
};

}  // namespace Qy::Loader
