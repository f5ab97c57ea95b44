#pragma once
// How every C function of ours raises a Lua error: the body runs to its end, C++ objects and all,
// with the message kept in plain memory; only then is the error raised, so it never unwinds
// through a live destructor.

#include <cstdarg>
#include <cstdio>
#include <lua.hpp>

namespace engine::lua::detail {

// Our C functions running now, on any state of this thread. Native code runs inside a script
// frame only when one of them called it (no other C function a script can reach calls native
// code), so at zero native code is at the bottom of every main stack, where the traceback handler
// lies: a call into the scripts needs no stack lookup to find it. Every C function that may run
// native code holds a NativeFrame.
inline thread_local int t_nativeFrames = 0;

struct NativeFrame {
    NativeFrame() noexcept { ++t_nativeFrames; }
    ~NativeFrame() { --t_nativeFrames; }
    NativeFrame(const NativeFrame&) = delete;
    NativeFrame& operator=(const NativeFrame&) = delete;
};

struct ErrorBuffer {
    char text[1024];
    bool failed = false;

    // Returns 0 so that a body can `return error.Set(...)`.
    [[gnu::format(printf, 2, 3)]] int Set(const char* format, ...) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        failed = true;
        return 0;
    }
};

// Raises the failure in `error` as a Lua error with the caller's position.
[[gnu::cold, gnu::noinline]] inline int RaiseError(lua_State* L, const ErrorBuffer& error) {
    luaL_where(L, 1);
    lua_pushstring(L, error.text);
    lua_concat(L, 2);
    return lua_error(L);
}

// A lua_CFunction running `Body`; a failure becomes a Lua error with the caller's position.
template <int (*Body)(lua_State*, ErrorBuffer&)>
int Protected(lua_State* L) {
    ErrorBuffer error;
    int results = 0;
    {
        const NativeFrame frame;
        results = Body(L, error);
    }
    if (!error.failed) return results;
    return RaiseError(L, error);
}

}  // namespace engine::lua::detail
