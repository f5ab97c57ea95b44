/*
 * Runs script functions as coroutines under the engine's routine scheduler. StartBody puts a
 * function and its arguments on a new Lua thread, anchors that thread in the registry and hands
 * the scheduler a LuaRoutineTask. Resume runs the thread to its next yield, ReadWait turns the
 * yielded value into a RoutineWait, and Suspend passes it on; a resume that ends without Suspend
 * ends the routine. Wait instructions and routine handles are recognised by their metatables,
 * which OpenRoutines registers.
 */
#include "engine/lua/LuaRoutine.h"

#include <algorithm>
#include <new>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaProtect.h"
#include "engine/reflect/Registry.h"

namespace engine::lua::detail {

namespace {

// Registry keys of the wait instructions' metatable and of the routine handles' metatable.
char kWaitKey;
char kRoutineKey;

// Built by placement new in memory Lua owns: RoutineGc runs the destructor, and Lua frees the
// block itself.
struct RoutineUserdata {
    RoutineHandle handle;
};

LuaCore& CoreOf(lua_State* L) { return *static_cast<LuaCore*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Gives null for any other value instead of raising an error. The index must count from the
// bottom, because the pushes here would shift a negative one.
RoutineUserdata* ToRoutine(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_pushlightuserdata(L, &kRoutineKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool ours = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return ours ? static_cast<RoutineUserdata*>(lua_touserdata(L, index)) : nullptr;
}

// A wait instruction: {kind = "frame" | "end" | "seconds" | "realtime", seconds = n}.
void PushWait(lua_State* L, const char* kind, double seconds) {
    lua_createtable(L, 0, 2);
    lua_pushstring(L, kind);
    lua_setfield(L, -2, "kind");
    lua_pushnumber(L, seconds);
    lua_setfield(L, -2, "seconds");
    lua_pushlightuserdata(L, &kWaitKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_setmetatable(L, -2);
}

int WaitForSeconds(lua_State* L) {
    PushWait(L, "seconds", luaL_checknumber(L, 1));
    return 1;
}

int WaitForSecondsRealtime(lua_State* L) {
    PushWait(L, "realtime", luaL_checknumber(L, 1));
    return 1;
}

int StartBody(lua_State* L, ErrorBuffer& error) {
    LuaCore& core = CoreOf(L);
    if (lua_type(L, 1) != LUA_TFUNCTION) {
        return error.Set("engine.StartCoroutine: a function expected, got %s", luaL_typename(L, 1));
    }
    Component* host = core.routineHost.Get();
    Engine* engine = Engine::Current();
    if (!host || !engine) return error.Set("engine.StartCoroutine: no routine host (add a LuaLooper)");
    const int count = lua_gettop(L);
    if (!lua_checkstack(L, count + 4)) return error.Set("engine.StartCoroutine: too many arguments");
    lua_State* thread = lua_newthread(L);
    // Copies go to the thread in order. For StartCoroutine(f, 1, 2) count is 3 and the thread
    // receives f, 1 and 2; the task is told 2, as lua_resume does not count the function.
    for (int i = 1; i <= count; ++i) lua_pushvalue(L, i);
    lua_xmove(L, thread, count);
    // Pops the thread and keeps it from being collected; the task gives this reference back in
    // Release.
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    try {
        auto task = std::make_shared<LuaRoutineTask>(core.shared_from_this(), thread, ref, count - 1);
        RoutineHandle handle = engine->Routines().Start(*host, std::string(), std::move(task));
        // Ended routines are dropped now and then, so the list stays as long as the running ones.
        if (core.routines.size() >= 64 && core.routines.size() % 64 == 0) {
            // At 64 entries with 24 ended, 40 stay; if all 64 still run and the list grows on, the
            // next sweep comes at 128.
            std::erase_if(core.routines, [](const RoutineHandle& h) { return !h.IsRunning(); });
        }
        if (handle.IsRunning()) core.routines.push_back(handle);
        // The list takes its copy before the handle is moved from, and the metatable is set after
        // construction, so __gc cannot meet raw memory.
        auto* made = new (lua_newuserdata(L, sizeof(RoutineUserdata))) RoutineUserdata{std::move(handle)};
        (void)made;
        lua_pushlightuserdata(L, &kRoutineKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_setmetatable(L, -2);
    } catch (const std::exception& e) {
        return error.Set("engine.StartCoroutine: %s", e.what());
    }
    return 1;
}

int StopCoroutine(lua_State* L) {
    const NativeFrame frame;
    if (RoutineUserdata* routine = ToRoutine(L, 1)) {
        if (Engine* engine = Engine::Current()) engine->Routines().Stop(routine->handle);
    }
    return 0;
}

int IsRunning(lua_State* L) {
    const RoutineUserdata* routine = ToRoutine(L, 1);
    lua_pushboolean(L, routine && routine->handle.IsRunning() ? 1 : 0);
    return 1;
}

int RoutineGc(lua_State* L) {
    const NativeFrame frame;
    if (RoutineUserdata* routine = ToRoutine(L, 1)) routine->~RoutineUserdata();
    return 0;
}

void SetFunction(lua_State* L, const char* name, lua_CFunction function) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
}

}  // namespace

LuaRoutineTask::LuaRoutineTask(std::shared_ptr<LuaCore> core, lua_State* thread, int threadRef, int args)
    : _core(std::move(core)), _thread(thread), _threadRef(threadRef), _args(args) {}

void LuaRoutineTask::Resume() {
    // A routine of a disposed runtime ends without running.
    if (!_core->Alive()) return;
    // Holds off a dispose asked for by the script, so the thread and the main state stay usable
    // down to the last report.
    const CallScope scope(*_core);
    const int args = _args;
    // Arguments go in with the first resume only; later ones pass 0, so a yield returns nothing to
    // the script.
    _args = 0;
    const int status = lua_resume(_thread, args);
    if (status == LUA_YIELD) {
        RoutineWait wait;
        const char* error = nullptr;
        const bool ok = ReadWait(wait, error);
        // Cleared only after ReadWait has read index 1. The error text is a type name, not a value
        // on this stack, so it survives.
        lua_settop(_thread, 0);
        if (ok) {
            Suspend(wait);
        } else {
            _core->Report(std::string("a routine cannot wait on ") + error);
        }
        return;
    }
    if (status == 0) return;
    lua_State* L = _core->L;
    // lua_resume does not unwind a failed thread, so the traceback can still be taken from it
    // here. It is built on the main stack; without room there, the bare message is reported.
    const std::string message = ErrorText(_thread, -1);
    if (!lua_checkstack(L, LUA_MINSTACK)) {
        _core->Report(message);
        return;
    }
    luaL_traceback(L, _thread, message.c_str(), 0);
    std::string report = ErrorText(L, -1);
    lua_pop(L, 1);
    _core->Report(report);
}

bool LuaRoutineTask::ReadWait(RoutineWait& wait, const char*& error) const {
    lua_State* co = _thread;
    // A bare yield or a yielded nil waits for the next frame. A plain number counts as seconds, so
    // coroutine.yield(0.5) acts like yielding WaitForSeconds(0.5).
    if (lua_gettop(co) == 0 || lua_isnil(co, 1)) {
        wait.kind = RoutineWait::Kind::NextFrame;
        return true;
    }
    if (lua_type(co, 1) == LUA_TNUMBER) {
        wait.kind = RoutineWait::Kind::Seconds;
        wait.seconds = lua_tonumber(co, 1);
        return true;
    }
    if (lua_istable(co, 1) && lua_getmetatable(co, 1)) {
        lua_pushlightuserdata(co, &kWaitKey);
        lua_rawget(co, LUA_REGISTRYINDEX);
        const bool isWait = lua_rawequal(co, -1, -2) != 0;
        lua_pop(co, 2);
        if (isWait) {
            lua_getfield(co, 1, "kind");
            // An unknown or missing kind ends up as Seconds below, and a missing seconds field
            // reads as 0.
            const std::string kind = lua_isstring(co, -1) ? lua_tostring(co, -1) : "";
            lua_getfield(co, 1, "seconds");
            wait.seconds = lua_tonumber(co, -1);
            lua_pop(co, 2);
            if (kind == "frame") {
                wait.kind = RoutineWait::Kind::NextFrame;
            } else if (kind == "end") {
                wait.kind = RoutineWait::Kind::EndOfFrame;
            } else if (kind == "realtime") {
                wait.kind = RoutineWait::Kind::SecondsRealtime;
            } else {
                wait.kind = RoutineWait::Kind::Seconds;
            }
            return true;
        }
    }
    if (const Handle* handle = LuaBinding::ToHandle(co, 1)) {
        const reflect::TypeInfo* operationType = _core->registry->Find(std::type_index(typeid(AsyncOperation)));
        void* operation =
            operationType && !handle->isObject ? handle->type->Upcast(handle->instance, operationType) : nullptr;
        if (operation) {
            wait.kind = RoutineWait::Kind::Operation;
            // Shares ownership with the handle's record while pointing at the operation, so the
            // record lives as long as the wait, even if the script drops its handle.
            wait.operation = std::shared_ptr<AsyncOperation>(handle->record, static_cast<AsyncOperation*>(operation));
            return true;
        }
    }
    error = luaL_typename(co, 1);
    return false;
}

void LuaRoutineTask::Release() noexcept { _core->Release(_threadRef); }

void OpenRoutines(lua_State* L, LuaCore& core) {
    lua_pushlightuserdata(L, &kWaitKey);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "wait");
    lua_setfield(L, -2, "__name");
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushlightuserdata(L, &kRoutineKey);
    lua_createtable(L, 0, 3);
    lua_pushcfunction(L, RoutineGc);
    lua_setfield(L, -2, "__gc");
    lua_createtable(L, 0, 2);
    SetFunction(L, "Stop", StopCoroutine);
    SetFunction(L, "IsRunning", IsRunning);
    lua_setfield(L, -2, "__index");
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_getglobal(L, "engine");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, "engine");
    }
    // StartCoroutine alone needs the core. It carries a raw pointer, so the core has to outlive
    // the last call into it.
    lua_pushlightuserdata(L, &core);
    lua_pushcclosure(L, Protected<StartBody>, 1);
    lua_setfield(L, -2, "StartCoroutine");
    SetFunction(L, "StopCoroutine", StopCoroutine);
    SetFunction(L, "WaitForSeconds", WaitForSeconds);
    SetFunction(L, "WaitForSecondsRealtime", WaitForSecondsRealtime);
    // Ready values, not functions: scripts yield engine.NextFrame itself, and one table serves
    // every routine. The wait metatable has to be registered by now, or ReadWait would not
    // recognise them.
    PushWait(L, "frame", 0);
    lua_setfield(L, -2, "NextFrame");
    PushWait(L, "end", 0);
    lua_setfield(L, -2, "EndOfFrame");
    lua_pop(L, 1);
}

}  // namespace engine::lua::detail
