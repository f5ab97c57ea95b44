#pragma once

#include "effects/SpringBone/SpringBoneColliderBase.h"

// A sphere of `m_Radius` (times the collider's x scale) about `m_Center`.
class SpringBoneSphereCollider : public SpringBoneColliderBase {
public:
    float m_Radius = 0.5f;

    bool Collide(engine::Vector3& position, float radius) override;
};

// A capsule `m_Height` long, caps included, of `m_Radius`, along `m_Direction` through `m_Center`;
// both scale with the collider's x scale. A height within twice the radius is a sphere.
class SpringBoneCapsuleCollider : public SpringBoneColliderBase {
public:
    float m_Radius = 0.5f;
    float m_Height = 0;

    bool Collide(engine::Vector3& position, float radius) override;
};

// The plane through `m_Center` whose normal is `m_Direction`: Outside keeps particles on the side the
// normal points to, Inside on the other.
class SpringBonePlaneCollider : public SpringBoneColliderBase {
public:
    bool Collide(engine::Vector3& position, float radius) override;
};

// A box the size of the collider's scale about its position, its faces normal to its up, right and
// forward axes. What it needs of its transform is cached, and read again only after the transform
// has changed (the changed flag is cleared when it is read).
class SpringBoneBoxCollider : public SpringBoneColliderBase {
public:
    // A particle touching the box goes out through the face that best faces it, to half size + radius
    // from the centre along that face's normal. Faces are tried as +up, -up, +right, -right, +forward,
    // -forward; the first of equal ones wins.
    bool Collide(engine::Vector3& position, float radius) override;

    // The cache, as last refreshed.
    const engine::Vector3& CachedPosition() const { return position; }

private:
    void RefreshCache();

    engine::Vector3 position;
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 dirUp{0, 1, 0};
    engine::Vector3 dirRight{1, 0, 0};
    engine::Vector3 dirForward{0, 0, 1};
    engine::Vector3 size{0.5f, 0.5f, 0.5f};  // half the scale: x with right, y with up, z with forward
};
