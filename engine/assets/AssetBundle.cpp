#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/BundleArchive.h"
#include "engine/assets/PumpTask.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

int32_t s_asyncFrames = 1;

}  // namespace

// The engine's loaded bundles, in load order. At quit every one still loaded is closed.
struct AssetBundle::LoadedSet {
    explicit LoadedSet(Engine&) {}
    ~LoadedSet() {
        std::vector<std::shared_ptr<AssetBundle>> left;
        left.swap(bundles);
        for (const std::shared_ptr<AssetBundle>& bundle : left) {
            bundle->_registry = nullptr;
            bundle->Unload(false);
        }
    }

    std::shared_ptr<AssetBundle> Find(std::string_view name) const {
        const auto it = byName.find(LowerAsciiView(name, scratch));
        return it == byName.end() ? nullptr : it->second->shared_from_this();
    }
    void Add(const std::shared_ptr<AssetBundle>& bundle) {
        bundles.push_back(bundle);
        bundle->_registryKey = ToLowerAscii(bundle->Name());
        byName.emplace(bundle->_registryKey, bundle.get());
    }
    void Remove(const std::shared_ptr<AssetBundle>& bundle) {
        std::erase(bundles, bundle);
        // Keyed by the name it had when it loaded, which a script may have changed since: that key is kept, so a
        // removal does not walk every loaded bundle's entry.
        if (const auto it = byName.find(bundle->_registryKey); it != byName.end() && it->second == bundle.get()) {
            byName.erase(it);
        }
    }

    std::vector<std::shared_ptr<AssetBundle>> bundles;
    // Looked up by std::string_view, so that a lookup makes no key.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // By lower-cased name, so that an open does not walk every loaded bundle.
    std::unordered_map<std::string, AssetBundle*, NameHash, std::equal_to<>> byName;
    mutable std::string scratch;
};

int32_t AssetBundle::AsyncFrames() { return s_asyncFrames; }

void AssetBundle::SetAsyncFrames(int32_t frames) { s_asyncFrames = std::max(frames, 1); }

AssetBundle::AssetBundle(std::string path, std::unique_ptr<BundleArchive> archive, BundleIndex index)
    : _path(std::move(path)), _archive(std::move(archive)), _index(std::move(index)), _loaded(_index.assets.size()) {
    SetName(_index.name.empty() ? ToLowerAscii(std::filesystem::path(_path).filename().string()) : _index.name);
}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::string& first, const std::string* fallback) {
    std::string error;
    bool missing = false;
    std::unique_ptr<BundleArchive> archive = BundleArchive::Open(first, error, fallback ? &missing : nullptr);
    const bool fellBack = !archive && missing && fallback;
    if (fellBack) archive = BundleArchive::Open(*fallback, error);
    const std::string& path = fellBack ? *fallback : first;
    const auto fail = [&](const std::string& why) {
        Console::Error("AssetBundle " + path + " could not be loaded: " + why);
        return nullptr;
    };
    if (!archive) return fail(error);
    // A stored index is parsed where it lies in the archive; a deflated one (older bundles) is inflated first.
    std::vector<uint8_t> indexBytes;
    std::string_view indexText;
    if (!archive->View(kBundleIndexFile, indexText, indexBytes, error)) return fail("not a bundle: " + error);
    BundleIndex index;
    if (!ParseBundleIndex(indexText, index, error)) return fail(error);
    for (const BundleEntry& entry : index.assets) {
        if (!archive->Contains(entry.file)) return fail("the file " + entry.file + " of " + entry.name + " is missing");
        if (!entry.sprites.empty() && !archive->Contains(entry.sprites)) {
            return fail("the sprite sheet " + entry.sprites + " of " + entry.name + " is missing");
        }
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(path, std::move(archive), std::move(index)));
    LoadedSet& loaded = Engine::Instance().Service<LoadedSet>();
    if (loaded.Find(bundle->Name())) {
        bundle->_archive.reset();
        return fail("another AssetBundle named " + bundle->Name() + " is already loaded");
    }
    bundle->_registry = &loaded;
    loaded.Add(bundle);
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    const int32_t frames = s_asyncFrames;
    auto elapsed = std::make_shared<int32_t>(0);
    RunEachPump([request, frames, elapsed, path = std::move(path)] {
        if (++*elapsed < frames) {
            request->SetProgress(static_cast<float>(*elapsed) / static_cast<float>(frames));
            return false;
        }
        request->_bundle = Open(path);
        request->Complete();
        return true;
    });
    return request;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path, std::string fallback) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    const int32_t frames = s_asyncFrames;
    auto elapsed = std::make_shared<int32_t>(0);
    RunEachPump([request, frames, elapsed, path = std::move(path), fallback = std::move(fallback)] {
        if (++*elapsed < frames) {
            request->SetProgress(static_cast<float>(*elapsed) / static_cast<float>(frames));
            return false;
        }
        request->_bundle = Open(path, &fallback);
        request->Complete();
        return true;
    });
    return request;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) { return Open(path); }

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return Engine::Instance().Service<LoadedSet>().bundles;
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
    return Engine::Instance().Service<LoadedSet>().Find(name);
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    for (const std::shared_ptr<AssetBundle>& bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllObjects);
}

bool AssetBundle::IsLoaded() const { return _archive != nullptr; }

bool AssetBundle::IsStreamedSceneAssetBundle() const {
    return !_index.assets.empty() && std::all_of(_index.assets.begin(), _index.assets.end(),
                                                 [](const BundleEntry& e) { return e.kind == AssetKind::Scene; });
}

bool AssetBundle::CheckLoaded(std::string_view action) const {
    if (IsLoaded()) return true;
    Console::Error("AssetBundle " + Name() + " has been unloaded: cannot " + std::string(action));
    return false;
}

int64_t AssetBundle::Find(std::string_view name, AssetKind kind) const {
    for (size_t i = 0; i < _index.assets.size(); ++i) {
        const BundleEntry& entry = _index.assets[i];
        const bool kindMatches = kind == AssetKind::Any ? entry.kind != AssetKind::Scene : entry.kind == kind;
        if (kindMatches && EqualsIgnoringCase(entry.name, name)) return static_cast<int64_t>(i);
    }
    return -1;
}

bool AssetBundle::Contains(std::string_view name) const { return IsLoaded() && Find(name, AssetKind::Any) >= 0; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!IsLoaded()) return names;
    for (const BundleEntry& entry : _index.assets) {
        if (entry.kind != AssetKind::Scene) names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    if (!IsLoaded()) return names;
    for (const BundleEntry& entry : _index.assets) {
        if (entry.kind == AssetKind::Scene) names.push_back(entry.name);
    }
    return names;
}

std::shared_ptr<Asset> AssetBundle::LoadEntry(size_t index) {
    if (std::shared_ptr<Asset> alive = _loaded[index].lock(); alive && !alive->IsDestroyed()) return alive;
    const BundleEntry& entry = _index.assets[index];
    std::string error;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> sheet;
    std::shared_ptr<Asset> asset;
    if (_archive->Read(entry.file, bytes, error) &&
        (entry.sprites.empty() || _archive->Read(entry.sprites, sheet, error))) {
        asset = DecodeAsset(entry.kind, entry.name, bytes, sheet, error);
    }
    if (!asset) {
        Console::Error("AssetBundle " + Name() + ": the " + std::string(AssetKindName(entry.kind)) + " asset " +
                       entry.name + " could not be loaded: " + error);
        return nullptr;
    }
    asset->_bundleName = Name();
    if (const auto* texture = dynamic_cast<const Texture2D*>(asset.get())) {
        for (const std::shared_ptr<Sprite>& sprite : texture->Sprites()) sprite->_bundleName = Name();
    }
    _loaded[index] = asset;
    return asset;
}

std::shared_ptr<Sprite> AssetBundle::LoadSprite(std::string_view path) {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const int64_t index = Find(path.substr(0, slash), AssetKind::Texture);
    if (index < 0) return nullptr;
    const std::shared_ptr<Asset> texture = LoadEntry(static_cast<size_t>(index));
    return texture ? static_cast<const Texture2D&>(*texture).FindSprite(path.substr(slash + 1)) : nullptr;
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
    if (!CheckLoaded("load " + std::string(name))) return nullptr;
    if (kind == AssetKind::Sprite) return LoadSprite(name);
    const int64_t index = Find(name, kind);
    if (index >= 0) return LoadEntry(static_cast<size_t>(index));
    return kind == AssetKind::Any ? LoadSprite(name) : nullptr;
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<std::shared_ptr<Asset>> assets;
    if (!CheckLoaded("load its assets")) return assets;
    const bool sprites = kind == AssetKind::Sprite;
    for (size_t i = 0; i < _index.assets.size(); ++i) {
        const BundleEntry& entry = _index.assets[i];
        if (sprites) {
            if (entry.sprites.empty()) continue;
            if (const std::shared_ptr<Asset> texture = LoadEntry(i)) {
                const auto& own = static_cast<const Texture2D&>(*texture).Sprites();
                assets.insert(assets.end(), own.begin(), own.end());
            }
            continue;
        }
        if (entry.kind == AssetKind::Scene || (kind != AssetKind::Any && entry.kind != kind)) continue;
        if (std::shared_ptr<Asset> asset = LoadEntry(i)) assets.push_back(std::move(asset));
    }
    return assets;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, AssetKind kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    RunInPump(1, [self = shared_from_this(), request, key = std::string(name), kind] {
        if (std::shared_ptr<Asset> asset = self->LoadAsset(key, kind)) request->_assets.push_back(std::move(asset));
        request->Complete();
    });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(AssetKind kind) {
    auto request = std::make_shared<AssetBundleRequest>();
    RunInPump(1, [self = shared_from_this(), request, kind] {
        request->_assets = self->LoadAllAssets(kind);
        request->Complete();
    });
    return request;
}

std::shared_ptr<SceneAsset> AssetBundle::LoadSceneAsset(std::string_view name) {
    if (!CheckLoaded("load the scene " + std::string(name))) return nullptr;
    const int64_t index = Find(name, AssetKind::Scene);
    return index < 0 ? nullptr : std::static_pointer_cast<SceneAsset>(LoadEntry(static_cast<size_t>(index)));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!_archive) return;
    // The registry may hold the last reference to this bundle.
    const std::shared_ptr<AssetBundle> keep = shared_from_this();
    if (unloadAllLoadedObjects) {
        for (const std::weak_ptr<Asset>& weak : _loaded) {
            if (const std::shared_ptr<Asset> asset = weak.lock()) asset->DestroyNow();
        }
    }
    _loaded.assign(_loaded.size(), {});
    _archive.reset();
    if (_registry) _registry->Remove(keep);
    _registry = nullptr;
    Slot()->object = nullptr;
}

}  // namespace engine
