/*
 * Maps asset kinds to their index names and back by scanning one shared table, so both directions
 * agree.
 */
#include "engine/assets/AssetKind.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// The size must match the rows: a larger one would add {Any, ""} pairs, and ParseAssetKind("")
// would then return Any.
constexpr std::array<std::pair<AssetKind, std::string_view>, 8> kNames{{
    {AssetKind::Text, "text"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Shader, "shader"},
    {AssetKind::Material, "material"},
    {AssetKind::Mesh, "mesh"},
    {AssetKind::Template, "template"},
    {AssetKind::Scene, "scene"},
    {AssetKind::Manifest, "manifest"},
}};

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& [k, name] : kNames) {
        if (k == kind) return name;
    }
    return kind == AssetKind::Sprite ? "sprite" : "any";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const auto& [k, n] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace engine
