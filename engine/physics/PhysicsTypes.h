#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// What scripts and templates see of the physics: engine.Ray, engine.RaycastHit, engine.Collision,
// engine.Collision2D, the colliders (3D and 2D), engine.Rigidbody, engine.LayerMask and engine.Physics.
void RegisterPhysicsTypes(reflect::Registry& registry);

}  // namespace engine
