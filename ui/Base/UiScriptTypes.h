#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The UI toolkit as the scripts see it.
void RegisterUiScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
