#pragma once
// How each C++ type a member may have becomes a Value and back. Value.h includes this file, so
// Value::From and Value::As work wherever Value does.

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine::reflect {

// Script values held by native code (ScriptValue.h); their codecs are there, but for a held
// function's, below.
class ScriptValue;
class ScriptTable;
class ScriptFunction;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// Inner is the type itself for anything but an optional.
template <class T>
struct IsOptional : std::false_type {
    using Inner = T;
};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};

template <class T>
inline constexpr bool kIsMath =
    std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
    std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> || std::is_same_v<T, Rect>;

template <class T>
inline constexpr bool kIsScriptHeld =
    std::is_same_v<T, ScriptValue> || std::is_same_v<T, std::shared_ptr<ScriptTable>> ||
    std::is_same_v<T, std::shared_ptr<ScriptFunction>>;

// A struct held by value whose own members are registered: any class the other kinds leave over.
template <class T>
inline constexpr bool kIsRecord =
    std::is_class_v<T> && !kIsMath<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, Value> &&
    !IsRef<T>::value && !IsList<T>::value && !IsOptional<T>::value && !std::is_base_of_v<Object, T> &&
    !kIsScriptHeld<T> && !IsSharedPtr<T>::value;

// A registered plain class held by shared pointer: the member is the live instance (Kind::Shared).
template <class T>
inline constexpr bool kIsSharedMember = IsSharedPtr<T>::value && !kIsScriptHeld<T>;

template <class T>
inline constexpr bool kDependentFalse = false;

// Kind::None for Value itself and held script values, which may hold anything.
template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return Kind::Bool;
    } else if constexpr (std::is_integral_v<T>) {
        return sizeof(T) == 8 ? Kind::Int64 : Kind::Int32;
    } else if constexpr (std::is_same_v<T, float>) {
        return Kind::Float;
    } else if constexpr (std::is_floating_point_v<T>) {
        return Kind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Kind::String;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Kind::Vector2;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Kind::Vector3;
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return Kind::Vector4;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return Kind::Quaternion;
    } else if constexpr (std::is_same_v<T, Color>) {
        return Kind::Color;
    } else if constexpr (std::is_same_v<T, Rect>) {
        return Kind::Rect;
    } else if constexpr (std::is_enum_v<T>) {
        return Kind::Enum;
    } else if constexpr (IsRef<T>::value) {
        return Kind::Object;
    } else if constexpr (IsList<T>::value) {
        return Kind::List;
    } else if constexpr (std::is_same_v<T, Value> || kIsScriptHeld<T>) {
        return Kind::None;
    } else if constexpr (IsOptional<T>::value) {
        return KindOf<typename IsOptional<T>::Inner>();
    } else if constexpr (kIsSharedMember<T>) {
        return Kind::Shared;
    } else if constexpr (kIsRecord<T>) {
        return Kind::Record;
    } else {
        static_assert(kDependentFalse<T>, "not a type a registered member can have");
        return Kind::None;
    }
}

// True when a member's type reaches its innermost type through a shared pointer (a shared member,
// or a list or optional of them).
template <class T>
struct HoldsShared : std::false_type {};
template <class T>
requires kIsSharedMember<std::shared_ptr<T>>
struct HoldsShared<std::shared_ptr<T>> : std::true_type {
};
template <class T, class A>
struct HoldsShared<std::vector<T, A>> : HoldsShared<T> {};
template <class T>
struct HoldsShared<std::optional<T>> : HoldsShared<T> {};

// The type whose description a member points at: a list's innermost element, otherwise itself.
template <class T>
struct Innermost {
    using Type = T;
};
template <class T, class A>
struct Innermost<std::vector<T, A>> : Innermost<T> {};
template <class T>
struct Innermost<std::optional<T>> : Innermost<T> {};
template <class T>
requires kIsSharedMember<std::shared_ptr<T>>
struct Innermost<std::shared_ptr<T>> : Innermost<T> {
};

namespace detail {

// Record and enum halves that need the full descriptions; in Record.cpp and Value.cpp.
Value ReadRecord(const TypeInfo& type, const void* instance);
void WriteRecord(const Value& value, std::type_index expected, void* out);
int64_t ReadEnum(const Value& value, const TypeInfo* enumType);
const TypeInfo* GlobalTypeOf(std::type_index type);
const TypeInfo& RequireGlobalType(std::type_index type);
[[noreturn]] void ThrowConversion(const Value& from, Kind to, const TypeInfo* type = nullptr);
// A live handle's instance as `ancestor` (its type or a base of it); null when it is neither.
void* UpcastHandle(const SharedHandle& handle, const TypeInfo* ancestor);
// Vector2, Vector3 and Vector4 convert into each other as the engine's do, missing parts zero.
bool ReadVector4(const Value& value, Vector4& out);

// Truncates toward zero and clamps to T's range; NaN gives 0.
template <class T>
T SaturateCast(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (d <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(d);
}

}  // namespace detail

// `type` is the description a member recorded (an enum's, a record's, a list's innermost
// element's); null looks it up in the global registry where one is needed.
template <class T>
struct Codec {
    static Value Write(const T& x, const TypeInfo* type) {
        constexpr Kind kind = KindOf<T>();
        if constexpr (std::is_same_v<T, Value>) {
            return x;
        } else if constexpr (std::is_same_v<T, bool>) {
            return Value(kind, x);
        } else if constexpr (std::is_integral_v<T>) {
            return Value(kind, static_cast<int64_t>(x));
        } else if constexpr (std::is_floating_point_v<T>) {
            return Value(kind, static_cast<double>(x));
        } else if constexpr (std::is_same_v<T, std::string> || kIsMath<T>) {
            return Value(kind, x);
        } else if constexpr (std::is_enum_v<T>) {
            return Value(kind, static_cast<int64_t>(x), type ? type : detail::GlobalTypeOf(typeid(T)));
        } else if constexpr (IsRef<T>::value) {
            return Value(kind, Ref<Object>(x));
        } else if constexpr (IsList<T>::value) {
            using E = typename IsList<T>::Element;
            std::vector<Value> items;
            items.reserve(x.size());
            for (const E& e : x) items.push_back(Codec<E>::Write(e, type));
            return Value(kind, std::move(items));
        } else {
            static_assert(kind == Kind::Record);
            return detail::ReadRecord(type ? *type : detail::RequireGlobalType(typeid(T)), &x);
        }
    }

    static T Read(const Value& v, const TypeInfo* type) {
        constexpr Kind kind = KindOf<T>();
        if constexpr (std::is_same_v<T, Value>) {
            return v;
        } else if constexpr (std::is_same_v<T, bool>) {
            return v.ToBool();
        } else if constexpr (std::is_integral_v<T>) {
            // A fraction is cut as a C# cast cuts it; out of range clamps rather than wrapping.
            if (const double* d = v.TryGet<double>()) return detail::SaturateCast<T>(*d);
            const int64_t i = v.ToInt64();
            // 64-bit values keep their bits: an unsigned one travels as the int64 of the same bits.
            if constexpr (sizeof(T) < sizeof(int64_t)) {
                if (i > static_cast<int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
                if (i < static_cast<int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
            }
            return static_cast<T>(i);
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(v.ToDouble());
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (const std::string* s = v.TryGet<std::string>()) return *s;
            if (v.kind() == Kind::None) return {};
            detail::ThrowConversion(v, kind);
        } else if constexpr (kIsMath<T>) {
            if (const T* m = v.TryGet<T>()) return *m;
            if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>) {
                Vector4 v4;
                if (detail::ReadVector4(v, v4)) {
                    if constexpr (std::is_same_v<T, Vector2>) return Vector2(v4.x, v4.y);
                    if constexpr (std::is_same_v<T, Vector3>) return Vector3(v4.x, v4.y, v4.z);
                    if constexpr (std::is_same_v<T, Vector4>) return v4;
                }
            }
            detail::ThrowConversion(v, kind);
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(static_cast<std::underlying_type_t<T>>(detail::ReadEnum(v, type)));
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            if (v.kind() == Kind::None) return {};
            const Ref<Object>* ref = v.TryGet<Ref<Object>>();
            if (!ref) detail::ThrowConversion(v, kind, type);
            if constexpr (std::is_same_v<Target, Object>) {
                return *ref;
            } else {
                Object* object = ref->Get();
                if (!object) return {};
                auto* typed = dynamic_cast<Target*>(object);
                if (!typed) detail::ThrowConversion(v, kind, type);
                return Ref<Target>(typed);
            }
        } else if constexpr (IsList<T>::value) {
            using E = typename IsList<T>::Element;
            if (v.kind() == Kind::None) return {};
            const std::vector<Value>* items = v.TryGet<std::vector<Value>>();
            if (!items) detail::ThrowConversion(v, kind);
            T out;
            out.reserve(items->size());
            for (const Value& item : *items) out.push_back(Codec<E>::Read(item, type));
            return out;
        } else {
            static_assert(kind == Kind::Record);
            static_assert(std::is_default_constructible_v<T>, "a record type needs a default constructor");
            T out{};
            detail::WriteRecord(v, typeid(T), &out);
            return out;
        }
    }
};

// A held script function has no Value (it crosses to scripts as itself, ScriptCodec.h).
template <>
struct Codec<std::shared_ptr<ScriptFunction>> {
    static Value Write(const std::shared_ptr<ScriptFunction>&, const TypeInfo*) { return {}; }
    // Only none reads (as no function); in ScriptValue.cpp.
    static std::shared_ptr<ScriptFunction> Read(const Value& v, const TypeInfo* type);
};

// A shared member: the live instance as what it is at run time (its registered subclass, else the
// declared type); reading takes an instance of the declared type or of a registered subclass.
template <class T>
requires kIsSharedMember<std::shared_ptr<T>>
struct Codec<std::shared_ptr<T>> {
    using Plain = std::remove_cv_t<T>;
    static Value Write(const std::shared_ptr<T>& x, const TypeInfo* type) {
        if (!x) return Value();
        Plain* typed = const_cast<Plain*>(x.get());
        void* exact = typed;
        if constexpr (std::is_polymorphic_v<Plain>) {
            if (typeid(*typed) != typeid(Plain)) {
                if (const TypeInfo* runtime = detail::GlobalTypeOf(typeid(*typed))) {
                    type = runtime;
                    exact = dynamic_cast<void*>(typed);
                }
            }
        }
        if (!type) type = &detail::RequireGlobalType(typeid(Plain));
        return Value::Shared(std::shared_ptr<void>(std::const_pointer_cast<Plain>(x), exact), type);
    }
    static std::shared_ptr<T> Read(const Value& v, const TypeInfo* type) {
        if (v.kind() == Kind::None) return nullptr;
        if (!type) type = &detail::RequireGlobalType(typeid(Plain));
        const SharedHandle* handle = v.TryGet<SharedHandle>();
        void* typed = handle ? detail::UpcastHandle(*handle, type) : nullptr;
        if (!typed) detail::ThrowConversion(v, Kind::Shared, type);
        return std::shared_ptr<T>(handle->instance, static_cast<Plain*>(typed));
    }
};

// An optional member: no value is None, and None reads as no value.
template <class T>
struct Codec<std::optional<T>> {
    static Value Write(const std::optional<T>& x, const TypeInfo* type) {
        return x ? Codec<T>::Write(*x, type) : Value();
    }
    static std::optional<T> Read(const Value& v, const TypeInfo* type) {
        if (v.kind() == Kind::None) return std::nullopt;
        return Codec<T>::Read(v, type);
    }
};

template <class T>
Value Value::From(const T& x) {
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<Object, Pointee>, "only engine objects travel by pointer");
        return Value(Kind::Object, Ref<Object>(const_cast<Pointee*>(x)));
    } else {
        return Codec<T>::Write(x, nullptr);
    }
}

template <class T>
T Value::As() const {
    return Codec<std::remove_cv_t<T>>::Read(*this, nullptr);
}

}  // namespace engine::reflect
