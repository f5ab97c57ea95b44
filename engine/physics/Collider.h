#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Rigidbody;

// A solid volume, or with `isTrigger` a sensing one, on its object's layer. While active and
// enabled it is in the physics world: rays hit it, and the contact pass pairs it with the colliders
// it overlaps. Nothing is simulated: colliders and bodies stay where their transforms put them.
class Collider : public Component {
public:
    bool isTrigger = false;

    // The rigidbody on this object or its nearest ancestor that has one; null for a static collider.
    Rigidbody* AttachedRigidbody() const;
    virtual WorldShape Shape() const = 0;
    Bounds GetBounds() const { return Shape().bounds; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool _inWorld = false;
};

class BoxCollider : public Collider {
public:
    // In the object's space, scaled by its transform.
    Vector3 center;
    Vector3 size{1, 1, 1};

    WorldShape Shape() const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center;
    // Scaled by the largest of the transform's scale axes.
    float radius = 0.5f;

    WorldShape Shape() const override;
};

}  // namespace engine
