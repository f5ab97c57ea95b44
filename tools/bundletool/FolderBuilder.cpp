/*
 * Turns a tree of source files into bundle files plus one manifest bundle, reading and checking
 * the sources before any output starts. ReadSources walks the tree and hands each visible folder
 * to ReadFolder, which sorts its direct files into assets, sprite sheets and the dependency list,
 * and decodes the assets as a check. Name clashes and unknown dependencies between bundles are
 * caught there too. BuildFolder then writes the bundles in name order, the manifest after them,
 * and deletes leftovers last. Problems in the sources travel up as BuildError, while harmless
 * oddities collect as warnings in the shared BuildResult.
 */
#include "tools/bundletool/FolderBuilder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/Texture2D.h"

namespace bundletool {

namespace fs = std::filesystem;
using engine::AssetKind;

namespace {

// Compared exactly in ReadFolder, unlike the suffixes below, so "Deps.json" would be read as a
// text asset.
constexpr std::string_view kDepsFile = "deps.json";
// "bag.sprites.json" cuts the sprites of the picture "bag.png" (or .jpg, .jpeg) beside it.
constexpr std::string_view kSheetSuffix = ".sprites.json";

// Ties a lower-case file ending to the kind of asset it makes. TypeOf returns the first match, so
// the order of the table decides.
struct TypeSuffix {
    std::string_view suffix;
    AssetKind kind;
};
// Longer suffixes first: "hero.prefab.json" is a template, not a text.
constexpr std::array<TypeSuffix, 12> kSuffixes{{
    {".prefab.json", AssetKind::Template},
    {".scene.json", AssetKind::Scene},
    {".shader.json", AssetKind::Shader},
    {".mat.json", AssetKind::Material},
    {".mesh.json", AssetKind::Mesh},
    {".txt", AssetKind::Text},
    {".json", AssetKind::Text},
    {".lua", AssetKind::Text},
    {".bytes", AssetKind::Text},
    {".png", AssetKind::Texture},
    {".jpg", AssetKind::Texture},
    {".jpeg", AssetKind::Texture},
}};

// One asset file, read whole into memory, so that the bytes decoded as a check are the very bytes
// written later.
struct SourceAsset {
    std::string name;
    AssetKind kind;
    fs::path file;
    std::vector<uint8_t> bytes;
    fs::path sheetFile;  // a picture's sprite sheet, when it has one
    std::vector<uint8_t> sheet;
};

// The name is already lower-case with the extension, and deps holds names in the same form without
// duplicates, so plain string comparison matches them.
struct SourceBundle {
    std::string name;
    fs::path folder;
    std::vector<SourceAsset> assets;
    std::vector<std::string> deps;
};

bool IsHidden(const fs::path& path) { return path.filename().string().starts_with("."); }

// The ending is matched in lower case, so "Bag.PNG" is a texture. The size test demands at least
// one character before the ending, which keeps an asset from getting an empty name.
std::optional<TypeSuffix> TypeOf(const std::string& fileName) {
    const std::string lower = engine::ToLowerAscii(fileName);
    for (const TypeSuffix& type : kSuffixes) {
        if (lower.size() > type.suffix.size() && lower.ends_with(type.suffix)) return type;
    }
    return std::nullopt;
}

// Has to be asked before TypeOf, which would take "bag.sprites.json" for a text because of its
// ".json".
bool IsSheet(const std::string& fileName) {
    const std::string lower = engine::ToLowerAscii(fileName);
    return lower.size() > kSheetSuffix.size() && lower.ends_with(kSheetSuffix);
}

// Binary mode and stream buffer iterators keep whitespace and line ends as they are. An empty file
// gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError(path.string() + ": cannot be read");
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives folder paths and deps.json entries one spelling: "Common/Art" and "common/art.ab" both
// become "common/art.ab".
std::string BundleNameOf(std::string text) {
    text = engine::ToLowerAscii(text);
    if (!text.ends_with(engine::kBundleExtension)) text += engine::kBundleExtension;
    return text;
}

// Keeps the order of first appearance and drops repeats after the names are normalised: ["common",
// "Common.ab"] gives just "common.ab". Whether such a bundle exists is checked by ReadSources,
// once it has seen all the folders.
std::vector<std::string> ReadDeps(const fs::path& file) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    // The last argument turns parse exceptions off. Malformed text then gives a discarded value,
    // which is not an array and so ends in the same error as a wrong type.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_array()) throw BuildError(file.string() + ": must be a JSON array of bundle names");
    std::vector<std::string> deps;
    for (const auto& item : json) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            throw BuildError(file.string() + ": " + item.dump() + " is not a bundle name");
        }
        const std::string dep = BundleNameOf(item.get<std::string>());
        if (std::find(deps.begin(), deps.end(), dep) == deps.end()) deps.push_back(dep);
    }
    return deps;
}

// The folder's bundle, or nullopt when it holds no asset files.
std::optional<SourceBundle> ReadFolder(const fs::path& source, const fs::path& folder, BuildResult& result) {
    SourceBundle bundle;
    bundle.name = BundleNameOf(fs::relative(folder, source).generic_string());
    bundle.folder = folder;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && !IsHidden(entry.path())) files.push_back(entry.path());
    }
    // Directory order is unspecified. Sorting fixes the order in which assets reach the writer,
    // and also which of two clashing files the error names.
    std::sort(files.begin(), files.end());
    bool hasDeps = false;
    // Sheets wait until all pictures are known, because a sheet can sort first: "Bag.sprites.json"
    // comes before "bag.png", capitals being lower in byte order.
    std::vector<fs::path> sheets;
    for (const fs::path& file : files) {
        const std::string fileName = file.filename().string();
        if (fileName == kDepsFile) {
            bundle.deps = ReadDeps(file);
            hasDeps = true;
            continue;
        }
        if (IsSheet(fileName)) {
            sheets.push_back(file);
            continue;
        }
        const std::optional<TypeSuffix> type = TypeOf(fileName);
        if (!type) {
            result.warnings.push_back(file.string() + ": not an asset type, skipped");
            continue;
        }
        // The ending is cut off by length and the name keeps its case: "Main.scene.json" has 15
        // characters and its ending 11, which leaves "Main".
        SourceAsset asset{
            fileName.substr(0, fileName.size() - type->suffix.size()), type->kind, file, ReadBytes(file), {}, {}};
        // Names must differ within a kind, ignoring case. "a.txt" and "a.lua" clash because both
        // are texts, while "icon.txt" and "icon.png" can share a name.
        for (const SourceAsset& seen : bundle.assets) {
            if (seen.kind == asset.kind && engine::EqualsIgnoringCase(seen.name, asset.name)) {
                throw BuildError(file.string() + ": another " + std::string(engine::AssetKindName(asset.kind)) +
                                 " asset of " + bundle.name + " is named " + seen.name + " (" +
                                 seen.file.filename().string() + ")");
            }
        }
        bundle.assets.push_back(std::move(asset));
    }
    for (const fs::path& file : sheets) {
        const std::string fileName = file.filename().string();
        const std::string picture = fileName.substr(0, fileName.size() - kSheetSuffix.size());
        // The duplicate test above leaves at most one texture of this name, whichever picture type
        // it has.
        const auto owner = std::find_if(bundle.assets.begin(), bundle.assets.end(), [&](const SourceAsset& asset) {
            return asset.kind == AssetKind::Texture && engine::EqualsIgnoringCase(asset.name, picture);
        });
        if (owner == bundle.assets.end()) {
            throw BuildError(file.string() + ": a sprite sheet needs its picture beside it (" + picture +
                             ".png, .jpg or .jpeg)");
        }
        owner->sheetFile = file;
        owner->sheet = ReadBytes(file);
    }
    for (const SourceAsset& asset : bundle.assets) {
        std::string error;
        const std::shared_ptr<engine::Asset> decoded = engine::DecodeAsset(asset.kind, asset.name, asset.bytes, error);
        if (!decoded) throw BuildError(asset.file.string() + ": " + error);
        // Only textures were given sheets above, which is what makes the static_cast below valid.
        if (asset.sheetFile.empty()) continue;
        // The reader's own check, so that a sheet that builds is a sheet that loads.
        const auto& texture = static_cast<const engine::Texture2D&>(*decoded);
        std::vector<engine::SpriteRecord> sprites;
        const std::string_view text(reinterpret_cast<const char*>(asset.sheet.data()), asset.sheet.size());
        if (!engine::ParseSpriteSheet(text, texture.Width(), texture.Height(), sprites, error)) {
            throw BuildError(asset.sheetFile.string() + ": " + error);
        }
    }
    // A deps.json with no assets beside it has no effect, hence the warning. A folder that merely
    // holds subfolders is normal and passes silently.
    if (bundle.assets.empty()) {
        if (hasDeps) result.warnings.push_back((folder / kDepsFile).string() + ": the folder has no assets, no bundle");
        return std::nullopt;
    }
    return bundle;
}

std::vector<SourceBundle> ReadSources(const fs::path& source, BuildResult& result) {
    // Keyed by bundle name, which finds clashes and also gives the name order that the manifest
    // and the result follow.
    std::map<std::string, SourceBundle> bundles;
    auto walk = fs::recursive_directory_iterator(source);
    for (auto it = fs::begin(walk); it != fs::end(walk); ++it) {
        const fs::path& path = it->path();
        if (IsHidden(path)) {
            // The continue alone would skip the folder's own entry, but the walk would still go
            // down into it.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory()) {
            // Deeper files belong to a folder that ReadFolder handles, so only those directly
            // under the source need a warning here.
            if (path.parent_path() == source)
                result.warnings.push_back(path.string() + ": not in a bundle folder, skipped");
            continue;
        }
        std::optional<SourceBundle> bundle = ReadFolder(source, path, result);
        if (!bundle) continue;
        if (bundle->name == engine::kManifestBundleName) {
            throw BuildError(path.string() + ": the bundle name " + bundle->name + " is kept for the manifest");
        }
        // Different folders can end in one name, such as "UI" and "ui" on a case-sensitive file
        // system, or "ui" and "ui.ab".
        if (const auto seen = bundles.find(bundle->name); seen != bundles.end()) {
            throw BuildError(path.string() + ": makes the bundle " + bundle->name + " that " +
                             seen->second.folder.string() + " makes too");
        }
        bundles.emplace(bundle->name, std::move(*bundle));
    }
    std::vector<SourceBundle> sorted;
    // Moving the values out leaves the keys in place, so the dependency check below can still ask
    // the map for names.
    for (auto& [name, bundle] : bundles) sorted.push_back(std::move(bundle));
    // Runs after the walk because a dependency may lie in a folder visited later than the one that
    // needs it.
    for (const SourceBundle& bundle : sorted) {
        for (const std::string& dep : bundle.deps) {
            const fs::path where = bundle.folder / kDepsFile;
            if (dep == bundle.name) throw BuildError(where.string() + ": a bundle cannot depend on itself");
            if (!bundles.contains(dep)) throw BuildError(where.string() + ": there is no bundle " + dep);
        }
    }
    return sorted;
}

void Write(const engine::BundleWriter& writer, const fs::path& path) {
    std::string error;
    if (!writer.Write(path, error)) throw BuildError(error);
}

}  // namespace

BuildResult BuildFolder(const fs::path& sourceFolder, const fs::path& out, const BuildOptions& options) {
    std::error_code ec;
    // With an error_code this answers false instead of throwing when the path cannot be examined,
    // so that case ends in a BuildError as well.
    if (!fs::is_directory(sourceFolder, ec)) throw BuildError(sourceFolder.string() + ": not a folder");
    // "src/" and "src" walk alike, so that files right under the source folder are recognised.
    fs::path source = sourceFolder.lexically_normal();
    if (source.filename().empty()) source = source.parent_path();
    BuildResult result;
    std::vector<SourceBundle> bundles;
    // File system failures during the walk, such as an unreadable folder, become BuildError, the
    // type main.cpp catches.
    try {
        bundles = ReadSources(source, result);
    } catch (const fs::filesystem_error& e) {
        throw BuildError(e.what());
    }

    // Holds each output path as out / name, the form in which the directory walk below yields
    // them, so stale files are found by comparing paths.
    std::vector<fs::path> written;
    nlohmann::ordered_json manifest = nlohmann::ordered_json::object();
    for (const SourceBundle& bundle : bundles) {
        engine::BundleWriter writer(bundle.name);
        for (const SourceAsset& asset : bundle.assets) {
            writer.AddAsset(asset.name, std::string(engine::AssetKindName(asset.kind)), asset.bytes,
                            "assets/" + asset.file.filename().string());
            if (!asset.sheetFile.empty()) {
                writer.AddSpriteSheet(asset.name, asset.sheet, "assets/" + asset.sheetFile.filename().string());
            }
        }
        written.push_back(out / bundle.name);
        Write(writer, written.back());
        // A pair that starts with a string makes an object, so this stores {"deps": [...]} under
        // the bundle's name, with an empty array when it needs none.
        manifest[bundle.name] = {{"deps", bundle.deps}};
        result.bundles.push_back({bundle.name, bundle.assets.size(), bundle.deps});
    }
    engine::BundleWriter res{std::string(engine::kManifestBundleName)};
    const std::string text = nlohmann::ordered_json{{"bundles", manifest}}.dump(2);
    res.AddAsset(std::string(engine::kManifestAssetName), "manifest", std::vector<uint8_t>(text.begin(), text.end()),
                 std::string(engine::kManifestAssetName) + ".json");
    // Comes after the bundles it lists, so a bundle that fails to write stops the build before a
    // new manifest names it.
    written.push_back(out / engine::kManifestBundleName);
    Write(res, written.back());

    // Reached only when all writes succeeded, so a failed build deletes nothing. Files without the
    // bundle extension are left alone.
    if (options.removeStale) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || path.extension() != engine::kBundleExtension) continue;
            if (std::find(written.begin(), written.end(), path) != written.end()) continue;
            result.removed.push_back(fs::relative(path, out).generic_string());
            fs::remove(path, ec);
        }
    }
    return result;
}

}  // namespace bundletool
