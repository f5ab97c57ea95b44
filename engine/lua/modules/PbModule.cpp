// "pb": protocol buffers described at run time by serialised FileDescriptorSets.
//
// load(bytes) builds the set's files into this state's pool and returns true, or false and a message;
// encode(typeName, table) -> bytes; decode(typeName, bytes) -> table; clear() drops every loaded type.
// The mapping is written out in docs/lua.md ("Native modules").

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <lua.hpp>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/lua/modules/ModuleSupport.h"
#include "engine/lua/modules/NativeModules.h"

namespace engine::lua {
namespace {

namespace gpb = google::protobuf;

// The outermost message is depth 0 and each nested one adds one, so depth 64 is still accepted and
// 65 is refused. TableReader and TableWriter share this limit; changing it for the writer alone
// could let a message decode into a table that cannot be encoded again.
constexpr int kMaxDepth = 64;

// A failure that lies in the loaded data. The Lua function Load turns this type alone into `false`
// and a message; other exceptions leave its lambda and go on to CallProtected.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gathers what the pool reports while one file is built, joined by "; ". PbState::Load makes a
// fresh list for each file, so neither the text nor the count carries over between files.
class ErrorList : public gpb::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string& filename, const std::string& element, const gpb::Message*, ErrorLocation,
                  const std::string& message) override {
        if (count_++ >= 4) return;  // the first few say enough
        if (!text.empty()) text += "; ";
        text += filename + ": " + (element.empty() ? "" : element + ": ") + message;
    }

    std::string text;

private:
    int count_ = 0;
};

// One per Lua state: the pool of loaded files and the factory of dynamic messages over it.
class PbState {
public:
    ~PbState() { Clear(); }

    // Parses the set, then builds its files depth first along their imports. The pool is kept
    // between calls, so a later set may import files that an earlier one loaded.
    void Load(const char* data, size_t length) {
        gpb::FileDescriptorSet set;
        // ParseFromArray takes an int, so the length is compared with INT_MAX before the cast,
        // which could not represent a larger one.
        if (length > INT_MAX || !set.ParseFromArray(data, static_cast<int>(length))) {
            throw LoadError("data is not a serialised FileDescriptorSet");
        }
        if (!pool_) pool_ = std::make_unique<gpb::DescriptorPool>();
        // emplace keeps the first index when a file name occurs twice, so imports resolve to the
        // first copy. The loop at the end still hands the second copy to the pool, which accepts
        // it if it equals the first.
        std::map<std::string, int> byName;
        for (int i = 0; i < set.file_size(); ++i) byName.emplace(set.file(i).name(), i);
        // Files go in after the files they import, whatever their order in the set. A file that fails
        // leaves the ones built before it loaded; loading them again is accepted when they are the same.
        std::vector<int> marks(static_cast<size_t>(set.file_size()), 0);  // 1: building, 2: built
        // The lambda receives itself as `self` so that it can recurse. Example: the set holds
        // a.proto, which imports b.proto, and then b.proto. build(0) marks a as 1, recurses to
        // build b and mark it 2, then builds a; the loop's own call for b finds mark 2 and
        // returns.
        auto build = [&](auto& self, int index) -> void {
            int& mark = marks[static_cast<size_t>(index)];
            const gpb::FileDescriptorProto& file = set.file(index);
            if (mark == 2) return;
            // Meeting a file that is still being built means its imports lead back to it. Without
            // this test the recursion would not end.
            if (mark == 1) throw LoadError("import cycle through " + file.name());
            mark = 1;
            for (const std::string& dependency : file.dependency()) {
                const auto found = byName.find(dependency);
                // An import that is not in the set is left to the pool: it resolves if an earlier
                // Load built it, and otherwise the build below fails. The pool has no fallback
                // database, so this holds for the standard google/protobuf files too.
                if (found != byName.end()) self(self, found->second);
            }
            ErrorList errors;
            if (pool_->BuildFileCollectingErrors(file, &errors) == nullptr) {
                throw LoadError(errors.text.empty() ? "cannot build " + file.name() : errors.text);
            }
            mark = 2;
        };
        for (int i = 0; i < set.file_size(); ++i) build(build, i);
    }

    // Messages from NewMessage must be gone before this runs, because they rely on both objects.
    // Later calls to Load and NewMessage create the pool and the factory anew.
    void Clear() {
        // The factory's prototypes point into the pool's descriptors.
        factory_.reset();
        pool_.reset();
    }

    // Expects the full name including the package; ".game.Item" and "game.Item" find the same
    // type. Before the first Load and after Clear there is no pool, so each name is unknown. The
    // returned reference is valid until Clear.
    const gpb::Descriptor& FindType(const char* name) const {
        const char* bare = name[0] == '.' ? name + 1 : name;
        const gpb::Descriptor* type = pool_ ? pool_->FindMessageTypeByName(bare) : nullptr;
        if (type == nullptr) throw std::runtime_error(std::string("unknown message type '") + bare + "'");
        return *type;
    }

    // The factory builds one prototype per type and keeps it; New() makes an empty message of that
    // type, which the caller owns and must destroy before the factory goes.
    std::unique_ptr<gpb::Message> NewMessage(const gpb::Descriptor& type) {
        if (!factory_) factory_ = std::make_unique<gpb::DynamicMessageFactory>();
        return std::unique_ptr<gpb::Message>(factory_->GetPrototype(&type)->New());
    }

    // Null until NewMessage has run, which is why Encode creates its message before asking for the
    // factory.
    gpb::MessageFactory* Factory() const { return factory_.get(); }

private:
    std::unique_ptr<gpb::DescriptorPool> pool_;
    std::unique_ptr<gpb::DynamicMessageFactory> factory_;
};

// Names a Lua value for an error text. Switching on lua_type first means lua_tolstring sees only
// real strings and does not convert a number in place. A string of 24 bytes is shown whole; one of
// 25 is shown as its first 24 and "...".
std::string Describe(lua_State* L, int index) {
    char text[64];
    switch (lua_type(L, index)) {
        case LUA_TNUMBER:
            std::snprintf(text, sizeof text, "number %.14g", lua_tonumber(L, index));
            return text;
        case LUA_TSTRING: {
            size_t length = 0;
            const char* s = lua_tolstring(L, index, &length);
            return "string \"" + std::string(s, length < 24 ? length : 24) + (length > 24 ? "...\"" : "\"");
        }
        default:
            return lua_typename(L, lua_type(L, index));
    }
}

// The upper bound is exclusive because 2^63 and 2^64 are exact doubles, while the largest integers
// just below them are not. NaN fails the floor comparison, and an infinity fails one of the finite
// bounds.
bool WholeIn(double v, double low, double high) { return std::floor(v) == v && v >= low && v < high; }

// Lua table -> message. Errors name the field by its path from the top message.
class TableReader {
public:
    TableReader(lua_State* L, gpb::MessageFactory* factory) : L_(L), factory_(factory) {}

    // `index` must be absolute, since the loop pushes keys and values above the table. A field
    // that the table lacks is not visited and so stays unset in the message.
    void Fill(gpb::Message& message, int index, int depth) {
        const gpb::Descriptor& type = *message.GetDescriptor();
        if (lua_type(L_, index) != LUA_TTABLE) {
            Fail("expected a table for " + type.full_name() + ", got " + Describe(L_, index));
        }
        if (depth > kMaxDepth) Fail("messages nested deeper than 64 levels (does a table contain itself?)");
        // Four slots cover one level: the key and value held here, plus the pair or element that
        // Field or Map pushes above them. A nested message reserves its own four.
        if (!lua_checkstack(L_, 4)) Fail("Lua stack exhausted");
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            // The type is tested before lua_tolstring because converting a number key in place
            // would confuse the next lua_next.
            if (lua_type(L_, -2) != LUA_TSTRING) Fail("field names must be strings, got " + Describe(L_, -2));
            size_t length = 0;
            const char* name = lua_tolstring(L_, -2, &length);
            const std::string fieldName(name, length);
            const gpb::FieldDescriptor* field = type.FindFieldByName(fieldName);
            path_.push_back(fieldName);
            if (field == nullptr) {
                // The unknown name comes off the path first, so the error points at the enclosing
                // message: an unknown `b` inside `a` reads "field 'a': ... has no field 'b'".
                path_.pop_back();
                Fail(type.full_name() + " has no field '" + fieldName + "'");
            }
            Field(message, *field, lua_gettop(L_), depth);
            path_.pop_back();
            // Removes the value but leaves the key, from which lua_next continues.
            lua_pop(L_, 1);
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what) {
        std::string where;
        // Index steps attach directly and names get a dot: the steps "items", "[2]", "name" become
        // "items[2].name".
        for (const std::string& step : path_) where += (where.empty() || step[0] == '[' ? "" : ".") + step;
        throw std::runtime_error(where.empty() ? what : "field '" + where + "': " + what);
    }

    // Protobuf counts a map as a repeated field, so the table test serves both, and the map branch
    // has to come before the array checks, which would refuse string keys.
    void Field(gpb::Message& message, const gpb::FieldDescriptor& field, int index, int depth) {
        if (!field.is_repeated()) return Store(message, field, index, depth, false);
        if (lua_type(L_, index) != LUA_TTABLE) Fail("expected a table, got " + Describe(L_, index));
        if (field.is_map()) return Map(message, field, index, depth);
        // The length is compared with the number of entries to catch stray keys. For {10, 20, x =
        // 30} the length is 2 but three entries are counted, so the table is refused instead of
        // `x` being dropped silently.
        const size_t count = lua_objlen(L_, index);
        size_t entries = 0;
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) ++entries, lua_pop(L_, 1);
        if (entries != count) Fail("a repeated field takes an array with keys 1..n");
        for (size_t i = 1; i <= count; ++i) {
            lua_rawgeti(L_, index, static_cast<int>(i));
            path_.push_back("[" + std::to_string(i) + "]");
            Store(message, field, lua_gettop(L_), depth, true);
            path_.pop_back();
            lua_pop(L_, 1);
        }
    }

    // Reflection presents a map as a repeated field of entry messages, so each Lua pair is stored
    // as one new entry with a key field and a value field.
    void Map(gpb::Message& message, const gpb::FieldDescriptor& field, int index, int depth) {
        const gpb::Descriptor& entryType = *field.message_type();
        const gpb::FieldDescriptor& keyField = *entryType.map_key();
        const gpb::FieldDescriptor& valueField = *entryType.map_value();
        lua_pushnil(L_);
        while (lua_next(L_, index) != 0) {
            const int top = lua_gettop(L_);
            path_.push_back("[" + KeyText(top - 1) + "]");
            gpb::Message* entry = message.GetReflection()->AddMessage(&message, &field, factory_);
            // Both parts of an entry are singular fields, hence `add` is false. The depth passes
            // through unchanged: the entry is no level of its own, and a message value counts one
            // level, as it would in a plain field.
            Store(*entry, keyField, top - 1, depth, false);
            Store(*entry, valueField, top, depth, false);
            path_.pop_back();
            lua_pop(L_, 1);
        }
    }

    // Number keys are formatted from lua_tonumber, because lua_tostring would turn the key on the
    // stack into a string and upset the lua_next loop in Map.
    std::string KeyText(int index) {
        if (lua_type(L_, index) == LUA_TSTRING) return "\"" + std::string(lua_tostring(L_, index)) + "\"";
        if (lua_type(L_, index) != LUA_TNUMBER) return lua_typename(L_, lua_type(L_, index));
        char text[32];
        std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L_, index));
        return text;
    }

    // Tests the exact type, so the text "5" is not coerced to a number the way lua_tonumber alone
    // would do it.
    double NumberArg(int index, const char* expected) {
        if (lua_type(L_, index) != LUA_TNUMBER) {
            Fail(std::string("expected ") + expected + ", got " + Describe(L_, index));
        }
        return lua_tonumber(L_, index);
    }

    // 64-bit fields take a number, or decimal text for values a double cannot hold exactly.
    template <typename T>
    T Integer64(int index, const char* expected) {
        if (lua_type(L_, index) == LUA_TSTRING) {
            size_t length = 0;
            const char* s = lua_tolstring(L_, index, &length);
            T value{};
            // The whole text must be consumed: "12x", " 12", "+12" and an empty string all fail,
            // as does a value outside T. For example "9007199254740993" (2^53 + 1) arrives
            // exactly, though no double can hold it.
            const auto [end, error] = std::from_chars(s, s + length, value);
            if (error != std::errc() || end != s + length || length == 0) {
                Fail(std::string("expected ") + expected + ", got " + Describe(L_, index));
            }
            return value;
        }
        const double v = NumberArg(index, expected);
        const double low = std::is_signed_v<T> ? -9223372036854775808.0 : 0.0;
        const double high = std::is_signed_v<T> ? 9223372036854775808.0 : 18446744073709551616.0;
        if (!WholeIn(v, low, high)) Fail(std::string("expected ") + expected + ", got " + Describe(L_, index));
        return static_cast<T>(v);
    }

    template <typename T>
    T Integer32(int index, const char* expected) {
        const double v = NumberArg(index, expected);
        // max() + 1.0 is computed as a double, so it does not overflow. For uint32_t the range is
        // 0 up to but excluding 4294967296: 4294967295 passes, while -1, 1.5 and 4294967296 are
        // refused.
        if (!WholeIn(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max() + 1.0)) {
            Fail(std::string("expected ") + expected + ", got " + Describe(L_, index));
        }
        return static_cast<T>(v);
    }

    // Converts the Lua value by the field's C++ type. With `add` it appends an element to a
    // repeated field, otherwise it sets a singular one; reflection requires the call that matches
    // the field's kind.
    void Store(gpb::Message& message, const gpb::FieldDescriptor& field, int index, int depth, bool add) {
        const gpb::Reflection& r = *message.GetReflection();
        gpb::Message* m = &message;
        const gpb::FieldDescriptor* f = &field;
        switch (field.cpp_type()) {
            case gpb::FieldDescriptor::CPPTYPE_INT32: {
                const auto v = Integer32<int32_t>(index, "a whole number in int32 range");
                return add ? r.AddInt32(m, f, v) : r.SetInt32(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_UINT32: {
                const auto v = Integer32<uint32_t>(index, "a whole number in uint32 range");
                return add ? r.AddUInt32(m, f, v) : r.SetUInt32(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_INT64: {
                const auto v = Integer64<int64_t>(index, "a whole number in int64 range (or its decimal text)");
                return add ? r.AddInt64(m, f, v) : r.SetInt64(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_UINT64: {
                const auto v = Integer64<uint64_t>(index, "a whole number in uint64 range (or its decimal text)");
                return add ? r.AddUInt64(m, f, v) : r.SetUInt64(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_DOUBLE: {
                const double v = NumberArg(index, "a number");
                return add ? r.AddDouble(m, f, v) : r.SetDouble(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_FLOAT: {
                const float v = ToFloat(NumberArg(index, "a number"));
                return add ? r.AddFloat(m, f, v) : r.SetFloat(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_BOOL: {
                // The type is checked because lua_toboolean treats everything except nil and false
                // as true, so 0 or "false" would be stored as true.
                if (lua_type(L_, index) != LUA_TBOOLEAN) Fail("expected a boolean, got " + Describe(L_, index));
                const bool v = lua_toboolean(L_, index) != 0;
                return add ? r.AddBool(m, f, v) : r.SetBool(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_ENUM: {
                const int v = EnumNumber(r, field, index);
                return add ? r.AddEnumValue(m, f, v) : r.SetEnumValue(m, f, v);
            }
            case gpb::FieldDescriptor::CPPTYPE_STRING: {
                if (lua_type(L_, index) != LUA_TSTRING) Fail("expected a string, got " + Describe(L_, index));
                size_t length = 0;
                const char* s = lua_tolstring(L_, index, &length);
                // This C++ type covers both string and bytes fields. The text check applies only
                // to string fields declared in a proto3 file; bytes and proto2 strings take the
                // Lua string as it is.
                const bool textOnly = field.type() == gpb::FieldDescriptor::TYPE_STRING &&
                                      field.file()->syntax() == gpb::FileDescriptor::SYNTAX_PROTO3;
                if (textOnly && !IsUtf8(s, length)) Fail("a proto3 string must be UTF-8 (use bytes for binary data)");
                std::string v(s, length);
                return add ? r.AddString(m, f, std::move(v)) : r.SetString(m, f, std::move(v));
            }
            case gpb::FieldDescriptor::CPPTYPE_MESSAGE: {
                // MutableMessage marks the field as present, so an empty Lua table still encodes
                // as an empty submessage. Children come from the same factory as the top message.
                gpb::Message* child = add ? r.AddMessage(m, f, factory_) : r.MutableMessage(m, f, factory_);
                return Fill(*child, index, depth + 1);
            }
        }
    }

    // An enum takes its number or its value's name.
    int EnumNumber(const gpb::Reflection& r, const gpb::FieldDescriptor& field, int index) {
        const gpb::EnumDescriptor& type = *field.enum_type();
        if (lua_type(L_, index) == LUA_TSTRING) {
            const gpb::EnumValueDescriptor* value = type.FindValueByName(lua_tostring(L_, index));
            if (value == nullptr) Fail(Describe(L_, index) + " is not a value of " + type.full_name());
            return value->number();
        }
        // Only a real Lua number reaches this point as a valid value; a number written as text was
        // looked up as a name above and refused unless the enum has such a name.
        const auto number = Integer32<int32_t>(index, "an enum number or name");
        // Closed (proto2) enums hold only their declared values.
        if (!r.SupportsUnknownEnumValues() && type.FindValueByNumber(number) == nullptr) {
            Fail(std::to_string(number) + " is not a value of " + type.full_name());
        }
        return number;
    }

    lua_State* L_;
    gpb::MessageFactory* factory_;
    // Steps from the top message down to the value being read. Fail leaves them in place when it
    // throws, so a reader is good for one message; Encode makes a new one per call.
    std::vector<std::string> path_;
};

// Message -> Lua table, on top of the stack.
class TableWriter {
public:
    explicit TableWriter(lua_State* L) : L_(L) {}

    // As deep as encoding goes, so that every decoded table encodes again.
    void Push(const gpb::Message& message, int depth = 0) {
        if (depth > kMaxDepth) throw std::runtime_error("messages nested deeper than 64 levels");
        // Up to four slots are held at this level when a nested Push starts: the message table, a
        // map's table, and an entry's key and value.
        if (!lua_checkstack(L_, 6)) throw std::runtime_error("Lua stack exhausted");
        const gpb::Descriptor& type = *message.GetDescriptor();
        const gpb::Reflection& r = *message.GetReflection();
        lua_createtable(L_, 0, type.field_count());
        for (int i = 0; i < type.field_count(); ++i) {
            const gpb::FieldDescriptor& field = *type.field(i);
            // A repeated field or map is written even when it has no elements, so it reads as an
            // empty table and not as nil.
            if (field.is_repeated()) {
                PushRepeated(message, field, depth);
            } else if (field.has_presence() && !r.HasField(message, &field)) {
                continue;  // absent; fields without presence read as their defaults
            } else {
                PushValue(message, field, -1, depth);
            }
            lua_setfield(L_, -2, field.name().c_str());
        }
    }

private:
    // Reads an array or a map, leaving one table on the stack for Push to store under the field's
    // name.
    void PushRepeated(const gpb::Message& message, const gpb::FieldDescriptor& field, int depth) {
        const gpb::Reflection& r = *message.GetReflection();
        const int count = r.FieldSize(message, &field);
        if (field.is_map()) {
            const gpb::FieldDescriptor& key = *field.message_type()->map_key();
            const gpb::FieldDescriptor& value = *field.message_type()->map_value();
            lua_createtable(L_, 0, count);
            for (int i = 0; i < count; ++i) {
                const gpb::Message& entry = r.GetRepeatedMessage(message, &field, i);
                PushValue(entry, key, -1, depth);
                PushValue(entry, value, -1, depth);
                // Takes the key and value from the top and stores them in the table below. Key
                // types follow PushValue, so a 64-bit key beyond 2^53 becomes a text key.
                lua_rawset(L_, -3);
            }
            return;
        }
        lua_createtable(L_, count, 0);
        for (int i = 0; i < count; ++i) {
            PushValue(message, field, i, depth);
            // Protobuf elements count from 0 and Lua arrays from 1.
            lua_rawseti(L_, -2, i + 1);
        }
    }

    template <typename T>
    void PushInteger64(T v) {
        constexpr int64_t kExact = int64_t{1} << 53;  // beyond it, doubles skip integers
        // The unsigned case has no lower test, since T(-kExact) would wrap to a huge value there.
        // 2^53 is pushed as a number and 2^53 + 1 as the text "9007199254740993", which Integer64
        // reads back.
        const bool exact = std::is_signed_v<T> ? (v >= T(-kExact) && v <= T(kExact)) : v <= T(kExact);
        if (exact) {
            lua_pushnumber(L_, static_cast<lua_Number>(v));
            return;
        }
        // The longest results, the int64 minimum and the uint64 maximum, take 20 characters.
        // to_chars adds no terminator, so the length is passed explicitly.
        char text[24];
        const auto result = std::to_chars(text, text + sizeof text, v);
        lua_pushlstring(L_, text, static_cast<size_t>(result.ptr - text));
    }

    // A singular field's value when `i` is -1, else the i-th element of a repeated one.
    void PushValue(const gpb::Message& m, const gpb::FieldDescriptor& field, int i, int depth) {
        const gpb::Reflection& r = *m.GetReflection();
        const gpb::FieldDescriptor* f = &field;
        const bool one = i < 0;
        switch (field.cpp_type()) {
            case gpb::FieldDescriptor::CPPTYPE_INT32:
                return lua_pushnumber(L_, one ? r.GetInt32(m, f) : r.GetRepeatedInt32(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_UINT32:
                return lua_pushnumber(L_, one ? r.GetUInt32(m, f) : r.GetRepeatedUInt32(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_INT64:
                return PushInteger64(one ? r.GetInt64(m, f) : r.GetRepeatedInt64(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_UINT64:
                return PushInteger64(one ? r.GetUInt64(m, f) : r.GetRepeatedUInt64(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_DOUBLE:
                return lua_pushnumber(L_, one ? r.GetDouble(m, f) : r.GetRepeatedDouble(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_FLOAT:
                return lua_pushnumber(L_, one ? r.GetFloat(m, f) : r.GetRepeatedFloat(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_BOOL:
                return lua_pushboolean(L_, one ? r.GetBool(m, f) : r.GetRepeatedBool(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_ENUM:
                // Enums come out as numbers, which EnumNumber accepts again, including numbers
                // that have no declared name.
                return lua_pushnumber(L_, one ? r.GetEnumValue(m, f) : r.GetRepeatedEnumValue(m, f, i));
            case gpb::FieldDescriptor::CPPTYPE_STRING: {
                // Reflection may return a reference to `scratch` instead of to the message, so it
                // has to live until lua_pushlstring has copied the bytes.
                std::string scratch;
                const std::string& s =
                    one ? r.GetStringReference(m, f, &scratch) : r.GetRepeatedStringReference(m, f, i, &scratch);
                return lua_pushlstring(L_, s.data(), s.size());
            }
            case gpb::FieldDescriptor::CPPTYPE_MESSAGE:
                return Push(one ? r.GetMessage(m, f) : r.GetRepeatedMessage(m, f, i), depth + 1);
        }
    }

    lua_State* L_;
};

PbState& StateOf(lua_State* L) { return **static_cast<PbState**>(lua_touserdata(L, lua_upvalueindex(1))); }

int Load(lua_State* L) {
    size_t length = 0;
    const char* data = luaL_checklstring(L, 1, &length);
    PbState& state = StateOf(L);
    // The text is copied into a plain array outside the lambda because the exception that holds it
    // is gone by the time it is pushed. Longer messages are cut to 1023 bytes.
    char message[1024] = "";
    // Here the lambda's 1 or 0 is a success flag, not a count of Lua results; the results are
    // pushed afterwards.
    const int loaded = CallProtected(L, "pb.load", [&] {
        try {
            state.Load(data, length);
            return 1;
        } catch (const LoadError& e) {
            std::snprintf(message, sizeof message, "%s", e.what());
            return 0;
        }
    });
    lua_pushboolean(L, loaded);
    if (loaded) return 1;
    lua_pushstring(L, message);
    return 2;
}

int Encode(lua_State* L) {
    const char* typeName = luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    PbState& state = StateOf(L);
    return CallProtected(L, "pb.encode", [&] {
        const gpb::Descriptor& type = state.FindType(typeName);
        const std::unique_ptr<gpb::Message> message = state.NewMessage(type);
        TableReader(L, state.Factory()).Fill(*message, 2, 0);
        // Required fields are checked once here so the error can list the missing ones; the
        // partial serialising call below does not check them again.
        if (!message->IsInitialized()) {
            throw std::runtime_error(type.full_name() +
                                     " is missing required fields: " + message->InitializationErrorString());
        }
        std::string bytes;
        if (!message->SerializePartialToString(&bytes)) {
            throw std::runtime_error("cannot serialise " + type.full_name());
        }
        lua_pushlstring(L, bytes.data(), bytes.size());
        return 1;
    });
}

int Decode(lua_State* L) {
    const char* typeName = luaL_checkstring(L, 1);
    size_t length = 0;
    const char* data = luaL_checklstring(L, 2, &length);
    PbState& state = StateOf(L);
    return CallProtected(L, "pb.decode", [&] {
        const gpb::Descriptor& type = state.FindType(typeName);
        const std::unique_ptr<gpb::Message> message = state.NewMessage(type);
        // The partial parse accepts data that lacks required fields, so malformed bytes and
        // missing fields get separate errors. Empty data parses to a message with nothing set.
        if (length > INT_MAX || !message->ParsePartialFromArray(data, static_cast<int>(length))) {
            throw std::runtime_error("data is not a valid " + type.full_name() + " message");
        }
        if (!message->IsInitialized()) {
            throw std::runtime_error(type.full_name() +
                                     " is missing required fields: " + message->InitializationErrorString());
        }
        // Only fields declared in the type are written. Unknown fields in the data do not reach
        // the table and are lost if it is encoded again.
        TableWriter(L).Push(*message);
        return 1;
    });
}

int Clear(lua_State* L) {
    StateOf(L).Clear();
    return 0;
}

// The __gc handler of the userdata made in luaopen_pb. The slot is null if the state was never
// created, and deleting null does nothing.
int CollectState(lua_State* L) {
    auto** slot = static_cast<PbState**>(lua_touserdata(L, 1));
    delete *slot;
    *slot = nullptr;
    return 0;
}

}  // namespace

int luaopen_pb(lua_State* L) {
    static const luaL_Reg kFunctions[] = {
        {"load", Load}, {"encode", Encode}, {"decode", Decode}, {"clear", Clear}, {nullptr, nullptr}};
    lua_newtable(L);
    // The state lives in a userdata shared by the functions as an upvalue, freed when the Lua state closes.
    auto** slot = static_cast<PbState**>(lua_newuserdata(L, sizeof(PbState*)));
    *slot = nullptr;
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CollectState);
    lua_setfield(L, -2, "__gc");
    // The finaliser is attached while the slot is still null and the state is created afterwards,
    // so a Lua error during the setup above has no PbState to leak.
    lua_setmetatable(L, -2);
    *slot = new (std::nothrow) PbState();
    // The nothrow form of new gives null on failure, which is raised here as a Lua error instead
    // of a C++ exception.
    if (*slot == nullptr) luaL_error(L, "pb: out of memory");
    for (const luaL_Reg* function = kFunctions; function->name != nullptr; ++function) {
        // Each closure takes its own copy of the userdata reference as upvalue 1, where StateOf
        // looks for it. The stack is then table, userdata, closure, so the table is at -3.
        lua_pushvalue(L, -1);
        lua_pushcclosure(L, function->func, 1);
        lua_setfield(L, -3, function->name);
    }
    // Drops the userdata from the stack and leaves the module table as the result; the closures
    // keep the userdata alive.
    lua_pop(L, 1);
    return 1;
}

}  // namespace engine::lua
