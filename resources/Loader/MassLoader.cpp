/*
 * Queues bundle requests by priority and opens them with a limit on how many run at once.
 * AddToLoadDepends first downloads what is missing, then passes the dependencies and the bundle
 * itself to AddToLoad, which answers from the pool, queues or reports an error. LoadRoutine takes
 * requests from the queue and starts the opens. Their results come back through DoComplete or
 * DoError, which free the slot, call the waiting requesters and let AfterLoad start the routine
 * again. The queue, the slot count and the table of running opens are static and must change
 * together.
 */
#include "resources/Loader/MassLoader.h"

#include <algorithm>
#include <exception>
#include <iostream>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/Base/Items/LoaderAb.h"
#include "resources/Loader/Base/Items/LoaderEditor.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/RemoteResHook.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;
using Plugins::Scripts::Util::RoutineUtil;

PriorityQueue<std::shared_ptr<LoaderVo>> MassLoader::waitList(true);
std::shared_ptr<ILoader> MassLoader::loader;
bool MassLoader::isLoadingRoutineRunning = false;
// Counts opens started by LoadRoutine that have not reported yet. Requests that join a running
// open take no slot.
int32_t MassLoader::currentLoadingCount = 0;
int32_t MassLoader::maxConcurrentLoads = 6;
// Running opens by bundle name. The first waiter is the request that started the open, and
// DoComplete and DoError rely on that position to know whose report frees the slot.
std::unordered_map<std::string, MassLoader::Waiters> MassLoader::inloadDict;

// The choice is made at the first use and kept, so IsResFromAB must be settled before then.
ILoader& MassLoader::Loader() {
    if (!loader) {
        loader = SystemConfig::IsResFromAB ? std::shared_ptr<ILoader>(std::make_shared<LoaderAb>())
                                           : std::shared_ptr<ILoader>(std::make_shared<LoaderEditor>());
    }
    return *loader;
}

void MassLoader::AddToLoadDepends(const std::shared_ptr<LoaderVo>& loaderVo, LoadType loadType, int32_t priority) {
    if (!loaderVo) return;
    loaderVo->loadType = loadType;
    loaderVo->priority = priority;
    std::vector<std::shared_ptr<LoaderVo>> entries;
    for (const std::string& name : DependMgr::GetAllDependencies(loaderVo->abName)) {
        std::shared_ptr<LoaderVo> dependency = LoaderVo::NewVo(name, nullptr, nullptr);
        if (!dependency) continue;
        dependency->loadType = loadType;
        dependency->priority = priority;
        entries.push_back(std::move(dependency));
    }
    // The requested bundle goes in last, so that its dependencies are handed to AddToLoad before
    // it.
    entries.push_back(loaderVo);

    std::vector<std::shared_ptr<LoaderVo>> needed;
    for (const std::shared_ptr<LoaderVo>& entry : entries) {
        const std::shared_ptr<AssetVo> pooled = ResPool::GetAsset(entry->abName);
        // An entry is local when it needs no download, or when the pool holds it with unloaded at
        // 0.
        const bool local = !RemoteResHook::CheckNeedRemote(entry->abName) || (pooled && pooled->unloaded == 0);
        if (!local) needed.push_back(entry);
    }
    if (needed.empty()) {
        loaderVo->onProgress(1);
        for (const std::shared_ptr<LoaderVo>& entry : entries) AddToLoad(entry, priority);
        return;
    }

    // Every download is counted before the first starts, so one that completes at once cannot look like the last.
    const float total = static_cast<float>(entries.size());
    // Progress here covers downloads only, not the opening. With 4 entries of which 2 are needed
    // it starts at 0.5 and goes through 0.75 to 1.
    const float local = static_cast<float>(entries.size() - needed.size());
    loaderVo->onProgress(local / total);
    // Shared by all the callbacks, which may run after this method has returned; for the same
    // reason they capture the entries by value.
    auto done = std::make_shared<size_t>(0);
    const size_t neededCount = needed.size();
    for (const std::shared_ptr<LoaderVo>& entry : needed) {
        RemoteResHook::Load(entry->abName, priority,
                            [entries, entry, loaderVo, done, neededCount, local, total,
                             priority](std::shared_ptr<engine::AssetBundle> bundle) {
                                // A failed download counts too. Otherwise the total would never be
                                // reached and none of the entries would be passed on.
                                ++*done;
                                loaderVo->onProgress((local + static_cast<float>(*done)) / total);
                                entry->ab = bundle;
                                if (bundle) {
                                    // The downloaded bundle is put in the pool under its name, so
                                    // AddToLoad finds it there and completes the request without
                                    // another open.
                                    std::shared_ptr<AssetVo> vo = ResPool::GetAsset(entry->abName);
                                    if (!vo) {
                                        vo = std::make_shared<AssetVo>(entry->abName);
                                        vo->SetLoadType(entry->loadType);
                                        ResPool::SetAsset(vo);
                                    }
                                    vo->BindAssetBundle(std::move(bundle));
                                }
                                // Nothing is passed on before the last download has reported, so
                                // the requested bundle does not get ahead of a dependency still
                                // being fetched.
                                if (*done == neededCount) {
                                    for (const std::shared_ptr<LoaderVo>& e : entries) AddToLoad(e, priority);
                                }
                            });
    }
}

// The pool is asked first, because a bundle that was just downloaded must be served from there
// whatever CheckNeedRemote says.
void MassLoader::AddToLoad(const std::shared_ptr<LoaderVo>& vo, int32_t priority) {
    if (const std::shared_ptr<AssetVo> handle = ResPool::GetAsset(vo->abName)) {
        handle->SetReleaseTime();
        DoComplete(vo, handle);
    } else if (!RemoteResHook::CheckNeedRemote(vo->abName)) {
        AddToWait(vo, priority);
    } else {
        // The download failed: nothing can be opened, so the requester hears of it through its error callback.
        GLog::Warning("ab加载失败：" + vo->abName);
        DoError(vo);
    }
}

void MassLoader::AddToWait(const std::shared_ptr<LoaderVo>& vo, int32_t priority) {
    waitList.Enqueue(vo, priority);
    TryStartLoad();
}

void MassLoader::TryStartLoad() {
    // With every slot taken the routine would end before taking a request: the next load to end starts it instead.
    if (isLoadingRoutineRunning || waitList.Count() == 0 || currentLoadingCount >= maxConcurrentLoads) return;
    // Set before the start because the routine can already run inside DoRoutine. A load that
    // completes there comes back here through AfterLoad and must not start a second routine.
    isLoadingRoutineRunning = true;
    try {
        const engine::RoutineHandle handle = RoutineUtil::DoRoutine(LoadRoutine());
        // Refused by an inactive host, or already finished: either way nothing runs now.
        if (!handle.IsRunning()) isLoadingRoutineRunning = false;
    } catch (...) {
        isLoadingRoutineRunning = false;
        throw;
    }
}

engine::Routine MassLoader::LoadRoutine() {
    // Cleared however the routine ends, also when its host dies under it.
    struct Clear {
        // Runs when the coroutine frame is destroyed, so a routine stopped while it waits also
        // clears the flag and a later request can start a new one.
        ~Clear() { isLoadingRoutineRunning = false; }
    } clear;
    for (;;) {
        // Ending with requests still queued is normal when the slots are full: AfterLoad starts a
        // new routine when an open reports.
        if (currentLoadingCount >= maxConcurrentLoads || waitList.Count() == 0) co_return;
        // No open starts while the pool is unloading. The queue is checked again after each frame
        // because Dispose may have emptied it meanwhile, and Dequeue needs an entry.
        while (ResPool::IsUnloadingAssets()) {
            co_await engine::NextFrame{};
            if (waitList.Count() == 0) co_return;
        }
        const std::shared_ptr<LoaderVo> request = waitList.Dequeue();
        // Read only before the request can be served (serving clears the name).
        const std::string& name = request->abName;
        // The bundle is being opened already, so the request only waits for that result. Three
        // requests for one name make one open and use one slot.
        if (auto joined = inloadDict.find(name); joined != inloadDict.end()) {
            joined->second.push_back(request);
            continue;
        }
        // The bundle may have reached the pool while the request was waiting in the queue.
        if (const std::shared_ptr<AssetVo> handle = ResPool::GetAsset(name)) {
            DoComplete(request, handle);
            continue;
        }
        // The slot and the table entry must exist before Load is called, since a loader may report
        // within the call. DoComplete would otherwise not recognise the request as the one that
        // started the open and would leave the slot taken.
        ++currentLoadingCount;
        inloadDict[name] = Waiters{request};
        Loader().Load(
            request, [request](const std::shared_ptr<AssetVo>& handle) { DoComplete(request, handle); },
            [](const std::shared_ptr<LoaderVo>& failed) { DoError(failed); });
    }
}

void MassLoader::DoComplete(const std::shared_ptr<LoaderVo>& request, const std::shared_ptr<AssetVo>& handle) {
    if (IsServed(request)) return;
    const auto inFlight = inloadDict.find(request->abName);
    // Only the request that started the open ends it; another request of that name is served alone.
    if (inFlight != inloadDict.end() && !inFlight->second.empty() && inFlight->second.front() == request) {
        currentLoadingCount = std::max(0, currentLoadingCount - 1);
        // The list is taken out of the table before any callback runs. A callback that asks for
        // the same bundle then cannot add to the list being walked.
        const Waiters waiters = std::move(inFlight->second);
        inloadDict.erase(inFlight);
        for (const std::shared_ptr<LoaderVo>& waiter : waiters) {
            if (waiter->onComplete) {
                try {
                    // An exception from one requester is logged and must not keep the others from
                    // being called or the records from being released.
                    waiter->onComplete(handle);
                } catch (const std::exception& e) {
                    GLog::Error(e.what(), true);
                }
            }
            // Released only after the callback, since releasing clears the name and returns the
            // record for reuse.
            waiter->Release();
        }
    } else {
        if (request->onComplete) {
            try {
                request->onComplete(handle);
            } catch (const std::exception& e) {
                engine::Console::Error(e.what());
            }
        }
        request->Release();
    }
    AfterLoad();
}

void MassLoader::DoError(const std::shared_ptr<LoaderVo>& request) {
    if (IsServed(request)) return;
    const auto notify = [](const std::shared_ptr<LoaderVo>& vo, const std::string& name) {
        if (vo->onError) {
            try {
                vo->onError(name);
            } catch (const std::exception& e) {
                std::cout << e.what() << std::endl;
            }
        }
        vo->Release();
    };
    // A copy is needed: notify releases the first waiter, which is the request itself, and clears
    // its name while later waiters still have to be told it.
    const std::string name = request->abName;
    const auto inFlight = inloadDict.find(name);
    // The same ownership rule as in DoComplete: the request that started the open frees the slot
    // and fails everyone who joined it, and any other request fails alone.
    if (inFlight != inloadDict.end() && !inFlight->second.empty() && inFlight->second.front() == request) {
        currentLoadingCount = std::max(0, currentLoadingCount - 1);
        const Waiters waiters = std::move(inFlight->second);
        inloadDict.erase(inFlight);
        for (const std::shared_ptr<LoaderVo>& waiter : waiters) notify(waiter, name);
    } else {
        notify(request, name);
    }
    AfterLoad();
}

bool MassLoader::IsServed(const std::shared_ptr<LoaderVo>& request) {
    // A served record went back to the pool with its name cleared. A second report of its load must neither call
    // its requester again nor pool the record twice (two later requests would then share it).
    return !request || request->abName.empty();
}

void MassLoader::AfterLoad() {
    // The next loads start first, so the pool is told that all is complete only if no open is
    // running and nothing is queued after that.
    TryStartLoad();
    if (!HasActiveLoads()) ResPool::OnAllLoadsComplete();
}

// Downloads started by AddToLoadDepends are not counted, because their entries reach the queue
// only after the last of them has reported.
bool MassLoader::HasActiveLoads() { return currentLoadingCount > 0 || waitList.Count() > 0; }

// The dropped requests get no callback. An open still running may report later: its request is no
// longer in the table, so it is served alone and the count stays untouched.
void MassLoader::Dispose() {
    waitList.Clear();
    inloadDict.clear();
    currentLoadingCount = 0;
}

}  // namespace Qy::Loader
