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
    int handler = 0;
    try {
        detail::EnsureStack(L, 8);
        handler = detail::PlaceHandler(core, L);
        _function.Push(L);
        detail::LuaResultWriter writer(L, core);
        args(writer);
    } catch (const std::exception& e) {
        lua_settop(L, base);
        core.Report(std::string("cannot pass the arguments of a callback: ") + e.what());
        return false;
    }
    // The function sits just above the stack's old top, or above the handler pushed there.
    const int function = handler > base ? handler + 1 : base + 1;
    if (lua_pcall(L, lua_gettop(L) - function, LUA_MULTRET, handler) != 0) {
        std::string message = detail::ErrorText(L, -1);
        lua_settop(L, base);
        core.Report(message);
        return false;
    }
    bool ok = true;
    try {
        detail::LuaArgReader reader(L, function, lua_gettop(L) - function + 1, core);
        results(reader);
    } catch (const std::exception& e) {
        core.Report(std::string("a callback returned what native code cannot use: ") + e.what());
        ok = false;
    }
    lua_settop(L, base);
    return ok;
}

}  // namespace engine::lua
