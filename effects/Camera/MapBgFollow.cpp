/*
 * Moves the plane with the target's local x and at half its local z, offset by half the plane's
 * scale once updates run.
 */
#include "effects/Camera/MapBgFollow.h"

namespace Qy {

void MapBgFollow::Init(engine::Transform* followed) {
    target = followed;
    if (!followed) return;
    engine::Transform* self = GetTransform();
    const engine::Vector3 t = followed->LocalPosition();
    self->SetLocalPosition({t.x, self->LocalPosition().y, t.z * 0.5f});
    // Captured once, so repeated calls take a scale of 3 to 6 and not on to 12.
    if (!_scaleBeforeInit) _scaleBeforeInit = self->LocalScale();
    self->SetLocalScale(*_scaleBeforeInit * 2.0f);
}

void MapBgFollow::Update() {
    const engine::Transform* followed = target.Get();
    if (!followed) return;
    engine::Transform* self = GetTransform();
    const engine::Vector3 t = followed->LocalPosition();
    const engine::Vector3 scale = self->LocalScale();
    self->SetLocalPosition({t.x - 0.5f * scale.x, 0, 0.5f * t.z - 0.5f * scale.z});
}

}  // namespace Qy
