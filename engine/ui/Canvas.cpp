/*
 * Fits a root canvas's rect to the screen or to its camera's view, and works out which canvas a
 * nested one sorts and takes events with. Root status is not stored: each query walks up the
 * parents for an active, enabled canvas, so switching one canvas on or off changes the answers for
 * those below it. Setters that affect the fit, and OnEnable, go through UpdateDrivenRect, which
 * leaves nested and world-space canvases alone.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode == _renderMode) return;
    _renderMode = mode;
    UpdateDrivenRect();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
    UpdateDrivenRect();
}

void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    UpdateDrivenRect();
}

void Canvas::SetSortingLayerID(int32_t id) {
    SortingLayer::Assign(_sortingLayerId, id, "Canvas " + GetGameObject()->Name());
}

std::string Canvas::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Canvas::SetSortingLayerName(const std::string& name) {
    SortingLayer::Assign(_sortingLayerId, name, "Canvas " + GetGameObject()->Name());
}

// A nested canvas reports 1 but keeps its own stored factor, which counts again once it becomes a
// root.
float Canvas::ScaleFactor() const { return IsRootCanvas() ? _scaleFactor : 1; }

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with zero and negatives.
    if (!(factor > 0) || !std::isfinite(factor)) {
        Console::Warning("Canvas " + GetGameObject()->Name() + ": scale factor must be positive");
        return;
    }
    if (factor == _scaleFactor) return;
    _scaleFactor = factor;
    UpdateDrivenRect();
    HierarchyChanged();
}

// The search starts at the object itself and passes over canvases that are inactive or disabled. A
// null object gives null.
Canvas* Canvas::Of(const GameObject* go) {
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        const GameObject* on = t->GetGameObject();
        for (size_t i = 0; i < on->ComponentCount(); ++i) {
            auto* c = ui::As<Canvas>(on->ComponentAt(i));
            if (c && c->IsActiveAndEnabled()) return c;
        }
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform()->Parent();
    return !parent || !Of(parent->GetGameObject());
}

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Canvas* up = root; up;) {
        root = up;
        const Transform* parent = up->GetTransform()->Parent();
        up = parent ? Of(parent->GetGameObject()) : nullptr;
    }
    return root;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    // An overlay has no event camera even if a world camera is set. Mode and camera both come from
    // the root, whatever a nested canvas holds.
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->_worldCamera.Get();
}

const Canvas* Canvas::SortingCanvas() const {
    for (const Canvas* c = this;;) {
        if (c->_overrideSorting || c->IsRootCanvas()) return c;
        // Not being a root means that a parent with a canvas above it exists, so neither the
        // parent nor the result can be null here.
        c = Of(c->GetTransform()->Parent()->GetGameObject());
    }
}

int32_t Canvas::EffectiveSortingOrder() const { return SortingCanvas()->_sortingOrder; }
int32_t Canvas::EffectiveSortingLayerID() const { return SortingCanvas()->_sortingLayerId; }

void Canvas::UpdateDrivenRect() {
    if (!IsActiveAndEnabled() || !IsRootCanvas() || _renderMode == RenderMode::WorldSpace) return;
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (!rect) return;
    // Camera mode without a camera falls back to the full screen, just like an overlay.
    const Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera.Get() : nullptr;
    const Rect pixels = camera ? camera->PixelRect()
                               : Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // The size shrinks by the factor that the scale grows by: 1920 x 1080 pixels at factor 2 give
    // a 960 x 540 rect scaled by 2, which still covers the screen.
    const Vector2 size(pixels.width / _scaleFactor, pixels.height / _scaleFactor);
    Vector3 position(pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 0);
    Quaternion rotation = Quaternion::Identity();
    float scale = _scaleFactor;
    if (camera) {
        const Transform* eye = camera->GetTransform();
        // World height of the view at the plane: orthographicSize is half the height, and a
        // perspective view widens with distance.
        const float viewHeight = camera->orthographic
                                     ? camera->orthographicSize * 2
                                     : 2 * _planeDistance * std::tan(camera->fieldOfView * Mathf::Deg2Rad / 2);
        // World units per canvas unit. With orthographicSize 5, 1000 pixels and factor 2, the
        // scale is 10 / 1000 * 2 = 0.02, and the rect's 500 units span the full 10. A view of zero
        // height uses 1 to avoid dividing by zero.
        scale = pixels.height > 0 ? viewHeight / pixels.height * _scaleFactor : 1;
        position = eye->Position() + eye->Forward() * _planeDistance;
        rotation = eye->Rotation();
    }
    // Set only what differs: this runs every frame and each change relayouts the whole UI.
    if (!Same(rect->AnchorMin(), Vector2::Zero())) rect->SetAnchorMin(Vector2::Zero());
    if (!Same(rect->AnchorMax(), Vector2::Zero())) rect->SetAnchorMax(Vector2::Zero());
    if (!Same(rect->Pivot(), Vector2(0.5f, 0.5f))) rect->SetPivot(Vector2(0.5f, 0.5f));
    if (!Same(rect->SizeDelta(), size)) rect->SetSizeDelta(size);
    if (!Same(rect->LocalScale(), Vector3(scale, scale, scale))) rect->SetLocalScale(Vector3(scale, scale, scale));
    if (!(rect->Rotation() == rotation)) rect->SetRotation(rotation);
    if (!Same(rect->Position(), position)) rect->SetPosition(position);
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::ForceUpdateCanvases(); }

void Canvas::OnEnable() {
    CanvasUpdateRegistry::Instance().RegisterCanvas(this);
    UpdateDrivenRect();
    HierarchyChanged();
}

void Canvas::OnDisable() {
    // The registry is left alone when no engine is current, but the behaviours are still told.
    if (Engine::Current()) CanvasUpdateRegistry::Instance().UnregisterCanvas(this);
    HierarchyChanged();
}

void Canvas::HierarchyChanged() {
    ui::NotifyBehaviours(GetGameObject(), true, [](UIBehaviour& b) { b.OnCanvasHierarchyChanged(); });
}

}  // namespace engine
