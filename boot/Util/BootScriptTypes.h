#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the boot layer: the system configuration and the Lua host's utilities.
// After the foundation's types.
void RegisterBootScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
