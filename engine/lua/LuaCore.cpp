#include "engine/lua/LuaCore.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/lua/LuaBinding.h"

namespace engine::lua::detail {

LuaCore::LuaCore() : thread(std::this_thread::get_id()) {}

LuaCore::~LuaCore() { Close(); }

void LuaCore::Report(std::string_view message) noexcept {
    try {
        if (hooks.error) {
            hooks.error(message);
        } else {
            Console::Error(message);
        }
    } catch (const std::exception& e) {
        try {
            Console::Error(std::string("the Lua error hook failed: ") + e.what());
        } catch (...) {
        }
    }
}

void LuaCore::Release(int ref) noexcept {
    if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
    // Another thread never touches the state, not even to see whether it is open.
    if (std::this_thread::get_id() != thread) {
        try {
            const std::lock_guard lock(releasedMutex);
            released.push_back(ref);
            anyReleased.store(true, std::memory_order_release);
        } catch (...) {
            // A reference that cannot be queued stays in the registry until the state closes.
        }
        return;
    }
    if (L) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void LuaCore::FreeReleasedNow() noexcept {
    if (!L) return;
    std::vector<int> refs;
    {
        const std::lock_guard lock(releasedMutex);
        refs.swap(released);
        anyReleased.store(false, std::memory_order_relaxed);
    }
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void LuaCore::Dispose() noexcept {
    if (disposed) return;
    disposed = true;
    // Script routines end with the runtime; the scheduler frees their threads while the state is open.
    std::vector<RoutineHandle> running;
    running.swap(routines);
    if (Engine* engine = Engine::Current()) {
        for (const RoutineHandle& routine : running) engine->Routines().Stop(routine);
    }
    routineHost = nullptr;
    if (depth == 0) Close();
}

void LuaCore::Close() noexcept {
    if (!L) return;
    lua_State* state = L;
    // References and handles that outlive the state see it gone from here on.
    L = nullptr;
    disposed = true;
    lua_close(state);
    binding.reset();
    const std::lock_guard lock(releasedMutex);
    released.clear();
}

std::string ErrorText(lua_State* L, int index) {
    size_t length = 0;
    if (const char* text = lua_tolstring(L, index, &length)) return std::string(text, length);
    return std::string("(error object is a ") + luaL_typename(L, index) + " value)";
}

bool ProtectedCall(LuaCore& core, lua_State* L, int args, int results) {
    const int function = lua_gettop(L) - args;
    const bool pushed = !AtStackBottom(core);
    if (pushed) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
        lua_insert(L, function);
    }
    const int status = lua_pcall(L, args, results, pushed ? function : 1);
    if (pushed) lua_remove(L, function);
    if (status == 0) return true;
    std::string message = ErrorText(L, -1);
    lua_pop(L, 1);
    core.Report(message);
    return false;
}

}  // namespace engine::lua::detail
