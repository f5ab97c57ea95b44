#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A flat collider, or with `isTrigger` a sensing one. There is no 2D world: nothing overlaps or
// moves, and its messages come only through PhysicsMessages (PhysicsMessages.h).
class Collider2D : public Component {
public:
    bool isTrigger = false;
    // In the object's space.
    Vector2 offset;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
};

// A 2D contact as one side hears it: `collider` is the other side's, `otherCollider` its own.
struct Collision2D {
    Ref<Collider2D> collider;
    Ref<Collider2D> otherCollider;
    Ref<GameObject> gameObject;  // the other side's
    Ref<Transform> transform;
};

// Components that hear their object's 2D contacts begin and its 2D triggers' colliders leave.
class ICollisionHandler2D {
public:
    virtual ~ICollisionHandler2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
};

class ITriggerHandler2D {
public:
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
