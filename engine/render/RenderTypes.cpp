#include "engine/render/RenderTypes.h"

#include "engine/assets/Material.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderTypes(reflect::Registry& r) {
    r.Enum<RenderTextureFormat>("engine.RenderTextureFormat")
        .Value("ARGB32", RenderTextureFormat::ARGB32)
        .Value("Depth", RenderTextureFormat::Depth)
        .Value("ARGBHalf", RenderTextureFormat::ARGBHalf)
        .Value("RGB565", RenderTextureFormat::RGB565)
        .Value("ARGB4444", RenderTextureFormat::ARGB4444)
        .Value("Default", RenderTextureFormat::Default)
        .Value("DefaultHDR", RenderTextureFormat::DefaultHDR)
        .Value("RFloat", RenderTextureFormat::RFloat);
    r.Enum<RenderTextureReadWrite>("engine.RenderTextureReadWrite")
        .Value("Default", RenderTextureReadWrite::Default)
        .Value("Linear", RenderTextureReadWrite::Linear)
        .Value("sRGB", RenderTextureReadWrite::sRGB);
    r.Class<RenderTexture, Texture>("engine.RenderTexture")
        .Property("depth", &RenderTexture::Depth, &RenderTexture::SetDepth)
        .Property("format", &RenderTexture::Format, &RenderTexture::SetFormat)
        .Property("antiAliasing", &RenderTexture::AntiAliasing, &RenderTexture::SetAntiAliasing)
        .Property("useMipMap", &RenderTexture::UseMipMap, &RenderTexture::SetUseMipMap)
        .Method("Create", &RenderTexture::Create)
        .Method("IsCreated", &RenderTexture::IsCreated)
        .Method("Release", &RenderTexture::Release);

    r.Enum<CameraClearFlags>("engine.CameraClearFlags")
        .Value("Skybox", CameraClearFlags::Skybox)
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    r.Class<Camera, Component>("engine.Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Property(
            "targetTexture", [](const Camera& c) { return Ref<RenderTexture>(c.TargetTexture()); },
            [](Camera& c, Ref<RenderTexture> t) { c.SetTargetTexture(t.Get()); })
        .Serialized()
        .Method("Render", &Camera::Render);

    r.Class<Renderer, Component>("engine.Renderer")
        .Property("sortingLayerID", &Renderer::SortingLayerID, &Renderer::SetSortingLayerID)
        .Serialized()
        .Property("sortingLayerName", &Renderer::SortingLayerName, &Renderer::SetSortingLayerName)
        .Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder)
        .Serialized()
        .Property(
            "sharedMaterial", [](const Renderer& x) { return Ref<Material>(x.SharedMaterial()); },
            [](Renderer& x, Ref<Material> m) { x.SetSharedMaterial(m.Get()); })
        .Serialized()
        // Reading it makes the renderer's own copy, as it does from code.
        .Property("material", [](Renderer& x) { return Ref<Material>(x.GetMaterial()); });
    r.Class<SkinnedMeshRenderer, Renderer>("engine.SkinnedMeshRenderer");
    r.Class<TrailRenderer, Renderer>("engine.TrailRenderer")
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    r.Class<ParticleSystemRenderer, Renderer>("engine.ParticleSystemRenderer");
    r.Class<ParticleSystem, Component>("engine.ParticleSystem")
        .Property("particleCount", &ParticleSystem::ParticleCount)
        .Method("Simulate", [](ParticleSystem& p, float t) { p.Simulate(t); })
        .Method("Simulate", [](ParticleSystem& p, float t, bool withChildren) { p.Simulate(t, withChildren); })
        .Method("Simulate", [](ParticleSystem& p, float t, bool withChildren, bool restart) {
            p.Simulate(t, withChildren, restart);
        });
}

}  // namespace engine
