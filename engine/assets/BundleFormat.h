#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetKind.h"

namespace engine {

// A bundle is a zip archive "<lower-case path>.ab" holding the index "bundle.json" and the files it
// lists:
//   {"v": 1, "name": "ui/a.ab",
//    "assets": [{"name": "icon", "type": "texture", "file": "assets/icon.png"},
//               {"name": "bag", "type": "texture", "file": "assets/bag.png", "sprites": "assets/bag.sprites.json"},
//               ...],
//    "scenes": ["Main"]}
// Scenes are assets of type "scene"; "scenes" repeats their names for readers that only list them.
// "name" is optional: without it a bundle is named by its file name. "sprites", optional and for
// textures only, names the file of the texture's sprite sheet (SpriteSheet.h); bundles without it
// read as before, and readers that do not know it pass over it.
inline constexpr std::string_view kBundleIndexFile = "bundle.json";
inline constexpr std::string_view kBundleExtension = ".ab";
inline constexpr int kBundleFormatVersion = 1;
// The bundle that holds the dependency manifest, and the manifest's asset name in it.
inline constexpr std::string_view kManifestBundleName = "res.ab";
inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";

struct BundleEntry {
    std::string name;
    AssetKind kind = AssetKind::Text;
    std::string file;
    std::string sprites;  // a texture's sprite sheet file; empty when it has none
};

struct BundleIndex {
    std::string name;
    std::vector<BundleEntry> assets;  // scenes included, in the index's order
};

// False with `error` set for anything but a version 1 index whose entries all have a name, a known
// type and a file (and sprites only on textures), no two of one type sharing a name (ignoring case).
bool ParseBundleIndex(std::string_view text, BundleIndex& out, std::string& error);

namespace detail {
// The two readers ParseBundleIndex tries in turn: the fast one of the writer's own form, which gives up
// (false) on anything else, and the JSON library's, which decides. Both must mean the same by every index.
bool ReadPlainBundleIndex(std::string_view text, BundleIndex& out);
bool ParseBundleIndexWithJson(std::string_view text, BundleIndex& out, std::string& error);
}  // namespace detail

// Asset and bundle names compare ignoring ASCII case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);
// text itself when it has no ASCII capital (most names are stored lower-cased), else its lower-cased copy in
// scratch: a lookup by lower-cased name then allocates nothing once scratch has grown.
std::string_view LowerAsciiView(std::string_view text, std::string& scratch);

}  // namespace engine
