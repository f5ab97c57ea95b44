#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

namespace engine {

Rect Camera::PixelRect() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

void Camera::Render() {
    if (RenderTexture* target = _targetTexture.Get()) target->Create();
    ++_renderCount;
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

namespace {

// The view's half extents at distance 1 (perspective) or at any distance (orthographic).
Vector2 HalfExtents(const Camera& camera) {
    const float halfHeight =
        camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView * Mathf::Deg2Rad / 2);
    return {halfHeight * camera.Aspect(), halfHeight};
}

Vector2 ScreenToNdc(const Camera& camera, const Vector3& screen) {
    const Rect pixels = camera.PixelRect();
    const float x = pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0.5f;
    const float y = pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0.5f;
    return {x * 2 - 1, y * 2 - 1};
}

}  // namespace

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    const Transform* t = GetTransform();
    const Vector2 ndc = ScreenToNdc(*this, screenPoint);
    const Vector2 half = HalfExtents(*this);
    const Vector3 forward = t->Forward(), right = t->Right(), up = t->Up();
    if (orthographic) {
        const Vector3 origin = t->Position() + right * (ndc.x * half.x) + up * (ndc.y * half.y) + forward * nearClipPlane;
        return {origin, forward};
    }
    const Vector3 direction = (forward + right * (ndc.x * half.x) + up * (ndc.y * half.y)).Normalized();
    return {t->Position() + direction * (nearClipPlane / Vector3::Dot(direction, forward)), direction};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform* t = GetTransform();
    const Vector3 local = Quaternion::Inverse(t->Rotation()) * (world - t->Position());
    const Vector2 half = HalfExtents(*this);
    const float scale = orthographic ? 1 : (local.z != 0 ? 1 / local.z : 0);
    const Vector2 ndc{half.x != 0 ? local.x * scale / half.x : 0, half.y != 0 ? local.y * scale / half.y : 0};
    const Rect pixels = PixelRect();
    return {pixels.x + (ndc.x + 1) / 2 * pixels.width, pixels.y + (ndc.y + 1) / 2 * pixels.height, local.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    const Transform* t = GetTransform();
    const Vector2 ndc = ScreenToNdc(*this, screenPoint);
    const Vector2 half = HalfExtents(*this);
    const float spread = orthographic ? 1 : screenPoint.z;
    return t->Position() + t->Forward() * screenPoint.z + t->Right() * (ndc.x * half.x * spread) +
           t->Up() * (ndc.y * half.y * spread);
}

}  // namespace engine
