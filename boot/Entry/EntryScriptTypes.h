#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The boot screens and the entry side as the scripts see them.
void RegisterBootEntryScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
