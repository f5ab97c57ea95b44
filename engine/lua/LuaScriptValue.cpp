#include "engine/lua/LuaScriptValue.h"

#include <limits>
#include <string>
#include <typeinfo>

#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaScriptFunction.h"
#include "engine/lua/LuaStack.h"

namespace engine::lua {

using reflect::ScriptValue;

namespace {

// Restores the stack top however the scope is left: reading a value may throw (a delegate hook).
class StackTop {
public:
    explicit StackTop(lua_State* L) noexcept : _L(L), _top(lua_gettop(L)) {}
    ~StackTop() { lua_settop(_L, _top); }
    StackTop(const StackTop&) = delete;
    StackTop& operator=(const StackTop&) = delete;

private:
    lua_State* _L;
    int _top;
};

}  // namespace

// ---- LuaScriptTable ----

// The raw value at the key that `read` pushes beside the table (on top of the stack).
template <class Read>
ScriptValue LuaScriptTable::ReadRaw(Read read) const {
    if (!IsAlive()) return {};
    detail::LuaCore& core = *_table.Core();
    lua_State* L = core.L;
    if (!lua_checkstack(L, 3)) return {};
    const StackTop top(L);
    _table.Push(L);
    read(L);
    return detail::ToScriptValue(L, core, -1);
}

ScriptValue LuaScriptTable::Get(std::string_view key) const {
    return ReadRaw([key](lua_State* L) {
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);
    });
}

ScriptValue LuaScriptTable::Get(int64_t key) const {
    return ReadRaw([key](lua_State* L) {
        if (key >= std::numeric_limits<int>::min() && key <= std::numeric_limits<int>::max()) {
            lua_rawgeti(L, -1, static_cast<int>(key));
        } else {
            lua_pushnumber(L, static_cast<lua_Number>(key));
            lua_rawget(L, -2);
        }
    });
}

std::vector<ScriptValue> LuaScriptTable::Items() const {
    std::vector<ScriptValue> items;
    if (!IsAlive()) return items;
    detail::LuaCore& core = *_table.Core();
    lua_State* L = core.L;
    if (!lua_checkstack(L, 3)) return items;
    const StackTop top(L);
    _table.Push(L);
    const int table = lua_gettop(L);
    const int n = static_cast<int>(lua_objlen(L, table));
    items.reserve(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
        lua_rawgeti(L, table, k);
        items.push_back(detail::ToScriptValue(L, core, -1));
        lua_pop(L, 1);
    }
    return items;
}

bool LuaScriptTable::InvokeMethod(std::string_view name, reflect::FunctionRef<void(reflect::ResultWriter&)> args,
                                  reflect::FunctionRef<void(reflect::ArgReader&)> results) {
    if (!IsAlive()) return false;
    return detail::InvokePushed(
        *_table.Core(),
        [&](lua_State* L) {
            _table.Push(L);
            lua_pushlstring(L, name.data(), name.size());
            lua_rawget(L, -2);
            if (lua_type(L, -1) != LUA_TFUNCTION) return false;
            // The function, then the table as its first argument.
            lua_insert(L, -2);
            return true;
        },
        args, results);
}

// ---- LuaHeldValue ----

bool LuaHeldValue::Push(lua_State* L) const {
    if (!IsAlive()) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, _cell->ref);
    return true;
}

namespace detail {

ScriptValue ToScriptValue(lua_State* L, LuaCore& core, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return {};
        case LUA_TBOOLEAN:
            return ScriptValue::From(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return ScriptValue::From(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return ScriptValue::From(std::string(text, length));
        }
        case LUA_TTABLE:
            EnsureStack(L, 1);
            lua_pushvalue(L, index);
            return ScriptValue::From(std::static_pointer_cast<reflect::ScriptTable>(
                std::make_shared<LuaScriptTable>(LuaTableRef::Take(core, L))));
        case LUA_TFUNCTION:
            EnsureStack(L, 1);
            lua_pushvalue(L, index);
            return ScriptValue::From(std::static_pointer_cast<reflect::ScriptFunction>(
                LuaScriptFunction::Make(LuaFunctionRef::Take(core, L))));
        default:
            break;
    }
    const Handle* handle = LuaBinding::ToHandle(L, index);
    // The binding gives an object the same userdata while a script holds it, and `==` compares
    // objects, so the object alone comes back as itself.
    if (handle && handle->isObject) return ScriptValue::From(handle->GetObject());
    EnsureStack(L, 1);
    lua_pushvalue(L, index);
    auto held = std::make_shared<LuaHeldValue>(TakeRef(core, L));
    if (handle) {
        // Borrowed records have no owner here: native code keeps those alive.
        return ScriptValue::Record(std::shared_ptr<void>(handle->record, handle->instance), handle->type,
                                   std::move(held));
    }
    return ScriptValue::Other(std::move(held));
}

bool PushHeld(lua_State* L, LuaCore& core, const reflect::ScriptRef* held) {
    if (!held) return false;
    // Only a value of this very runtime can be pushed onto its stack. The three are final, so their
    // exact types tell them apart, at a fraction of a dynamic_cast on every callback.
    const std::type_info& type = typeid(*held);
    if (type == typeid(LuaScriptTable)) {
        const auto* table = static_cast<const LuaScriptTable*>(held);
        return table->Table().Core() == &core && table->Table().Push(L);
    }
    if (type == typeid(LuaScriptFunction)) {
        const auto* function = static_cast<const LuaScriptFunction*>(held);
        return function->Function().Core() == &core && function->Function().Push(L);
    }
    if (type == typeid(LuaHeldValue)) {
        const auto* other = static_cast<const LuaHeldValue*>(held);
        return other->Core() == &core && other->Push(L);
    }
    return false;
}

void PushScriptValue(lua_State* L, LuaCore& core, const ScriptValue& value) {
    EnsureStack(L, 2);
    switch (value.Type()) {
        case reflect::ArgType::Nil:
            lua_pushnil(L);
            return;
        case reflect::ArgType::Bool:
            lua_pushboolean(L, *value.Bool() ? 1 : 0);
            return;
        case reflect::ArgType::Number:
            lua_pushnumber(L, *value.Number());
            return;
        case reflect::ArgType::String: {
            const std::string& text = *value.String();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case reflect::ArgType::Object:
            core.binding->PushObject(L, value.GetObject(), nullptr);
            return;
        case reflect::ArgType::Record:
            // A record made natively, or held from another runtime, crosses as a new handle.
            if (!PushHeld(L, core, value.Held())) {
                core.binding->PushRecord(L, value.RecordInstance(), value.RecordType());
            }
            return;
        default:
            if (!PushHeld(L, core, value.Held())) lua_pushnil(L);
            return;
    }
}

}  // namespace detail

}  // namespace engine::lua
