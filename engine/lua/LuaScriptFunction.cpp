/*
 * Calls Lua functions from native code and turns failures into reports and a false result. An
 * instance wraps one function reference; making and destroying it runs the core's delegate hooks,
 * and Invoke passes the work to InvokePushed. That lays out error handler, function and arguments
 * on the core's stack in this order, makes a protected call, lets the caller read the results in
 * place and cuts the stack back to where it began.
 */
#include "engine/lua/LuaScriptFunction.h"

#include <string>

namespace engine::lua {

std::shared_ptr<LuaScriptFunction> LuaScriptFunction::Make(LuaFunctionRef function) {
    if (!function.IsAlive()) return nullptr;
    auto made = std::make_shared<LuaScriptFunction>(std::move(function));
    detail::LuaCore& core = *made->_function.Core();
    // Runs once the object exists: if this hook throws, the object is destroyed on the way out and
    // the remove hook still sees the function.
    if (core.hooks.delegateCreated) core.hooks.delegateCreated(made->_function);
    return made;
}

LuaScriptFunction::~LuaScriptFunction() {
    if (!_function.IsAlive()) return;
    detail::LuaCore& core = *_function.Core();
    if (!core.hooks.delegateRemoved) return;
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    try {
        core.hooks.delegateRemoved(_function);
    } catch (const std::exception& e) {
        core.Report(std::string("the delegate remove hook failed: ") + e.what());
    }
}

bool LuaScriptFunction::Invoke(reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                               reflect::FunctionRef<void(reflect::ArgReader&)> results) {
    if (!_function.IsAlive()) return false;
    return detail::InvokePushed(
        *_function.Core(), [this](lua_State* L) { return _function.Push(L); }, args, results);
}

namespace detail {

bool InvokePushed(LuaCore& core, reflect::FunctionRef<bool(lua_State*)> push,
                  reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                  reflect::FunctionRef<void(reflect::ArgReader&)> results) {
    lua_State* L = core.L;
    CallScope scope(core);
    core.FreeReleased();
    const int base = lua_gettop(L);
    int handler = 0;
    int function = 0;
    try {
        EnsureStack(L, 8);
        handler = PlaceHandler(core, L);
        // Taken before the push, which may add first arguments above the function. The results
        // later start at this same slot.
        function = lua_gettop(L) + 1;
        if (!push(L)) {
            lua_settop(L, base);
            return false;
        }
        LuaResultWriter writer(L, core);
        args(writer);
    } catch (const std::exception& e) {
        lua_settop(L, base);
        core.Report(std::string("cannot pass the arguments of a callback: ") + e.what());
        return false;
    }
    // Whatever lies above the function is an argument: function at 2 and top at 5 make three.
    if (lua_pcall(L, lua_gettop(L) - function, LUA_MULTRET, handler) != 0) {
        std::string message = ErrorText(L, -1);
        lua_settop(L, base);
        core.Report(message);
        return false;
    }
    bool ok = true;
    try {
        LuaArgReader reader(L, function, lua_gettop(L) - function + 1, core);
        results(reader);
    } catch (const std::exception& e) {
        core.Report(std::string("a callback returned what native code cannot use: ") + e.what());
        ok = false;
    }
    // Ends the life of the result slots, so text viewed through the reader must be copied before
    // this.
    lua_settop(L, base);
    return ok;
}

}  // namespace detail

}  // namespace engine::lua
