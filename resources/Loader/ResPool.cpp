#include "resources/Loader/ResPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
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

namespace {

// Room for one more element, growing geometrically as push_back would.
template <class T>
void ReserveOneMore(std::vector<T>& v) {
    if (v.size() == v.capacity()) v.reserve(std::max<size_t>(16, v.capacity() * 2));
}

}  // namespace

HandleTable::~HandleTable() { Clear(); }

uint32_t HandleTable::Hash(std::string_view key) {
    const uint64_t h = std::hash<std::string_view>()(key);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

size_t HandleTable::FindBucket(std::string_view key, uint32_t hash) const {
    if (_buckets.empty()) return kNone;
    const size_t mask = Mask();
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Bucket& bucket = _buckets[i];
        if (bucket.slot == kEmpty) return kNone;
        if (bucket.hash == hash && KeyAt(bucket.slot) == key) return i;
    }
}

size_t HandleTable::BucketOfSlot(uint32_t slot) const {
    const size_t mask = Mask();
    size_t i = _entries[slot].hash & mask;
    while (_buckets[i].slot != slot) i = (i + 1) & mask;
    return i;
}

void HandleTable::Insert(uint32_t slot, uint32_t hash) {
    const size_t mask = Mask();
    size_t i = hash & mask;
    while (_buckets[i].slot != kEmpty) i = (i + 1) & mask;
    _buckets[i] = Bucket{slot, hash};
}

void HandleTable::EraseBucket(size_t bucket) {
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

void HandleTable::Rehash(size_t buckets) {
    _buckets.assign(buckets, Bucket{kEmpty, 0});
    for (size_t i = 0; i < _handles.size(); ++i) {
        if (_handles[i]) Insert(static_cast<uint32_t>(i), _entries[i].hash);
    }
}

void HandleTable::Follow(uint32_t slot) {
    Entry& entry = _entries[slot];
    AssetVo& vo = *_handles[slot];
    entry.due = kNever;
    if (vo._table) {
        entry.followed = false;
        ++_unfollowed;
        return;
    }
    entry.followed = true;
    vo._table = this;
    vo._slot = slot;
    Reschedule(vo);
}

void HandleTable::Unfollow(uint32_t slot) {
    Entry& entry = _entries[slot];
    if (!entry.followed) {
        --_unfollowed;
        return;
    }
    entry.followed = false;
    if (entry.due != kNever) --_live;
    entry.due = kNever;
    ++entry.stamp;
    _handles[slot]->_table = nullptr;
}

void HandleTable::Reschedule(const AssetVo& vo) {
    // A handle that TakeDue took out and has not handed out yet still names the table, at a place it left.
    if (vo._slot >= _handles.size() || _handles[vo._slot].get() != &vo) return;
    Entry& entry = _entries[vo._slot];
    const float due = vo.DueTime();
    if (due == entry.due) return;
    if (entry.due != kNever) --_live;
    ++entry.stamp;
    entry.due = due;
    if (due != kNever) {
        _queue.push_back(Queued{due, vo._slot, entry.stamp});
        std::push_heap(_queue.begin(), _queue.end(), Later);
        ++_live;
    }
    // Each stale item came from one change, so dropping them costs O(1) per change.
    if (_queue.size() > 2 * _live + 64) DropStale();
}

void HandleTable::DropStale() {
    std::erase_if(_queue, [this](const Queued& item) { return !IsLive(item); });
    std::make_heap(_queue.begin(), _queue.end(), Later);
}

void HandleTable::Compact() {
    // In order, so each kept name moves towards the front of the buffer and never over one not yet moved.
    size_t kept = 0;
    size_t namesEnd = 0;
    _queue.clear();
    for (size_t i = 0; i < _handles.size(); ++i) {
        if (!_handles[i]) continue;
        Entry entry = _entries[i];
        if (entry.nameAt != namesEnd) {
            std::memmove(_names.data() + namesEnd, _names.data() + entry.nameAt, entry.nameLength);
            entry.nameAt = static_cast<uint32_t>(namesEnd);
        }
        namesEnd += entry.nameLength;
        if (kept != i) _handles[kept] = std::move(_handles[i]);
        if (entry.followed) {
            _handles[kept]->_slot = static_cast<uint32_t>(kept);
            if (entry.due != kNever) _queue.push_back(Queued{entry.due, static_cast<uint32_t>(kept), entry.stamp});
        }
        _entries[kept] = entry;
        ++kept;
    }
    _handles.resize(kept);
    _entries.resize(kept);
    _names.resize(namesEnd);
    _holes = 0;
    std::make_heap(_queue.begin(), _queue.end(), Later);
    _live = _queue.size();
    // The index keeps its size unless it has become far too large for what is left.
    const size_t needed = std::max(kMinBuckets, std::bit_ceil(kept * 2));
    Rehash(_buckets.size() > needed * 8 ? needed : std::max(needed, _buckets.size()));
}

void HandleTable::SettleTaken() {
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

const HandleTable::Handle* HandleTable::Find(std::string_view key) const {
    const size_t bucket = FindBucket(key, Hash(key));
    return bucket == kNone ? nullptr : &_handles[_buckets[bucket].slot];
}

void HandleTable::Append(std::string_view key, uint32_t hash, Handle value) {
    if (_handles.size() >= kEmpty || _names.size() + key.size() > UINT32_MAX) {
        throw std::length_error("ResPool: the table is full");
    }
    if ((_count + 1) * 2 > _buckets.size()) Rehash(std::max(kMinBuckets, _buckets.size() * 2));
    const auto slot = static_cast<uint32_t>(_handles.size());
    // Room first, so that nothing after the handle is stored can throw.
    ReserveOneMore(_entries);
    ReserveOneMore(_handles);
    ReserveOneMore(_queue);
    _names.insert(_names.end(), key.begin(), key.end());
    _entries.push_back(Entry{hash, static_cast<uint32_t>(_names.size() - key.size()), static_cast<uint32_t>(key.size()),
                             0, kNever, false});
    _handles.push_back(std::move(value));
    Insert(slot, hash);
    ++_count;
    Follow(slot);
}

void HandleTable::Set(std::string_view key, Handle value) {
    if (!value) return;
    const uint32_t hash = Hash(key);
    if (const size_t bucket = FindBucket(key, hash); bucket != kNone) {
        const uint32_t slot = _buckets[bucket].slot;
        if (_handles[slot] == value) return;
        ReserveOneMore(_queue);
        Unfollow(slot);
        _handles[slot] = std::move(value);
        Follow(slot);
    } else {
        Append(key, hash, std::move(value));
    }
}

bool HandleTable::Add(std::string_view key, Handle value) {
    if (!value) return false;
    const uint32_t hash = Hash(key);
    if (FindBucket(key, hash) != kNone) return false;
    Append(key, hash, std::move(value));
    return true;
}

HandleTable::Handle HandleTable::Take(std::string_view key) {
    const size_t bucket = FindBucket(key, Hash(key));
    if (bucket == kNone) return nullptr;
    const uint32_t slot = _buckets[bucket].slot;
    Unfollow(slot);
    Handle taken = std::move(_handles[slot]);
    EraseBucket(bucket);
    --_count;
    ++_holes;
    if (CompactDue()) Compact();
    return taken;
}

void HandleTable::TakeDueByWalk(float now) {
    const size_t count = _handles.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            if (const AssetVo* ahead = _handles[i + kAhead].get()) __builtin_prefetch(&ahead->_releaseTime);
        }
        if (_handles[i] && _handles[i]->IsTimeOutRelease(now)) _taken.push_back(static_cast<uint32_t>(i));
    }
}

void HandleTable::TakeDueIntoOut(float now) {
    _taken.clear();
    _out.clear();
    if (_unfollowed > 0) {
        TakeDueByWalk(now);
    } else if (!_queue.empty() && _queue.front().due <= now) {
        // One by one off the heap while few are due; once many are, one pass over the rest of it is cheaper.
        const size_t bulkFrom = std::max<size_t>(64, _queue.size() / 64);
        while (!_queue.empty() && _queue.front().due <= now && _taken.size() < bulkFrom) {
            std::pop_heap(_queue.begin(), _queue.end(), Later);
            const Queued item = _queue.back();
            _queue.pop_back();
            if (IsLive(item)) _taken.push_back(item.slot);
        }
        if (!_queue.empty() && _queue.front().due <= now) {
            size_t kept = 0;
            for (const Queued& item : _queue) {
                if (!IsLive(item)) continue;
                if (item.due <= now) {
                    _taken.push_back(item.slot);
                } else {
                    _queue[kept++] = item;
                }
            }
            _queue.resize(kept);
            std::make_heap(_queue.begin(), _queue.end(), Later);
        }
        // Into table order: a sort for a few, marks walked in order for many.
        if (_taken.size() * 32 < _handles.size()) {
            std::sort(_taken.begin(), _taken.end());
        } else {
            _marks.assign((_handles.size() + 63) / 64, 0);
            for (const uint32_t slot : _taken) _marks[slot / 64] |= uint64_t{1} << (slot % 64);
            _taken.clear();
            for (size_t word = 0; word < _marks.size(); ++word) {
                for (uint64_t bits = _marks[word]; bits != 0; bits &= bits - 1) {
                    _taken.push_back(static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
                }
            }
        }
    }
    if (_taken.empty()) return;
    _out.reserve(_taken.size());
    for (const uint32_t slot : _taken) {
        // Unfollow without touching the handle: TakeDue clears its _table.
        Entry& entry = _entries[slot];
        if (entry.followed) {
            entry.followed = false;
            if (entry.due != kNever) --_live;
            entry.due = kNever;
            ++entry.stamp;
        } else {
            --_unfollowed;
        }
        _out.push_back(std::move(_handles[slot]));
    }
    SettleTaken();
}

void HandleTable::DropOut(size_t from) {
    for (size_t i = from; i < _out.size(); ++i) {
        if (_out[i] && _out[i]->_table == this) _out[i]->_table = nullptr;
    }
    _out.clear();
}

void HandleTable::Clear() {
    for (size_t i = 0; i < _handles.size(); ++i) {
        if (_handles[i]) Unfollow(static_cast<uint32_t>(i));
    }
    _handles.clear();
    _entries.clear();
    _names.clear();
    _queue.clear();
    std::fill(_buckets.begin(), _buckets.end(), Bucket{kEmpty, 0});
    _count = 0;
    _holes = 0;
    _live = 0;
    _unfollowed = 0;
}

ResPool::Table ResPool::pool;
float ResPool::lastTime = 0;
bool ResPool::isUnloadingAssets = false;
bool ResPool::pendingForceGC = false;
bool ResPool::_sweepRegistered = false;

std::string_view ResPool::Key(std::string_view url) {
    // Main thread only, and each key is used before the next is made: one buffer serves them all.
    static std::string scratch;
    return engine::LowerAsciiView(url, scratch);
}

void ResPool::EnsureSweep() {
    if (_sweepRegistered) return;
    _sweepRegistered = true;
    LoopManager::AddToSecond(std::string("ResPool"), &ResPool::Loop, "Qy.Loader.ResPool.Loop");
}

std::shared_ptr<AssetVo> ResPool::GetAsset(std::string_view url) {
    const Handle* found = pool.Find(Key(url));
    return found ? *found : nullptr;
}

void ResPool::SetAsset(const std::shared_ptr<AssetVo>& vo) {
    EnsureSweep();
    if (!vo) return;
    pool.Add(Key(vo->url), vo);
}

void ResPool::UnloadAsset(std::string_view url) {
    const std::shared_ptr<AssetVo> vo = GetAsset(url);
    if (vo && vo->GetResType() != ResType::LUASCRIPT && vo->isGetIns) vo->Unload(false);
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
    // Taken out first, destroyed after: destroying an unreferenced handle touches no other handle and not the table,
    // so this is the same as taking out and destroying each in turn.
    pool.TakeDue(now, [](Handle vo) { vo->Destroy(); });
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
        if (vo->GetResType() == t) vo->Unload(false);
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
        if (vo->GetLoadType() == LoadType::KEEP) continue;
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
