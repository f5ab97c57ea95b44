/*
 * Moves arguments and results between the Lua stack and the reflection layer. The reader maps an
 * argument index to a stack slot, checks the Lua type and converts, throwing through Fail on a
 * mismatch; items fetched from tables are pushed above the arguments and addressed by the same
 * kind of index. The writer pushes values and leaves the larger conversions to the shared push
 * functions. Both use the core for the registry, the binding and new references.
 */
#include "engine/lua/LuaStack.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaScriptFunction.h"
#include "engine/lua/LuaScriptValue.h"
#include "engine/reflect/Registry.h"

namespace engine::lua::detail {

using reflect::ArgType;
using reflect::Kind;
using reflect::TypeInfo;
using reflect::Value;

namespace {

// The parameter's own type wins over a registry lookup. Null for a void parameter without a type,
// which ToObject takes as "any engine object".
const TypeInfo* Resolve(LuaCore& core, const reflect::ParamInfo& param) {
    if (param.type) return param.type;
    return param.cppType == typeid(void) ? nullptr : core.registry->Find(param.cppType);
}

}  // namespace

// ---- LuaArgReader ----

void LuaArgReader::Fail(int i, const char* expected) const {
    // Index 0 is reported as argument 1, the way Lua counts. An index at or past _count belongs to
    // a value pushed out of a table, which has no argument number to name.
    const std::string where = i < _count ? "bad argument #" + std::to_string(i + 1) : std::string("bad value");
    throw std::invalid_argument(where + " (" + expected + " expected, got " + luaL_typename(_L, Slot(i)) + ")");
}

ArgType LuaArgReader::TypeAt(int i) const {
    const int slot = Slot(i);
    switch (lua_type(_L, slot)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return ArgType::Nil;
        case LUA_TBOOLEAN:
            return ArgType::Bool;
        case LUA_TNUMBER:
            return ArgType::Number;
        case LUA_TSTRING:
            return ArgType::String;
        case LUA_TTABLE:
            return ArgType::Table;
        case LUA_TFUNCTION:
            return ArgType::Function;
        case LUA_TLIGHTUSERDATA:
            // A null light userdata stands for a JSON null inside a table, so it reads as nil here
            // too.
            return lua_touserdata(_L, slot) ? ArgType::Other : ArgType::Nil;
        case LUA_TUSERDATA:
            if (const Handle* handle = LuaBinding::ToHandle(_L, slot)) {
                if (!handle->isObject) return ArgType::Record;
                return handle->Dead() ? ArgType::Nil : ArgType::Object;
            }
            return ArgType::Other;
        default:
            return ArgType::Other;
    }
}

const TypeInfo* LuaArgReader::TypeInfoAt(int i) const {
    const Handle* handle = LuaBinding::ToHandle(_L, Slot(i));
    return handle ? handle->type : nullptr;
}

bool LuaArgReader::ToBool(int i) {
    if (lua_type(_L, Slot(i)) != LUA_TBOOLEAN) Fail(i, "boolean");
    return lua_toboolean(_L, Slot(i)) != 0;
}

// Takes numbers and numeric text. The text "9007199254740993" would round to 9007199254740992 as a
// double, so text of that size skips the first branch and is parsed digit by digit; a real Lua
// number of that size is cast as it is.
int64_t LuaArgReader::ToInt64(int i) {
    const int slot = Slot(i);
    int isNumber = 0;
    const lua_Number number = lua_tonumberx(_L, slot, &isNumber);
    // Past 2^53 a double has lost digits that 64-bit text still holds.
    if (isNumber && (std::fabs(number) < 9007199254740992.0 || lua_type(_L, slot) != LUA_TSTRING)) {
        return reflect::detail::SaturateCast<int64_t>(number);
    }
    if (lua_type(_L, slot) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(_L, slot, &length);
        int64_t out = 0;
        const auto read = std::from_chars(text, text + length, out);
        // The whole text must be consumed: "12x" parses as 12 but stops early, fails here and
        // below, and ends in Fail.
        if (read.ec == std::errc() && read.ptr == text + length) return out;
        // Unsigned 64-bit text past the signed range keeps its bits.
        uint64_t unsignedOut = 0;
        const auto readUnsigned = std::from_chars(text, text + length, unsignedOut);
        if (readUnsigned.ec == std::errc() && readUnsigned.ptr == text + length) {
            // "18446744073709551615" does not fit the signed type, parses as unsigned and comes
            // back as -1.
            return static_cast<int64_t>(unsignedOut);
        }
        Fail(i, "number");
    }
    Fail(i, "number");
}

double LuaArgReader::ToDouble(int i) {
    // Numeric text converts, as it does for Lua's own arithmetic.
    int isNumber = 0;
    const lua_Number number = lua_tonumberx(_L, Slot(i), &isNumber);
    if (!isNumber) Fail(i, "number");
    return number;
}

std::string_view LuaArgReader::ToString(int i) {
    const int slot = Slot(i);
    const int type = lua_type(_L, slot);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) {
        // A number becomes text in its own slot, which keeps the text alive for the call.
        size_t length = 0;
        const char* text = lua_tolstring(_L, slot, &length);
        return std::string_view(text, length);
    }
    // Nil or a missing argument gives an empty view instead of an error.
    if (type == LUA_TNIL || type == LUA_TNONE) return {};
    Fail(i, "string");
}

// Nil gives null. A value that is not an object handle fails, while a handle whose object comes
// back null passes as null, without the subclass check.
Object* LuaArgReader::ToObject(int i, const reflect::ParamInfo& param) {
    const int slot = Slot(i);
    if (lua_isnoneornil(_L, slot)) return nullptr;
    const Handle* handle = LuaBinding::ToHandle(_L, slot);
    const TypeInfo* wanted = Resolve(_core, param);
    if (!handle || !handle->isObject) Fail(i, wanted ? wanted->fullName.c_str() : "engine object");
    Object* object = handle->GetObject();
    if (object && wanted && !handle->type->IsSubclassOf(wanted)) Fail(i, wanted->fullName.c_str());
    return object;
}

std::shared_ptr<void> LuaArgReader::ToRecord(int i, const reflect::ParamInfo& param) {
    const int slot = Slot(i);
    if (lua_isnoneornil(_L, slot)) return nullptr;
    const TypeInfo* wanted = Resolve(_core, param);
    // A logic_error, unlike the invalid_argument from Fail: the script's value is not at fault,
    // the C++ type has no registration.
    if (!wanted)
        throw std::logic_error(std::string("a parameter's record type is not registered: ") + param.cppType.name());
    if (lua_istable(_L, slot)) {
        std::shared_ptr<void> made = RecordFromTable(_L, _core, slot, *wanted);
        return made;
    }
    const Handle* handle = LuaBinding::ToHandle(_L, slot);
    // Upcast gives the address of the wanted base within the instance. Null covers a foreign
    // userdata, an object handle and an unrelated record type alike, and all three fail below.
    void* typed = handle && !handle->isObject ? handle->type->Upcast(handle->instance, wanted) : nullptr;
    if (!typed) Fail(i, wanted->fullName.c_str());
    // Shares ownership with the handle's record while pointing at the base part, so the result
    // keeps the whole record alive. With an empty owner, as for borrowed records, it keeps nothing
    // alive.
    return std::shared_ptr<void>(handle->record, typed);
}

std::shared_ptr<reflect::ScriptFunction> LuaArgReader::ToFunction(int i) {
    const int slot = Slot(i);
    if (lua_isnoneornil(_L, slot)) return nullptr;
    if (lua_type(_L, slot) != LUA_TFUNCTION) Fail(i, "function");
    // Take gets no index, so the function is copied to the top for it and the argument stays in
    // its slot.
    lua_pushvalue(_L, slot);
    return LuaScriptFunction::Make(LuaFunctionRef::Take(_core, _L));
}

std::shared_ptr<reflect::ScriptTable> LuaArgReader::ToTable(int i) {
    const int slot = Slot(i);
    if (lua_isnoneornil(_L, slot)) return nullptr;
    if (!lua_istable(_L, slot)) Fail(i, "table");
    lua_pushvalue(_L, slot);
    return std::make_shared<LuaScriptTable>(LuaTableRef::Take(_core, _L));
}

reflect::ScriptValue LuaArgReader::ToScriptValue(int i) { return detail::ToScriptValue(_L, _core, Slot(i)); }

Value LuaArgReader::ToValue(int i, Kind expected, const TypeInfo* type) {
    return detail::ToValue(_L, _core, Slot(i), expected, type);
}

nlohmann::ordered_json LuaArgReader::ToJson(int i) { return detail::ToJson(_L, Slot(i)); }

int LuaArgReader::Length(int table) {
    if (!lua_istable(_L, Slot(table))) Fail(table, "table");
    return static_cast<int>(lua_objlen(_L, Slot(table)));
}

// Returns an index the other readers accept. With base 3 and two arguments in slots 3 and 4, the
// item lands in slot 5 and gets index 2, which is past the arguments and so can be given to Pop.
int LuaArgReader::PushItem(int table, int position) {
    if (!lua_istable(_L, Slot(table))) Fail(table, "table");
    EnsureStack(_L, 2);
    lua_rawgeti(_L, Slot(table), position);
    return lua_gettop(_L) - _base;
}

void LuaArgReader::ForEachEntry(int table, reflect::FunctionRef<void(int key, int value)> visit) {
    const int slot = Slot(table);
    if (!lua_istable(_L, slot)) Fail(table, "table");
    // Room for the key, the value and a copy of both.
    EnsureStack(_L, 4);
    lua_pushnil(_L);
    while (lua_next(_L, slot) != 0) {
        // The visitor reads a copy of the key: reading a number key as text would change it, and
        // lua_next needs it as it was.
        const int key = lua_gettop(_L) - 1;
        lua_pushvalue(_L, key);
        lua_pushvalue(_L, key + 1);
        // With base 1 and the original pair in slots 2 and 3, the copies lie in 4 and 5 and the
        // visitor gets indices 3 and 4.
        visit(key + 2 - _base, key + 3 - _base);
        // Drops the value, the copies and anything the visitor left above them. Only the original
        // key stays, which lua_next needs on top to go on.
        lua_settop(_L, key);
    }
}

void LuaArgReader::Pop(int index) {
    // Real arguments are left alone. For a pushed item the cut also removes everything above it,
    // so nested items are popped innermost first.
    if (index >= _count) lua_settop(_L, Slot(index) - 1);
}

// ---- LuaResultWriter ----

void LuaResultWriter::WriteObject(Object* object, const reflect::ParamInfo& param) {
    _core.binding->PushObject(_L, object, Resolve(_core, param));
}

void LuaResultWriter::WriteRecord(std::shared_ptr<void> instance, const TypeInfo* type) {
    _core.binding->PushRecord(_L, std::move(instance), type);
}

void LuaResultWriter::WriteValue(const Value& value) { PushValue(_L, _core, value); }

void LuaResultWriter::WriteJson(const nlohmann::ordered_json& json) { PushJson(_L, json); }

void LuaResultWriter::WriteFunction(const std::shared_ptr<reflect::ScriptFunction>& function) {
    // Nil for a null pointer too, so that exactly one value is pushed whatever the function is.
    if (!PushHeld(_L, _core, function.get())) lua_pushnil(_L);
}

void LuaResultWriter::WriteTable(const std::shared_ptr<reflect::ScriptTable>& table) {
    if (!PushHeld(_L, _core, table.get())) lua_pushnil(_L);
}

void LuaResultWriter::WriteScriptValue(const reflect::ScriptValue& value) { PushScriptValue(_L, _core, value); }

void LuaResultWriter::BeginTable(int items, int entries) {
    // Room for the table and one key with its value.
    EnsureStack(_L, 3);
    lua_createtable(_L, items, entries);
}

const TypeInfo* LuaResultWriter::Find(std::type_index type) const { return _core.registry->Find(type); }

}  // namespace engine::lua::detail
