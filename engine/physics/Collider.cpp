/*
 * Turns a collider's local dimensions into a world-space shape and keeps its membership of the
 * physics world in step with enabling and disabling. Shapes are built from the transform at each
 * call and not cached, so a moved object is met at its new place.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const {
    const GameObject* go = GetGameObject();
    return go ? go->GetComponentInParent<Rigidbody>(true) : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Add(this);
    _inWorld = true;
}

void Collider::OnDisable() {
    if (!_inWorld) return;
    _inWorld = false;
    PhysicsWorld::Current().Remove(this);
}

WorldShape BoxCollider::Shape() const {
    const Transform* t = GetTransform();
    const Vector3 scaled = Vector3::Scale(size, t->LossyScale());
    // A mirrored scale must not give negative extents: size 2 at scale -3 is -6, so half is 3.
    const Vector3 half{std::fabs(scaled.x) * 0.5f, std::fabs(scaled.y) * 0.5f, std::fabs(scaled.z) * 0.5f};
    return WorldShape::Box(t->TransformPoint(center), t->Rotation(), half);
}

WorldShape SphereCollider::Shape() const {
    const Transform* t = GetTransform();
    const Vector3 s = t->LossyScale();
    // Scale (1, -4, 2) gives 4, so radius 0.5 becomes 2.
    const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return WorldShape::Sphere(t->TransformPoint(center), std::fabs(radius) * scale);
}

}  // namespace engine
