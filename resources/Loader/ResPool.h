#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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
    using Handle = std::shared_ptr<AssetVo>;

    // The handles in insertion order in one dense array, which is what the walks read, their keys side by side in
    // one buffer, and an open-addressing index from each key's hash to its place: no allocation per entry, no node
    // to chase, nothing to free per key. An entry taken out leaves a hole that the walks skip; holes are closed up in
    // order once they are half the array, so taking out costs O(1) amortised and the walk order stays the insertion
    // order. Keys are lower-cased by the callers.
    class Table {
    public:
        Handle* Find(std::string_view key);
        bool Contains(std::string_view key) const { return FindBucket(key, Hash(key)) != kNone; }
        // A present key keeps its place and gets the new handle; a null handle is not stored.
        void Set(std::string_view key, Handle value);
        // Stores unless the key is present; false when it was. A null handle is not stored.
        bool Add(std::string_view key, Handle value);
        // The handle that was under key, now out of the table; null when there was none.
        Handle Take(std::string_view key);
        bool Remove(std::string_view key) { return Take(key) != nullptr; }
        // Takes out, in one walk in order, every entry whose handle due(handle) holds for, and appends the handles
        // to out in that order. due must not use the table.
        template <class Due>
        void TakeIf(Due due, std::vector<Handle>& out);
        // Keeps the storage, so a table refilled to its old size allocates nothing.
        void Clear();

        size_t Count() const { return _count; }
        bool Empty() const { return _count == 0; }
        // Places in the walk, holes included; a hole's handle is null.
        size_t SlotCount() const { return _handles.size(); }
        const Handle& HandleAt(size_t i) const { return _handles[i]; }
        std::string_view KeyAt(size_t i) const { return {_names.data() + _entries[i].nameAt, _entries[i].nameLength}; }

    private:
        struct Entry {
            uint32_t hash;
            uint32_t nameAt;  // in _names
            uint32_t nameLength;
        };
        struct Bucket {
            uint32_t slot;
            uint32_t hash;
        };
        static constexpr uint32_t kEmpty = UINT32_MAX;
        static constexpr size_t kNone = SIZE_MAX;
        static constexpr size_t kMinBuckets = 16;
        // Handles the walk asks for ahead of the one it tests: a large pool's handles are scattered over the heap.
        static constexpr size_t kAhead = 16;

        static uint32_t Hash(std::string_view key);
        size_t Mask() const { return _buckets.size() - 1; }
        size_t FindBucket(std::string_view key, uint32_t hash) const;
        // The bucket that names slot, found from the slot's stored hash without comparing keys.
        size_t BucketOfSlot(uint32_t slot) const;
        void Append(std::string_view key, uint32_t hash, Handle value);
        void Insert(uint32_t slot, uint32_t hash);
        void EraseBucket(size_t bucket);
        // Index rebuilt from the stored hashes.
        void Rehash(size_t buckets);
        bool CompactDue() const { return _holes * 2 > _handles.size(); }
        // The index and counts after TakeIf emptied the places in _taken.
        void SettleTaken();
        // Closes the holes up, in order, and rebuilds the index.
        void Compact();

        std::vector<Handle> _handles;
        std::vector<Entry> _entries;
        std::vector<char> _names;
        std::vector<Bucket> _buckets;
        // The places TakeIf emptied, reused between walks.
        std::vector<uint32_t> _taken;
        size_t _count = 0;
        size_t _holes = 0;
    };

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

template <class Due>
void ResPool::Table::TakeIf(Due due, std::vector<Handle>& out) {
    _taken.clear();
    const size_t count = _handles.size();
    try {
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) {
                // The fields a test reads sit just past the handle's start, which malloc aligns to 16 bytes only, so
                // they may begin one line further on.
                if (const AssetVo* ahead = _handles[i + kAhead].get()) {
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 16);
                    __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 47);
                }
            }
            Handle& handle = _handles[i];
            if (!handle || !due(std::as_const(*handle))) continue;
            if (_taken.empty()) {
                // Room for every entry that may still be due: a sweep that takes most of a large pool never regrows
                // these, and nothing between taking a handle out and noting it can throw.
                out.reserve(out.size() + (count - i));
                _taken.reserve(count - i);
            }
            out.push_back(std::move(handle));
            _taken.push_back(static_cast<uint32_t>(i));
        }
    } catch (...) {
        // What was taken before due threw stays taken; the table stays whole.
        SettleTaken();
        throw;
    }
    SettleTaken();
}

}  // namespace Qy::Loader
