/*
 * Holds one shared handle to each tracked asset and destroys those that nothing uses any more. Use
 * is judged in two ways: by handle counts, where the store's own handle counts as one, and by a
 * scan of the scene's serialized component members for raw object pointers. UnloadUnused runs the
 * collect hooks first, then scans once, then sweeps until nothing more comes free.
 */
#include "engine/assets/AssetStore.h"

#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

// Walks lists and records recursively, so a reference inside a record inside a list is found too.
// Null references are skipped, and an object met twice is listed twice.
void CollectObjects(const reflect::Value& value, std::vector<const Object*>& out) {
    if (const Ref<Object>* ref = value.TryGet<Ref<Object>>()) {
        if (const Object* object = ref->Get()) out.push_back(object);
    } else if (const auto* items = value.TryGet<std::vector<reflect::Value>>()) {
        for (const reflect::Value& item : *items) CollectObjects(item, out);
    } else if (const auto* record = value.TryGet<std::shared_ptr<const reflect::RecordValue>>()) {
        if (*record) {
            for (const reflect::Value& member : (*record)->values) CollectObjects(member, out);
        }
    }
}

}  // namespace

AssetStore::AssetStore(Engine& engine) : _engine(engine) {}

AssetStore::~AssetStore() {
    std::unordered_map<const Asset*, std::shared_ptr<Asset>> assets;
    // The map is emptied and each `_store` cleared before the first Kill, so an asset that goes
    // down with another finds neither a store to call nor an entry in it.
    assets.swap(_assets);
    for (auto& [key, asset] : assets) asset->_store = nullptr;
    for (auto& [key, asset] : assets) asset->Kill();
}

void AssetStore::Track(const std::shared_ptr<Asset>& asset) {
    // An asset that already has a store keeps it, and a destroyed one is never taken in again.
    if (!asset || asset->_store || asset->_destroyed) return;
    asset->_store = this;
    _assets.emplace(asset.get(), asset);
}

std::shared_ptr<Asset> AssetStore::Forget(Asset* asset) {
    const auto it = _assets.find(asset);
    if (it == _assets.end()) return nullptr;
    // Moved out before the erase, so the asset outlives its entry and the caller decides when this
    // handle goes.
    std::shared_ptr<Asset> kept = std::move(it->second);
    _assets.erase(it);
    return kept;
}

std::vector<std::shared_ptr<Asset>> AssetStore::All() const {
    std::vector<std::shared_ptr<Asset>> all;
    all.reserve(_assets.size());
    for (const auto& [key, asset] : _assets) all.push_back(asset);
    return all;
}

std::shared_ptr<Asset> AssetStore::Find(const Asset* asset) const {
    const auto found = _assets.find(asset);
    return found == _assets.end() ? nullptr : found->second;
}

int32_t AssetStore::AddCollectHook(std::function<void()> hook) {
    const int32_t id = _nextHookId++;
    _collectHooks.push_back({id, std::move(hook)});
    return id;
}

void AssetStore::RemoveCollectHook(int32_t id) {
    std::erase_if(_collectHooks, [id](const CollectHook& hook) { return hook.id == id; });
}

std::vector<const Object*> AssetStore::ObjectsReferencedByScene() const {
    std::vector<const Object*> found;
    for (const GameObject* root : _engine.Roots()) {
        root->VisitHierarchy([&](GameObject* go) {
            for (const Component* c : go->AllComponents()) {
                const reflect::TypeInfo* type = c->GetTypeInfo();
                if (!type) continue;
                const void* instance = type->Cast(c);
                // Serialized members only: they are the component's data, while a property's getter
                // may do work of its own.
                type->ForEachMember([&](const reflect::MemberInfo& m) {
                    if (!m.serialized || !m.get) return;
                    // Other kinds cannot hold an object, so their values are not read at all.
                    if (m.kind != reflect::Kind::Object && m.kind != reflect::Kind::List &&
                        m.kind != reflect::Kind::Record) {
                        return;
                    }
                    _engine.SafeCall(c, "unused asset scan", [&] { CollectObjects(type->Get(instance, m), found); });
                });
            }
        });
    }
    return found;
}

int32_t AssetStore::UnloadUnused() {
    // A copy, because a hook may add or remove hooks while it runs. Hooks go before the scan and
    // the counts, so handles they drop already count as released.
    const std::vector<CollectHook> hooks = _collectHooks;
    for (const CollectHook& hook : hooks) {
        if (hook.fn) _engine.SafeCall(nullptr, "asset collect hook", hook.fn);
    }
    const std::vector<const Object*> list = ObjectsReferencedByScene();
    // Compared by address only, so these pointers are not followed during the sweep, when some
    // objects may be gone.
    const std::unordered_set<const Object*> referenced(list.begin(), list.end());
    int32_t count = 0;
    // Destroying one asset may release the last hold on another (a material's textures): repeat
    // until a pass finds nothing more.
    for (;;) {
        // Gathered first and destroyed after, so `_assets` does not change while it is walked; the
        // handles here keep each asset alive through its DestroyNow.
        std::vector<std::shared_ptr<Asset>> unused;
        const auto isReferenced = [&referenced](const Object* object) { return referenced.contains(object); };
        for (const auto& [key, asset] : _assets) {
            // A count of 1 is the store's own handle. Say only a material holds a texture: the
            // texture counts 2 in the first pass, 1 once the material is destroyed and lets go,
            // and goes in the second; the third finds nothing and the result is 2.
            if (asset.use_count() == 1 && !referenced.contains(key) &&
                !HasFlags(asset->hideFlags, HideFlags::DontUnloadUnusedAsset) && !asset->PartsInUse(isReferenced)) {
                unused.push_back(asset);
            }
        }
        if (unused.empty()) break;
        for (const std::shared_ptr<Asset>& asset : unused) {
            // This must take the asset out of `_assets`, or the next pass would find it again and
            // the loop would not end.
            asset->DestroyNow();
            ++count;
        }
    }
    return count;
}

}  // namespace engine
