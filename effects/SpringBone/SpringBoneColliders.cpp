/*
 * Tests one particle against one shape in world space and moves it to the allowed side once it has
 * crossed the limit. The sphere and the capsule share a distance test, the capsule first reducing
 * itself to a sphere about a point on its axis. The plane works from a signed distance, the box
 * from offsets along axes cached from its transform. The base shape moves nothing and returns
 * false.
 */
#include "effects/SpringBone/SpringBoneColliders.h"

#include <cmath>

#include "engine/core/Transform.h"

using engine::Vector3;

namespace {

// Keeps a particle of radius r out of (or in) the sphere of radius R about c. A particle exactly at
// the centre has no way out and stays.
bool CollideSphere(Vector3& p, float r, const Vector3& c, float R, SpringBoneColliderBase::Bound bound) {
    const Vector3 d = p - c;
    const float len = d.Magnitude();
    if (bound == SpringBoneColliderBase::Bound::Outside) {
        const float limit = R + r;
        // The zero test also guards the division. With R 0.5, r 0.1 and len 0.3 the limit is 0.6,
        // so the offset doubles.
        if (len <= 0 || len >= limit) return false;
        p = c + d * (limit / len);
        return true;
    }
    // A particle bigger than the sphere gets limit 0 and is pulled to the centre.
    const float limit = std::max(R - r, 0.0f);
    if (len <= limit) return false;
    p = c + d * (limit / len);
    return true;
}

}  // namespace

bool SpringBoneColliderBase::Collide(Vector3&, float) { return false; }

Vector3 SpringBoneColliderBase::AxisDirection() const {
    const engine::Transform* t = GetTransform();
    switch (m_Direction) {
        case Direction::X:
            return t->Right();
        case Direction::Z:
            return t->Forward();
        case Direction::Y:
            break;
    }
    return t->Up();
}

bool SpringBoneSphereCollider::Collide(Vector3& position, float radius) {
    const engine::Transform* t = GetTransform();
    const float scale = std::fabs(t->LossyScale().x);
    return CollideSphere(position, radius, t->TransformPoint(m_Center), m_Radius * scale, m_Bound);
}

bool SpringBoneCapsuleCollider::Collide(Vector3& position, float radius) {
    const engine::Transform* t = GetTransform();
    const float scale = std::fabs(t->LossyScale().x);
    const float R = m_Radius * scale;
    // Half the segment between the cap centres: height 2 and radius 0.5 at scale 1 leave 0.5.
    const float half = m_Height * scale * 0.5f - R;
    const Vector3 centre = t->TransformPoint(m_Center);
    if (half <= 0) return CollideSphere(position, radius, centre, R, m_Bound);
    // The nearest point of the axis segment stands in for the centre.
    const Vector3 axis = AxisDirection();
    const float along = std::clamp(Vector3::Dot(position - centre, axis), -half, half);
    return CollideSphere(position, radius, centre + axis * along, R, m_Bound);
}

bool SpringBonePlaneCollider::Collide(Vector3& position, float radius) {
    const engine::Transform* t = GetTransform();
    const Vector3 normal = AxisDirection();
    // Signed distance, positive on the normal's side. For Outside, d = -0.2 with radius 0.1 moves
    // the particle 0.3 along the normal, leaving d equal to the radius.
    const float d = Vector3::Dot(position - t->TransformPoint(m_Center), normal);
    if (m_Bound == Bound::Outside) {
        if (d >= radius) return false;
        position += normal * (radius - d);
        return true;
    }
    if (d <= -radius) return false;
    position -= normal * (d + radius);
    return true;
}

void SpringBoneBoxCollider::RefreshCache() {
    engine::Transform* t = GetTransform();
    position = t->Position();
    scale = t->LossyScale();
    const engine::Quaternion rotation = t->Rotation();
    dirUp = rotation * Vector3::Up();
    dirRight = rotation * Vector3::Right();
    dirForward = rotation * Vector3::Forward();
    size = {std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f, std::fabs(scale.z) * 0.5f};
    t->SetHasChanged(false);
}

bool SpringBoneBoxCollider::Collide(Vector3& particle, float radius) {
    if (GetTransform()->HasChanged()) RefreshCache();
    const Vector3 offset = particle - position;
    const float up = Vector3::Dot(offset, dirUp);
    const float right = Vector3::Dot(offset, dirRight);
    const float forward = Vector3::Dot(offset, dirForward);
    if (std::fabs(up) >= size.y + radius || std::fabs(right) >= size.x + radius ||
        std::fabs(forward) >= size.z + radius) {
        return false;
    }
    // Close to the centre there is no usable direction: every dot product is then 0, the strict
    // comparison below keeps index 0, and the particle leaves through +up.
    const Vector3 toParticle = offset.SqrMagnitude() < 1e-10f ? Vector3::Zero() : offset.Normalized();
    const Vector3 normals[6] = {dirUp, -dirUp, dirRight, -dirRight, dirForward, -dirForward};
    const float halves[6] = {size.y, size.y, size.x, size.x, size.z, size.z};
    int best = 0;
    float bestDot = Vector3::Dot(normals[0], toParticle);
    for (int i = 1; i < 6; ++i) {
        const float dot = Vector3::Dot(normals[i], toParticle);
        if (dot > bestDot) {
            best = i;
            bestDot = dot;
        }
    }
    const Vector3& n = normals[best];
    // Only the component along n changes: half size 0.5, radius 0.1 and an offset of 0.2 along n
    // give a move of 0.4, to 0.6.
    particle += n * (halves[best] + radius - Vector3::Dot(offset, n));
    return true;
}
