/*
 * Turns the raw bytes of one bundle entry into an asset by switching on its kind. The
 * four-argument form forwards to the five-argument one, which turns away misplaced sprites and
 * then calls the matching class's factory. Factories that can fail are given `error` itself, so
 * their own message reaches the caller.
 */
#include "engine/assets/AssetDecoder.h"

#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Shader.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"

namespace engine {

std::shared_ptr<Asset> DecodeAsset(AssetKind kind, std::string name, std::span<const uint8_t> bytes,
                                   std::string& error) {
    return DecodeAsset(kind, std::move(name), bytes, {}, error);
}

std::shared_ptr<Asset> DecodeAsset(AssetKind kind, std::string name, std::span<const uint8_t> bytes,
                                   std::span<const uint8_t> sprites, std::string& error) {
    // Checked ahead of the switch, so a non-empty sheet fails for every other kind; an empty one
    // passes, which lets the shorter form share this path.
    if (!sprites.empty() && kind != AssetKind::Texture) {
        error = "only a texture has sprites";
        return nullptr;
    }
    // A view, not a copy: it is valid only while `bytes` is, and its length comes from the span,
    // so no terminating zero is needed.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (kind) {
        case AssetKind::Text:
            // Copied byte for byte with no check, so this case never sets `error`.
            return MakeAsset<TextAsset>(std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        case AssetKind::Texture:
            return Texture2D::Decode(std::move(name), bytes, sprites, error);
        case AssetKind::Shader:
            return Shader::FromJson(std::move(name), text, error);
        case AssetKind::Material:
            return Material::FromJson(std::move(name), text, error);
        case AssetKind::Mesh:
            return Mesh::FromJson(std::move(name), text, error);
        case AssetKind::Template:
            return GameObjectTemplate::FromJson(std::move(name), text, error);
        case AssetKind::Scene:
            return SceneAsset::FromJson(std::move(name), text, error);
        case AssetKind::Manifest:
            return AssetBundleManifest::FromJson(std::move(name), text, error);
        case AssetKind::Sprite:
            error = "a sprite comes with its texture";
            return nullptr;
        case AssetKind::Any:
            break;
    }
    error = "an asset needs a type";
    return nullptr;
}

}  // namespace engine
