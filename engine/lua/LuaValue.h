#pragma once
// Values as scripts see them, in both directions: registry Values, JSON nodes and records made from
// tables. Nothing here raises a Lua error; failures throw C++ exceptions.

#include <lua.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace engine::lua::detail {

struct LuaCore;

// Room for `slots` more values, or std::runtime_error.
void EnsureStack(lua_State* L, int slots);

// Values, as scripts see them: numbers, booleans, text, math types as tables ({x=, y=, ...}),
// objects and records as handles, lists as 1-based tables.
void PushValue(lua_State* L, LuaCore& core, const reflect::Value& value);
reflect::Value ToValue(lua_State* L, LuaCore& core, int index, reflect::Kind expected, const reflect::TypeInfo* type);

// JSON as tables: objects keyed by name, arrays 1-based, null as the light userdata NULL (which
// is also cjson.null) inside arrays and objects and as nil on its own.
void PushJson(lua_State* L, const nlohmann::ordered_json& json);
nlohmann::ordered_json ToJson(lua_State* L, int index);

// A new instance of `type` with the fields of the table at `table` (missing ones keep their defaults).
std::shared_ptr<void> RecordFromTable(lua_State* L, LuaCore& core, int table, const reflect::TypeInfo& type);

}  // namespace engine::lua::detail
