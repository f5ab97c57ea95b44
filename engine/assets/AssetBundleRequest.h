#pragma once

#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Asset;
class AssetBundle;

// An asynchronous open of a bundle file.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    // Null until done, and when the bundle could not be opened (the console says why).
    const std::shared_ptr<engine::AssetBundle>& AssetBundle() const { return _bundle; }

private:
    friend class engine::AssetBundle;
    std::shared_ptr<engine::AssetBundle> _bundle;
};

// An asynchronous load of one asset or all of a bundle's assets.
class AssetBundleRequest : public AsyncOperation {
public:
    // The first asset loaded; null until done and when nothing was found.
    std::shared_ptr<engine::Asset> Asset() const { return _assets.empty() ? nullptr : _assets.front(); }
    const std::vector<std::shared_ptr<engine::Asset>>& AllAssets() const { return _assets; }

private:
    friend class engine::AssetBundle;
    std::vector<std::shared_ptr<engine::Asset>> _assets;
};

}  // namespace engine
