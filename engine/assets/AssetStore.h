#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Engine;

// The engine's own reference to every live asset (one per engine, made on first use). It is how
// an asset survives after its bundle forgets it, and how unused assets are found: an asset is in
// use while anything but the store holds its shared_ptr, or while a serialized member of a
// component in the scene points at it, or while one of its parts is (Asset::PartsInUse: a texture's
// sprites, which the store does not track); one flagged HideFlags::DontUnloadUnusedAsset is never
// unused. At quit every asset still alive is destroyed.
class AssetStore {
public:
    explicit AssetStore(Engine& engine);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    void Track(const std::shared_ptr<Asset>& asset);
    size_t Count() const { return _assets.size(); }
    std::vector<std::shared_ptr<Asset>> All() const;
    // Calls f(const Asset&) for every live asset, without copying the list; f must not add or
    // destroy assets.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& entry : _assets) f(*entry.second);
    }
    // The store's reference to a live asset it tracks, for code that was handed a bare pointer
    // (a Ref, a script's argument) and needs an owning one; null for any other.
    std::shared_ptr<Asset> Find(const Asset* asset) const;

    // Called, in order, each time unused assets are unloaded and before they are looked for: the
    // script runtime collects its garbage here so that what scripts dropped counts as unused.
    int32_t AddCollectHook(std::function<void()> hook);
    void RemoveCollectHook(int32_t id);

    // Runs the collect hooks, then destroys every asset not in use; returns how many went.
    int32_t UnloadUnused();

private:
    friend class Asset;
    // Hands back the store's reference so the caller decides when the asset is freed.
    std::shared_ptr<Asset> Forget(Asset* asset);
    std::vector<const Object*> ObjectsReferencedByScene() const;

    struct CollectHook {
        int32_t id;
        std::function<void()> fn;
    };

    Engine& _engine;
    std::unordered_map<const Asset*, std::shared_ptr<Asset>> _assets;
    std::vector<CollectHook> _collectHooks;
    int32_t _nextHookId = 1;
};

}  // namespace engine
