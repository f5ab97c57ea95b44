/*
 * Lists the engine objects scripts hold by stepping through the binding's weak slot-to-handle map
 * on the Lua stack. Both public functions go through Walk, which passes each handle to a callback
 * and leaves the stack as it found it. Nothing is kept between calls, so two calls can differ once
 * the collector has run.
 */
#include "engine/lua/LuaHeldObjects.h"

#include <lua.hpp>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::lua {

namespace {

// Walks the map; false when there is none to walk.
template <class F>
bool Walk(const LuaRuntime& runtime, F&& each) {
    lua_State* L = runtime.State();
    const auto& core = runtime.Core();
    if (!L || !core || !core->binding) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, core->binding->ObjectCacheRef());
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return false;
    }
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        // The handle stays on the stack during `each`, so the collector cannot free it; popping it
        // afterwards leaves the key, which lua_next needs to go on.
        if (const detail::Handle* handle = detail::LuaBinding::ToHandle(L, -1)) each(*handle);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return true;
}

}  // namespace

size_t HeldObjectCount(const LuaRuntime& runtime) {
    size_t count = 0;
    Walk(runtime, [&](const detail::Handle&) { ++count; });
    return count;
}

void ForEachHeldObject(const LuaRuntime& runtime, reflect::FunctionRef<void(const HeldObject&)> visit) {
    Walk(runtime, [&](const detail::Handle& handle) {
        HeldObject entry;
        entry.type = handle.type ? handle.type->fullName : std::string();
        entry.id = handle.instanceId;
        const Object* object = handle.GetObject();
        // Type and id come from the handle itself, so they can still be told here.
        entry.destroyed = object == nullptr;
        if (object) {
            const std::string typeName = handle.type ? handle.type->name : std::string(typeid(*object).name());
            entry.text = object->Name() + " (" + typeName + ")";
        } else {
            entry.text = "null";
        }
        visit(entry);
    });
}

}  // namespace engine::lua
