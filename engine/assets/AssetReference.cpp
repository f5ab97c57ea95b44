/*
 * Splits "bundle#asset" texts into references and turns a reference into an asset, through the
 * installed resolver or else through the loaded bundles.
 */
#include "engine/assets/AssetReference.h"

#include <exception>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Console.h"

namespace engine {

std::optional<AssetReference> ParseAssetReference(std::string_view text, std::string_view currentBundle) {
    // The first '#' splits: "a#b#c" gives bundle "a" and asset "b#c". "#icon" takes
    // `currentBundle`, and is refused below when that is empty.
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    AssetReference reference{std::string(hash == 0 ? currentBundle : text.substr(0, hash)),
                             std::string(text.substr(hash + 1))};
    if (reference.bundle.empty() || reference.asset.empty()) return std::nullopt;
    return reference;
}

AssetReferences::Resolver& AssetReferences::Slot() {
    // Built on first use, so a resolver can be set even during static initialization.
    static Resolver resolver;
    return resolver;
}

void AssetReferences::SetResolver(Resolver resolver) { Slot() = std::move(resolver); }

std::shared_ptr<Asset> AssetReferences::Resolve(const AssetReference& reference, AssetKind kind) {
    try {
        // An empty function tests false, so SetResolver(nullptr) brings back the default lookup; a
        // throw from either path ends in null.
        if (const Resolver& resolver = Slot()) return resolver(reference, kind);
        return FindInLoadedBundles(reference, kind);
    } catch (const std::exception& e) {
        Console::Error("Resolving the asset " + reference.Text() + " failed: " + e.what());
    } catch (...) {
        Console::Error("Resolving the asset " + reference.Text() + " failed: unknown exception");
    }
    return nullptr;
}

std::shared_ptr<Asset> AssetReferences::FindInLoadedBundles(const AssetReference& reference, AssetKind kind) {
    const std::shared_ptr<AssetBundle> bundle = AssetBundle::FindLoaded(reference.bundle);
    return bundle ? bundle->LoadAsset(reference.asset, kind) : nullptr;
}

}  // namespace engine
