#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Util/PriorityQueue.h"
#include "resources/Loader/Base/Items/ILoader.h"
#include "resources/Loader/Vo/LoaderVo.h"

namespace Qy::Loader {

class AssetVo;

// The load scheduler: a bundle's dependencies are queued before it, requests wait by priority (higher first, in
// arrival order within one), at most maxConcurrentLoads bundles open at a time, and requests for a bundle already
// opening join that open. One routine on the routine host starts the loads. Main thread only.
class MassLoader {
public:
    using Waiters = std::vector<std::shared_ptr<LoaderVo>>;

    static PriorityQueue<std::shared_ptr<LoaderVo>> waitList;
    // Chosen on first use by SystemConfig::IsResFromAB when unset.
    static std::shared_ptr<ILoader> loader;
    static bool isLoadingRoutineRunning;
    static int32_t currentLoadingCount;
    static int32_t maxConcurrentLoads;
    // Per bundle name in flight, the requests waiting for it, the first requester first.
    static std::unordered_map<std::string, Waiters> inloadDict;

    // Queues the bundle's dependencies (in manifest order) and then the bundle, downloading the ones that must come
    // from the remote store first.
    static void AddToLoadDepends(const std::shared_ptr<LoaderVo>& loaderVo, LoadType loadType, int32_t priority);
    // A pooled bundle completes at once; otherwise the request waits for the load routine.
    static void AddToLoad(const std::shared_ptr<LoaderVo>& vo, int32_t priority);
    static void AddToWait(const std::shared_ptr<LoaderVo>& vo, int32_t priority);
    static void TryStartLoad();
    static bool HasActiveLoads();
    // Forgets what waits and what is in flight; loads already started still land in the pool.
    static void Dispose();

    // Serve the request (and the requests joined to its open); a request already served is ignored.
    static void DoComplete(const std::shared_ptr<LoaderVo>& request, const std::shared_ptr<AssetVo>& handle);
    static void DoError(const std::shared_ptr<LoaderVo>& request);

private:
    static ILoader& Loader();
    static engine::Routine LoadRoutine();
    static bool IsServed(const std::shared_ptr<LoaderVo>& request);
    static void AfterLoad();
};

}  // namespace Qy::Loader
