#pragma once

struct lua_State;

namespace engine::lua {

// Openers of our own native modules; each leaves the module table on the stack and returns 1.
int luaopen_struct(lua_State* L);
int luaopen_cmsgpack(lua_State* L);
int luaopen_lz4(lua_State* L);
int luaopen_pb(lua_State* L);

// Opens every native module (cjson, cjson.safe, lpeg, struct, cmsgpack, lz4, pb) and stores each in
// package.loaded under its name, so `require "name"` finds it without a search path.
void OpenNativeModules(lua_State* L);

}  // namespace engine::lua
