#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/AssetKind.h"
#include "engine/core/Object.h"

namespace engine {

class AssetStore;

// A resource object: text, texture, template, scene, ... loaded from a bundle or made in code.
// Whoever uses one holds a std::shared_ptr, and the engine's asset store holds one too, so an
// asset nobody holds any more lives on until unused assets are unloaded. Component fields and
// scripts hold Ref<T>, which reads null once the asset is destroyed: its bundle unloaded with its
// objects, Destroy called on it, or the asset found unused. A destroyed asset stays a valid, empty
// object for the shared_ptr holders.
class Asset : public Object {
public:
    virtual AssetKind Kind() const = 0;
    bool IsDestroyed() const { return _destroyed; }
    // The bundle it came from ("ui/a.ab"); empty for assets made in code or read from Resources.
    const std::string& BundleName() const { return _bundleName; }
    // Whether an asset living inside this one (a texture's sprite) is in use: held by anyone but its owner, or
    // pointed at from the scene (`referenced`). The store keeps the owner while one is.
    virtual bool PartsInUse(const std::function<bool(const Object*)>& referenced) const {
        (void)referenced;
        return false;
    }

protected:
    void DestroyNow() override;
    // Frees what the asset holds; called once, when it is destroyed.
    virtual void ReleaseData() {}

private:
    friend class AssetStore;
    friend class AssetBundle;

    // Destroyed without telling the store: for the store itself.
    void Kill();

    AssetStore* _store = nullptr;
    bool _destroyed = false;
    std::string _bundleName;
};

// Puts the asset in the current engine's store (nothing without an engine); MakeAsset calls it.
void TrackAsset(const std::shared_ptr<Asset>& asset);

template <class T, class... Args>
std::shared_ptr<T> MakeAsset(Args&&... args) {
    auto asset = std::make_shared<T>(std::forward<Args>(args)...);
    TrackAsset(asset);
    return asset;
}

}  // namespace engine
