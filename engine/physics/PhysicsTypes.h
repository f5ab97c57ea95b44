#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// What scripts and templates see of the physics: engine.Ray, engine.RaycastHit, engine.Collision,
// the colliders, engine.Rigidbody, engine.LayerMask and engine.Physics.
void RegisterPhysicsTypes(reflect::Registry& registry);

}  // namespace engine
