/*
 * Renders a mirrored view of the scene into a texture and hands it to the object's renderer.
 * OnWillRenderObject is the entry: it makes the hidden camera if needed, then RenderReflection
 * copies the main camera's settings, builds the reflected view and a projection clipped at the
 * mirror, renders, blurs and fills the property block. A scope object restores the global render
 * settings on every way out. The static isRendering flag is shared by all mirrors and keeps a
 * reflection render from starting another.
 */
#include "effects/Scene/PlanarReflection.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Skybox.h"

using engine::Matrix4x4;
using engine::RenderTexture;
using engine::Vector3;
using engine::Vector4;

namespace {

// The layer the mirror never shows (the water's own).
constexpr int32_t kHiddenLayerBit = 1 << 4;

// Zero stays zero, which keeps the corner chosen for the oblique projection centred on an axis the
// clip plane does not lean along.
float SignOf(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Reflection about the plane n·x + d = 0: I - 2nnᵀ with translation -2dn.
Matrix4x4 ReflectionAbout(const Vector3& n, float d) {
    // Elements are stored by column, so the translation sits in 12 to 14. The normal must have
    // unit length. For the plane y = 2, n is (0, 1, 0) and d is -2: m[5] becomes -1 and m[13]
    // becomes 4, which sends y = 5 to -1.
    Matrix4x4 r = Matrix4x4::Identity();
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) r.m[col * 4 + row] = (row == col ? 1.0f : 0.0f) - 2 * n[row] * n[col];
    }
    r.m[12] = -2 * d * n.x;
    r.m[13] = -2 * d * n.y;
    r.m[14] = -2 * d * n.z;
    return r;
}

// Puts back every device setting, the hidden camera's place and the flag a reflection render
// changes, and gives back the supersampling target, however the render ends: one failed render
// must not stop every mirror for good.
class ReflectionRenderScope {
public:
    // Must be built before any setting changes, since it reads the values to restore here. The
    // texture pointer is held by reference because the supersampling target is only fetched later,
    // and the destructor has to see it.
    ReflectionRenderScope(engine::Transform* camera, const Vector3& position, RenderTexture*& superTexture)
        : _camera(camera),
          _position(position),
          _superTexture(superTexture),
          _culling(engine::GL::InvertCulling()),
          _pixelLights(engine::QualitySettings::PixelLightCount()) {
        PlanarReflection::isRendering = true;
    }
    ~ReflectionRenderScope() {
        if (_superTexture) RenderTexture::ReleaseTemporary(_superTexture);
        _superTexture = nullptr;
        if (_camera) _camera->SetPosition(_position);
        engine::GL::SetInvertCulling(_culling);
        engine::QualitySettings::SetPixelLightCount(_pixelLights);
        PlanarReflection::isRendering = false;
    }
    ReflectionRenderScope(const ReflectionRenderScope&) = delete;
    ReflectionRenderScope& operator=(const ReflectionRenderScope&) = delete;

private:
    engine::Ref<engine::Transform> _camera;
    Vector3 _position;
    RenderTexture*& _superTexture;
    bool _culling;
    int32_t _pixelLights;
};

}  // namespace

bool PlanarReflection::isRendering = false;
const int32_t PlanarReflection::reflectionTexString = engine::Shader::PropertyToID("_ReflectionTex");
const int32_t PlanarReflection::reflectionAlphaString = engine::Shader::PropertyToID("_RefAlpha");

void PlanarReflection::Start() {
    if (!reflectionCamera) Initialize();
}

void PlanarReflection::Initialize() {
    cam = engine::Camera::Main();
    engine::Camera* main = cam.Get();
    // Without a main camera nothing is made, and reflectionCamera stays empty, so the next draw
    // tries again.
    if (!main) return;
    engine::GameObject* self = GetGameObject();
    _renderer = self->GetComponent<engine::Renderer>();
    // Starts from the renderer's current block, so values already in it are handed back along with
    // the mirror's two.
    if (engine::Renderer* r = _renderer.Get()) r->GetPropertyBlock(_materialPropBlock);

    engine::GameObject* go = engine::GameObject::Create(std::to_string(GetInstanceID()));
    go->hideFlags = engine::HideFlags::HideAndDontSave;
    auto* camera = go->AddComponent<engine::Camera>();
    auto* sky = go->AddComponent<engine::Skybox>();
    // Rendered by hand, never in the frame's camera pass.
    camera->SetEnabled(false);
    go->GetTransform()->SetPosition(GetTransform()->Position());
    go->GetTransform()->SetRotation(GetTransform()->Rotation());
    go->AddComponent<engine::FlareLayer>();
    // The mask is copied here, so a later change to layersToReflect waits until the camera is made
    // anew. With the default -1, every layer except number 4 is shown.
    camera->cullingMask = layersToReflect & ~kHiddenLayerBit;
    camera->allowHDR = true;
    camera->allowMSAA = false;
    reflectionCamera = camera;

    // A texture can still be here if the hidden camera was lost without OnDisable running.
    if (reflectionTexture) engine::Object::DestroyImmediate(reflectionTexture.get());
    const auto resolution = static_cast<int32_t>(reflectionTexResolution);
    // With supersampling the camera draws into a temporary target that has its own depth buffer,
    // and this texture only receives a copy, so it needs none.
    reflectionTexture = engine::MakeAsset<RenderTexture>(resolution, resolution, isSupersampling ? 0 : 16);
    reflectionTexture->SetName("PlanarReflection " + std::to_string(GetInstanceID()));
    reflectionTexture->isPowerOfTwo = true;
    reflectionTexture->hideFlags = engine::HideFlags::DontSave;
    reflectionTexture->filterMode = engine::FilterMode::Trilinear;

    if (main->clearFlags == engine::CameraClearFlags::Skybox) {
        const auto* mainSky = main->GetGameObject()->GetComponent<engine::Skybox>();
        engine::Material* material = mainSky ? mainSky->GetMaterial() : nullptr;
        sky->SetEnabled(material != nullptr);
        if (material) sky->SetMaterial(material);
    }
}

void PlanarReflection::OnWillRenderObject() {
    if (!reflectionCamera) Initialize();
    // Tested again because Initialize may have returned without making a camera. RenderReflection
    // dereferences both cameras and relies on this check.
    if (!reflectionCamera || !cam || isPaused || isRendering) return;
    RenderReflection();
}

void PlanarReflection::RenderReflection() {
    engine::Camera& main = *cam;
    engine::Camera& mirror = *reflectionCamera;
    const Vector3 oldPosition = main.GetTransform()->Position();
    const ReflectionRenderScope scope(mirror.GetTransform(), oldPosition, _superTexture);

    const Vector3 p = GetTransform()->Position();
    const Vector3 n = GetTransform()->Up();
    mirror.clearFlags = main.clearFlags;
    mirror.backgroundColor = main.backgroundColor;
    mirror.farClipPlane = main.farClipPlane;
    mirror.nearClipPlane = main.nearClipPlane;
    mirror.orthographic = main.orthographic;
    mirror.fieldOfView = main.fieldOfView;
    mirror.SetAspect(main.Aspect());
    mirror.orthographicSize = main.orthographicSize;

    // The offset shifts the reflecting plane as well as the clip plane. A mirror at y = 2 facing
    // up with offset 0.5 gives d = -2.5, the plane y = 2.5.
    const float d = -Vector3::Dot(n, p) - offset;
    reflectionMatrix = ReflectionAbout(n, d);

    const Matrix4x4 worldToCamera = main.WorldToCameraMatrix() * reflectionMatrix;
    mirror.SetWorldToCameraMatrix(worldToCamera);

    // The plane is carried into the mirrored view space as a point and a normal. Since the same
    // reflected matrix moves the scene, clipPlane is positive for points on the side the mirror's
    // normal faces and zero on the mirror itself.
    const Vector3 q = worldToCamera.MultiplyPoint(p + n * offset);
    Vector3 c = worldToCamera.MultiplyVector(n);
    c = c.Magnitude() > 1e-5f ? c / c.Magnitude() : Vector3::Zero();
    clipPlane = Vector4(c, -Vector3::Dot(q, c));

    Matrix4x4 projection = main.ProjectionMatrix();
    // Makes the clip plane the near plane, so geometry behind the mirror is cut away. The corner
    // is the far corner of the view on the plane's side; scaling by 2 / along keeps it at depth 1
    // after the third row is replaced, while points on the plane get depth -w, the near limit.
    const Vector4 corner = projection.Inverse() * Vector4(SignOf(clipPlane.x), SignOf(clipPlane.y), 1, 1);
    const float along = Vector4::Dot(clipPlane, corner);
    // A zero product would divide by zero, so the plane is then used unscaled.
    const Vector4 oblique = along != 0 ? clipPlane * (2 / along) : clipPlane;
    projection.m[2] = oblique.x - projection.m[3];
    projection.m[6] = oblique.y - projection.m[7];
    projection.m[10] = oblique.z - projection.m[11];
    projection.m[14] = oblique.w - projection.m[15];
    mirror.SetProjectionMatrix(projection);

    const auto resolution = static_cast<int32_t>(reflectionTexResolution);
    RenderTexture* target = reflectionTexture.get();
    if (isSupersampling) {
        // Twice the size each way: a 128 texture is drawn at 256 and filtered down by the copy
        // after the render.
        _superTexture = RenderTexture::GetTemporary(resolution * 2, resolution * 2, 16);
        // The scope's destructor still restores everything on this early return.
        if (!_superTexture) return;
        _superTexture->isPowerOfTwo = true;
        _superTexture->hideFlags = engine::HideFlags::DontSave;
        _superTexture->filterMode = engine::FilterMode::Trilinear;
        target = _superTexture;
    }
    mirror.SetTargetTexture(target);

    // A reflection flips the winding of triangles, so without this the front faces would be culled
    // and the back faces drawn.
    engine::GL::SetInvertCulling(true);
    // Only the mirror's render goes without per-pixel lights; every other view keeps them.
    engine::QualitySettings::SetPixelLightCount(0);
    engine::Transform* mirrorTransform = mirror.GetTransform();
    mirrorTransform->SetPosition(reflectionMatrix.MultiplyPoint(oldPosition));
    const Vector3 euler = main.GetTransform()->EulerAngles();
    mirrorTransform->SetEulerAngles({0, euler.y, euler.z});
    mirror.Render();
    mirrorTransform->SetPosition(oldPosition);

    if (_superTexture) {
        engine::Graphics::Blit(_superTexture, reflectionTexture.get());
        // The camera is moved off the temporary target before the scope releases it.
        mirror.SetTargetTexture(reflectionTexture.get());
    }
    // Blurs the final texture in place, so it has to follow the supersampling copy.
    Blur(resolution);

    if (engine::Renderer* r = _renderer.Get()) {
        // Set after each render, so a changed strength or a newly made texture reaches the
        // renderer with the next reflection.
        _materialPropBlock.SetTexture(reflectionTexString, reflectionTexture.get());
        _materialPropBlock.SetFloat(reflectionAlphaString, reflectionAlpha);
        r->SetPropertyBlock(_materialPropBlock);
    }
}

// Copies down a chain of shrinking textures and back up, letting bilinear filtering spread the
// texels. Resolution 128 with blurLevel 3 goes through 64, 32 and 16; the limit for 128 is 7
// levels, ending at size 1.
void PlanarReflection::Blur(int32_t resolution) {
    // Each level halves the size; past log2 of the resolution a level would have no texels.
    const int32_t levels =
        std::min(blurLevel, static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(resolution))) - 1);
    if (levels <= 0) return;
    std::vector<RenderTexture*> chain;
    chain.reserve(static_cast<size_t>(levels));
    RenderTexture* previous = reflectionTexture.get();
    for (int32_t i = 0; i < levels; ++i) {
        const int32_t size = resolution >> (i + 1);
        RenderTexture* level = RenderTexture::GetTemporary(size, size, 0);
        // If a level cannot be had, the blur goes on with the shorter chain.
        if (!level) break;
        level->filterMode = engine::FilterMode::Bilinear;
        level->isPowerOfTwo = true;
        engine::Graphics::Blit(previous, level);
        chain.push_back(level);
        previous = level;
    }
    // Runs from the smallest level towards the largest: with three levels it copies 2 to 1, then 1
    // to 0. A single level skips the loop.
    for (size_t i = chain.size(); i-- > 1;) engine::Graphics::Blit(chain[i], chain[i - 1]);
    if (!chain.empty()) engine::Graphics::Blit(chain.front(), reflectionTexture.get());
    for (RenderTexture* level : chain) RenderTexture::ReleaseTemporary(level);
}

void PlanarReflection::OnDisable() {
    if (_superTexture) {
        RenderTexture::ReleaseTemporary(_superTexture);
        _superTexture = nullptr;
    }
    if (reflectionTexture) engine::Object::DestroyImmediate(reflectionTexture.get());
    reflectionTexture.reset();
    if (engine::Camera* camera = reflectionCamera.Get()) engine::Object::DestroyImmediate(camera->GetGameObject());
    // Left empty so that the next draw after enabling goes through Initialize again.
    reflectionCamera = nullptr;
}
