#pragma once
// The state one runtime shares with every reference, delegate, routine and looper that points into
// it. Disposing the runtime marks it dead here, so that whatever still points at it does nothing.

#include <atomic>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/lua/LuaProtect.h"

namespace engine {
class Component;
}

namespace engine::reflect {
class Registry;
}

namespace engine::lua {

class LuaFunctionRef;

// What a runtime asks of its host. Every hook may be left empty.
struct LuaHooks {
    // The scripts' print, one line with its arguments separated by tabs. Default: the console log.
    std::function<void(std::string_view text)> print;
    // The one place script errors are reported: the message and its traceback. Default: the
    // console's error.
    std::function<void(std::string_view message)> error;
    // The source of a script by module name ("Main", "ui.Panel"); none when there is no such
    // script. `require` and DoFile ask it.
    std::function<std::optional<std::string>(std::string_view name)> readSource;
    // A script function became a native delegate (a callback given to a bound call), and the last
    // native holder of one let it go.
    std::function<void(const LuaFunctionRef& function)> delegateCreated;
    std::function<void(const LuaFunctionRef& function)> delegateRemoved;
};

namespace detail {

class LuaBinding;

struct LuaCore : std::enable_shared_from_this<LuaCore> {
    LuaCore();
    ~LuaCore();
    LuaCore(const LuaCore&) = delete;
    LuaCore& operator=(const LuaCore&) = delete;

    // Open and not disposed: calls may go in.
    bool Alive() const { return L && !disposed; }

    // Writes through the error hook; never throws.
    void Report(std::string_view message) noexcept;
    // Frees a registry reference; from another thread it waits for the next call on the main one.
    void Release(int ref) noexcept;
    // References dropped on other threads, freed now.
    void FreeReleased() noexcept {
        if (anyReleased.load(std::memory_order_acquire)) FreeReleasedNow();
    }
    void FreeReleasedNow() noexcept;
    // Marks the runtime disposed and closes the state, at once or, when a call into the scripts is
    // running, as soon as the outermost one returns.
    void Dispose() noexcept;
    void Close() noexcept;

    lua_State* L = nullptr;
    bool disposed = false;
    const reflect::Registry* registry = nullptr;
    std::unique_ptr<LuaBinding> binding;
    LuaHooks hooks;
    int tracebackRef = LUA_NOREF;
    // The runtime keeps the same handler at the bottom of the main stack (see AtStackBottom).
    bool handlerAtBottom = false;
    // Calls into the scripts running now, nested.
    int depth = 0;
    std::thread::id thread;

    // Host of routines started by scripts, and the routines still running.
    Ref<Component> routineHost;
    std::vector<RoutineHandle> routines;

    // The runtime's own hold, kept here when it is dropped while a call runs.
    std::shared_ptr<LuaCore> self;

    std::mutex releasedMutex;
    std::vector<int> released;
    std::atomic<bool> anyReleased{false};
};

// Around every call into the scripts: counts the nesting, and closes a state disposed during the
// call once the outermost call is over. A runtime dropped during a call leaves the core holding
// itself (`self`) until then, so the core outlives every call into it without a reference count
// per call.
class CallScope {
public:
    explicit CallScope(LuaCore& core) noexcept : _core(core) { ++_core.depth; }
    ~CallScope() {
        if (--_core.depth > 0) return;
        if (_core.disposed && _core.L) _core.Close();
        if (_core.self) {
            const std::shared_ptr<LuaCore> last = std::move(_core.self);
        }
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    LuaCore& _core;
};

// Native code is at the bottom of the main stack, with the traceback handler at index 1.
inline bool AtStackBottom(const LuaCore& core) { return t_nativeFrames == 0 && core.handlerAtBottom; }

// Where a call from native code finds the traceback handler: index 1 at the bottom of the main
// stack, else pushed on top of the stack, at its new index. The caller has room for one more value.
inline int PlaceHandler(LuaCore& core, lua_State* L) {
    if (AtStackBottom(core)) return 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
    return lua_gettop(L);
}

// The message of the error value on top of the stack, as text.
std::string ErrorText(lua_State* L, int index);

// Runs the function under `args` arguments at the top of the stack in protected mode, with the
// traceback handler; an error is reported and popped. Leaves `results` values (LUA_MULTRET: all).
bool ProtectedCall(LuaCore& core, lua_State* L, int args, int results);

}  // namespace detail
}  // namespace engine::lua
