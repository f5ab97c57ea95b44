#include "resources/Loader/ResPool.h"

#include "engine/assets/BundleFormat.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/MassLoader.h"

namespace Qy::Loader {

using Plugins::Scripts::Util::RoutineUtil;

ResPool::Table ResPool::pool;
float ResPool::lastTime = 0;
bool ResPool::isUnloadingAssets = false;
bool ResPool::pendingForceGC = false;
bool ResPool::_sweepRegistered = false;

std::string ResPool::Key(std::string_view url) { return engine::ToLowerAscii(url); }

void ResPool::EnsureSweep() {
    if (_sweepRegistered) return;
    _sweepRegistered = true;
    LoopManager::AddToSecond(std::string("ResPool"), &ResPool::Loop, "Qy.Loader.ResPool.Loop");
}

std::shared_ptr<AssetVo> ResPool::GetAsset(std::string_view url) {
    std::shared_ptr<AssetVo>* found = pool.Find(Key(url));
    return found ? *found : nullptr;
}

void ResPool::SetAsset(const std::shared_ptr<AssetVo>& vo) {
    EnsureSweep();
    if (!vo) return;
    const std::string key = Key(vo->url);
    if (!pool.Contains(key)) pool.Set(key, vo);
}

void ResPool::UnloadAsset(std::string_view url) {
    const std::shared_ptr<AssetVo> vo = GetAsset(url);
    if (vo && vo->resType != ResType::LUASCRIPT && vo->isGetIns) vo->Unload(false);
}

void ResPool::DestroyAsset(std::string_view url) {
    const std::shared_ptr<AssetVo> vo = GetAsset(url);
    if (!vo) return;
    pool.Remove(Key(url));
    vo->Destroy();
}

void ResPool::ReleaseVo(std::string_view url) {
    const std::shared_ptr<AssetVo> vo = GetAsset(url);
    if (vo && vo->RefCount() > 0) vo->SubCount();
}

int32_t ResPool::GetAssetVoCount() { return static_cast<int32_t>(pool.Count()); }

std::vector<std::shared_ptr<AssetVo>> ResPool::GetAssetVoList() {
    std::vector<std::shared_ptr<AssetVo>> list;
    list.reserve(pool.Count());
    for (size_t i = 0; i < pool.SlotCount(); ++i) {
        const Table::Slot& slot = pool.SlotAt(i);
        if (slot.live) list.push_back(slot.value);
    }
    return list;
}

std::vector<std::shared_ptr<AssetVo>> ResPool::GetAllAssetVo() { return GetAssetVoList(); }

void ResPool::CheckGC() {
    // Collected in one walk over the table (no copy of it), destroyed after, so the walk never sees the table change.
    // Handles are scattered over the heap: the one kAhead slots on is asked for early (its fields the test reads share
    // one cache line), so a large pool's walk does not wait on memory at every handle.
    constexpr size_t kAhead = 16;
    const float now = engine::Time::RealtimeSinceStartup();
    struct Expired {
        std::string key;
        std::shared_ptr<AssetVo> vo;
    };
    std::vector<Expired> expired;
    const size_t count = pool.SlotCount();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            if (const AssetVo* ahead = pool.SlotAt(i + kAhead).value.get()) __builtin_prefetch(ahead);
        }
        const Table::Slot& slot = pool.SlotAt(i);
        if (slot.live && slot.value->IsTimeOutRelease(now)) expired.push_back({slot.key, slot.value});
    }
    // Destroying a handle that is not referenced touches no other handle and not the table, so each key still names
    // the handle found for it: one lookup to take it out, none to find it again.
    for (size_t i = 0; i < expired.size(); ++i) {
        // The handle and then its name's bytes, both freed with it.
        if (i + kAhead < expired.size()) __builtin_prefetch(expired[i + kAhead].vo.get());
        if (i + kAhead / 2 < expired.size()) __builtin_prefetch(expired[i + kAhead / 2].vo->url.data());
        Expired& entry = expired[i];
        pool.Remove(entry.key);
        entry.vo->Destroy();
        entry.vo.reset();
    }
}

void ResPool::ForceGC() {
    CheckGC();
    if (MassLoader::HasActiveLoads()) {
        pendingForceGC = true;
    } else {
        StartUnloadAssets();
    }
}

void ResPool::OnAllLoadsComplete() {
    if (!pendingForceGC) return;
    pendingForceGC = false;
    StartUnloadAssets();
}

void ResPool::StartUnloadAssets() {
    if (isUnloadingAssets) return;
    RoutineUtil::DoRoutine(UnloadAssetsRoutine());
}

engine::Routine ResPool::UnloadAssetsRoutine() {
    isUnloadingAssets = true;
    // Cleared however the routine ends, so a host that dies under it cannot hold the loader back for good.
    struct Clear {
        ~Clear() { isUnloadingAssets = false; }
    } clear;
    const auto unload = engine::Resources::UnloadUnusedAssets();
    while (!unload->IsDone()) co_await engine::NextFrame{};
    // The native heap has no collector of its own to run here; the scripts' collector ran in the engine's
    // collect hooks before the unused assets were looked for.
}

void ResPool::UnloadAssetByType(ResType t) {
    for (const std::shared_ptr<AssetVo>& vo : GetAssetVoList()) {
        if (vo->resType == t) vo->Unload(false);
    }
}

void ResPool::ClearAssetByReload() {
    for (const std::shared_ptr<AssetVo>& vo : GetAssetVoList()) {
        if (vo->LoadType == LoadType::KEEP) continue;
        pool.Remove(Key(vo->url));
        vo->Destroy();
    }
}

void ResPool::ClearAllAsset() {
    for (const std::shared_ptr<AssetVo>& vo : GetAssetVoList()) vo->Destroy();
    pool.Clear();
    engine::Resources::UnloadUnusedAssets();
}

void ResPool::ClearAllRef() {
    for (const std::shared_ptr<AssetVo>& vo : GetAssetVoList()) vo->CleanRef();
}

void ResPool::Loop() {
    const float now = engine::Time::RealtimeSinceStartup();
    if (now - lastTime >= intervalTime) {
        lastTime = now;
        CheckGC();
    }
}

void ResPool::Reset() {
    // Without an engine the bundles are closed already and the clocks cannot be read.
    if (engine::Engine::Current()) {
        for (const std::shared_ptr<AssetVo>& vo : GetAssetVoList()) vo->Destroy();
    }
    pool.Clear();
    lastTime = 0;
    isUnloadingAssets = false;
    pendingForceGC = false;
    _sweepRegistered = false;
}

}  // namespace Qy::Loader
