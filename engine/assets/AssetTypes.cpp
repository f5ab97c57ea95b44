#include "engine/assets/AssetTypes.h"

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

namespace engine {

void RegisterAssetTypes(reflect::Registry& registry) {
    registry.Class<Asset, Object>("engine.Asset");
    registry.Class<TextAsset, Asset>("engine.TextAsset").Property("text", &TextAsset::Text);
    registry.Class<Texture2D, Asset>("engine.Texture2D")
        .Property("width", &Texture2D::Width)
        .Property("height", &Texture2D::Height);
    registry.Class<Shader, Asset>("engine.Shader");
    registry.Class<Material, Asset>("engine.Material").Property("shaderName", &Material::ShaderName);
    registry.Class<Mesh, Asset>("engine.Mesh").Property("vertexCount", &Mesh::VertexCount);
    registry.Class<GameObjectTemplate, Asset>("engine.GameObjectTemplate");
    registry.Class<SceneAsset, Asset>("engine.SceneAsset");
    registry.Class<AssetBundleManifest, Asset>("engine.AssetBundleManifest");
    registry.Class<AssetBundle, Object>("engine.AssetBundle");
}

AssetKind AssetKindOfType(const reflect::TypeInfo* type) {
    if (!type) return AssetKind::Any;
    const reflect::Registry& registry = reflect::Registry::Global();
    const std::pair<const reflect::TypeInfo*, AssetKind> kinds[] = {
        {registry.Of<TextAsset>(), AssetKind::Text},   {registry.Of<Texture2D>(), AssetKind::Texture},
        {registry.Of<Shader>(), AssetKind::Shader},    {registry.Of<Material>(), AssetKind::Material},
        {registry.Of<Mesh>(), AssetKind::Mesh},        {registry.Of<GameObjectTemplate>(), AssetKind::Template},
        {registry.Of<SceneAsset>(), AssetKind::Scene}, {registry.Of<AssetBundleManifest>(), AssetKind::Manifest},
    };
    for (const auto& [info, kind] : kinds) {
        if (info && type->IsSubclassOf(info)) return kind;
    }
    return AssetKind::Any;
}

}  // namespace engine
