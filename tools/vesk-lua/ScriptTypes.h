#pragma once

namespace engine::reflect {
class Registry;
}

namespace vesk::lua_tool {

// Every type the system shows to scripts, registered in the one list of the libraries' own
// registration functions (ScriptTypes.cpp).
void RegisterScriptTypes(engine::reflect::Registry& registry);

}  // namespace vesk::lua_tool
