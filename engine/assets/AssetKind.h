#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// What a bundle's index says an asset is; `Any` asks for whatever the name finds first. A Sprite is no index entry:
// sprites come with their texture ("bag/sword" is the sprite "sword" of the texture "bag").
enum class AssetKind : uint8_t { Any, Text, Texture, Shader, Material, Mesh, Template, Scene, Manifest, Sprite };

// The index's names: "text", "texture", "shader", "material", "mesh", "template", "scene", "manifest"
// ("any" for Any and "sprite" for Sprite, which no index uses).
std::string_view AssetKindName(AssetKind kind);
// An index's type: exact, lower-case; nullopt for anything else, "any" and "sprite" included.
std::optional<AssetKind> ParseAssetKind(std::string_view name);

}  // namespace engine
