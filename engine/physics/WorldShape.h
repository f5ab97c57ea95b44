#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray;

// A collider's shape in world space: an oriented box (centre, unit axes, half sizes) or a sphere,
// with the axis-aligned box around it.
struct WorldShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 halfSize;
    float radius = 0;
    Bounds bounds;

    static WorldShape Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfSize);
    static WorldShape Sphere(const Vector3& center, float radius);
};

// Whether two shapes touch or overlap (faces touching count).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
// Where a ray with a unit direction first enters the shape, within maxDistance, and the surface
// normal there; false when it misses or starts inside.
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal);

}  // namespace engine
