// The dependency manifest of a downloaded res.ab. What FromJson takes lists each bundle of the JSON
// with its dependencies as written, every one a bundle it lists; the walk of every bundle ends, cycles
// included, and finds each bundle its dependencies reach once, nearest first, and never the bundle itself.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/BundleFormat.h"
#include "fuzz/FuzzCheck.h"

namespace {

// `found` as a walk from `bundle` may give it: each name a dependency of the bundle or of a name before it,
// no name twice (ignoring case), and nothing the walk reaches left out.
void CheckWalk(const engine::AssetBundleManifest& manifest, const std::string& bundle,
               const std::vector<std::string>& found, const std::set<std::string>& all) {
    const std::string self = engine::ToLowerAscii(bundle);
    std::set<std::string> seen, reachable;
    const auto reach = [&](const std::string& from) {
        for (const std::string& dep : manifest.GetDirectDependencies(from)) reachable.insert(engine::ToLowerAscii(dep));
    };
    reach(bundle);
    for (const std::string& name : found) {
        const std::string lower = engine::ToLowerAscii(name);
        FUZZ_CHECK(all.count(lower), "the walk finds only listed bundles");
        FUZZ_CHECK(lower != self, "the walk never finds the bundle itself");
        FUZZ_CHECK(seen.insert(lower).second, "the walk finds each bundle once");
        FUZZ_CHECK(reachable.count(lower), "the walk finds a bundle through a dependency found before it");
        reach(name);
    }
    reachable.erase(self);
    FUZZ_CHECK(reachable == seen, "the walk finds every bundle the dependencies reach");
    // Nearest first: the bundle's own dependencies lead, in the manifest's order.
    std::vector<std::string> direct;
    std::set<std::string> directSeen{self};
    for (const std::string& dep : manifest.GetDirectDependencies(bundle)) {
        if (directSeen.insert(engine::ToLowerAscii(dep)).second) direct.push_back(dep);
    }
    FUZZ_CHECK(found.size() >= direct.size(), "the walk finds the direct dependencies");
    for (size_t i = 0; i < direct.size(); ++i) {
        FUZZ_CHECK(engine::EqualsIgnoringCase(found[i], direct[i]), "the direct dependencies come first, in order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto manifest = engine::AssetBundleManifest::FromJson("AssetBundleManifest", text, error);
    if (!manifest) {
        FUZZ_CHECK(!error.empty(), "a refused manifest says why");
        return 0;
    }
    FUZZ_CHECK(error.empty(), "a manifest taken has no error");

    // The JSON as the library reads it: the bundles and their lists.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    FUZZ_CHECK(!json.is_discarded() && json.contains("bundles") && json["bundles"].is_object(),
               "a manifest taken is a JSON object with a bundles object");
    const auto& bundles = json["bundles"];
    const std::vector<std::string> names = manifest->GetAllAssetBundles();
    FUZZ_CHECK(std::is_sorted(names.begin(), names.end()), "the bundles come sorted");
    FUZZ_CHECK(names.size() == bundles.size(), "every bundle of the JSON is listed once");
    std::set<std::string> all;  // lower case
    for (const std::string& name : names) all.insert(engine::ToLowerAscii(name));
    for (const auto& [name, entry] : bundles.items()) {
        FUZZ_CHECK(std::binary_search(names.begin(), names.end(), name), "every bundle of the JSON is listed");
        std::vector<std::string> written;
        if (entry.contains("deps")) {
            for (const auto& dep : entry["deps"]) written.push_back(dep.get<std::string>());
        }
        FUZZ_CHECK(manifest->GetDirectDependencies(name) == written, "a bundle's dependencies are as written");
        for (const std::string& dep : written) {
            FUZZ_CHECK(all.count(engine::ToLowerAscii(dep)), "every dependency is a listed bundle");
        }
    }
    for (const std::string& bundle : names) CheckWalk(*manifest, bundle, manifest->GetAllDependencies(bundle), all);
    const std::string stranger = "\x01 not listed";
    if (!all.count(stranger)) {
        FUZZ_CHECK(manifest->GetAllDependencies(stranger).empty(), "a bundle not listed has no dependencies");
    }
    return 0;
}
