#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace Qy::Loader {

// The pool's table of handles, keyed by lower-cased name, in insertion order.
//
// The handles sit in insertion order in one dense array, which is what the walks read, their keys side by side in one
// buffer, and an open-addressing index from each key's hash to its place: no allocation per entry, no node to chase,
// nothing to free per key. An entry taken out leaves a hole that the walks skip; holes are closed up in order once
// they are half the array, so taking out costs O(1) amortised and the walk order stays the insertion order. Keys are
// lower-cased by the callers.
//
// Beside them, a queue of due times (a binary heap) holds each entry whose handle may become due for the sweep, so
// that TakeDue looks at what is due, not at every entry. A handle tells the table when its due time moves; an entry
// whose due time moved leaves its old queue item behind, recognised by a stamp and dropped when met. A handle held
// by two entries (a script may store one under two names) is followed by the first only; while the table holds such
// an entry, TakeDue walks every entry instead.
class HandleTable {
public:
    using Handle = std::shared_ptr<AssetVo>;

    HandleTable() = default;
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;
    ~HandleTable();

    const Handle* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return FindBucket(key, Hash(key)) != kNone; }
    // A present key keeps its place and gets the new handle; a null handle is not stored.
    void Set(std::string_view key, Handle value);
    // Stores unless the key is present; false when it was. A null handle is not stored.
    bool Add(std::string_view key, Handle value);
    // The handle that was under key, now out of the table; null when there was none.
    Handle Take(std::string_view key);
    bool Remove(std::string_view key) { return Take(key) != nullptr; }
    // Takes out every entry whose handle is due at `now` (AssetVo::IsTimeOutRelease), then hands each handle to
    // each(Handle), in table order, when the table holds none of them any more.
    template <class F>
    void TakeDue(float now, F&& each);
    // Keeps the storage, so a table refilled to its old size allocates nothing.
    void Clear();

    size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    // Places in the walk, holes included; a hole's handle is null.
    size_t SlotCount() const { return _handles.size(); }
    const Handle& HandleAt(size_t i) const { return _handles[i]; }
    std::string_view KeyAt(size_t i) const { return {_names.data() + _entries[i].nameAt, _entries[i].nameLength}; }
    // Queue items, stale ones included (for tests of the queue's upkeep).
    size_t QueuedCount() const { return _queue.size(); }

private:
    friend class AssetVo;

    static constexpr float kNever = std::numeric_limits<float>::infinity();
    struct Entry {
        uint32_t hash;
        uint32_t nameAt;  // in _names
        uint32_t nameLength;
        uint32_t stamp;  // counts the entry's due-time changes; a queue item of another stamp is stale
        float due;       // kNever unless queued
        bool followed;   // the handle's _table and _slot name this entry
    };
    struct Bucket {
        uint32_t slot;
        uint32_t hash;
    };
    struct Queued {
        float due;
        uint32_t slot;
        uint32_t stamp;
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
    // The index and counts after the places in _taken were emptied.
    void SettleTaken();
    // Closes the holes up, in order, and rebuilds the index and the queue.
    void Compact();

    // The slot's handle starts or stops being followed by the queue; Unfollow before the handle leaves the slot.
    void Follow(uint32_t slot);
    void Unfollow(uint32_t slot);
    // Called by a followed handle whose due time may have moved.
    void Reschedule(const AssetVo& vo);
    bool IsLive(const Queued& item) const {
        const Entry& entry = _entries[item.slot];
        return entry.followed && entry.stamp == item.stamp && entry.due == item.due;
    }
    static bool Later(const Queued& a, const Queued& b) { return a.due > b.due; }
    // The queue made again from its live items, once stale ones are the most of it.
    void DropStale();
    // The due places into _taken by a walk of every entry in order, the way of a table that holds a handle twice.
    void TakeDueByWalk(float now);
    // The due handles moved into _out, in table order, and the table settled without them. Their _table is left for
    // TakeDue to clear as it hands each out, so that a large sweep reaches each scattered handle once, not twice.
    void TakeDueIntoOut(float now);
    // Clears _table of the handles in _out from `from` on, and empties _out.
    void DropOut(size_t from);

    std::vector<Handle> _handles;
    std::vector<Entry> _entries;
    std::vector<char> _names;
    std::vector<Bucket> _buckets;
    std::vector<Queued> _queue;  // a min-heap by due time
    size_t _live = 0;            // queue items that are not stale
    size_t _unfollowed = 0;      // entries whose handle another entry follows
    // The places taken out, reused between sweeps.
    std::vector<uint32_t> _taken;
    std::vector<uint64_t> _marks;
    std::vector<Handle> _out;
    size_t _count = 0;
    size_t _holes = 0;
};

template <class F>
void HandleTable::TakeDue(float now, F&& each) {
    TakeDueIntoOut(now);
    // Whatever `each` does, no handle leaves still naming this table.
    struct Rest {
        HandleTable& table;
        size_t next = 0;
        ~Rest() { table.DropOut(next); }
    } rest{*this};
    constexpr size_t kAheadOut = 8;
    while (rest.next < _out.size()) {
        const size_t i = rest.next;
        // The handle's lines (its counts just before it, in the same block) and its name's bytes are written or freed
        // with it: a large pool's handles are scattered over the heap, so they are asked for early.
        if (i + kAheadOut < _out.size()) {
            const auto ahead = reinterpret_cast<uintptr_t>(_out[i + kAheadOut].get());
            for (uintptr_t at = ahead - 64; at < ahead + 3 * 64; at += 64) {
                __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
            }
        }
        if (i + kAheadOut / 2 < _out.size()) __builtin_prefetch(_out[i + kAheadOut / 2]->url.data(), 1);
        Handle handle = std::move(_out[i]);
        handle->_table = nullptr;
        rest.next = i + 1;
        each(std::move(handle));
    }
}

// Every loaded bundle's handle, keyed by its lower-cased name, in insertion order. A sweep every 10 s (from the
// scheduler's one-second list) destroys the handles nobody has referenced for long enough; KEEP handles stay for the
// process. The first use registers the sweep. Main thread only.
class ResPool {
public:
    using Handle = std::shared_ptr<AssetVo>;
    using Table = HandleTable;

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
    // Valid until the next call.
    static std::string_view Key(std::string_view url);

    static bool _sweepRegistered;
};

}  // namespace Qy::Loader
