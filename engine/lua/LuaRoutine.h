#pragma once
// Lua coroutines as engine routines: engine.StartCoroutine runs a script function as a coroutine
// hosted by the runtime's routine host, and what it yields says what it waits for (see docs/lua.md).

#include <lua.hpp>
#include <memory>

#include "engine/core/RoutineScheduler.h"

namespace engine::lua::detail {

struct LuaCore;

// One script coroutine as the engine's scheduler runs it.
class LuaRoutineTask final : public RoutineTask {
public:
    // `thread` holds the function and its `args` arguments; `threadRef` anchors it in the registry.
    LuaRoutineTask(std::shared_ptr<LuaCore> core, lua_State* thread, int threadRef, int args);

protected:
    void Resume() override;
    void Release() noexcept override;

private:
    // What the coroutine yielded, as a wait; false (with `error` set) for a value it cannot wait on.
    bool ReadWait(RoutineWait& wait, const char*& error) const;

    std::shared_ptr<LuaCore> _core;
    lua_State* _thread;
    int _threadRef;
    int _args;
};

// engine.StartCoroutine, engine.StopCoroutine and the wait instructions.
void OpenRoutines(lua_State* L, LuaCore& core);

}  // namespace engine::lua::detail
