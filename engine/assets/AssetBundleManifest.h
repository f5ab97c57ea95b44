#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
    void ReleaseData() override;

private:
    // ASCII case-blind hashing and equality, for sets and maps of bundle names.
    struct FoldedHash {
        size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Deps = std::vector<std::string>;
    struct Spellings {
        std::string_view first;  // in name order
        const Deps* deps;        // the first's
        bool more;               // other spellings follow, found in _exact
    };
    // The spellings of the name ignoring case; null for a bundle the manifest does not list.
    const Spellings* FindSpellings(std::string_view bundle) const;
    // The bundle of exactly this name, else the first in name order that matches ignoring case.
    const Deps* Find(std::string_view bundle) const;
    const Deps* Find(std::string_view bundle, const Spellings* spellings) const;

    std::map<std::string, Deps> _dependencies;
    // Views of _dependencies' keys, so that a lookup walks no list: by name ignoring case, and for names spelt in
    // more than one way, by exact name.
    std::unordered_map<std::string_view, Spellings, FoldedHash, FoldedEqual> _folded;
    std::unordered_map<std::string_view, const Deps*> _exact;
};

}  // namespace engine
