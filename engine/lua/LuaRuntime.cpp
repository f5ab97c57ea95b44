/*
 * Builds a Lua state for a game and lets native code run, look up and set what is in it. The
 * constructor loads the libraries, installs print, the module searcher, the type bindings and the
 * routine functions, then parks the traceback handler at the bottom of the stack. Dotted names are
 * resolved by raw lookups from the globals. Script errors go to the core's Report, and the
 * LuaCore, shared with the references handed out, tells whether the state is still open.
 */
#include "engine/lua/LuaRuntime.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaProtect.h"
#include "engine/lua/LuaRoutine.h"
#include "engine/lua/modules/NativeModules.h"
#include "engine/reflect/Registry.h"

namespace engine::lua {

namespace detail {

namespace {

LuaCore& CoreOf(lua_State* L) { return *static_cast<LuaCore*>(lua_touserdata(L, lua_upvalueindex(1))); }

// The message handler of every protected call: the error with the stack it came from.
int Traceback(lua_State* L) {
    // error({}) arrives here as a table: __tostring is tried first, and without a string from it
    // the text becomes "(error object is a table value)". Numbers pass lua_isstring and need
    // neither.
    if (!lua_isstring(L, 1)) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) {
            lua_replace(L, 1);
        } else {
            lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
            lua_replace(L, 1);
        }
    }
    // Level 1 leaves this handler itself out of the traceback.
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

// Called from inside Lua, so a hook's exception is turned into a report here and does not unwind
// through Lua frames.
void PrintText(LuaCore& core, std::string_view text) noexcept {
    try {
        if (core.hooks.print) {
            core.hooks.print(text);
        } else {
            Console::Log(text);
        }
    } catch (const std::exception& e) {
        core.Report(std::string("the Lua print hook failed: ") + e.what());
    }
}

int Print(lua_State* L) {
    const NativeFrame frame;
    const int count = lua_gettop(L);
    // For three arguments the most in use is 7 slots: tostring, the four pieces so far, and the
    // function and argument of the last call; 8 are asked for.
    if (!lua_checkstack(L, count * 2 + 2)) return luaL_error(L, "print: too many arguments");
    lua_getglobal(L, "tostring");
    const int tostring = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) lua_pushliteral(L, "\t");
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
    }
    if (count == 0) lua_pushliteral(L, "");
    lua_concat(L, count == 0 ? 1 : count * 2 - 1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    PrintText(CoreOf(L), std::string_view(text, length));
    return 0;
}

// A searcher of package.loaders: asks the source hook for the module.
int SearchBody(lua_State* L, ErrorBuffer& error) {
    // require sees three outcomes: a string when there is no source, which it adds to its
    // not-found message before going on; a compiled chunk, which it runs as the loader; or an
    // error, which stops the search.
    LuaCore& core = CoreOf(L);
    size_t length = 0;
    const char* name = lua_tolstring(L, 1, &length);
    if (!name) return error.Set("module name expected");
    std::optional<std::string> source;
    try {
        if (core.hooks.readSource) source = core.hooks.readSource(std::string_view(name, length));
    } catch (const std::exception& e) {
        return error.Set("error reading module '%s': %s", name, e.what());
    }
    if (!source) {
        lua_pushfstring(L, "\n\tno script '%s' from the script reader", name);
        return 1;
    }
    // The @ makes Lua treat the rest as a file name in messages and tracebacks.
    const std::string chunkName = std::string("@") + name;
    if (luaL_loadbuffer(L, source->data(), source->size(), chunkName.c_str()) != 0) {
        return error.Set("error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
    }
    return 1;
}

void ClearFields(lua_State* L, const char* table, std::initializer_list<const char*> names) {
    lua_getglobal(L, table);
    if (lua_istable(L, -1)) {
        for (const char* name : names) {
            lua_pushnil(L);
            lua_setfield(L, -2, name);
        }
    }
    lua_pop(L, 1);
}

// Scripts arrive with updates, so they get what a game needs of the standard libraries and nothing
// that starts a process, loads native code or reaches memory through the FFI.
void OpenGameLibraries(lua_State* L) {
    luaL_openlibs(L);
    ClearFields(L, "os", {"execute", "exit", "getenv", "setlocale", "tmpname"});
    ClearFields(L, "io", {"popen"});
    ClearFields(L, "package", {"loadlib"});
    lua_getglobal(L, "package");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "path");
    lua_pushliteral(L, "");
    lua_setfield(L, -2, "cpath");
    // LuaJIT registers the FFI under preload, and require looks in loaded before it tries a
    // loader, so the entry has to go from both as well as from the globals.
    lua_getfield(L, -1, "preload");
    lua_pushnil(L);
    lua_setfield(L, -2, "ffi");
    lua_pop(L, 1);
    lua_getfield(L, -1, "loaded");
    lua_pushnil(L);
    lua_setfield(L, -2, "ffi");
    lua_pop(L, 2);
    lua_pushnil(L);
    lua_setglobal(L, "ffi");
}

// package.preload, then the host's reader, and nothing else: no module comes from the working
// directory or a native library.
void InstallSearcher(lua_State* L, LuaCore& core) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 2);
        return;
    }
    const int count = static_cast<int>(lua_objlen(L, -1));
    // Slot 1, the preload searcher, stays. With the usual four, slots 4, 3 and 2 are cleared in
    // that order so the list has no hole on the way, then the host's searcher takes slot 2.
    for (int i = count; i >= 2; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pushlightuserdata(L, &core);
    lua_pushcclosure(L, Protected<SearchBody>, 1);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

}  // namespace

// Adds one value to the stack. For "Main.main" the first round replaces the globals with Main and
// the second replaces Main with its field main; start is then 10, past the size of 9, and the loop
// ends. A step through something that is not a table gives nil.
void PushPath(lua_State* L, std::string_view dottedName) {
    EnsureStack(L, 4);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    while (start <= dottedName.size()) {
        size_t dot = dottedName.find('.', start);
        if (dot == std::string_view::npos) dot = dottedName.size();
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_pushlstring(L, dottedName.data() + start, dot - start);
        lua_rawget(L, -2);
        lua_remove(L, -2);
        start = dot + 1;
    }
}

bool CallPath(LuaCore& core, std::string_view dottedName, reflect::FunctionRef<void(LuaResultWriter&)> push) {
    if (!core.Alive()) return false;
    const CallScope scope(core);
    lua_State* L = core.L;
    const int base = lua_gettop(L);
    core.FreeReleased();
    try {
        PushPath(L, dottedName);
        if (lua_type(L, -1) != LUA_TFUNCTION) {
            lua_settop(L, base);
            return false;
        }
        LuaResultWriter writer(L, core);
        push(writer);
    } catch (const std::exception& e) {
        lua_settop(L, base);
        core.Report("cannot call " + std::string(dottedName) + ": " + e.what());
        return false;
    }
    // With base 1, the function sits at 2 and two arguments at 3 and 4, so the count is 4 - 1 - 1
    // = 2.
    const bool ok = ProtectedCall(core, L, lua_gettop(L) - base - 1, 0);
    lua_settop(L, base);
    return ok;
}

}  // namespace detail

LuaRuntime::LuaRuntime(LuaRuntimeOptions options) : _core(std::make_shared<detail::LuaCore>()) {
    detail::LuaCore& core = *_core;
    core.registry = options.registry ? options.registry : &reflect::Registry::Global();
    core.hooks = std::move(options.hooks);
    lua_State* L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create a Lua state");
    core.L = L;
    detail::OpenGameLibraries(L);
    OpenNativeModules(L);

    lua_pushcfunction(L, detail::Traceback);
    core.tracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &core);
    lua_pushcclosure(L, detail::Print, 1);
    lua_setglobal(L, "print");
    detail::InstallSearcher(L, core);

    core.binding = std::make_unique<detail::LuaBinding>(core, *core.registry);
    core.binding->BindAll(L);
    detail::OpenRoutines(L, core);
    // The handler has to sit alone at index 1: with handlerAtBottom set, a call from an otherwise
    // empty stack uses it in place instead of pushing it. Code that runs later must not clear the
    // stack below it.
    lua_settop(L, 0);
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
    core.handlerAtBottom = true;
}

// The self reference has to be set before Dispose and before _core goes: this may be the last
// outside owner while the calls still running use the core.
LuaRuntime::~LuaRuntime() {
    // Dropped while a call into the scripts runs: the core stays until that call is over.
    if (_core->depth > 0) _core->self = _core;
    Dispose();
}

void LuaRuntime::Dispose() { _core->Dispose(); }

void LuaRuntime::SetRoutineHost(Component* host) { _core->routineHost = host; }

bool LuaRuntime::DoString(std::string_view code, std::string_view chunkName) {
    if (!_core->Alive()) return false;
    detail::LuaCore& core = *_core;
    const detail::CallScope scope(core);
    lua_State* L = core.L;
    core.FreeReleased();
    const int base = lua_gettop(L);
    const std::string name(chunkName);
    if (luaL_loadbuffer(L, code.data(), code.size(), name.c_str()) != 0) {
        std::string message = detail::ErrorText(L, -1);
        lua_settop(L, base);
        core.Report(message);
        return false;
    }
    const bool ok = detail::ProtectedCall(core, L, 0, 0);
    lua_settop(L, base);
    return ok;
}

bool LuaRuntime::DoFile(std::string_view name) {
    if (!_core->Alive()) return false;
    std::optional<std::string> source;
    try {
        if (_core->hooks.readSource) source = _core->hooks.readSource(name);
    } catch (const std::exception& e) {
        _core->Report("cannot read the script '" + std::string(name) + "': " + e.what());
        return false;
    }
    if (!source) {
        _core->Report("no script '" + std::string(name) + "' from the script reader");
        return false;
    }
    // DoString checks again that the runtime is alive, as the read hook may have disposed it.
    // Unlike require, this does not touch package.loaded.
    return DoString(*source, "@" + std::string(name));
}

LuaFunctionRef LuaRuntime::GetFunction(std::string_view dottedName) const {
    if (!_core->Alive()) return {};
    detail::PushPath(_core->L, dottedName);
    // Take pops what PushPath left, also for nil or a wrong type, so the stack stays balanced.
    return LuaFunctionRef::Take(*_core, _core->L);
}

LuaTableRef LuaRuntime::GetTable(std::string_view dottedName) const {
    if (!_core->Alive()) return {};
    detail::PushPath(_core->L, dottedName);
    return LuaTableRef::Take(*_core, _core->L);
}

LuaTableRef LuaRuntime::NewTable() {
    if (!_core->Alive()) return {};
    lua_newtable(_core->L);
    return LuaTableRef::Take(*_core, _core->L);
}

bool LuaRuntime::SetGlobalWith(std::string_view dottedName, reflect::FunctionRef<void(detail::LuaResultWriter&)> push) {
    if (!_core->Alive()) return false;
    lua_State* L = _core->L;
    const int base = lua_gettop(L);
    detail::EnsureStack(L, 6);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const size_t last = dottedName.rfind('.');
    // Walks every part but the last. For "A.B.c" last is 3: the rounds look up A and B, start
    // reaches 4 and the loop ends, leaving c as the key. Without a dot the loop is skipped and the
    // globals are the parent.
    size_t start = 0;
    while (last != std::string_view::npos && start <= last) {
        const size_t dot = dottedName.find('.', start);
        lua_pushlstring(L, dottedName.data() + start, dot - start);
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            // Stores the new table in its parent, at -4 below the table, the key and the copy, and
            // leaves the table on top as the next parent.
            lua_pushlstring(L, dottedName.data() + start, dot - start);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (!lua_istable(L, -1)) {
            lua_settop(L, base);
            return false;
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
    const std::string_view key = last == std::string_view::npos ? dottedName : dottedName.substr(last + 1);
    // The key goes under the value, as lua_rawset expects; push has to write exactly one value for
    // -3 to be the parent.
    lua_pushlstring(L, key.data(), key.size());
    try {
        detail::LuaResultWriter writer(L, *_core);
        push(writer);
    } catch (const std::exception& e) {
        lua_settop(L, base);
        _core->Report("cannot set " + std::string(dottedName) + ": " + e.what());
        return false;
    }
    lua_rawset(L, -3);
    lua_settop(L, base);
    return true;
}

bool LuaRuntime::CallGlobalWith(std::string_view dottedName,
                                reflect::FunctionRef<void(detail::LuaResultWriter&)> push) {
    return detail::CallPath(*_core, dottedName, push);
}

}  // namespace engine::lua
