/*
 * Describes the physics types to the reflection registry, under names starting with "engine.", so
 * that scripts can reach their fields and calls. One function does it all: value records first,
 * then the 3D components, layer masks, the 2D types and the static physics calls. Within it a base
 * such as Collider is registered ahead of the classes that derive from it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysicsTypes(reflect::Registry& r) {
    r.Class<Ray>("engine.Ray")
        .Field("origin", &Ray::origin)
        .Field("direction", &Ray::direction)
        .Method("GetPoint", &Ray::GetPoint);
    r.Class<RaycastHit>("engine.RaycastHit")
        .Field("point", &RaycastHit::point)
        .Field("normal", &RaycastHit::normal)
        .Field("distance", &RaycastHit::distance)
        .Field("collider", &RaycastHit::collider);
    r.Class<Collision>("engine.Collision")
        .Field("collider", &Collision::collider)
        .Field("rigidbody", &Collision::rigidbody)
        .Field("gameObject", &Collision::gameObject)
        .Field("transform", &Collision::transform);

    // attachedRigidbody is given a getter alone and searches the object and its ancestors at each
    // read, so it follows reparenting. The raw pointer is wrapped in a Ref, like the object
    // references in the records above.
    r.Class<Collider, Component>("engine.Collider")
        .Abstract()
        .Field("isTrigger", &Collider::isTrigger)
        .Property("attachedRigidbody", [](const Collider& c) { return Ref<Rigidbody>(c.AttachedRigidbody()); });
    r.Class<BoxCollider, Collider>("engine.BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Class<SphereCollider, Collider>("engine.SphereCollider")
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Class<Rigidbody, Component>("engine.Rigidbody").Field("isKinematic", &Rigidbody::isKinematic);

    // NameToLayer takes a string_view, so a lambda accepts a std::string in its place; the other
    // two have no view in their signatures and are bound directly.
    r.Class<LayerMask>("engine.LayerMask")
        .Field("value", &LayerMask::value)
        .StaticMethod("NameToLayer", [](const std::string& name) { return LayerMask::NameToLayer(name); })
        .StaticMethod("LayerToName", &LayerMask::LayerToName)
        .StaticMethod("GetMask", &LayerMask::GetMask);
    r.Class<Collider2D, Component>("engine.Collider2D")
        .Abstract()
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset);
    r.Class<BoxCollider2D, Collider2D>("engine.BoxCollider2D").Field("size", &BoxCollider2D::size);
    r.Class<CircleCollider2D, Collider2D>("engine.CircleCollider2D").Field("radius", &CircleCollider2D::radius);
    r.Class<Collision2D>("engine.Collision2D")
        .Field("collider", &Collision2D::collider)
        .Field("otherCollider", &Collision2D::otherCollider)
        .Field("gameObject", &Collision2D::gameObject)
        .Field("transform", &Collision2D::transform);
    // The masks read as 4, -5 and -1: bit 2 alone, all but bit 2, and all bits. Raycast is
    // registered twice because default arguments are not part of a function's type; the shorter
    // form calls with them, so it has no distance limit and skips layer 2.
    r.Class<Physics>("engine.Physics")
        .Abstract()
        .StaticProperty("IgnoreRaycastLayer", [] { return Physics::IgnoreRaycastLayer; })
        .StaticProperty("DefaultRaycastLayers", [] { return Physics::DefaultRaycastLayers; })
        .StaticProperty("AllLayers", [] { return Physics::AllLayers; })
        // The script's hit record is filled in place.
        .StaticMethod("Raycast", [](const Ray& ray, RaycastHit& hit) { return Physics::Raycast(ray, hit); })
        .StaticMethod("Raycast", [](const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
            return Physics::Raycast(ray, hit, maxDistance, layerMask);
        });
}

}  // namespace engine
