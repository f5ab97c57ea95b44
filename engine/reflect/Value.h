#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Kind.h"

namespace engine::reflect {

struct TypeInfo;
struct RecordValue;
class Value;
class ScriptFunction;

// A live instance of a registered plain class: `instance` points to an object of exactly `type`
// (the registered type of what it is at run time), and the handle shares its ownership.
struct SharedHandle {
    std::shared_ptr<void> instance;
    const TypeInfo* type = nullptr;

    friend bool operator==(const SharedHandle& a, const SharedHandle& b) { return a.instance == b.instance; }
};

template <class T>
struct Codec;

// One member's worth of data on its way between C++ and scripts, templates, clones or the debug
// tools. Values are immutable once made; a record travels as a shared snapshot of its members.
class Value {
public:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3, Vector4,
                                 Quaternion, Color, Rect, Ref<Object>, std::shared_ptr<const RecordValue>,
                                 std::vector<Value>, SharedHandle, std::shared_ptr<ScriptFunction>>;

    Value() = default;

    // Any type a member may have (see Codec.h), plus raw pointers to engine objects and text literals.
    template <class T>
    static Value From(const T& x);
    static Value From(const char* text) { return Value(Kind::String, std::string(text)); }
    static Value From(std::string_view text) { return Value(Kind::String, std::string(text)); }
    static Value Enum(int64_t value, const TypeInfo* enumType) { return Value(Kind::Enum, value, enumType); }
    static Value List(std::vector<Value> items) { return Value(Kind::List, std::move(items)); }
    static Value Record(std::shared_ptr<const RecordValue> record);
    // `instance` points to a `type`; a null instance is no value.
    static Value Shared(std::shared_ptr<void> instance, const TypeInfo* type);
    // A null function is no value.
    static Value Function(std::shared_ptr<ScriptFunction> function);

    // The C++ value, converting leniently: numbers to any number type, bools to and from numbers,
    // enums to and from integers, null to an empty string, list or handle. Anything else throws
    // std::invalid_argument.
    template <class T>
    T As() const;

    Kind kind() const { return _kind; }
    // True for no value, for a handle whose object is gone and for an empty live handle.
    bool IsNull() const;
    // Int32, Int64, Float, Double and Enum.
    bool IsNumber() const;

    bool ToBool() const;
    int64_t ToInt64() const;
    double ToDouble() const;

    // As the runtime's scripts print it: "True", "0.8", "(1, 2.5, 0)", an enum's name, "null"; a
    // live handle and a function as their type.
    std::string ToText() const;

    // The enum's description for an enum value (may be null when made without one).
    const TypeInfo* EnumType() const { return _kind == Kind::Enum ? _type : nullptr; }

    template <class S>
    const S* TryGet() const {
        return std::get_if<S>(&_data);
    }
    const Storage& Data() const { return _data; }

    // Numbers compare by value whatever their width; vectors approximately, as the math types do;
    // handles by object, live handles by instance; records and lists member by member.
    friend bool operator==(const Value& a, const Value& b);

private:
    template <class T>
    friend struct Codec;

    Value(Kind kind, Storage data, const TypeInfo* type = nullptr) : _kind(kind), _data(std::move(data)), _type(type) {}

    Kind _kind = Kind::None;
    Storage _data;
    const TypeInfo* _type = nullptr;  // an enum value's type, for its names
};

}  // namespace engine::reflect

#include "engine/reflect/Codec.h"
