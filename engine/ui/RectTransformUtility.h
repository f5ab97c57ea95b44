#pragma once

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform;
class Transform;

// Screen points and rectangles. A null camera stands for a screen-space overlay canvas, whose
// world units are screen pixels: the ray goes straight into the screen from the point.
struct RectTransformUtility {
    static Ray ScreenPointToRay(const Camera* camera, const Vector2& screenPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);

    // Where the ray through the screen point meets the rectangle's plane; false when it runs
    // parallel to the plane or meets it behind its origin.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& world);
    // That point in the rectangle's local space (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera);

    // The box around the rectangles of `child` and of every active object below it, in `root`'s
    // local space; empty at the origin when there is none (`child` inactive, or no rect at all).
    static Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);
    static Bounds CalculateRelativeRectTransformBounds(const Transform& trans) {
        return CalculateRelativeRectTransformBounds(trans, trans);
    }
};

}  // namespace engine
