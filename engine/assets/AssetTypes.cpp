/*
 * Exposes the asset classes to the reflection registry and turns a reflected type into the asset
 * kind used to pick assets from a bundle. Registration binds the members, and the bundle's load
 * methods are wrapped in lambdas that take a type as a string. Such a string goes through the
 * global registry to a type, then to a kind, and the loaded assets come back as bare pointers. The
 * kind lookup reads the global registry too, so these types must be registered there before a load
 * by type name.
 */
#include "engine/assets/AssetTypes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Shader.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture2D.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

AssetKind KindOfTypeName(const std::string& type) {
    const reflect::TypeInfo* info = reflect::Registry::Global().Find(type);
    // Without this throw the null would reach AssetKindOfType and come back as Any, so a misspelt
    // name would pass for a request with no type filter. A registered type that is no asset does
    // not throw and gives Any.
    if (!info) throw std::invalid_argument("no type named '" + type + "'");
    return AssetKindOfType(info);
}

// Keeps order and length, with a null staying null. The pointers own nothing, and the caller's
// temporary vector of shared_ptrs is gone once the call ends.
std::vector<Asset*> Handles(const std::vector<std::shared_ptr<Asset>>& assets) {
    std::vector<Asset*> handles;
    handles.reserve(assets.size());
    for (const std::shared_ptr<Asset>& asset : assets) handles.push_back(asset.get());
    return handles;
}

}  // namespace

void RegisterAssetTypes(reflect::Registry& registry) {
    registry.Class<Asset, Object>("engine.Asset");
    registry.Class<TextAsset, Asset>("engine.TextAsset").Property("text", &TextAsset::Text);
    registry.Enum<FilterMode>("engine.FilterMode")
        .Value("Point", FilterMode::Point)
        .Value("Bilinear", FilterMode::Bilinear)
        .Value("Trilinear", FilterMode::Trilinear);
    registry.Enum<TextureWrapMode>("engine.TextureWrapMode")
        .Value("Repeat", TextureWrapMode::Repeat)
        .Value("Clamp", TextureWrapMode::Clamp)
        .Value("Mirror", TextureWrapMode::Mirror)
        .Value("MirrorOnce", TextureWrapMode::MirrorOnce);
    // Size is bound through getters alone, while the two sampling modes are bound as data members.
    registry.Class<Texture, Asset>("engine.Texture")
        .Property("width", &Texture::Width)
        .Property("height", &Texture::Height)
        .Field("filterMode", &Texture::filterMode)
        .Field("wrapMode", &Texture::wrapMode);
    registry.Enum<TextureFormat>("engine.TextureFormat")
        .Value("Alpha8", TextureFormat::Alpha8)
        .Value("RGB24", TextureFormat::RGB24)
        .Value("RGBA32", TextureFormat::RGBA32)
        .Value("ARGB32", TextureFormat::ARGB32)
        .Value("R8", TextureFormat::R8);
    registry.Class<Texture2D, Texture>("engine.Texture2D");
    // Even with no members listed, the entry matters: AssetKindOfType looks this class up in the
    // registry to recognise it.
    registry.Class<Shader, Asset>("engine.Shader");
    registry.Class<Material, Asset>("engine.Material")
        .Property("shaderName", &Material::ShaderName)
        .Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue);
    registry.Class<Mesh, Asset>("engine.Mesh").Property("vertexCount", &Mesh::VertexCount);
    registry.Class<GameObjectTemplate, Asset>("engine.GameObjectTemplate");
    registry.Class<SceneAsset, Asset>("engine.SceneAsset");
    registry.Class<AssetBundleManifest, Asset>("engine.AssetBundleManifest");
    // Assets cross as handles; the asset store keeps each alive. A type argument is its registered name.
    registry.Class<AssetBundle, Object>("engine.AssetBundle")
        .Property("path", &AssetBundle::Path)
        .Property("isStreamedSceneAssetBundle", &AssetBundle::IsStreamedSceneAssetBundle)
        .Method("Contains", [](const AssetBundle& b, const std::string& name) { return b.Contains(name); })
        .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
        .Method("GetAllScenePaths", &AssetBundle::GetAllScenePaths)
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name) { return b.LoadAsset(name).get(); })
        .Method("LoadAsset", [](AssetBundle& b, const std::string& name,
                                const std::string& type) { return b.LoadAsset(name, KindOfTypeName(type)).get(); })
        .Method("LoadAllAssets", [](AssetBundle& b) { return Handles(b.LoadAllAssets()); })
        .Method("LoadAllAssets",
                [](AssetBundle& b, const std::string& type) { return Handles(b.LoadAllAssets(KindOfTypeName(type))); })
        .Method("Unload", &AssetBundle::Unload);
}

AssetKind AssetKindOfType(const reflect::TypeInfo* type) {
    if (!type) return AssetKind::Any;
    const reflect::Registry& registry = reflect::Registry::Global();
    // Built anew on each call, so no lookup made before registration is kept.
    const std::pair<const reflect::TypeInfo*, AssetKind> kinds[] = {
        {registry.Of<TextAsset>(), AssetKind::Text},   {registry.Of<Texture>(), AssetKind::Texture},
        {registry.Of<Shader>(), AssetKind::Shader},    {registry.Of<Material>(), AssetKind::Material},
        {registry.Of<Mesh>(), AssetKind::Mesh},        {registry.Of<GameObjectTemplate>(), AssetKind::Template},
        {registry.Of<SceneAsset>(), AssetKind::Scene}, {registry.Of<AssetBundleManifest>(), AssetKind::Manifest},
        {registry.Of<Sprite>(), AssetKind::Sprite},
    };
    for (const auto& [info, kind] : kinds) {
        // A type missing from the registry is skipped. Derived types match through their base:
        // engine.Texture2D has no row and gets Texture from the second one.
        if (info && type->IsSubclassOf(info)) return kind;
    }
    // engine.Asset ends here, being the base of the listed types and not derived from one.
    return AssetKind::Any;
}

}  // namespace engine
