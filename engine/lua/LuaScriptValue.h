#pragma once
// Script tables and values held by native code, over the Lua stack. Each holds one registry
// reference and the runtime's shared core, so it can always ask whether the runtime is still there.

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/lua/LuaRef.h"
#include "engine/reflect/ScriptValue.h"

namespace engine::lua {

class LuaScriptTable final : public reflect::ScriptTable {
public:
    explicit LuaScriptTable(LuaTableRef table) : _table(std::move(table)) {}

    bool IsAlive() const override { return _table.IsAlive(); }
    reflect::ScriptValue Get(std::string_view key) const override;
    reflect::ScriptValue Get(int64_t key) const override;
    int Length() const override { return _table.Length(); }
    std::vector<reflect::ScriptValue> Items() const override;
    bool InvokeMethod(std::string_view name, reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                      reflect::FunctionRef<void(reflect::ArgReader&)> results) override;

    const LuaTableRef& Table() const { return _table; }

private:
    template <class Read>
    reflect::ScriptValue ReadRaw(Read read) const;
    LuaTableRef _table;
};

// A value native code only keeps and gives back: a record's userdata, another library's, a thread.
class LuaHeldValue final : public reflect::ScriptRef {
public:
    explicit LuaHeldValue(std::shared_ptr<detail::RefCell> cell) : _cell(std::move(cell)) {}

    bool IsAlive() const override { return _cell && _cell->core->Alive(); }
    // False (nothing pushed) when dead.
    bool Push(lua_State* L) const;
    detail::LuaCore* Core() const { return _cell ? _cell->core.get() : nullptr; }

private:
    std::shared_ptr<detail::RefCell> _cell;
};

namespace detail {

// The value at `index` as native code holds it: tables, functions and userdata by one reference
// (an engine object by its handle), everything else by value.
reflect::ScriptValue ToScriptValue(lua_State* L, LuaCore& core, int index);
// Pushes a held value as itself; what belongs to another runtime, or to a dead one, as nil.
void PushScriptValue(lua_State* L, LuaCore& core, const reflect::ScriptValue& value);
// Pushes what `held` refers to when it is a value of this runtime that still lives; false, with
// nothing pushed, otherwise.
bool PushHeld(lua_State* L, LuaCore& core, const reflect::ScriptRef* held);

}  // namespace detail

}  // namespace engine::lua
