/*
 * Raises single contact messages by hand, outside the contact pass. Each method wraps the far
 * collider in a Ref, then hands Send a test of that Ref and a call that builds the handler's
 * argument; nothing is kept between calls.
 */
#include "engine/physics/PhysicsMessages.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

namespace engine {

void PhysicsMessages::CollisionEnter(GameObject* go, Collider* other) {
    // A Ref rather than the raw pointer, so that a collider destroyed by one handler is noticed
    // before the next one runs.
    const Ref<Collider> with(other);
    Send<ICollisionHandler>(
        go, "OnCollisionEnter", [&] { return static_cast<bool>(with); },
        [&](ICollisionHandler& h) { h.OnCollisionEnter(Collision::With(with.Get())); });
}

void PhysicsMessages::TriggerExit(GameObject* go, Collider* other) {
    const Ref<Collider> with(other);
    Send<ITriggerHandler>(
        go, "OnTriggerExit", [&] { return static_cast<bool>(with); },
        [&](ITriggerHandler& h) { h.OnTriggerExit(with.Get()); });
}

void PhysicsMessages::CollisionEnter2D(GameObject* go, Collider2D* other, Collider2D* own) {
    const Ref<Collider2D> with(other);
    Send<ICollisionHandler2D>(
        go, "OnCollisionEnter2D", [&] { return static_cast<bool>(with); },
        [&](ICollisionHandler2D& h) {
            // Looked up per handler, after the liveness test has passed. own is not tested, so it
            // may reach the handler null.
            GameObject* far = with->GetGameObject();
            h.OnCollisionEnter2D({with, Ref<Collider2D>(own), Ref<GameObject>(far),
                                  Ref<Transform>(far ? far->GetTransform() : nullptr)});
        });
}

void PhysicsMessages::TriggerExit2D(GameObject* go, Collider2D* other) {
    const Ref<Collider2D> with(other);
    Send<ITriggerHandler2D>(
        go, "OnTriggerExit2D", [&] { return static_cast<bool>(with); },
        [&](ITriggerHandler2D& h) { h.OnTriggerExit2D(with.Get()); });
}

}  // namespace engine
