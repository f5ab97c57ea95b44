#include "engine/reflect/CoreTypes.h"

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace engine::reflect {

const std::string& ObjectName(const Object& object) {
    // Object::Name is not virtual, and a component's own name is its game object's.
    if (const auto* component = dynamic_cast<const Component*>(&object)) return component->Name();
    return object.Name();
}

void RegisterEngineCoreTypes(Registry& registry) {
    registry.Class<Object>("engine.Object")
        .Property(
            "name", [](const Object& o) -> const std::string& { return ObjectName(o); },
            [](Object& o, std::string name) { o.SetName(std::move(name)); });
    // Scripts never add a bare component, though C++ could make one.
    registry.Class<Component, Object>("engine.Component").Abstract();
}

}  // namespace engine::reflect
