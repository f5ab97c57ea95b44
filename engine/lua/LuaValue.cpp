/*
 * Converts between Lua values and the native Value, record and JSON forms, in both directions.
 * Reading switches on the Lua type, with the expected kind deciding what a number, a text or a
 * table becomes; writing switches on the native kind and leaves one value on the stack. Containers
 * recurse, and reading them, like pushing JSON, is bounded by a depth limit. Records read from
 * tables go through the member writers, which come back in through a LuaArgReader. Failures are
 * C++ exceptions, and a caller that catches one must restore the stack top itself.
 */
#include "engine/lua/LuaValue.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/lua/LuaBinding.h"
#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaStack.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"

namespace engine::lua::detail {

using reflect::Kind;
using reflect::TypeInfo;
using reflect::Value;

namespace {

// The depth arguments start at 0, so level 100 still passes and level 101 throws.
constexpr int kMaxDepth = 100;

[[noreturn]] void ThrowDepth() { throw std::runtime_error("tables nested too deeply (or a table holds itself)"); }

// Makes a relative index absolute, because the pushes that follow would shift it: with top at 5,
// -1 becomes 5. Positive indices and pseudo-indices such as the registry stay as they are.
int AbsIndex(lua_State* L, int index) {
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

// Tables are read raw: a metamethod could raise a Lua error through native frames.
void RawField(lua_State* L, int table, const char* name) {
    // The name goes on top of the stack, so the table must be given by absolute index. Leaves one
    // value, nil when the field is absent.
    lua_pushstring(L, name);
    lua_rawget(L, table);
}

// Math types read from a table: by field name, or by position ({1, 2, 3}).
float Component(lua_State* L, int table, const char* name, int position) {
    // The name wins and the position is tried only when the name is nil, so {x = 1, 7} gives 1 for
    // x. What is missing or not numeric counts as 0: {5} read as a Vector2 is (5, 0). Numeric text
    // is accepted, as lua_isnumber does.
    RawField(L, table, name);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_rawgeti(L, table, position);
    }
    const float value = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : 0.0f;
    lua_pop(L, 1);
    return value;
}

void SetNumber(lua_State* L, const char* name, double value) {
    lua_pushnumber(L, value);
    // The new table is right below the number. It has no metatable, so lua_setfield cannot run a
    // metamethod here.
    lua_setfield(L, -2, name);
}

// C++ does not fix the order in which constructor arguments are evaluated. That does no harm here,
// as Component leaves the stack as it found it and reads by absolute index.
Value ToMath(lua_State* L, int t, Kind kind) {
    switch (kind) {
        case Kind::Vector2:
            return Value::From(Vector2(Component(L, t, "x", 1), Component(L, t, "y", 2)));
        case Kind::Vector3:
            return Value::From(Vector3(Component(L, t, "x", 1), Component(L, t, "y", 2), Component(L, t, "z", 3)));
        case Kind::Vector4:
            return Value::From(Vector4(Component(L, t, "x", 1), Component(L, t, "y", 2), Component(L, t, "z", 3),
                                       Component(L, t, "w", 4)));
        case Kind::Quaternion:
            return Value::From(Quaternion(Component(L, t, "x", 1), Component(L, t, "y", 2), Component(L, t, "z", 3),
                                          Component(L, t, "w", 4)));
        case Kind::Color:
            return Value::From(Color(Component(L, t, "r", 1), Component(L, t, "g", 2), Component(L, t, "b", 3),
                                     Component(L, t, "a", 4)));
        case Kind::Rect:
            return Value::From(Rect(Component(L, t, "x", 1), Component(L, t, "y", 2), Component(L, t, "width", 3),
                                    Component(L, t, "height", 4)));
        default:
            return {};
    }
}

Value ToValueAt(lua_State* L, LuaCore& core, int index, Kind expected, const TypeInfo* type, int depth);

// Reads only positions 1 to the raw length: {1, 2, name = "a"} gives a list of two, and a table
// with nothing but named fields an empty one.
Value ListFromTable(lua_State* L, LuaCore& core, int table, int depth) {
    if (depth > kMaxDepth) ThrowDepth();
    const int n = static_cast<int>(lua_objlen(L, table));
    std::vector<Value> items;
    items.reserve(static_cast<size_t>(n));
    // Reserved at each level, since nested tables keep their parents' items on the stack while
    // they are read.
    EnsureStack(L, 2);
    for (int k = 1; k <= n; ++k) {
        lua_rawgeti(L, table, k);
        // Elements carry no expected kind, so numbers become doubles and inner tables become
        // lists, one level deeper.
        items.push_back(ToValueAt(L, core, lua_gettop(L), Kind::None, nullptr, depth + 1));
        lua_pop(L, 1);
    }
    return Value::List(std::move(items));
}

// The expected kind is a hint, not a check: a value that does not match it is converted by its own
// Lua type, and the caller must look at the kind it gets back.
Value ToValueAt(lua_State* L, LuaCore& core, int index, Kind expected, const TypeInfo* type, int depth) {
    index = AbsIndex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return Value::From(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER: {
            const double number = lua_tonumber(L, index);
            switch (expected) {
                case Kind::Int32:
                    return Value::From(reflect::detail::SaturateCast<int32_t>(number));
                case Kind::Int64:
                    return Value::From(reflect::detail::SaturateCast<int64_t>(number));
                case Kind::Float:
                    return Value::From(static_cast<float>(number));
                case Kind::Enum:
                    return Value::Enum(reflect::detail::SaturateCast<int64_t>(number), type);
                default:
                    // Without a numeric kind to aim for, a number stays a double, as Lua holds it.
                    return Value::From(number);
            }
        }
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            const std::string_view view(text, length);
            if (expected == Kind::Enum) {
                return Value::Enum(reflect::detail::ReadEnum(Value::From(view), type), type);
            }
            if (expected == Kind::Int64) {
                int64_t out = 0;
                // Parsing the text directly keeps digits that a double would lose. Text that is
                // not wholly an integer, such as "12x", is passed on as a string.
                const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), out);
                if (error == std::errc() && end == view.data() + view.size()) return Value::From(out);
            }
            return Value::From(view);
        }
        case LUA_TTABLE:
            switch (expected) {
                case Kind::Vector2:
                case Kind::Vector3:
                case Kind::Vector4:
                case Kind::Quaternion:
                case Kind::Color:
                case Kind::Rect:
                    return ToMath(L, index, expected);
                case Kind::Record:
                    // A record expected without a type cannot be built, so the table is read as a
                    // list instead.
                    if (type) {
                        // Builds a real instance first, so the member writers do the conversion,
                        // then reads it into a RecordValue. The instance itself is released on
                        // return.
                        const std::shared_ptr<void> record = RecordFromTable(L, core, index, *type);
                        return Value::Record(reflect::RecordValue::Read(*type, record.get()));
                    }
                    break;
                default:
                    break;
            }
            return ListFromTable(L, core, index, depth);
        case LUA_TUSERDATA:
            if (const Handle* handle = LuaBinding::ToHandle(L, index)) {
                if (handle->isObject) return Value::From(handle->GetObject());
                return Value::Record(reflect::RecordValue::Read(*handle->type, handle->instance));
            }
            // Another library's userdata has no native form and gives an empty Value, as functions
            // and threads do below.
            return {};
        default:
            return {};
    }
}

void PushJsonAt(lua_State* L, const nlohmann::ordered_json& json, bool nested, int depth) {
    if (depth > kMaxDepth) ThrowDepth();
    // Room for the table, a key and a value at this level; the recursive calls reserve their own.
    EnsureStack(L, 3);
    switch (json.type()) {
        case nlohmann::ordered_json::value_t::null:
        case nlohmann::ordered_json::value_t::discarded:
            if (nested) {
                // Storing nil in a Lua table stores nothing, so a nested null becomes a null light
                // userdata: [1, null, 3] keeps its three elements, and ToJsonAt turns the marker
                // back into null. At the top level a plain nil will do.
                lua_pushlightuserdata(L, nullptr);
            } else {
                lua_pushnil(L);
            }
            return;
        case nlohmann::ordered_json::value_t::boolean:
            lua_pushboolean(L, json.get<bool>() ? 1 : 0);
            return;
        case nlohmann::ordered_json::value_t::number_integer:
            lua_pushnumber(L, static_cast<lua_Number>(json.get<int64_t>()));
            return;
        case nlohmann::ordered_json::value_t::number_unsigned:
            lua_pushnumber(L, static_cast<lua_Number>(json.get<uint64_t>()));
            return;
        case nlohmann::ordered_json::value_t::number_float:
            lua_pushnumber(L, json.get<double>());
            return;
        case nlohmann::ordered_json::value_t::string: {
            const std::string& text = json.get_ref<const std::string&>();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case nlohmann::ordered_json::value_t::binary:
            lua_pushlstring(L, reinterpret_cast<const char*>(json.get_binary().data()), json.get_binary().size());
            return;
        case nlohmann::ordered_json::value_t::array: {
            lua_createtable(L, static_cast<int>(json.size()), 0);
            int position = 1;
            for (const auto& item : json) {
                PushJsonAt(L, item, true, depth + 1);
                // Lua positions start at 1. The store pops the item and brings the array back to
                // the top for the next one.
                lua_rawseti(L, -2, position++);
            }
            return;
        }
        case nlohmann::ordered_json::value_t::object:
            lua_createtable(L, 0, static_cast<int>(json.size()));
            for (const auto& [key, item] : json.items()) {
                lua_pushlstring(L, key.data(), key.size());
                PushJsonAt(L, item, true, depth + 1);
                // Key and value lie above the table at -3; the raw set pops both.
                lua_rawset(L, -3);
            }
            return;
    }
}

// A key as JSON object text: strings as they are, numbers in their shortest form.
std::string JsonKey(lua_State* L, int index) {
    // Tests the exact type because lua_isstring is true for numbers as well, and lua_tolstring on
    // a number would rewrite the key in its slot and break the lua_next loop of the caller.
    if (lua_type(L, index) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return std::string(text, length);
    }
    if (lua_type(L, index) == LUA_TNUMBER) {
        const double number = lua_tonumber(L, index);
        // Whole numbers below 2^53 are written as integers: the key 3.0 becomes "3", while 0.5
        // goes to the JSON writer and becomes "0.5".
        if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0) {
            return std::to_string(static_cast<int64_t>(number));
        }
        return nlohmann::ordered_json(number).dump();
    }
    if (lua_type(L, index) == LUA_TBOOLEAN) return lua_toboolean(L, index) ? "true" : "false";
    throw std::invalid_argument(std::string("a ") + luaL_typename(L, index) + " cannot be a JSON key");
}

nlohmann::ordered_json ToJsonAt(lua_State* L, int index, int depth) {
    if (depth > kMaxDepth) ThrowDepth();
    index = AbsIndex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return nullptr;
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER: {
            const double number = lua_tonumber(L, index);
            // Lua has one number type here, so whole values are turned back into JSON integers:
            // 3.0 is written as 3 and 2.5 stays a float.
            if (std::floor(number) == number && std::fabs(number) < 9007199254740992.0) {
                return static_cast<int64_t>(number);
            }
            return number;
        }
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return std::string(text, length);
        }
        case LUA_TLIGHTUSERDATA:
            // The marker that PushJsonAt leaves for a nested null. Any other light userdata falls
            // through to the error.
            if (!lua_touserdata(L, index)) return nullptr;
            break;
        case LUA_TTABLE: {
            EnsureStack(L, 3);
            // Keys exactly 1..n make an array; the empty table is an object, as cjson writes it.
            const size_t n = lua_objlen(L, index);
            // A first pass over all entries decides the shape before anything is built. {1, 2}
            // counts two entries with length 2 and becomes an array; {1, 2, x = 3} counts three,
            // so it becomes an object with the keys "1", "2" and "x".
            size_t count = 0;
            bool sequence = true;
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                ++count;
                if (lua_type(L, -2) != LUA_TNUMBER) sequence = false;
                // Drops the value but keeps the key, from which lua_next continues.
                lua_pop(L, 1);
            }
            if (sequence && count > 0 && count == n) {
                nlohmann::ordered_json out = nlohmann::ordered_json::array();
                for (size_t k = 1; k <= n; ++k) {
                    lua_rawgeti(L, index, static_cast<int>(k));
                    out.push_back(ToJsonAt(L, lua_gettop(L), depth + 1));
                    lua_pop(L, 1);
                }
                return out;
            }
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                const int top = lua_gettop(L);
                // Both calls leave the stack top and the key unchanged, so the single pop below is
                // enough. The keys 1 and "1" have the same text and share one entry, which holds
                // the value visited last.
                out[JsonKey(L, top - 1)] = ToJsonAt(L, top, depth + 1);
                lua_pop(L, 1);
            }
            return out;
        }
        default:
            break;
    }
    // Reached by functions, threads and full userdata, engine handles included.
    throw std::invalid_argument(std::string("a ") + luaL_typename(L, index) + " cannot be JSON");
}

}  // namespace

// Reserves room without moving the top. It throws a C++ exception where luaL_checkstack would
// raise a Lua error and could jump over native destructors.
void EnsureStack(lua_State* L, int slots) {
    if (!lua_checkstack(L, slots)) throw std::runtime_error("the Lua stack is full");
}

// Records read from tables nest as deep as the tables do; a table that holds itself would not end.
thread_local int t_recordDepth = 0;

// Counts record levels per thread, not by argument, because the recursion passes through member
// writers and LuaArgReader::ToRecord, whose signatures carry no depth.
struct RecordDepth {
    RecordDepth() {
        if (++t_recordDepth > kMaxDepth) {
            // The destructor does not run for an object whose constructor throws, so the count is
            // taken back here. Otherwise each refused table would lower the limit for later ones.
            --t_recordDepth;
            ThrowDepth();
        }
    }
    ~RecordDepth() { --t_recordDepth; }
    RecordDepth(const RecordDepth&) = delete;
    RecordDepth& operator=(const RecordDepth&) = delete;
};

// Goes through the type's members, not the table's keys, so keys that match no member are ignored.
// The table index must be absolute, as fields are pushed while it is in use.
std::shared_ptr<void> RecordFromTable(lua_State* L, LuaCore& core, int table, const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument(type.fullName + " cannot be made from a table");
    const RecordDepth depth;
    std::shared_ptr<void> instance = type.create();
    const int top = lua_gettop(L);
    type.ForEachMember([&](const reflect::MemberInfo& m) {
        // Members without a writer are skipped even when the table names them.
        if (!m.write) return;
        RawField(L, table, m.name.c_str());
        // A field left out keeps the value that create gave it.
        if (!lua_isnil(L, -1)) {
            // A window of one argument laid over the field just pushed, which the writer therefore
            // reads as index 0.
            LuaArgReader reader(L, lua_gettop(L), 1, core);
            // An inherited member is written through its owner's part of the instance, whose
            // address can differ from that of the whole.
            m.write(m, type.Upcast(instance.get(), m.owner), reader, 0);
        }
        // Removes the field and whatever the writer left above it, so each member starts from the
        // same top.
        lua_settop(L, top);
    });
    return instance;
}

// ---- Values ----

void PushValue(lua_State* L, LuaCore& core, const Value& value) {
    EnsureStack(L, 3);
    switch (value.kind()) {
        case Kind::None:
            lua_pushnil(L);
            return;
        case Kind::Bool:
            lua_pushboolean(L, value.ToBool() ? 1 : 0);
            return;
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Enum:
        case Kind::Float:
        case Kind::Double:
            // Enums also cross as their number. Int64 values past 2^53 are rounded to the nearest
            // double.
            lua_pushnumber(L, value.ToDouble());
            return;
        case Kind::String: {
            const std::string& text = *value.TryGet<std::string>();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case Kind::Vector2: {
            const Vector2 v = value.As<Vector2>();
            lua_createtable(L, 0, 2);
            SetNumber(L, "x", v.x);
            SetNumber(L, "y", v.y);
            return;
        }
        case Kind::Vector3: {
            const Vector3 v = value.As<Vector3>();
            lua_createtable(L, 0, 3);
            SetNumber(L, "x", v.x);
            SetNumber(L, "y", v.y);
            SetNumber(L, "z", v.z);
            return;
        }
        case Kind::Vector4: {
            const Vector4 v = value.As<Vector4>();
            lua_createtable(L, 0, 4);
            SetNumber(L, "x", v.x);
            SetNumber(L, "y", v.y);
            SetNumber(L, "z", v.z);
            SetNumber(L, "w", v.w);
            return;
        }
        case Kind::Quaternion: {
            const Quaternion q = value.As<Quaternion>();
            lua_createtable(L, 0, 4);
            SetNumber(L, "x", q.x);
            SetNumber(L, "y", q.y);
            SetNumber(L, "z", q.z);
            SetNumber(L, "w", q.w);
            return;
        }
        case Kind::Color: {
            const Color c = value.As<Color>();
            lua_createtable(L, 0, 4);
            SetNumber(L, "r", c.r);
            SetNumber(L, "g", c.g);
            SetNumber(L, "b", c.b);
            SetNumber(L, "a", c.a);
            return;
        }
        case Kind::Rect: {
            const Rect r = value.As<Rect>();
            lua_createtable(L, 0, 4);
            SetNumber(L, "x", r.x);
            SetNumber(L, "y", r.y);
            SetNumber(L, "width", r.width);
            SetNumber(L, "height", r.height);
            return;
        }
        case Kind::Object:
            core.binding->PushObject(L, value.TryGet<Ref<Object>>()->Get(), nullptr);
            return;
        case Kind::Record: {
            const reflect::RecordValue& record = **value.TryGet<std::shared_ptr<const reflect::RecordValue>>();
            if (record.type->create) {
                // The script gets a handle to a new instance filled from the stored values, so its
                // changes do not reach the Value that was pushed.
                std::shared_ptr<void> instance = record.type->create();
                record.WriteTo(instance.get());
                core.binding->PushRecord(L, std::move(instance), record.type);
                return;
            }
            // Not constructible here: its members as a table.
            lua_createtable(L, 0, static_cast<int>(record.values.size()));
            size_t index = 0;
            record.type->ForEachMember([&](const reflect::MemberInfo& m) {
                // The stored values follow the order of ForEachMember, so the index must advance
                // for each member; skipping one would pair later names with the wrong values.
                PushValue(L, core, record.values[index++]);
                lua_setfield(L, -2, m.name.c_str());
            });
            return;
        }
        case Kind::List: {
            const std::vector<Value>& items = *value.TryGet<std::vector<Value>>();
            lua_createtable(L, static_cast<int>(items.size()), 0);
            for (size_t k = 0; k < items.size(); ++k) {
                PushValue(L, core, items[k]);
                // Item 0 goes to position 1. An empty item is pushed as nil and leaves a hole at
                // its position.
                lua_rawseti(L, -2, static_cast<int>(k) + 1);
            }
            return;
        }
        case Kind::Shared: {
            const reflect::SharedHandle& handle = *value.TryGet<reflect::SharedHandle>();
            // Passes the handle's own instance, so script and native code work on the same one,
            // unlike the Record case above.
            core.binding->PushRecord(L, handle.instance, handle.type);
            return;
        }
        case Kind::Function:
            // Only native code makes function values; a script gets nothing it could call back.
            break;
    }
    // Keeps the rule that one value is pushed whatever the kind, on which the callers' fixed stack
    // offsets rely.
    lua_pushnil(L);
}

Value ToValue(lua_State* L, LuaCore& core, int index, Kind expected, const TypeInfo* type) {
    return ToValueAt(L, core, index, expected, type, 0);
}

// Not nested, so a JSON null on its own arrives as plain nil.
void PushJson(lua_State* L, const nlohmann::ordered_json& json) { PushJsonAt(L, json, false, 0); }

nlohmann::ordered_json ToJson(lua_State* L, int index) { return ToJsonAt(L, index, 0); }

}  // namespace engine::lua::detail
