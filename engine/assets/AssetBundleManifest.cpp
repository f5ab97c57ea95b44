#include "engine/assets/AssetBundleManifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/assets/BundleFormat.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Listed = std::vector<std::pair<std::string, std::vector<std::string>>>;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A reader for manifests of the usual shape, in one pass without a tree: a top object whose "bundles" (once)
// holds objects whose "deps" (at most once) is an array of texts; other members are skipped. Anything else (a
// bundle listed twice included) makes it give up, and the tree of the JSON library is read instead, so that every
// manifest means and fails exactly as it does there.
class PlainManifestReader {
public:
    bool Read(std::string_view text, Listed& out) {
        if (!Json::sax_parse(text, this) || !_haveBundles) return false;
        std::sort(_bundles.begin(), _bundles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < _bundles.size(); ++i) {
            if (_bundles[i - 1].first == _bundles[i].first) return false;
        }
        out = std::move(_bundles);
        return true;
    }

    // The JSON library's event interface.
    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(Json::number_integer_t) { return Scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Scalar(); }
    bool binary(Json::binary_t&) { return Scalar(); }
    bool string(Json::string_t& value) {
        const Place place = Coming();
        if (place == Place::Dep) _bundles.back().second.push_back(std::move(value));
        return place == Place::Dep || place == Place::Other;
    }
    bool start_object(size_t) {
        const Place place = Coming();
        if (place == Place::Deps || place == Place::Dep) return false;
        _open.push_back(place);
        return true;
    }
    bool key(Json::string_t& key) {
        switch (_open.back()) {
            case Place::Top:
                if (key != "bundles") {
                    _next = Place::Other;
                    return true;
                }
                if (_haveBundles) return false;
                _haveBundles = true;
                _next = Place::Bundles;
                return true;
            case Place::Bundles:
                _bundles.emplace_back(std::move(key), std::vector<std::string>());
                _haveDeps = false;
                _next = Place::Bundle;
                return true;
            case Place::Bundle:
                if (key != "deps") {
                    _next = Place::Other;
                    return true;
                }
                if (_haveDeps) return false;
                _haveDeps = true;
                _next = Place::Deps;
                return true;
            default:
                _next = Place::Other;
                return true;
        }
    }
    bool end_object() {
        _open.pop_back();
        return true;
    }
    bool start_array(size_t) {
        const Place place = Coming();
        if (place != Place::Deps && place != Place::Other) return false;
        _open.push_back(place);
        return true;
    }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // What a value is by where it stands.
    enum class Place { Top, Bundles, Bundle, Deps, Dep, Other };

    Place Coming() const {
        if (_open.empty()) return Place::Top;
        switch (_open.back()) {
            case Place::Deps:
                return Place::Dep;
            case Place::Other:
                return Place::Other;
            default:
                return _next;  // a member of an object read here, named by its key
        }
    }
    bool Scalar() const { return Coming() == Place::Other; }

    std::vector<Place> _open;  // the containers open around the coming value
    Place _next = Place::Top;
    bool _haveBundles = false;
    bool _haveDeps = false;
    Listed _bundles;  // in file order until Read sorts them
};

// The JSON library's reading of the text, every fault reported for the first bundle in file order that has one.
bool ReadManifestTree(std::string_view text, Listed& out, std::string& error) {
    // The tree keeps members by name; their order in the file is taken down as they are read. A later "bundles"
    // replaces an earlier one, and a bundle listed twice keeps its first place and its last value.
    std::vector<std::string> order;
    bool inBundles = false;
    const Json json = Json::parse(
        text,
        [&](int depth, Json::parse_event_t event, Json& parsed) {
            if (event != Json::parse_event_t::key) return true;
            if (depth == 1) {
                inBundles = parsed == "bundles";
                if (inBundles) order.clear();
            } else if (depth == 2 && inBundles) {
                order.push_back(parsed.get<std::string>());
            }
            return true;
        },
        false);
    const auto bundles = json.is_object() ? json.find("bundles") : json.end();
    if (json.is_discarded() || bundles == json.end() || !bundles->is_object()) {
        error = "a manifest must be a JSON object with a \"bundles\" object";
        return false;
    }
    for (const std::string& bundle : order) {
        const Json& entry = bundles->at(bundle);
        if (!entry.is_object()) {
            error = "bad manifest: " + bundle + " must be an object";
            return false;
        }
        const auto list = entry.find("deps");
        if (list == entry.end()) continue;
        if (!list->is_array()) {
            error = "bad manifest: " + bundle + ".deps must be an array";
            return false;
        }
        for (const Json& dep : *list) {
            if (!dep.is_string()) {
                error = "bad manifest: " + bundle + ".deps holds " + dep.dump() + ", not a bundle name";
                return false;
            }
        }
    }
    Listed listed;
    listed.reserve(bundles->size());
    for (const auto& [bundle, entry] : bundles->items()) {
        std::vector<std::string> deps;
        if (const auto list = entry.find("deps"); list != entry.end()) {
            for (const Json& dep : *list) deps.push_back(dep.get<std::string>());
        }
        listed.emplace_back(bundle, std::move(deps));
    }
    out = std::move(listed);
    return true;
}

}  // namespace

size_t AssetBundleManifest::FoldedHash::operator()(std::string_view name) const {
    // FNV-1a over the lower-cased bytes.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(Lower(c))) * 1099511628211ull;
    return static_cast<size_t>(hash);
}

bool AssetBundleManifest::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoringCase(a, b);
}

AssetBundleManifest::AssetBundleManifest(std::string name, std::map<std::string, std::vector<std::string>> dependencies)
    : _dependencies(std::move(dependencies)) {
    SetName(std::move(name));
    _folded.reserve(_dependencies.size());
    // In name order, so that the first spelling of a name ignoring case is the one kept.
    for (const auto& [bundle, deps] : _dependencies) {
        const auto [it, fresh] = _folded.try_emplace(bundle, Spellings{bundle, &deps, false});
        if (fresh) continue;
        if (!it->second.more) _exact.emplace(it->second.first, it->second.deps);
        it->second.more = true;
        _exact.emplace(bundle, &deps);
    }
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string name, std::string_view text,
                                                                   std::string& error) {
    Listed listed;
    if (!PlainManifestReader().Read(text, listed) && !ReadManifestTree(text, listed, error)) return nullptr;
    // Both readers give the bundles in name order.
    std::map<std::string, std::vector<std::string>> dependencies;
    for (auto& [bundle, deps] : listed)
        dependencies.emplace_hint(dependencies.end(), std::move(bundle), std::move(deps));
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

void AssetBundleManifest::ReleaseData() {
    _exact.clear();
    _folded.clear();
    _dependencies.clear();
}

const AssetBundleManifest::Spellings* AssetBundleManifest::FindSpellings(std::string_view bundle) const {
    const auto it = _folded.find(bundle);
    return it == _folded.end() ? nullptr : &it->second;
}

const AssetBundleManifest::Deps* AssetBundleManifest::Find(std::string_view bundle) const {
    return Find(bundle, FindSpellings(bundle));
}

const AssetBundleManifest::Deps* AssetBundleManifest::Find(std::string_view bundle, const Spellings* spellings) const {
    if (!spellings) return nullptr;
    if (spellings->more) {
        if (const auto it = _exact.find(bundle); it != _exact.end()) return it->second;
    }
    return spellings->deps;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(_dependencies.size());
    for (const auto& [name, deps] : _dependencies) names.push_back(name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    const Deps* deps = Find(bundle);
    return deps ? *deps : Deps();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    // Breadth first: `found` doubles as the queue, each name met (ignoring case) taken once. A listed name is
    // known by its spellings' entry, so each dependency costs one lookup; names the manifest does not list (only
    // a manifest made in code has them) are kept by name.
    std::vector<std::string> found;
    std::vector<const Deps*> foundDeps;
    std::unordered_set<const Spellings*> seen;
    std::unordered_set<std::string_view, FoldedHash, FoldedEqual> seenUnlisted;
    const Spellings* const start = FindSpellings(bundle);
    if (start) {
        seen.insert(start);
    } else {
        seenUnlisted.insert(bundle);
    }
    const Deps* deps = Find(bundle, start);
    for (size_t next = 0;; ++next) {
        if (deps) {
            for (const std::string& dep : *deps) {
                const Spellings* spellings = FindSpellings(dep);
                if (!(spellings ? seen.insert(spellings).second : seenUnlisted.insert(dep).second)) continue;
                found.push_back(dep);
                foundDeps.push_back(Find(dep, spellings));
            }
        }
        if (next == found.size()) break;
        deps = foundDeps[next];
    }
    return found;
}

}  // namespace engine
