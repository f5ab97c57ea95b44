#pragma once

#include <memory>

#include "engine/lua/LuaRef.h"
#include "engine/reflect/ScriptCall.h"

namespace engine::lua {

// A script function as a native delegate: what a callback parameter of a bound call holds. Made
// and dropped through the runtime's delegate hooks.
class LuaScriptFunction final : public reflect::ScriptFunction {
public:
    // Null for a dead reference.
    static std::shared_ptr<LuaScriptFunction> Make(LuaFunctionRef function);

    explicit LuaScriptFunction(LuaFunctionRef function) : _function(std::move(function)) {}
    ~LuaScriptFunction() override;

    bool IsAlive() const override { return _function.IsAlive(); }
    bool Invoke(reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                reflect::FunctionRef<void(reflect::ArgReader&)> results) override;

    const LuaFunctionRef& Function() const { return _function; }

private:
    LuaFunctionRef _function;
};

namespace detail {

// A call from native code into the scripts: `push` pushes the function and any first arguments
// (false: there is nothing to call, and the call is skipped without a report), `args` writes the
// rest and `results` reads every result. Errors are reported; false when nothing ran or it failed.
bool InvokePushed(LuaCore& core, reflect::FunctionRef<bool(lua_State*)> push,
                  reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                  reflect::FunctionRef<void(reflect::ArgReader&)> results);

}  // namespace detail

}  // namespace engine::lua
