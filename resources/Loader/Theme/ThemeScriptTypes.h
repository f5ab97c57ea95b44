#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the theme, themed-image and scene utilities.
void RegisterThemeScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
