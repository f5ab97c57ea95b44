/*
 * Describes the render types to the reflection registry: enum names with their values, and classes
 * with their base, fields, properties and methods. Each enum is registered ahead of the class
 * whose members use it, and Renderer ahead of the classes that name it as their base. Where a
 * class deals in raw asset pointers, small lambdas convert them to and from Ref. Properties call
 * the same accessors as C++ code does, so the checks and side effects of those accessors apply to
 * reflected access too.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/Material.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"

namespace engine {

void RegisterRenderTypes(reflect::Registry& r) {
    // The enum's numbers have gaps (2 is followed by 4, 5 and 7), so each name is bound to its
    // enumerator and not to its place in this list.
    r.Enum<RenderTextureFormat>("engine.RenderTextureFormat")
        .Value("ARGB32", RenderTextureFormat::ARGB32)
        .Value("Depth", RenderTextureFormat::Depth)
        .Value("ARGBHalf", RenderTextureFormat::ARGBHalf)
        .Value("RGB565", RenderTextureFormat::RGB565)
        .Value("ARGB4444", RenderTextureFormat::ARGB4444)
        .Value("Default", RenderTextureFormat::Default)
        .Value("DefaultHDR", RenderTextureFormat::DefaultHDR)
        .Value("RFloat", RenderTextureFormat::RFloat)
        .Value("R8", RenderTextureFormat::R8);
    r.Enum<RenderTextureReadWrite>("engine.RenderTextureReadWrite")
        .Value("Default", RenderTextureReadWrite::Default)
        .Value("Linear", RenderTextureReadWrite::Linear)
        .Value("sRGB", RenderTextureReadWrite::sRGB);
    // Writes to these properties go through the checked setters: setting depth on a texture whose
    // storage exists is refused with a console error and changes nothing. isPowerOfTwo is a plain
    // field and can be written at any time.
    r.Class<RenderTexture, Texture>("engine.RenderTexture")
        .Property("depth", &RenderTexture::Depth, &RenderTexture::SetDepth)
        .Property("format", &RenderTexture::Format, &RenderTexture::SetFormat)
        .Property("antiAliasing", &RenderTexture::AntiAliasing, &RenderTexture::SetAntiAliasing)
        .Property("useMipMap", &RenderTexture::UseMipMap, &RenderTexture::SetUseMipMap)
        .Field("isPowerOfTwo", &RenderTexture::isPowerOfTwo)
        .Method("Create", &RenderTexture::Create)
        .Method("IsCreated", &RenderTexture::IsCreated)
        .Method("Release", &RenderTexture::Release);

    r.Enum<CameraClearFlags>("engine.CameraClearFlags")
        .Value("Skybox", CameraClearFlags::Skybox)
        .Value("SolidColor", CameraClearFlags::SolidColor)
        .Value("Depth", CameraClearFlags::Depth)
        .Value("Nothing", CameraClearFlags::Nothing);
    r.Enum<DepthTextureMode>("engine.DepthTextureMode")
        .Value("None", DepthTextureMode::None)
        .Value("Depth", DepthTextureMode::Depth)
        .Value("DepthNormals", DepthTextureMode::DepthNormals)
        .Value("MotionVectors", DepthTextureMode::MotionVectors);
    // Plain settings are bound directly as fields, while aspect and targetTexture go through
    // accessors. An empty Ref written to targetTexture reaches SetTargetTexture as null. The
    // static properties main and current have a getter only, so they cannot be assigned through
    // reflection.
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
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depthTextureMode", &Camera::depthTextureMode)
        .Field("allowHDR", &Camera::allowHDR)
        .Field("allowMSAA", &Camera::allowMSAA)
        .Property(
            "targetTexture", [](const Camera& c) { return Ref<RenderTexture>(c.TargetTexture()); },
            [](Camera& c, Ref<RenderTexture> t) { c.SetTargetTexture(t.Get()); })
        .Serialized()
        .Property("aspect", &Camera::Aspect, &Camera::SetAspect)
        .Method("ResetAspect", &Camera::ResetAspect)
        .Method("Render", &Camera::Render)
        .StaticProperty("main", [] { return Ref<Camera>(Camera::Main()); })
        .StaticProperty("current", [] { return Ref<Camera>(Camera::Current()); });
    // The material passes through the same Ref conversion as the camera's target, since the
    // accessors take and return raw pointers.
    r.Class<Skybox, Component>("engine.Skybox")
        .Property(
            "material", [](const Skybox& s) { return Ref<Material>(s.GetMaterial()); },
            [](Skybox& s, Ref<Material> m) { s.SetMaterial(m.Get()); })
        .Serialized();
    r.Class<FlareLayer, Component>("engine.FlareLayer");

    // The layer's id and name are two views of one stored number, and writing either updates it.
    // Only the id is marked Serialized, so the name is not kept a second time. In the same way
    // sharedMaterial is the first slot of sharedMaterials, and writing it replaces the whole list
    // with that one material.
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
        .Property(
            "sharedMaterials",
            [](const Renderer& x) {
                const std::vector<Material*> all = x.SharedMaterials();
                // The range constructor builds one Ref from each pointer, so the result has as
                // many elements as the renderer has slots.
                return std::vector<Ref<Material>>(all.begin(), all.end());
            },
            [](Renderer& x, const std::vector<Ref<Material>>& all) {
                std::vector<Material*> materials;
                // Null entries are passed on and not dropped, so slots keep their positions: A,
                // null, B gives three slots with the middle one empty.
                for (const Ref<Material>& m : all) materials.push_back(m.Get());
                x.SetSharedMaterials(materials);
            })
        .Serialized()
        // Reading it makes the renderer's own copy, as it does from code.
        .Property("material", [](Renderer& x) { return Ref<Material>(x.GetMaterial()); });
    // These two add no members of their own; what they offer comes from the Renderer base named
    // here.
    r.Class<SkinnedMeshRenderer, Renderer>("engine.SkinnedMeshRenderer");
    r.Class<MeshRenderer, Renderer>("engine.MeshRenderer");
    // The getter uses SharedMesh and not GetMesh, because GetMesh would replace the shared mesh
    // with a private copy just by being read.
    r.Class<MeshFilter, Component>("engine.MeshFilter")
        .Property(
            "sharedMesh", [](const MeshFilter& f) { return Ref<Mesh>(f.SharedMesh()); },
            [](MeshFilter& f, Ref<Mesh> m) { f.SetSharedMesh(m.Get()); })
        .Serialized();
    // The width fields come from StrokeWidths, a plain struct and not a component, so they are
    // listed on the trail and again on the line.
    r.Class<TrailRenderer, Renderer>("engine.TrailRenderer")
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Method("Clear", &TrailRenderer::Clear);
    // positionCount has to be set before SetPosition is called: a new line has no points, and an
    // index outside the current count is refused with a console error.
    r.Class<LineRenderer, Renderer>("engine.LineRenderer")
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Property("positionCount", &LineRenderer::PositionCount, &LineRenderer::SetPositionCount)
        .Method("SetPosition", &LineRenderer::SetPosition)
        .Method("GetPosition", &LineRenderer::GetPosition);
    // The mesh here is the particle renderer's own property, separate from the one a MeshFilter
    // holds.
    r.Class<ParticleSystemRenderer, Renderer>("engine.ParticleSystemRenderer")
        .Property(
            "mesh", [](const ParticleSystemRenderer& p) { return Ref<Mesh>(p.GetMesh()); },
            [](ParticleSystemRenderer& p, Ref<Mesh> m) { p.SetMesh(m.Get()); })
        .Serialized();
    // Simulate is registered once for each number of arguments. Default arguments are not part of
    // a C++ function's type, so every form has a lambda that makes the call with just the
    // arguments it was given. particleCount has no setter and is read-only.
    r.Class<ParticleSystem, Component>("engine.ParticleSystem")
        .Property("particleCount", &ParticleSystem::ParticleCount)
        .Method("Simulate", [](ParticleSystem& p, float t) { p.Simulate(t); })
        .Method("Simulate", [](ParticleSystem& p, float t, bool withChildren) { p.Simulate(t, withChildren); })
        .Method("Simulate", [](ParticleSystem& p, float t, bool withChildren, bool restart) {
            p.Simulate(t, withChildren, restart);
        });
}

}  // namespace engine
