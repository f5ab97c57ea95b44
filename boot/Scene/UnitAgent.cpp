/*
 * Moves a unit or its parent for the scripts and relays engine events to the handlers they stored.
 * Both position setters record the request in `tem` and then let Target choose the transform.
 */
#include "boot/Scene/UnitAgent.h"

#include "engine/core/Transform.h"

engine::Transform* UnitAgent::Target(bool isParent) const {
    engine::Transform* own = GetTransform();
    return isParent ? own->Parent() : own;
}

void UnitAgent::SetLocalPosition(float x, float y, float z, bool isParent) {
    // Stored before the target is known: on a root object with isParent, (1, 2, 3) ends up in
    // `tem` although nothing moves.
    tem = {x, y, z};
    if (engine::Transform* target = Target(isParent)) target->SetLocalPosition(tem);
}

void UnitAgent::SetPosition(float x, float y, float z, bool isParent) {
    tem = {x, y, z};
    if (engine::Transform* target = Target(isParent)) target->SetPosition(tem);
}

void UnitAgent::OnEnable() {
    if (onEnableAction) onEnableAction();
}

void UnitAgent::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (_collisionEnter2D) _collisionEnter2D(collision);
}

void UnitAgent::OnCollisionEnter(const engine::Collision& collision) {
    if (_collisionEnter) _collisionEnter(collision);
}

void UnitAgent::OnTriggerExit2D(engine::Collider2D* other) {
    if (_triggerExit2D) _triggerExit2D(other);
}

void UnitAgent::OnTriggerExit(engine::Collider* other) {
    if (_triggerExit) _triggerExit(other);
}
