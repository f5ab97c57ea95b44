#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Which bundles each bundle needs, from {"bundles": {"ui/a.ab": {"deps": ["common.ab"]}}}: the
// asset "AssetBundleManifest" of the bundle "res.ab". Bundle names match ignoring case.
class AssetBundleManifest : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Manifest;

    // Null with `error` set when the text is not a manifest, or a dependency names a bundle the
    // manifest does not list.
    static std::shared_ptr<AssetBundleManifest> FromJson(std::string name, std::string_view text, std::string& error);
    AssetBundleManifest(std::string name, std::map<std::string, std::vector<std::string>> dependencies);

    AssetKind Kind() const override { return kKind; }
    // Sorted.
    std::vector<std::string> GetAllAssetBundles() const;
    // As the manifest lists them; empty for a bundle it does not know.
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Every bundle reached through dependencies, nearest first (breadth first), each once and never
    // the bundle itself, cycles included.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

protected:
    void ReleaseData() override { _dependencies.clear(); }

private:
    const std::vector<std::string>* Find(std::string_view bundle) const;

    std::map<std::string, std::vector<std::string>> _dependencies;
};

}  // namespace engine
