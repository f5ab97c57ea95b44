/*
 * Converts screen points to rays, world points and rect-local points, and measures the bounds of a
 * subtree of rects. The point tests form a chain: containment asks for the local point, which asks
 * for the world point on the rect's plane, which starts from the screen ray, and a failure at any
 * stage is passed up as false. The bounds code walks a hierarchy instead, carrying a matrix that
 * maps each object's space into the root's.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far in front of the overlay's plane its rays start.
constexpr float kOverlayRayStart = 100;

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

// An inactive object cuts off its whole subtree, while an active plain transform adds no corners
// but still lets its children be visited. `lo` and `hi` mean something only once `any` is true.
void EncapsulateSubtree(const Transform& t, const Matrix4x4& toRoot, Vector3& lo, Vector3& hi, bool& any) {
    if (!t.GetGameObject()->ActiveInHierarchy()) return;
    if (const auto* rect = dynamic_cast<const RectTransform*>(&t)) {
        for (const Vector3& corner : rect->GetLocalCorners()) {
            const Vector3 p = toRoot.MultiplyPoint3x4(corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        any = true;
    }
    for (const Transform* child : t.Children()) EncapsulateSubtree(*child, toRoot * LocalMatrix(*child), lo, hi, any);
}

}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, const Vector2& screenPoint) {
    if (camera) return camera->ScreenPointToRay(Vector3(screenPoint, 0));
    // The start depth limits what an overlay ray can reach: an unrotated rect at z below -100 lies
    // behind the origin and is not hit.
    return {Vector3(screenPoint.x, screenPoint.y, -kOverlayRayStart), Vector3::Forward()};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (camera) return Vector2(camera->WorldToScreenPoint(world));
    return {world.x, world.y};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& world) {
    // Written before any early return, so a failed call leaves zero and not a stale point.
    world = Vector3::Zero();
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vector3 normal = rect.Rotation() * Vector3::Back();
    // The sign of `facing` cancels in the division, so a rect seen from behind is hit too. Only a
    // ray almost parallel to the plane is rejected, before it could make the distance blow up.
    const float facing = Vector3::Dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(rect.Position() - ray.origin, normal) / facing;
    if (distance < 0) return false;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& local) {
    local = Vector2::Zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    local = Vector2(rect.InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.GetRect();
    // Edges count as inside on every side, as hit tests on a drawn quad do.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child) {
    // Below the root, the local matrices compose down from it, so a tree without rotation stays
    // exact; anywhere else the path goes through world space.
    Matrix4x4 toRoot = Matrix4x4::Identity();
    if (child.IsChildOf(&root)) {
        // Each step up multiplies on the left, so a corner passes through the child's own matrix
        // first and the one nearest the root last. The root's own matrix stays out, as the result
        // is in its local space.
        for (const Transform* t = &child; t != &root; t = t->Parent()) toRoot = LocalMatrix(*t) * toRoot;
    } else {
        toRoot = root.WorldToLocalMatrix() * child.LocalToWorldMatrix();
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
    bool any = false;
    EncapsulateSubtree(child, toRoot, lo, hi, any);
    Bounds bounds;
    // Without a rect the limits are still infinite and must not reach SetMinMax.
    if (any) bounds.SetMinMax(lo, hi);
    return bounds;
}

}  // namespace engine
