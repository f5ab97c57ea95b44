#include "engine/assets/BundleFormat.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

bool Fail(std::string& error, std::string what) {
    error = "bad " + std::string(kBundleIndexFile) + ": " + std::move(what);
    return false;
}

bool NonEmptyText(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool ParseBundleIndex(std::string_view text, BundleIndex& out, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return Fail(error, "not JSON");
    if (!json.is_object()) return Fail(error, "not a JSON object");
    const auto version = json.find("v");
    if (version == json.end() || !version->is_number_integer()) return Fail(error, "no format version");
    if (version->get<int64_t>() != kBundleFormatVersion) {
        return Fail(error, "format version " + version->dump() + " is not supported");
    }
    BundleIndex index;
    if (const auto name = json.find("name"); name != json.end()) {
        if (!name->is_string()) return Fail(error, "name must be text");
        index.name = name->get<std::string>();
    }
    const auto assets = json.find("assets");
    if (assets == json.end() || !assets->is_array()) return Fail(error, "assets must be an array");
    for (size_t i = 0; i < assets->size(); ++i) {
        const Json& item = (*assets)[i];
        const std::string place = "assets[" + std::to_string(i) + "]";
        if (!item.is_object() || !NonEmptyText(item, "name") || !NonEmptyText(item, "type") ||
            !NonEmptyText(item, "file")) {
            return Fail(error, place + " needs a name, a type and a file");
        }
        BundleEntry entry;
        entry.name = item["name"].get<std::string>();
        entry.file = item["file"].get<std::string>();
        const std::string& type = item["type"].get_ref<const std::string&>();
        const std::optional<AssetKind> kind = ParseAssetKind(type);
        if (!kind) return Fail(error, "asset \"" + entry.name + "\" has the unknown type \"" + type + "\"");
        entry.kind = *kind;
        for (const BundleEntry& seen : index.assets) {
            if (seen.kind == entry.kind && EqualsIgnoringCase(seen.name, entry.name)) {
                return Fail(error, "two " + type + " assets are named \"" + entry.name + "\"");
            }
        }
        index.assets.push_back(std::move(entry));
    }
    if (const auto scenes = json.find("scenes"); scenes != json.end()) {
        if (!scenes->is_array()) return Fail(error, "scenes must be an array");
        for (const Json& scene : *scenes) {
            const bool listed =
                scene.is_string() && std::any_of(index.assets.begin(), index.assets.end(), [&](const BundleEntry& e) {
                    return e.kind == AssetKind::Scene && EqualsIgnoringCase(e.name, scene.get<std::string>());
                });
            if (!listed) return Fail(error, "scenes names " + scene.dump() + ", which is no scene asset");
        }
    }
    out = std::move(index);
    return true;
}

}  // namespace engine
