/*
 * Builds boxes and spheres in world space and tells whether two of them touch or where a ray
 * enters one. The two factories fill a shape and its axis-aligned bounds together; ShapesOverlap
 * and RaycastShape then choose a test by kind. Those tests read the centre, axes, half sizes and
 * radius but not the bounds, so changing a finished shape by hand leaves its bounds stale. Dot
 * products with the axes serve as distances, which holds only while the axes are unit length and
 * perpendicular.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"

namespace engine {

namespace {

// Along each axis the box reaches as far as its three half edges lean into it.
Vector3 BoxExtents(const Vector3 (&axes)[3], const Vector3& half) {
    Vector3 e;
    for (int i = 0; i < 3; ++i) {
        // With half sizes (2, 1, 1) turned 45 degrees about z, e.x is 2 * 0.707 + 1 * 0.707, about
        // 2.12.
        e.x += std::fabs(axes[i].x) * half[i];
        e.y += std::fabs(axes[i].y) * half[i];
        e.z += std::fabs(axes[i].z) * half[i];
    }
    return e;
}

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).SqrMagnitude() <= reach * reach;
}

bool BoxSphereOverlap(const WorldShape& box, const WorldShape& sphere) {
    const Vector3 d = sphere.center - box.center;
    Vector3 closest = box.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping along each box axis gives the box point nearest the sphere's centre. A centre
        // inside the box clamps to itself, so the distance is zero and the shapes overlap.
        closest += box.axes[i] * Mathf::Clamp(Vector3::Dot(d, box.axes[i]), -box.halfSize[i], box.halfSize[i]);
    }
    return (sphere.center - closest).SqrMagnitude() <= sphere.radius * sphere.radius;
}

// Separating axes: the 3 face normals of each box and the 9 cross products of their edges. The
// small term keeps near-parallel edges, whose cross products are almost zero, from separating boxes
// that touch.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    constexpr float kParallel = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Entry [i][j] is the cosine between a's axis i and b's axis j, so the rest can work
            // in a's frame.
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    const Vector3& ea = a.halfSize;
    const Vector3& eb = b.halfSize;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        // Strictly greater, so touching counts: aligned cubes of half size 0.5 with centres 1
        // apart are not separated, at 1.1 they are.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // Offset along the cross product of a's axis i and b's axis j. The axis is not
            // normalised, but both sides of the test scale by its length.
            const float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tij) > ra + rb) return false;
        }
    }
    return true;
}

bool RaycastSphere(const WorldShape& s, const Ray& ray, float& distance, Vector3& normal) {
    const Vector3 m = ray.origin - s.center;
    const float b = Vector3::Dot(m, ray.direction);
    const float c = m.SqrMagnitude() - s.radius * s.radius;
    // Negative c means the origin is inside, which is no hit.
    if (c < 0) return false;
    const float disc = b * b - c;
    if (disc < 0) return false;
    // The nearer root. With radius 1 and an origin 3 away aimed at the centre, b is -3, c is 8,
    // disc is 1 and t is 2.
    const float t = -b - std::sqrt(disc);
    if (t < 0) return false;
    distance = t;
    // A zero radius cannot be divided by, so the normal then points back along the ray.
    normal = s.radius > 0 ? (ray.GetPoint(t) - s.center) / s.radius : -ray.direction;
    return true;
}

// Slabs in the box's own frame; the normal is the face through which the ray entered last.
bool RaycastBox(const WorldShape& box, const Ray& ray, float& distance, Vector3& normal) {
    const Vector3 rel = ray.origin - box.center;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    bool inside = true;
    int face = -1;
    float faceSign = 1;
    for (int i = 0; i < 3; ++i) {
        const float o = Vector3::Dot(rel, box.axes[i]);
        const float dir = Vector3::Dot(ray.direction, box.axes[i]);
        const float half = box.halfSize[i];
        if (std::fabs(o) >= half) inside = false;
        if (std::fabs(dir) < 1e-12f) {
            // A ray parallel to this slab and outside it can never enter the box.
            if (std::fabs(o) > half) return false;
            continue;
        }
        float t1 = (-half - o) / dir, t2 = (half - o) / dir;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            face = i;
            // Moving in the positive direction, the ray enters through the negative face, hence
            // the opposite sign.
            faceSign = dir > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        // One slab was left before another was entered, so the ray misses.
        if (enter > leave) return false;
    }
    // A negative enter means the box was entered behind the origin; face stays -1 when the
    // direction is near zero on all axes.
    if (inside || face < 0 || enter < 0) return false;
    distance = enter;
    normal = box.axes[face] * faceSign;
    return true;
}

}  // namespace

WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation, const Vector3& halfSize) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes[0] = rotation * Vector3::Right();
    s.axes[1] = rotation * Vector3::Up();
    s.axes[2] = rotation * Vector3::Forward();
    s.halfSize = halfSize;
    s.bounds.center = center;
    s.bounds.extents = BoxExtents(s.axes, halfSize);
    return s;
}

WorldShape WorldShape::Sphere(const Vector3& center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    // The bounds below reuse this as their extents.
    s.halfSize = {radius, radius, radius};
    s.bounds.center = center;
    s.bounds.extents = s.halfSize;
    return s;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    const bool aBox = a.kind == WorldShape::Kind::Box, bBox = b.kind == WorldShape::Kind::Box;
    if (aBox && bBox) return BoxesOverlap(a, b);
    // BoxSphereOverlap wants the box first, so the next case swaps the arguments.
    if (aBox) return BoxSphereOverlap(a, b);
    if (bBox) return BoxSphereOverlap(b, a);
    return SpheresOverlap(a, b);
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    // Locals keep the caller's outputs untouched when the hit lies beyond maxDistance.
    float t = 0;
    Vector3 n;
    const bool hit =
        shape.kind == WorldShape::Kind::Box ? RaycastBox(shape, ray, t, n) : RaycastSphere(shape, ray, t, n);
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

}  // namespace engine
