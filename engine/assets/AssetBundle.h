#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/BundleFormat.h"
#include "engine/core/Object.h"

namespace engine {

class BundleArchive;
class SceneAsset;
class Sprite;

// A loaded bundle file (see BundleFormat.h). The engine keeps a registry of the loaded ones: a
// second bundle of the same name cannot load while the first is loaded. Assets match their names
// ignoring case; loading one asset twice gives the same object while it lives. Unloading keeps
// the assets handed out alive (loading them again then makes new copies), or destroys them all
// with `unloadAllLoadedObjects`. Main thread, with a running engine.
class AssetBundle : public Object, public std::enable_shared_from_this<AssetBundle> {
public:
    // How many frames LoadFromFileAsync takes (at least 1, the default): a knob for tests of
    // code that waits on bundle loads.
    static int32_t AsyncFrames();
    static void SetAsyncFrames(int32_t frames);

    // Opens the file in the pump phase AsyncFrames() frames from now; the request's bundle is
    // null when that fails.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path);
    // The same, opening `fallback` instead when `path` is no file at the time of the open: one open call where a
    // look for the file and then its open would walk the path twice.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path, std::string fallback);
    // Null, with a console error, when the file is missing, not a bundle, or a bundle of that name
    // is loaded already.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);

    // In load order.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    // The loaded bundle of that name, ignoring case, or null.
    static std::shared_ptr<AssetBundle> FindLoaded(std::string_view name);
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    ~AssetBundle() override;

    // Name() is the bundle's name ("ui/a.ab"); Path() the file it was opened from.
    const std::string& Path() const { return _path; }
    bool IsLoaded() const;
    // A bundle of scenes only.
    bool IsStreamedSceneAssetBundle() const;

    // Scenes are not assets: they are listed by GetAllScenePaths and loaded through SceneManager.
    bool Contains(std::string_view name) const;
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;

    // The first asset of that name (and kind, unless Any); null when there is none, and, with a
    // console error, when its data is bad or the bundle is unloaded. A texture's sprite is named
    // "texture/sprite" ("bag/sword"): asked for as a Sprite, or as Any when no asset has that name.
    std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind = AssetKind::Any);
    template <class T>
    std::shared_ptr<T> LoadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, T::kKind));
    }
    // Every asset (of that kind, unless Any) in index order, those with bad data left out; for
    // Sprite, every texture's sprites.
    std::vector<std::shared_ptr<Asset>> LoadAllAssets(AssetKind kind = AssetKind::Any);
    // The same in the next frame's pump phase.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, AssetKind kind = AssetKind::Any);
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(AssetKind kind = AssetKind::Any);

    // The scene's asset, for SceneManager; null when the bundle has no scene of that name.
    std::shared_ptr<SceneAsset> LoadSceneAsset(std::string_view name);

    // Closes the file and leaves the registry; handles to the bundle read null from then on.
    void Unload(bool unloadAllLoadedObjects);

protected:
    // Destroying a bundle unloads it, keeping its objects.
    void DestroyNow() override { Unload(false); }

private:
    struct LoadedSet;

    AssetBundle(std::string path, std::unique_ptr<BundleArchive> archive, BundleIndex index);
    static std::shared_ptr<AssetBundle> Open(const std::string& path, const std::string* fallback = nullptr);
    const BundleEntry* Entry(size_t index) const { return &_index.assets[index]; }
    // Index of the first entry of that name and kind (scenes only when asked for), or -1.
    int64_t Find(std::string_view name, AssetKind kind) const;
    std::shared_ptr<Asset> LoadEntry(size_t index);
    // "texture/sprite": the sprite of the texture named before the first '/', or null.
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    bool CheckLoaded(std::string_view action) const;

    std::string _path;
    std::unique_ptr<BundleArchive> _archive;
    BundleIndex _index;
    std::vector<std::weak_ptr<Asset>> _loaded;  // per entry
    LoadedSet* _registry = nullptr;
    std::string _registryKey;  // the lower-cased name it was registered under
};

}  // namespace engine
