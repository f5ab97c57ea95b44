/*
 * Declares the two adapters through which reflected calls see the Lua stack. The reader covers a
 * window of slots and may push table items above it for a while; the writer adds to the top. Both
 * only borrow the state and the core, which must outlive them. Tables are built in steps:
 * BeginTable, then for each element a write followed by SetItem, or a key write and a value write
 * followed by SetEntry.
 */
#pragma once
// The registry's call border over the Lua stack: arguments are read where they lie and results
// pushed in place. Nothing here raises a Lua error; failures throw C++ exceptions, which the
// binding turns into Lua errors once the call's C++ objects are gone.

#include <lua.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/lua/LuaValue.h"
#include "engine/reflect/ScriptCall.h"

namespace engine::lua::detail {

struct LuaCore;

// Arguments `base` .. `base + count - 1` of the stack.
class LuaArgReader final : public reflect::ArgReader {
public:
    // The base must be an absolute slot: a negative one would shift with every push.
    LuaArgReader(lua_State* L, int base, int count, LuaCore& core) noexcept
        : _L(L), _base(base), _count(count), _core(core) {}

    int Count() const override { return _count; }
    reflect::ArgType TypeAt(int i) const override;
    const reflect::TypeInfo* TypeInfoAt(int i) const override;
    bool ToBool(int i) override;
    int64_t ToInt64(int i) override;
    double ToDouble(int i) override;
    std::string_view ToString(int i) override;
    Object* ToObject(int i, const reflect::ParamInfo& param) override;
    std::shared_ptr<void> ToRecord(int i, const reflect::ParamInfo& param) override;
    std::shared_ptr<reflect::ScriptFunction> ToFunction(int i) override;
    std::shared_ptr<reflect::ScriptTable> ToTable(int i) override;
    reflect::ScriptValue ToScriptValue(int i) override;
    reflect::Value ToValue(int i, reflect::Kind expected, const reflect::TypeInfo* type) override;
    nlohmann::ordered_json ToJson(int i) override;
    int Length(int table) override;
    // The item stays on the stack until Pop is called with the returned index.
    int PushItem(int table, int position) override;
    // The indices given to the visitor hold only during that visit.
    void ForEachEntry(int table, reflect::FunctionRef<void(int key, int value)> visit) override;
    void Pop(int index) override;

private:
    // Not checked against _count, since PushItem and ForEachEntry hand out indices past it.
    int Slot(int i) const { return _base + i; }
    // Being noreturn lets the converters end in a Fail without a return value.
    [[noreturn]] void Fail(int i, const char* expected) const;

    lua_State* _L;
    int _base;
    int _count;
    LuaCore& _core;
};

// Pushes each value written onto the stack.
class LuaResultWriter final : public reflect::ResultWriter {
public:
    LuaResultWriter(lua_State* L, LuaCore& core) noexcept : _L(L), _core(core) {}

    void WriteNil() override { lua_pushnil(_L); }
    void WriteBool(bool value) override { lua_pushboolean(_L, value ? 1 : 0); }
    // Goes through a double, exact only up to 2^53: 9007199254740993 arrives as 9007199254740992.
    void WriteInt64(int64_t value) override { lua_pushnumber(_L, static_cast<lua_Number>(value)); }
    void WriteDouble(double value) override { lua_pushnumber(_L, value); }
    void WriteString(std::string_view text) override { lua_pushlstring(_L, text.data(), text.size()); }
    void WriteObject(Object* object, const reflect::ParamInfo& param) override;
    void WriteRecord(std::shared_ptr<void> instance, const reflect::TypeInfo* type) override;
    void WriteValue(const reflect::Value& value) override;
    void WriteJson(const nlohmann::ordered_json& json) override;
    void WriteFunction(const std::shared_ptr<reflect::ScriptFunction>& function) override;
    void WriteTable(const std::shared_ptr<reflect::ScriptTable>& table) override;
    void WriteScriptValue(const reflect::ScriptValue& value) override;
    void BeginTable(int items, int entries) override;
    // Expects the value on top and the table right below it; pops the value, so the table is on
    // top again.
    void SetItem(int position) override { lua_rawseti(_L, -2, position); }
    // Expects the key written first and the value second, above the table, and pops both.
    void SetEntry() override { lua_rawset(_L, -3); }
    const reflect::TypeInfo* Find(std::type_index type) const override;

    lua_State* State() const { return _L; }
    LuaCore& Core() const { return _core; }

private:
    lua_State* _L;
    LuaCore& _core;
};

}  // namespace engine::lua::detail
