#pragma once
// Native code's hold on script functions and tables: a registry reference plus the runtime's
// shared core, so a holder can always ask whether the runtime is still there. Copies share one
// reference; the last one frees it. Main thread only (a reference dropped on another thread is
// freed on the next call on the main one).

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaStack.h"
#include "engine/reflect/ScriptCodec.h"
#include "engine/reflect/Value.h"

namespace engine::lua {

namespace detail {

struct RefCell {
    RefCell(std::shared_ptr<LuaCore> c, int r) : core(std::move(c)), ref(r) {}
    ~RefCell() { core->Release(ref); }
    RefCell(const RefCell&) = delete;
    RefCell& operator=(const RefCell&) = delete;

    std::shared_ptr<LuaCore> core;
    int ref;
};

// Pops the value on top of the stack into a new reference cell.
std::shared_ptr<RefCell> TakeRef(LuaCore& core, lua_State* L);

// Arguments whose pushing throws no C++ exception: a call passing only these need not know the
// stack's old top to clean up.
template <class T>
inline constexpr bool kPushesWithoutThrowing =
    std::is_arithmetic_v<T> || std::is_array_v<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, std::string_view> || std::is_same_v<T, const char*>;

template <class T>
void PushArg(LuaResultWriter& out, const T& value) {
    using D = std::decay_t<T>;
    reflect::ScriptCodec<D>::Write(out, value, reflect::ScriptCodec<D>::Info());
}
template <size_t N>
void PushArg(LuaResultWriter& out, const char (&text)[N]) {
    out.WriteString(std::string_view(text));
}

}  // namespace detail

class LuaFunctionRef;

// A script table held by native code.
class LuaTableRef {
public:
    LuaTableRef() = default;

    // Held, and its runtime not disposed.
    bool IsAlive() const { return _cell && _cell->core->Alive(); }
    explicit operator bool() const { return IsAlive(); }

    // Raw reads and writes (no metamethods). Get returns none when the key is missing, the value
    // does not convert or the table is dead.
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        return TakePushed<T>(PushField(key));
    }
    template <class T>
    bool Set(std::string_view key, const T& value) const {
        return SetWith([key](lua_State* L) { lua_pushlstring(L, key.data(), key.size()); }, value);
    }
    LuaFunctionRef GetFunction(std::string_view key) const;
    LuaTableRef GetTable(std::string_view key) const;
    // The same at number keys (the sequence part is 1..Length()).
    template <class T>
    std::optional<T> Get(int64_t index) const {
        return TakePushed<T>(PushIndex(index));
    }
    template <class T>
    bool Set(int64_t index, const T& value) const {
        return SetWith([index](lua_State* L) { lua_pushnumber(L, static_cast<lua_Number>(index)); }, value);
    }
    LuaTableRef GetTable(int64_t index) const;
    // The length of the sequence part; 0 when dead.
    int Length() const;

    // Pushes the table onto the runtime's stack; false (nothing pushed) when dead.
    bool Push(lua_State* L) const;
    void Release() { _cell.reset(); }
    detail::LuaCore* Core() const { return _cell ? _cell->core.get() : nullptr; }

    // Pops the table on top of the stack into a reference (nil or a non-table gives none).
    static LuaTableRef Take(detail::LuaCore& core, lua_State* L);

private:
    // The field pushed onto the stack, or false (nothing pushed).
    bool PushField(std::string_view key) const;
    bool PushIndex(int64_t index) const;
    // Pops the value PushField or PushIndex left on top (when `pushed`) as T.
    template <class T>
    std::optional<T> TakePushed(bool pushed) const;
    template <class T, class PushKey>
    bool SetWith(PushKey pushKey, const T& value) const;

    std::shared_ptr<detail::RefCell> _cell;
};

// A script function held by native code. Calls are protected: an error is reported with its
// traceback through the runtime's error hook and the call returns false (or none).
class LuaFunctionRef {
public:
    LuaFunctionRef() = default;

    bool IsAlive() const { return _cell && _cell->core->Alive(); }
    explicit operator bool() const { return IsAlive(); }

    // Arguments are anything a bound method takes; results are dropped. False when dead or failed.
    template <class... A>
    bool Call(const A&... args) const;
    // The first result as R; none when dead, failed, or when it does not convert (reported).
    template <class R, class... A>
    std::optional<R> CallFor(const A&... args) const;
    // With values: every result, or none when dead or failed.
    std::optional<std::vector<reflect::Value>> CallValues(std::span<const reflect::Value> args) const;

    bool Push(lua_State* L) const;
    void Release() { _cell.reset(); }
    // The runtime's core; null for an empty reference.
    detail::LuaCore* Core() const { return _cell ? _cell->core.get() : nullptr; }
    // The same script function.
    friend bool operator==(const LuaFunctionRef& a, const LuaFunctionRef& b);

    // Pops the function on top of the stack into a reference (a non-function gives none).
    static LuaFunctionRef Take(detail::LuaCore& core, lua_State* L);

private:
    // Finds or pushes the traceback handler, then pushes the function; false when the stack is
    // full. `base` is the stack top before the call, or -1 when the handler was found at the
    // bottom (a call then leaves the stack as it was without being told its old top). The caller
    // holds a CallScope from before Begin to after its last stack use.
    bool Begin(detail::LuaCore& core, int& handler, int& base) const {
        lua_State* L = core.L;
        core.FreeReleased();
        if (!lua_checkstack(L, LUA_MINSTACK)) {
            core.Report("cannot call a script function: the Lua stack is full");
            return false;
        }
        if (detail::AtStackBottom(core)) {
            handler = 1;
            base = -1;
        } else {
            base = lua_gettop(L);
            lua_rawgeti(L, LUA_REGISTRYINDEX, core.tracebackRef);
            handler = base + 1;
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
        return true;
    }
    // Report and drop what a failed call left above `base` (-1: below the function on top).
    static void ArgumentsFailed(detail::LuaCore& core, int base, const std::exception& e);
    static void CallFailed(detail::LuaCore& core, int base);

    std::shared_ptr<detail::RefCell> _cell;
};

namespace detail {

// A reference is passed as what it refers to; one that is dead, or of another runtime, as nil.
void PushArg(LuaResultWriter& out, const LuaTableRef& table);
void PushArg(LuaResultWriter& out, const LuaFunctionRef& function);

}  // namespace detail

template <class T>
std::optional<T> LuaTableRef::TakePushed(bool pushed) const {
    if (!pushed) return std::nullopt;
    lua_State* L = _cell->core->L;
    const int index = lua_gettop(L);
    std::optional<T> out;
    if (!lua_isnil(L, index)) {
        try {
            detail::LuaArgReader reader(L, index, 1, *_cell->core);
            auto stored = reflect::ScriptCodec<T>::Read(reader, 0, reflect::ScriptCodec<T>::Info());
            out.emplace(reflect::ScriptCodec<T>::Pass(stored));
        } catch (const std::exception&) {
            out.reset();
        }
    }
    lua_settop(L, index - 1);
    return out;
}

template <class T, class PushKey>
bool LuaTableRef::SetWith(PushKey pushKey, const T& value) const {
    if (!IsAlive()) return false;
    lua_State* L = _cell->core->L;
    const int top = lua_gettop(L);
    detail::EnsureStack(L, 4);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    pushKey(L);
    try {
        detail::LuaResultWriter writer(L, *_cell->core);
        detail::PushArg(writer, value);
    } catch (const std::exception&) {
        lua_settop(L, top);
        return false;
    }
    lua_rawset(L, -3);
    lua_settop(L, top);
    return true;
}

// The hot path of native code calling scripts: every step is inline, the failures out of line.
template <class... A>
bool LuaFunctionRef::Call(const A&... args) const {
    if (!IsAlive()) return false;
    detail::LuaCore& core = *_cell->core;
    const detail::CallScope scope(core);
    int handler = 0;
    int base = 0;
    if (!Begin(core, handler, base)) return false;
    lua_State* L = core.L;
    if constexpr (!(detail::kPushesWithoutThrowing<std::remove_cvref_t<A>> && ...)) {
        if (base < 0) base = lua_gettop(L) - 1;
    }
    try {
        detail::LuaResultWriter writer(L, core);
        (detail::PushArg(writer, args), ...);
    } catch (const std::exception& e) {
        ArgumentsFailed(core, base, e);
        return false;
    }
    // Each argument is one value. The call pops the function and its arguments, which leaves a
    // handler found at the bottom as it was.
    if (lua_pcall(L, static_cast<int>(sizeof...(A)), 0, handler) != 0) {
        CallFailed(core, base);
        return false;
    }
    if (base >= 0) lua_settop(L, base);
    return true;
}

template <class R, class... A>
std::optional<R> LuaFunctionRef::CallFor(const A&... args) const {
    if (!IsAlive()) return std::nullopt;
    detail::LuaCore& core = *_cell->core;
    const detail::CallScope scope(core);
    int handler = 0;
    int base = 0;
    if (!Begin(core, handler, base)) return std::nullopt;
    lua_State* L = core.L;
    if constexpr (!(detail::kPushesWithoutThrowing<std::remove_cvref_t<A>> && ...)) {
        if (base < 0) base = lua_gettop(L) - 1;
    }
    try {
        detail::LuaResultWriter writer(L, core);
        (detail::PushArg(writer, args), ...);
    } catch (const std::exception& e) {
        ArgumentsFailed(core, base, e);
        return std::nullopt;
    }
    if (lua_pcall(L, static_cast<int>(sizeof...(A)), 1, handler) != 0) {
        CallFailed(core, base);
        return std::nullopt;
    }
    std::optional<R> out;
    if (!lua_isnil(L, -1)) {
        try {
            detail::LuaArgReader reader(L, lua_gettop(L), 1, core);
            auto stored = reflect::ScriptCodec<R>::Read(reader, 0, reflect::ScriptCodec<R>::Info());
            out.emplace(reflect::ScriptCodec<R>::Pass(stored));
        } catch (const std::exception& e) {
            core.Report(std::string("a script call returned what native code cannot use: ") + e.what());
        }
    }
    lua_settop(L, base >= 0 ? base : -2);
    return out;
}

}  // namespace engine::lua
