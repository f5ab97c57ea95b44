#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The scroll containers (CContainer, CCanvas) as templates and scripts see them.
void RegisterContainerScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
