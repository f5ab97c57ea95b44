/*
 * Keeps the list of enabled cameras, runs the hook sequence of a render without drawing, and maps
 * between screen and world. Render() checks the nesting depth, becomes the current camera for its
 * duration, and goes from the pre hooks through the recorded snapshot to the will-render hooks,
 * image effects and post hooks. Hooks may destroy or disable things midway, so components and
 * renderers are held as Refs and checked again just before they are called. The mapping methods
 * build on PixelRect and the two matrices, so overriding a matrix or changing the viewport carries
 * through to them.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsState.h"
#include "engine/render/RenderCallbacks.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::vector<Camera*> s_cameras;
Camera* s_current = nullptr;

// Calls `hook` on every active and enabled component of the object that hears renders.
template <class Hooks, class F>
void CallHooks(GameObject* go, const char* hook, F&& call) {
    if (!go) return;
    const std::vector<Component*> all = go->AllComponents();
    // Collected before the first call, so a hook that adds or removes components doesn't disturb
    // the loop; the check below skips those gone or disabled since.
    std::vector<Ref<Component>> components(all.begin(), all.end());
    for (const Ref<Component>& c : components) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (auto* hooks = dynamic_cast<Hooks*>(c.Get())) {
            Engine::Instance().SafeCall(c.Get(), hook, [&] { call(*hooks); });
        }
    }
}

// Keeps the current camera and the nesting count right however the render ends.
class RenderScope {
public:
    // _previous is initialised before the body replaces s_current. A render started from another
    // camera's hook thus hands the outer camera back when it ends.
    RenderScope(GraphicsState& state, Camera* camera) : _state(state), _previous(s_current) {
        ++_state.renderNesting;
        s_current = camera;
    }
    ~RenderScope() {
        --_state.renderNesting;
        s_current = _previous;
    }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;

private:
    GraphicsState& _state;
    Camera* _previous;
};

// Chains the effects through temporaries: with three, the passes go from A to B, B to C and C to
// the target. At most two temporaries of the chain are held at once.
void RunImageEffects(Camera& camera, RenderTexture* target) {
    std::vector<Ref<Component>> effects;
    for (Component* c : camera.GetGameObject()->AllComponents()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<ImageEffect*>(c)) effects.emplace_back(c);
    }
    if (effects.empty()) return;
    const Rect pixels = camera.PixelRect();
    const int32_t width = target ? target->Width() : static_cast<int32_t>(pixels.width);
    const int32_t height = target ? target->Height() : static_cast<int32_t>(pixels.height);
    RenderTexture* source = RenderTexture::GetTemporary(width, height, 24);
    if (!source) return;
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        RenderTexture* destination = last ? target : RenderTexture::GetTemporary(width, height, 0);
        if (Component* c = effects[i].Get(); c && c->IsActiveAndEnabled()) {
            Engine::Instance().SafeCall(c, "OnRenderImage",
                                        [&] { dynamic_cast<ImageEffect*>(c)->OnRenderImage(source, destination); });
        }
        RenderTexture::ReleaseTemporary(source);
        // After the last pass this holds the target, but the loop ends there, so the target is
        // never released as a temporary.
        source = destination;
    }
}

}  // namespace

void Camera::OnEnable() {
    // The device state renders the enabled cameras each frame; it must exist once one does.
    GraphicsState::Instance();
    s_cameras.push_back(this);
}

void Camera::OnDisable() { std::erase(s_cameras, this); }

Camera* Camera::Main() {
    for (Camera* c : s_cameras) {
        if (c->GetGameObject()->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

Camera* Camera::Current() { return s_current; }

const std::vector<Camera*>& Camera::AllCameras() { return s_cameras; }

void Camera::Render() {
    GraphicsState& state = GraphicsState::Instance();
    // Stops a hook that renders its own camera from recursing without end. A refused render
    // changes neither the nesting count nor _renderCount.
    if (state.renderNesting >= GraphicsState::kMaxNesting) {
        Console::Error("Camera " + GetGameObject()->Name() + ": render refused, renders are nested more than " +
                       std::to_string(GraphicsState::kMaxNesting) + " deep");
        return;
    }
    const RenderScope scope(state, this);
    ++_renderCount;
    RenderTexture* target = _targetTexture.Get();
    if (target) target->Create();
    GameObject* go = GetGameObject();
    CallHooks<RenderCallbacks>(go, "OnPreCull", [](RenderCallbacks& h) { h.OnPreCull(); });
    CallHooks<RenderCallbacks>(go, "OnPreRender", [](RenderCallbacks& h) { h.OnPreRender(); });

    // Built after the pre-cull and pre-render hooks, so changes they make to the camera or the
    // graphics state show up in the record.
    CameraRenderRecord record{this,
                              target,
                              WorldToCameraMatrix(),
                              ProjectionMatrix(),
                              state.invertCulling,
                              state.pixelLightCount,
                              state.renderNesting,
                              {}};
    for (Renderer* r : Renderer::EnabledRenderers()) {
        const int32_t layer = r->GetGameObject()->Layer();
        // The range check keeps the shift within 32 bits. Layer 5 tests bit value 32; the default
        // mask of -1 has all bits set.
        if (layer >= 0 && layer < 32 && (cullingMask & (1 << layer))) record.renderers.emplace_back(r);
    }
    // Copied first because the record is moved away on the next line.
    const std::vector<Ref<Renderer>> seen = record.renderers;
    state.Record(std::move(record));
    for (const Ref<Renderer>& r : seen) {
        if (r && r->IsActiveAndEnabled()) {
            CallHooks<RenderCallbacks>(r->GetGameObject(), "OnWillRenderObject",
                                       [](RenderCallbacks& h) { h.OnWillRenderObject(); });
        }
    }
    // The target is fetched again, since a hook may have replaced or destroyed the texture read at
    // the start.
    RunImageEffects(*this, _targetTexture.Get());
    CallHooks<RenderCallbacks>(go, "OnPostRender", [](RenderCallbacks& h) { h.OnPostRender(); });
}

Rect Camera::PixelRect() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    if (_aspect) return *_aspect;
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

// A transform looks along +z and camera space along -z, hence the flip: a point 5 units ahead of
// the camera gets z = -5.
Matrix4x4 Camera::WorldToCameraMatrix() const {
    if (_worldToCamera) return *_worldToCamera;
    const Transform* t = GetTransform();
    Matrix4x4 flipZ = Matrix4x4::Identity();
    flipZ.m[10] = -1;
    return flipZ * Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (_projection) return *_projection;
    if (orthographic) {
        const float halfWidth = orthographicSize * Aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -orthographicSize, orthographicSize, nearClipPlane,
                                farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

// With a pixel rect starting at 0 and 800 wide, x = 600 is 0.75 of the width and maps to 0.5. An
// empty rect maps to the centre instead of dividing by zero.
Vector2 Camera::ScreenToNdc(const Vector3& screen) const {
    const Rect pixels = PixelRect();
    const float x = pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0.5f;
    const float y = pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0.5f;
    return {x * 2 - 1, y * 2 - 1};
}

// Uses just x and y of the screen point; its z plays no part here.
void Camera::Unproject(const Vector3& screenPoint, Vector3& nearPoint, Vector3& farPoint) const {
    const Matrix4x4 clipToWorld = (ProjectionMatrix() * WorldToCameraMatrix()).Inverse();
    const Vector2 ndc = ScreenToNdc(screenPoint);
    nearPoint = clipToWorld.MultiplyPoint({ndc.x, ndc.y, -1});
    farPoint = clipToWorld.MultiplyPoint({ndc.x, ndc.y, 1});
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    Vector3 nearPoint, farPoint;
    Unproject(screenPoint, nearPoint, farPoint);
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1);
    // A zero w can't be divided by, so such a point falls on the viewport's centre. The returned z
    // is negative for points behind the camera.
    const Vector2 ndc = clip.w != 0 ? Vector2(clip.x / clip.w, clip.y / clip.w) : Vector2();
    const Rect pixels = PixelRect();
    return {pixels.x + (ndc.x + 1) / 2 * pixels.width, pixels.y + (ndc.y + 1) / 2 * pixels.height, -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    // Along the line under the pixel, the point whose depth in front of the camera is z; depth is
    // linear along a line in world space, whatever the projection.
    Vector3 nearPoint, farPoint;
    Unproject(screenPoint, nearPoint, farPoint);
    const Matrix4x4 view = WorldToCameraMatrix();
    const float nearDepth = -view.MultiplyPoint3x4(nearPoint).z;
    const float farDepth = -view.MultiplyPoint3x4(farPoint).z;
    const float span = farDepth - nearDepth;
    // With depths 1 and 11 at the two ends, z = 6 gives t = 0.5, the midpoint. t is not clamped,
    // so a z outside the clip range extends the line; equal depths give the near point.
    const float t = span != 0 ? (screenPoint.z - nearDepth) / span : 0;
    return nearPoint + (farPoint - nearPoint) * t;
}

}  // namespace engine
