#include "resources/Loader/ResPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "foundation/Util/RoutineUtil.h"
#include "resources/Loader/MassLoader.h"

namespace Qy::Loader {

using Plugins::Scripts::Util::RoutineUtil;

uint32_t ResPool::Table::Hash(std::string_view key) {
    const uint64_t h = std::hash<std::string_view>()(key);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t ResPool::Table::FindBucket(std::string_view key, uint32_t hash) const {
    if (_buckets.empty()) return kNone;
    const size_t mask = Mask();
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Bucket& bucket = _buckets[i];
        if (bucket.slot == kEmpty) return kNone;
        if (bucket.hash == hash && KeyAt(bucket.slot) == key) return i;
    }
}

size_t ResPool::Table::BucketOfSlot(uint32_t slot) const {
    const size_t mask = Mask();
    size_t i = _entries[slot].hash & mask;
    while (_buckets[i].slot != slot) i = (i + 1) & mask;
    return i;
}

void ResPool::Table::Insert(uint32_t slot, uint32_t hash) {
    const size_t mask = Mask();
    size_t i = hash & mask;
    while (_buckets[i].slot != kEmpty) i = (i + 1) & mask;
    _buckets[i] = Bucket{slot, hash};
}

void ResPool::Table::EraseBucket(size_t bucket) {
    // Linear probing without tombstones: each later bucket of the run moves back into the gap unless its home lies
    // after the gap, so every key stays reachable from its home.
    const size_t mask = Mask();
    size_t gap = bucket;
    for (size_t i = (gap + 1) & mask; _buckets[i].slot != kEmpty; i = (i + 1) & mask) {
        const size_t home = _buckets[i].hash & mask;
        if (((i - home) & mask) >= ((i - gap) & mask)) {
            _buckets[gap] = _buckets[i];
            gap = i;
        }
    }
    _buckets[gap].slot = kEmpty;
}

void ResPool::Table::Rehash(size_t buckets) {
    _buckets.assign(buckets, Bucket{kEmpty, 0});
    for (size_t i = 0; i < _handles.size(); ++i) {
        if (_handles[i]) Insert(static_cast<uint32_t>(i), _entries[i].hash);
    }
}

void ResPool::Table::Compact() {
    // In order, so each kept name moves towards the front of the buffer and never over one not yet moved.
    size_t kept = 0;
    size_t namesEnd = 0;
    for (size_t i = 0; i < _handles.size(); ++i) {
        if (!_handles[i]) continue;
        Entry entry = _entries[i];
        if (entry.nameAt != namesEnd) {
            std::memmove(_names.data() + namesEnd, _names.data() + entry.nameAt, entry.nameLength);
            entry.nameAt = static_cast<uint32_t>(namesEnd);
        }
        namesEnd += entry.nameLength;
        if (kept != i) _handles[kept] = std::move(_handles[i]);
        _entries[kept] = entry;
        ++kept;
    }
    _handles.resize(kept);
    _entries.resize(kept);
    _names.resize(namesEnd);
    _holes = 0;
    // The index keeps its size unless it has become far too large for what is left.
    const size_t needed = std::max(kMinBuckets, std::bit_ceil(kept * 2));
    Rehash(_buckets.size() > needed * 8 ? needed : std::max(needed, _buckets.size()));
}

void ResPool::Table::SettleTaken() {
    if (_taken.empty()) return;
    _count -= _taken.size();
    _holes += _taken.size();
    // Closing up rebuilds the index anyway; otherwise each bucket goes on its own.
    if (CompactDue()) {
        Compact();
    } else {
        for (const uint32_t slot : _taken) EraseBucket(BucketOfSlot(slot));
    }
    _taken.clear();
}

ResPool::Handle* ResPool::Table::Find(std::string_view key) {
    const size_t bucket = FindBucket(key, Hash(key));
    return bucket == kNone ? nullptr : &_handles[_buckets[bucket].slot];
}

void ResPool::Table::Append(std::string_view key, uint32_t hash, Handle value) {
    if (_handles.size() >= kEmpty || _names.size() + key.size() > UINT32_MAX) {
        throw std::length_error("ResPool: the table is full");
    }
    if ((_count + 1) * 2 > _buckets.size()) Rehash(std::max(kMinBuckets, _buckets.size() * 2));
    const auto slot = static_cast<uint32_t>(_handles.size());
    _entries.push_back(Entry{hash, static_cast<uint32_t>(_names.size()), static_cast<uint32_t>(key.size())});
    _names.insert(_names.end(), key.begin(), key.end());
    _handles.push_back(std::move(value));
    Insert(slot, hash);
    ++_count;
}

void ResPool::Table::Set(std::string_view key, Handle value) {
    if (!value) return;
    const uint32_t hash = Hash(key);
    if (const size_t bucket = FindBucket(key, hash); bucket != kNone) {
        _handles[_buckets[bucket].slot] = std::move(value);
    } else {
        Append(key, hash, std::move(value));
    }
}

bool ResPool::Table::Add(std::string_view key, Handle value) {
    if (!value) return false;
    const uint32_t hash = Hash(key);
    if (FindBucket(key, hash) != kNone) return false;
    Append(key, hash, std::move(value));
    return true;
}

ResPool::Handle ResPool::Table::Take(std::string_view key) {
    const size_t bucket = FindBucket(key, Hash(key));
    if (bucket == kNone) return nullptr;
    Handle taken = std::move(_handles[_buckets[bucket].slot]);
    EraseBucket(bucket);
    --_count;
    ++_holes;
    if (CompactDue()) Compact();
    return taken;
}

void ResPool::Table::Clear() {
    _handles.clear();
    _entries.clear();
    _names.clear();
    std::fill(_buckets.begin(), _buckets.end(), Bucket{kEmpty, 0});
    _count = 0;
    _holes = 0;
}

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
    Handle* found = pool.Find(Key(url));
    return found ? *found : nullptr;
}

void ResPool::SetAsset(const std::shared_ptr<AssetVo>& vo) {
    EnsureSweep();
    if (!vo) return;
    pool.Add(Key(vo->url), vo);
}

void ResPool::UnloadAsset(std::string_view url) {
    const std::shared_ptr<AssetVo> vo = GetAsset(url);
    if (vo && vo->resType != ResType::LUASCRIPT && vo->isGetIns) vo->Unload(false);
}

void ResPool::DestroyAsset(std::string_view url) {
    if (const std::shared_ptr<AssetVo> vo = pool.Take(Key(url))) vo->Destroy();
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
        if (const Handle& vo = pool.HandleAt(i)) list.push_back(vo);
    }
    return list;
}

std::vector<std::shared_ptr<AssetVo>> ResPool::GetAllAssetVo() { return GetAssetVoList(); }

void ResPool::CheckGC() {
    // The engine's real time moves only between frames: one reading is the same as one per handle.
    const float now = engine::Time::RealtimeSinceStartup();
    // Taken out in one walk, destroyed after: destroying an unreferenced handle touches no other handle and not the
    // table, so this is the same as taking out and destroying each in turn.
    std::vector<Handle> expired;
    pool.TakeIf([now](const AssetVo& vo) { return vo.IsTimeOutRelease(now); }, expired);
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < expired.size(); ++i) {
        // The handle's lines (its counts just before it, in the same block) and its name's bytes, all written or
        // freed with it: asked for early and for writing.
        if (i + kAhead < expired.size()) {
            const auto ahead = reinterpret_cast<uintptr_t>(expired[i + kAhead].get());
            for (uintptr_t at = ahead - 64; at < ahead + 3 * 64; at += 64) {
                __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
            }
        }
        if (i + kAhead / 2 < expired.size()) __builtin_prefetch(expired[i + kAhead / 2]->url.data(), 1);
        expired[i]->Destroy();
        expired[i].reset();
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
    // Each entry goes by the key it is stored under (a script may store a handle under another name), and out of the
    // table before it is destroyed, one at a time: a referenced handle's destruction gives back its references on
    // the dependencies that are still pooled.
    std::vector<std::pair<std::string, Handle>> entries;
    entries.reserve(pool.Count());
    for (size_t i = 0; i < pool.SlotCount(); ++i) {
        if (const Handle& vo = pool.HandleAt(i)) entries.emplace_back(pool.KeyAt(i), vo);
    }
    for (const auto& [key, vo] : entries) {
        if (vo->LoadType == LoadType::KEEP) continue;
        const Handle* stored = pool.Find(key);
        if (stored && *stored == vo) pool.Remove(key);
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
