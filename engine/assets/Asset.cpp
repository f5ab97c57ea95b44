#include "engine/assets/Asset.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"

namespace engine {

void Asset::DestroyNow() {
    if (_destroyed) return;
    // The store may hold the last reference: keep the asset alive until this call is done with it.
    const std::shared_ptr<Asset> keep = _store ? _store->Forget(this) : nullptr;
    Kill();
}

void Asset::Kill() {
    if (_destroyed) return;
    _destroyed = true;
    _store = nullptr;
    ReleaseData();
    Slot()->object = nullptr;
}

void TrackAsset(const std::shared_ptr<Asset>& asset) {
    if (Engine* engine = Engine::Current()) engine->Service<AssetStore>().Track(asset);
}

}  // namespace engine
