#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
};

// The other side of a collision, as each of the two objects hears it.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // null for a static collider
    Ref<GameObject> gameObject;
    Ref<Transform> transform;

    // As a side hears `other`, a live collider.
    static Collision With(Collider* other);
};

// Components that hear the contacts of their object's colliders. Each is handed the other collider.
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

// The engine's colliders and their contacts. After each fixed step (the FixedStep phase) the
// contact pass pairs the overlapping colliders of which at least one has a rigidbody (not the same
// one): a pair with a trigger among them is heard as trigger enter on the first step, stay on each
// later step and exit on the first step apart or once either collider is disabled or its object
// deactivated; any other pair as collision enter, stay and exit. Each object of a pair hears the
// other: every component of it that handles the kind, enabled or not, in order of addition, while
// the object is active. A pair with a destroyed collider ends without a word: the destroyed side
// cannot hear, and the other would be handed a dead collider. Main thread only.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();

    // The nearest collider on a layer of the mask that the ray enters within maxDistance (triggers
    // too); a ray starting inside a collider does not hit that one.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) const;
    size_t ColliderCount() const { return _colliders.size(); }
    // Pairs in contact after the last pass.
    size_t ContactCount() const { return _contacts.size(); }

private:
    friend class Collider;
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void ContactPass();

    struct Contact {
        Ref<Collider> a, b;  // a has the lower instance id
        bool trigger = false;
        uint32_t seen = 0;  // the pass that last found the pair overlapping
    };
    enum class Event { Enter, Stay, Exit };
    struct Heard {
        Event event;
        bool trigger;
        Ref<Collider> a, b;
    };
    void Deliver(const Heard& heard);

    Engine& _engine;
    int32_t _hook = 0;
    std::vector<Collider*> _colliders;  // active and enabled ones; each leaves as it is disabled
    std::map<uint64_t, Contact> _contacts;
    uint32_t _pass = 0;
};

// Static views of the running engine's physics, the way system code and scripts ask for it.
class Physics {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int32_t layerMask = DefaultRaycastLayers);
};

}  // namespace engine
