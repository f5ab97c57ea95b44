#include "engine/lua/modules/NativeModules.h"

#include <iterator>
#include <lua.hpp>

// Debian's static lua-cjson and lpeg, built for the Lua 5.1 API that LuaJIT provides.
extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
}

namespace engine::lua {

void OpenNativeModules(lua_State* L) {
    struct Module {
        const char* name;
        lua_CFunction open;
    };
    static constexpr Module kModules[] = {
        {"cjson", luaopen_cjson},   {"cjson.safe", luaopen_cjson_safe}, {"lpeg", luaopen_lpeg},
        {"struct", luaopen_struct}, {"cmsgpack", luaopen_cmsgpack},     {"lz4", luaopen_lz4},
        {"pb", luaopen_pb},
    };
    // The registry's _LOADED is package.loaded; going through it works even before the package library is open.
    luaL_findtable(L, LUA_REGISTRYINDEX, "_LOADED", static_cast<int>(std::size(kModules)));
    for (const Module& module : kModules) {
        lua_pushcfunction(L, module.open);
        lua_pushstring(L, module.name);
        lua_call(L, 1, 1);
        lua_setfield(L, -2, module.name);
    }
    lua_pop(L, 1);
}

}  // namespace engine::lua
