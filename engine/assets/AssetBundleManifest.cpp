#include "engine/assets/AssetBundleManifest.h"

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>

#include "engine/assets/BundleFormat.h"

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::string name, std::map<std::string, std::vector<std::string>> dependencies)
    : _dependencies(std::move(dependencies)) {
    SetName(std::move(name));
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string name, std::string_view text,
                                                                   std::string& error) {
    using Json = nlohmann::ordered_json;
    const Json json = Json::parse(text, nullptr, false);
    const auto bundles = json.is_object() ? json.find("bundles") : json.end();
    if (json.is_discarded() || bundles == json.end() || !bundles->is_object()) {
        error = "a manifest must be a JSON object with a \"bundles\" object";
        return nullptr;
    }
    std::map<std::string, std::vector<std::string>> dependencies;
    for (const auto& [bundle, entry] : bundles->items()) {
        if (!entry.is_object()) {
            error = "bad manifest: " + bundle + " must be an object";
            return nullptr;
        }
        std::vector<std::string>& deps = dependencies[bundle];
        const auto list = entry.find("deps");
        if (list == entry.end()) continue;
        if (!list->is_array()) {
            error = "bad manifest: " + bundle + ".deps must be an array";
            return nullptr;
        }
        for (const Json& dep : *list) {
            if (!dep.is_string()) {
                error = "bad manifest: " + bundle + ".deps holds " + dep.dump() + ", not a bundle name";
                return nullptr;
            }
            deps.push_back(dep.get<std::string>());
        }
    }
    auto manifest = std::make_shared<AssetBundleManifest>(std::move(name), std::move(dependencies));
    for (const auto& [bundle, deps] : manifest->_dependencies) {
        for (const std::string& dep : deps) {
            if (!manifest->Find(dep)) {
                error = "bad manifest: " + bundle + " depends on " + dep + ", which the manifest does not list";
                return nullptr;
            }
        }
    }
    TrackAsset(manifest);
    return manifest;
}

const std::vector<std::string>* AssetBundleManifest::Find(std::string_view bundle) const {
    if (const auto it = _dependencies.find(std::string(bundle)); it != _dependencies.end()) return &it->second;
    for (const auto& [name, deps] : _dependencies) {
        if (EqualsIgnoringCase(name, bundle)) return &deps;
    }
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, deps] : _dependencies) names.push_back(name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const std::vector<std::string>* deps = Find(bundle);
    return deps ? *deps : std::vector<std::string>();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    std::vector<std::string> found;
    const auto seen = [&](std::string_view name) {
        return EqualsIgnoringCase(name, bundle) || std::any_of(found.begin(), found.end(), [&](const std::string& f) {
                   return EqualsIgnoringCase(f, name);
               });
    };
    std::deque<std::string_view> queue{bundle};
    while (!queue.empty()) {
        const std::vector<std::string>* deps = Find(queue.front());
        queue.pop_front();
        if (!deps) continue;
        for (const std::string& dep : *deps) {
            if (seen(dep)) continue;
            found.push_back(dep);
            queue.push_back(dep);
        }
    }
    return found;
}

}  // namespace engine
