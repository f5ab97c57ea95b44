#include "engine/lua/LuaScriptFunction.h"

#include <string>

namespace engine::lua {

std::shared_ptr<LuaScriptFunction> LuaScriptFunction::Make(LuaFunctionRef function) {
    if (!function.IsAlive()) return nullptr;
    auto made = std::make_shared<LuaScriptFunction>(std::move(function));
    detail::LuaCore& core = *made->_function.Core();
    if (core.hooks.delegateCreated) core.hooks.delegateCreated(made->_function);
    return made;
}

LuaScriptFunction::~LuaScriptFunction() {
    if (!_function.IsAlive()) return;
    detail::LuaCore& core = *_function.Core();
    if (!core.hooks.delegateRemoved) return;
    try {
        core.hooks.delegateRemoved(_function);
    } catch (const std::exception& e) {
        core.Report(std::string("the delegate remove hook failed: ") + e.what());
    }
}

bool LuaScriptFunction::Invoke(reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                               reflect::FunctionRef<void(reflect::ArgReader&)> results) {
    if (!_function.IsAlive()) return false;
    detail::LuaCore& core = *_function.Core();
    lua_State* L = core.L;
    detail::CallScope scope(core);
    const int base = lua_gettop(L);
    try {
        detail::EnsureStack(L, 8);
        lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
        _function.Push(L);
        detail::LuaResultWriter writer(L, core);
        args(writer);
    } catch (const std::exception& e) {
        lua_settop(L, base);
        core.Report(std::string("cannot pass the arguments of a callback: ") + e.what());
        return false;
    }
    const int pushed = lua_gettop(L) - base - 2;
    if (lua_pcall(L, pushed, LUA_MULTRET, base + 1) != 0) {
        std::string message = detail::ErrorText(L, -1);
        lua_settop(L, base);
        core.Report(message);
        return false;
    }
    bool ok = true;
    try {
        detail::LuaArgReader reader(L, base + 2, lua_gettop(L) - base - 1, core);
        results(reader);
    } catch (const std::exception& e) {
        core.Report(std::string("a callback returned what native code cannot use: ") + e.what());
        ok = false;
    }
    lua_settop(L, base);
    return ok;
}

}  // namespace engine::lua
