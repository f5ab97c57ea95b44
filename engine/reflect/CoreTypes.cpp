#include "engine/reflect/CoreTypes.h"

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace engine::reflect {

void RegisterEngineCoreTypes(Registry& registry) {
    registry.Class<Object>("engine.Object")
        .Property(
            "name", [](const Object& o) -> const std::string& { return o.Name(); },
            [](Object& o, std::string name) { o.SetName(std::move(name)); });
    // Scripts never add a bare component, though C++ could make one.
    registry.Class<Component, Object>("engine.Component").Abstract();
}

}  // namespace engine::reflect
