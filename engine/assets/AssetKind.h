#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// What a bundle's index says an asset is; `Any` asks for whatever the name finds first.
enum class AssetKind : uint8_t { Any, Text, Texture, Shader, Material, Mesh, Template, Scene, Manifest };

// The index's names: "text", "texture", "shader", "material", "mesh", "template", "scene", "manifest"
// ("any" for Any, which no index uses).
std::string_view AssetKindName(AssetKind kind);
// Exact, lower-case; nullopt for anything else, "any" included.
std::optional<AssetKind> ParseAssetKind(std::string_view name);

}  // namespace engine
