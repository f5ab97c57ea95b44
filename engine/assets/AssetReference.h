#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

// An asset named across bundles: "ui/a.ab#icon" is the asset "icon" of the bundle "ui/a.ab", and
// "ui/bag.ab#bag/sword" the sprite "sword" of its texture "bag" (`asset` is then "bag/sword").
struct AssetReference {
    std::string bundle;
    std::string asset;

    std::string Text() const { return bundle + "#" + asset; }
};

// "#icon" names an asset of `currentBundle`. Nullopt without a '#' or with an empty part.
std::optional<AssetReference> ParseAssetReference(std::string_view text, std::string_view currentBundle = {});

// How references in templates, scenes and materials become assets when they are used. The resource
// loader installs its resolver at start-up (it knows where bundles live and loads them); until then,
// and after SetResolver(nullptr), references are looked up in the bundles already loaded.
// Main thread only.
class AssetReferences {
public:
    using Resolver = std::function<std::shared_ptr<Asset>(const AssetReference& reference, AssetKind kind)>;

    static void SetResolver(Resolver resolver);
    // Null when nothing is found; a resolver that throws is reported on the console and finds nothing.
    static std::shared_ptr<Asset> Resolve(const AssetReference& reference, AssetKind kind = AssetKind::Any);
    // The default: the named bundle among those loaded (ignoring case), then the asset in it.
    static std::shared_ptr<Asset> FindInLoadedBundles(const AssetReference& reference, AssetKind kind);

private:
    static Resolver& Slot();
};

}  // namespace engine
