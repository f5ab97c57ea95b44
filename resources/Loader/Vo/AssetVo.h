#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Shader.h"
#include "engine/core/Routine.h"
#include "resources/Loader/Vo/ResType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Qy::Loader {

namespace detail {
// The bundle index kind a typed load asks for; Any for the asset base itself.
template <class T>
constexpr engine::AssetKind KindOf() {
    if constexpr (requires { T::kKind; }) {
        return T::kKind;
    } else {
        return engine::AssetKind::Any;
    }
}
}  // namespace detail

class HandleTable;

// The handle of one loaded bundle, the only form in which other code holds a bundle. Its reference count is shared
// with the bundle's dependencies (every counted reference also counts on each pooled dependency), so a dependency
// stays while anything needing it is referenced. "now" is the engine's real time since start-up. Main thread only.
//
// What decides when the sweep takes a handle (load type, kind, count, release time) is written through the methods
// below, which tell the pool holding the handle, so that a sweep looks only at what is due.
class AssetVo : public std::enable_shared_from_this<AssetVo> {
    // What the sweep and its queue read and write of a handle, together in one cache line at the front, next to the
    // count block that make_shared puts just before it.
    ::Qy::Loader::LoadType _loadType = ::Qy::Loader::LoadType::DEFAULT;
    ResType _resType = ResType::UNKNOWN;
    int32_t _refCount = 0;
    float _releaseTime = 0;
    // The pool table whose sweep queue follows this handle and the handle's place there; null when none does.
    HandleTable* _table = nullptr;
    uint32_t _slot = 0;

public:
    ::Qy::Loader::LoadType GetLoadType() const { return _loadType; }
    void SetLoadType(::Qy::Loader::LoadType type);
    ResType GetResType() const { return _resType; }
    void SetResType(ResType type);
    // 0 while referenced; else the moment from which an unreferenced handle's age counts.
    float ReleaseTime() const { return _releaseTime; }
    void SetReleaseTimeAt(float time);

    using InstanceCallback = std::function<void(engine::GameObject*)>;
    using AssetCallback = std::function<void(const std::shared_ptr<engine::Asset>&)>;

    explicit AssetVo(std::string url);
    AssetVo(const AssetVo&) = delete;
    AssetVo& operator=(const AssetVo&) = delete;

    // The bundle name as the loader gave it (lower case with ".ab" in bundle builds); lower-cased, the pool key.
    std::string url;
    int32_t instanceFrame = 0;
    bool isLua = false;
    bool isGetIns = false;
    int32_t unloaded = 0;
    bool isGettingInsAsyn = false;

    // Stores the bundle; an unreferenced handle becomes eligible for the sweep from now + 10.
    void BindAssetBundle(std::shared_ptr<engine::AssetBundle> bundle);
    void SetReleaseTime();

    void AddCount();
    void SubCount();
    // SubCount while the count is positive.
    void Release();
    void SceneAddRef() { AddCount(); }
    void SceneSubRef() { Release(); }
    // Drops every reference (also on the dependencies); eligible for the sweep from now + 10.
    void CleanRef();

    bool IsNil() const { return _bundle == nullptr; }
    int32_t RefCount() const { return _refCount; }
    const std::shared_ptr<engine::AssetBundle>& Bundle() const { return _bundle; }
    // Loads and caches the asset named after the bundle ("ui/login.ab" -> "login").
    std::shared_ptr<engine::Asset> MainAsset();
    void SetMainAsset(std::shared_ptr<engine::Asset> asset) { _mainAsset = std::move(asset); }
    // "" for an empty url.
    std::string MainAssetName();
    // Builds the asset index from the objects; a later object of the same name wins.
    void SetObjs(const std::vector<std::shared_ptr<engine::Asset>>& objs);

    // A new instance of the main template (one reference, and the handle counts as instantiated), or null.
    engine::GameObject* GetInstance();
    // The same under parent (one reference); does not count as instantiated, so the bundle file stays loaded
    // after the last release until the sweep.
    engine::GameObject* GetInstanceParent(engine::Transform* parent, bool worldSpace);
    // Serves the callbacks one after another, one per frame end: each gets a new instance of the main template
    // (with one reference), or null.
    void GetInstanceAsync(InstanceCallback callBack);

    // One reference, then the main asset.
    std::shared_ptr<engine::Asset> GetMainObject();
    void GetMainObjectAsync(AssetCallback callBack);

    // Uncounted lookups in the asset index (built from the whole bundle on first use).
    std::shared_ptr<engine::Asset> GetAsset(std::string_view name);
    std::shared_ptr<engine::Shader> GetShader(std::string_view name);

    // Uncounted: the indexed asset, else the bundle's load of it (not indexed), else null.
    std::shared_ptr<engine::Asset> LoadAsset(std::string_view name);
    void LoadAssetAsync(std::string_view name, AssetCallback callBack);

    bool IsTimeOutRelease(float nowTime) const;
    // The first real time at which IsTimeOutRelease holds, +infinity when it never will as things stand.
    float DueTime() const;
    int32_t GetOutTime() const { return _resType == ResType::MAP ? 3 : 5; }
    bool IsCanRefClean() const { return _refCount <= 0 && _loadType != ::Qy::Loader::LoadType::KEEP; }

    // Closes the bundle file; isForce also destroys what was loaded from it.
    void Unload(bool isForce);
    void Destroy();

    // Typed variants: the load indexes what it finds; null when the asset is not a T.
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        if (auto typed = std::dynamic_pointer_cast<T>(FindIndexed(name))) return typed;
        if (!_bundle || !_bundle->IsLoaded()) return nullptr;
        auto asset = std::dynamic_pointer_cast<T>(_bundle->LoadAsset(name, detail::KindOf<T>()));
        AddToMap(asset);
        return asset;
    }
    // One reference when found.
    template <class T>
    std::shared_ptr<T> GetObject(std::string_view name) {
        if (name.empty()) return nullptr;
        auto asset = LoadAsset<T>(name);
        if (asset) AddCount();
        return asset;
    }
    template <class T>
    std::shared_ptr<T> GetMainObject() {
        AddCount();
        return std::dynamic_pointer_cast<T>(MainAsset());
    }
    template <class T>
    void GetMainObjectAsync(std::function<void(std::shared_ptr<T>)> callBack) {
        GetMainObjectAsync(Typed<T>(std::move(callBack)));
    }
    template <class T>
    void LoadAssetAsync(std::string_view name, std::function<void(std::shared_ptr<T>)> callBack) {
        LoadAssetAsync(name, Typed<T>(std::move(callBack)));
    }

private:
    friend class HandleTable;

    // Tells the pool holding this handle that its due time may have moved.
    void Requeue();

    template <class T>
    static AssetCallback Typed(std::function<void(std::shared_ptr<T>)> callBack) {
        return [callBack = std::move(callBack)](const std::shared_ptr<engine::Asset>& asset) {
            if (callBack) callBack(std::dynamic_pointer_cast<T>(asset));
        };
    }

    static float Now();
    static engine::Routine InstantiateRoutine(std::shared_ptr<AssetVo> self, InstanceCallback callBack);
    static engine::Routine LoadAssetRoutine(std::shared_ptr<AssetVo> self, std::string name, AssetCallback callBack);

    std::shared_ptr<engine::Asset> FindIndexed(std::string_view name) const;
    // Adds when the name is new; replaces an entry only with a template.
    void AddToMap(const std::shared_ptr<engine::Asset>& asset);
    void ServeInstanceQueue();

    std::unique_ptr<std::unordered_map<std::string, std::shared_ptr<engine::Asset>>> _objMaps;
    bool _indexBuilt = false;  // the whole bundle went into the index
    std::shared_ptr<engine::AssetBundle> _bundle;
    std::shared_ptr<engine::Asset> _mainAsset;
    std::string _mainAssetName;
    // The waiting instantiation callbacks, made on first use: most handles never wait for one, and an empty deque
    // already takes a block of its own.
    std::unique_ptr<std::deque<InstanceCallback>> _insQueue;
};

}  // namespace Qy::Loader
