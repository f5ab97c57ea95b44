#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The toggle and tab groups, the tab button, its animator hook and the tab navigation, as the
// scripts and templates see them.
void RegisterTabScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
