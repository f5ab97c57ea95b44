#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaRef.h"

namespace engine {
class Component;
}

namespace engine::reflect {
class Registry;
}

namespace engine::lua {

struct LuaRuntimeOptions {
    // The types scripts see; default: the global registry. It must outlive the runtime.
    const reflect::Registry* registry = nullptr;
    LuaHooks hooks;
};

// One Lua state with the standard libraries a game needs (no process start, native loading or FFI), the native modules and every script-visible
// registered type bound at its dotted path. Main thread only. Dispose (also the destructor) closes
// the state; from then on every reference, delegate and looper into it does nothing. A dispose
// asked for while a call into the scripts runs takes effect when that call returns.
class LuaRuntime {
public:
    explicit LuaRuntime(LuaRuntimeOptions options = {});
    ~LuaRuntime();
    LuaRuntime(const LuaRuntime&) = delete;
    LuaRuntime& operator=(const LuaRuntime&) = delete;

    void Dispose();
    bool IsDisposed() const { return !_core->Alive(); }
    // Null once disposed. The runtime keeps one value of its own at the bottom of the stack; code
    // using the state directly leaves the stack as it found it.
    lua_State* State() const { return _core->Alive() ? _core->L : nullptr; }
    const std::shared_ptr<detail::LuaCore>& Core() const { return _core; }

    // The hooks may be changed at any time.
    LuaHooks& Hooks() { return _core->hooks; }
    // The component that hosts routines started by scripts (engine.StartCoroutine); a LuaLooper
    // makes itself the host when there is none.
    void SetRoutineHost(Component* host);

    // Runs a chunk; false when it does not compile or raises an error (reported with its traceback).
    bool DoString(std::string_view code, std::string_view chunkName = "=chunk");
    // Runs the script of that module name, read through the source hook, every time it is called.
    bool DoFile(std::string_view name);

    // By dotted global name ("Main.main", "Dispatcher"); none when missing or of another type.
    // Lookups are raw: no metamethod runs.
    LuaFunctionRef GetFunction(std::string_view dottedName) const;
    LuaTableRef GetTable(std::string_view dottedName) const;
    LuaTableRef NewTable();

    // Sets the global at a dotted name (making missing tables on the way) to anything a bound
    // method may return. False when disposed or something other than a table is in the way.
    template <class T>
    bool SetGlobal(std::string_view dottedName, const T& value) {
        return SetGlobalWith(dottedName, [&](detail::LuaResultWriter& out) { detail::PushArg(out, value); });
    }
    // Calls the function at a dotted global name when the scripts define one; false when they do
    // not, or it failed (reported).
    template <class... A>
    bool CallGlobal(std::string_view dottedName, const A&... args) {
        return CallGlobalWith(dottedName, [&](detail::LuaResultWriter& out) { (detail::PushArg(out, args), ...); });
    }

    // Through the error hook.
    void ReportError(std::string_view message) { _core->Report(message); }

private:
    bool SetGlobalWith(std::string_view dottedName, reflect::FunctionRef<void(detail::LuaResultWriter&)> push);
    bool CallGlobalWith(std::string_view dottedName, reflect::FunctionRef<void(detail::LuaResultWriter&)> push);

    std::shared_ptr<detail::LuaCore> _core;
};

namespace detail {

// Pushes the value at a dotted global name, or nil; raw lookups from the globals.
void PushPath(lua_State* L, std::string_view dottedName);
// Calls the function at a dotted global name with what `push` writes; false when there is none
// (silently) or it failed (reported).
bool CallPath(LuaCore& core, std::string_view dottedName, reflect::FunctionRef<void(LuaResultWriter&)> push);

}  // namespace detail

}  // namespace engine::lua
