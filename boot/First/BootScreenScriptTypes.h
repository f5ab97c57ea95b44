#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// Qy.FirstLoading and Qy.CoolingManager with their singletons, as the scripts see them.
void RegisterBootScreenScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
