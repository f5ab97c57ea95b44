/*
 * Keeps Lua tables and functions reachable from native code through registry references, and calls
 * the functions. Take turns the value on top of the stack into a reference cell that also holds
 * the core; Push brings it back. The operations check IsAlive first, so a reference left over from
 * a disposed runtime yields nothing. CallValues runs a function in protected mode, and its
 * failures go to the core's Report.
 */
#include "engine/lua/LuaRef.h"

namespace engine::lua {

namespace detail {

// luaL_ref pops the value, so both Take functions consume the top of the stack whether or not the
// type fits.
std::shared_ptr<RefCell> TakeRef(LuaCore& core, lua_State* L) {
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return std::make_shared<RefCell>(core.shared_from_this(), ref);
}

void PushArg(LuaResultWriter& out, const LuaTableRef& table) {
    // A registry reference is just a number that means something in its own state only, so a table
    // of another runtime goes in as nil.
    if (table.Core() != &out.Core() || !table.Push(out.State())) out.WriteNil();
}

void PushArg(LuaResultWriter& out, const LuaFunctionRef& function) {
    if (function.Core() != &out.Core() || !function.Push(out.State())) out.WriteNil();
}

}  // namespace detail

// ---- LuaTableRef ----

LuaTableRef LuaTableRef::Take(detail::LuaCore& core, lua_State* L) {
    LuaTableRef table;
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return table;
    }
    table._cell = detail::TakeRef(core, L);
    return table;
}

bool LuaTableRef::Push(lua_State* L) const {
    if (!IsAlive()) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    return true;
}

bool LuaTableRef::PushField(std::string_view key) const {
    if (!IsAlive()) return false;
    lua_State* L = _cell->core->L;
    detail::EnsureStack(L, 3);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    lua_pushlstring(L, key.data(), key.size());
    // Raw access runs no __index metamethod: no script code can run or raise an error here,
    // outside a protected call.
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return true;
}

bool LuaTableRef::PushIndex(int64_t index) const {
    if (!IsAlive()) return false;
    lua_State* L = _cell->core->L;
    detail::EnsureStack(L, 2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    lua_pushnumber(L, static_cast<lua_Number>(index));
    lua_rawget(L, -2);
    lua_remove(L, -2);
    return true;
}

LuaTableRef LuaTableRef::GetTable(int64_t index) const {
    if (!PushIndex(index)) return {};
    return Take(*_cell->core, _cell->core->L);
}

LuaFunctionRef LuaTableRef::GetFunction(std::string_view key) const {
    if (!PushField(key)) return {};
    return LuaFunctionRef::Take(*_cell->core, _cell->core->L);
}

LuaTableRef LuaTableRef::GetTable(std::string_view key) const {
    if (!PushField(key)) return {};
    return Take(*_cell->core, _cell->core->L);
}

int LuaTableRef::Length() const {
    if (!IsAlive()) return 0;
    lua_State* L = _cell->core->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    const int length = static_cast<int>(lua_objlen(L, -1));
    lua_pop(L, 1);
    return length;
}

// ---- LuaFunctionRef ----

LuaFunctionRef LuaFunctionRef::Take(detail::LuaCore& core, lua_State* L) {
    LuaFunctionRef function;
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_pop(L, 1);
        return function;
    }
    function._cell = detail::TakeRef(core, L);
    return function;
}

bool LuaFunctionRef::Push(lua_State* L) const {
    if (!IsAlive()) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    return true;
}

bool operator==(const LuaFunctionRef& a, const LuaFunctionRef& b) {
    // Two empty references are equal by this line.
    if (a._cell == b._cell) return true;
    if (!a.IsAlive() || !b.IsAlive() || a._cell->core != b._cell->core) return false;
    // Taking one function twice gives two different registry numbers, so the functions themselves
    // are compared.
    lua_State* L = a._cell->core->L;
    a.Push(L);
    b.Push(L);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return same;
}

void LuaFunctionRef::ArgumentsFailed(detail::LuaCore& core, int base, const std::exception& e) {
    lua_settop(core.L, base);
    core.Report(std::string("cannot pass the arguments of a script call: ") + e.what());
}

void LuaFunctionRef::CallFailed(detail::LuaCore& core, int base) {
    std::string message = detail::ErrorText(core.L, -1);
    // With a negative base only the error value is popped, as lua_settop to -2 removes one.
    lua_settop(core.L, base >= 0 ? base : -2);
    core.Report(message);
}

std::optional<std::vector<reflect::Value>> LuaFunctionRef::CallValues(std::span<const reflect::Value> args) const {
    if (!IsAlive()) return std::nullopt;
    detail::LuaCore& core = *_cell->core;
    // If the script disposes the runtime, the state is closed when this scope ends, so the stack
    // work below still has an open state.
    const detail::CallScope scope(core);
    int handler = 0;
    int base = 0;
    if (!Begin(core, handler, base)) return std::nullopt;
    lua_State* L = core.L;
    const int function = lua_gettop(L);
    // With the function at index 2, base becomes 1, and lua_settop(1) later clears the function
    // and everything above it.
    if (base < 0) base = function - 1;
    try {
        for (const reflect::Value& arg : args) detail::PushValue(L, core, arg);
    } catch (const std::exception& e) {
        ArgumentsFailed(core, base, e);
        return std::nullopt;
    }
    // The argument count is read off the stack: function at 2 and top at 5 make 3 arguments.
    if (lua_pcall(L, lua_gettop(L) - function, LUA_MULTRET, handler) != 0) {
        CallFailed(core, base);
        return std::nullopt;
    }
    std::vector<reflect::Value> results;
    try {
        // Results start in the slot the function had; with none, the top is below it and the loop
        // does not run.
        for (int i = function; i <= lua_gettop(L); ++i) {
            results.push_back(detail::ToValue(L, core, i, reflect::Kind::None, nullptr));
        }
    } catch (const std::exception& e) {
        // The results converted before the failure are still returned.
        core.Report(std::string("a script call returned what native code cannot use: ") + e.what());
    }
    lua_settop(L, base);
    return results;
}

}  // namespace engine::lua
