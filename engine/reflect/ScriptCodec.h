/*
 * Converts arguments and results between C++ and a script, with one ScriptCodec specialization per
 * family of types chosen at compile time. Info describes the type for overload choice and text,
 * Read turns an argument into a `Stored`, Pass hands that to the parameter, and Write sends a
 * value out. InvokeScriptCall ties them together: it reads the arguments into a tuple, makes the
 * call, and writes the result while the tuple still lives. Containers, optionals and callbacks
 * build on the codecs of their inner types, so a new type becomes usable inside them once it has a
 * codec.
 */
#pragma once
// How each C++ type a method parameter, result or member may have crosses to a script through
// ArgReader and ResultWriter. Numbers, bools and text go straight through; nothing here allocates
// for them.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/Codec.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Signature.h"
#include "engine/reflect/Value.h"

namespace engine::reflect {

// Picks out maps so that they get the table codec and are kept out of kIsScriptRecord. Key and
// Mapped exist only in the specializations, so they may be named only where `value` is true.
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Mapped = V;
};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {
    using Key = K;
    using Mapped = V;
};

// Keeps std::function out of kIsScriptRecord, so that only the callback codec matches it.
template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

// Object itself counts as well, since is_base_of is true for a class and itself.
template <class T>
inline constexpr bool kIsObjectClass = std::is_class_v<T>&& std::is_base_of_v<Object, T>;

// A class crossing by handle with its registered members: a record, or a plain class such as a byte array.
template <class T>
inline constexpr bool kIsScriptRecord =
    kIsRecord<T> && !IsMap<T>::value && !IsStdFunction<T>::value && !IsSharedPtr<T>::value &&
    !std::is_same_v<T, nlohmann::ordered_json> && !std::is_same_v<T, std::string_view>;

template <class T>
struct ScriptCodec;

namespace detail {

[[noreturn]] void ThrowNullArgument(int index, const char* what);
[[noreturn]] void ThrowWrongObject(int index, const ParamInfo& param);

// Narrow types saturate: for uint8_t, 300 becomes 255 and -5 becomes 0. Eight-byte types are
// plainly cast, so -1 read as uint64_t becomes 18446744073709551615.
template <class T>
T ClampInteger(int64_t value) {
    if constexpr (sizeof(T) >= sizeof(int64_t)) {
        return static_cast<T>(value);
    } else {
        if (value > static_cast<int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        if (value < static_cast<int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        return static_cast<T>(value);
    }
}

// T is the enum, object or record class, or void for kinds that need none. `type` stays null here,
// because a type may be described before it is registered.
template <class T>
ParamInfo MakeInfo(Kind kind, ParamShape shape) {
    ParamInfo info;
    info.kind = kind;
    info.shape = shape;
    info.cppType = typeid(T);
    return info;
}

// A record as what it is when it is an instance of a registered subclass of its declared type.
// `live`: the caller keeps the instance (a shared pointer or a borrowed one), so it is written as
// itself (WriteShared) rather than as a record of its own.
template <class R>
void WriteRecordOf(ResultWriter& out, std::shared_ptr<void> instance, R* typed, const ParamInfo& param,
                   bool live = false) {
    // The null test must come before typeid, which throws std::bad_typeid when given a
    // dereferenced null pointer to a polymorphic class.
    if (!typed) {
        out.WriteNil();
        return;
    }
    const TypeInfo* type = nullptr;
    if constexpr (std::is_polymorphic_v<R>) {
        if (typeid(*typed) != typeid(R)) {
            if (const TypeInfo* exact = out.Find(typeid(*typed))) {
                // The dynamic_cast to void* gives the address of the whole object, which can
                // differ from `typed` under multiple inheritance, and the exact type's members are
                // read from that address. The aliasing constructor keeps the same owner. If the
                // exact type is not registered, both pointer and type stay those of the declared
                // class.
                instance = std::shared_ptr<void>(std::move(instance), dynamic_cast<void*>(typed));
                type = exact;
            }
        }
    }
    // `param.type` may still be null, as it is for an Info made on the spot, so the writer's own
    // lookup is the fallback.
    if (!type) type = param.type ? param.type : out.Find(typeid(R));
    if (live) {
        out.WriteShared(std::move(instance), type);
    } else {
        out.WriteRecord(std::move(instance), type);
    }
}

// A record the native side keeps; the script's handle does not own it.
template <class R>
void WriteBorrowedRecord(ResultWriter& out, R* record, const ParamInfo& param) {
    // Aliasing an empty shared_ptr gives a pointer without a control block: it can be read but
    // never deletes the record. The native side must therefore keep the record alive as long as a
    // script may use it. Const is dropped, so the handle does not carry it.
    WriteRecordOf<R>(out, std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<std::remove_cv_t<R>*>(record)),
                     const_cast<std::remove_cv_t<R>*>(record), param, true);
}

}  // namespace detail

// T is a parameter's declared type without reference and const (pointers are kept). `Stored` holds
// what was read for the length of the call, and Pass hands it to the parameter.
template <class T>
struct ScriptCodec {
    // The condition depends on T, so it fails only when this primary template is instantiated,
    // that is, when no specialization matched.
    static_assert(kDependentFalse<T>, "this type cannot cross to scripts");
};

// Moves the value out, so Pass may run only once for each Stored. The rvalue binds to T, const T&
// and T&&, but not to a non-const T& parameter.
#define VESK_SCRIPT_CODEC_PASS_BY_VALUE \
    static Stored&& Pass(Stored& s) { return std::move(s); }

// Apart from the other arithmetic types because a script's boolean is not a number.
template <>
struct ScriptCodec<bool> {
    using Stored = bool;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::Bool, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToBool(i); }
    static Stored Pass(Stored s) { return s; }
    static void Write(ResultWriter& out, bool x, const ParamInfo&) { out.WriteBool(x); }
};

template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) struct ScriptCodec<T> {
    using Stored = T;
    static ParamInfo Info() { return detail::MakeInfo<void>(KindOf<T>(), ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) {
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(in.ToDouble(i));
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            // A cast and not a clamp: a negative number keeps its bits, and Write casts back the
            // same way, so a large value survives the round trip through int64_t.
            return static_cast<T>(in.ToInt64(i));
        } else {
            return detail::ClampInteger<T>(in.ToInt64(i));
        }
    }
    static Stored Pass(Stored s) { return s; }
    static void Write(ResultWriter& out, T x, const ParamInfo& param) {
        if constexpr (std::is_floating_point_v<T>) {
            out.WriteDouble(static_cast<double>(x));
        } else if constexpr (sizeof(T) == 8) {
            // A double holds integers exactly only up to 2^53, so ids above that need text in a
            // script language whose numbers are doubles.
            if (param.asText) {
                out.WriteString(std::to_string(x));
            } else {
                out.WriteInt64(static_cast<int64_t>(x));
            }
        } else {
            out.WriteInt64(static_cast<int64_t>(x));
        }
    }
};

template <class E>
requires std::is_enum_v<E>
struct ScriptCodec<E> {
    using Stored = E;
    static ParamInfo Info() { return detail::MakeInfo<E>(Kind::Enum, ParamShape::Value); }
    // `param.type` supplies the enumerator names for the text path. A number is only clamped to
    // the underlying type, so the result need not be a declared enumerator.
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        using U = std::underlying_type_t<E>;
        // An enumerator may also be named.
        if (in.TypeAt(i) == ArgType::String)
            return static_cast<E>(static_cast<U>(in.ToValue(i, Kind::Enum, param.type).ToInt64()));
        return static_cast<E>(detail::ClampInteger<U>(in.ToInt64(i)));
    }
    static Stored Pass(Stored s) { return s; }
    static void Write(ResultWriter& out, E x, const ParamInfo&) {
        out.WriteInt64(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(x)));
    }
};

// Read makes a copy of the text, so the callee may keep or change it, unlike with the view codecs
// that follow.
template <>
struct ScriptCodec<std::string> {
    using Stored = std::string;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::String, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return std::string(in.ToString(i)); }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const std::string& x, const ParamInfo&) { out.WriteString(x); }
};

// Nothing is copied: the view points into the script's own text and ends with the call, so a
// callee that wants to keep it must copy it.
template <>
struct ScriptCodec<std::string_view> {
    using Stored = std::string_view;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::String, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToString(i); }
    static Stored Pass(Stored s) { return s; }
    static void Write(ResultWriter& out, std::string_view x, const ParamInfo&) { out.WriteString(x); }
};

// Script text always ends in a zero byte, so its view is a C string.
template <>
struct ScriptCodec<const char*> {
    using Stored = std::string_view;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::String, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToString(i); }
    // The length is lost here: text with a zero byte inside ends at that byte for the callee.
    static const char* Pass(Stored s) { return s.data(); }
    static void Write(ResultWriter& out, const char* x, const ParamInfo&) {
        // Null needs its own branch because building a string_view from a null char pointer is
        // undefined.
        if (x) {
            out.WriteString(x);
        } else {
            out.WriteNil();
        }
    }
};

template <class T>
requires kIsMath<T>
struct ScriptCodec<T> {
    using Stored = T;
    static ParamInfo Info() { return detail::MakeInfo<void>(KindOf<T>(), ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) {
        // Goes through a Value: the reader is told the wanted kind, and As<T> takes the math type
        // out of the result.
        return in.ToValue(i, KindOf<T>(), nullptr).template As<T>();
    }
    static const T& Pass(const Stored& s) { return s; }
    static void Write(ResultWriter& out, const T& x, const ParamInfo&) { out.WriteValue(Value::From(x)); }
};

template <>
struct ScriptCodec<Value> {
    using Stored = Value;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Any); }
    // Kind::None asks the reader for whatever the script passed, without a wanted type.
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToValue(i, Kind::None, nullptr); }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const Value& x, const ParamInfo&) { out.WriteValue(x); }
};

// nlohmann::ordered_json crosses as tables: include ScriptJson.h where a member or method takes it.

// Engine objects: by handle, pointer or reference (a reference must not be nil).
template <class U>
requires kIsObjectClass<U>
struct ScriptCodec<Ref<U>> {
    using Stored = Ref<U>;
    static ParamInfo Info() { return detail::MakeInfo<U>(Kind::Object, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        // The pointer codec does the type check; this only wraps what it returns, so nil and a
        // destroyed object both become a handle made from null.
        return Ref<U>(ScriptCodec<U*>::Read(in, i, param));
    }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const Ref<U>& x, const ParamInfo& param) { out.WriteObject(x.Get(), param); }
};

template <class U>
requires kIsObjectClass<std::remove_cv_t<U>>
struct ScriptCodec<U*> {
    using Plain = std::remove_cv_t<U>;
    using Stored = U*;
    static ParamInfo Info() { return detail::MakeInfo<Plain>(Kind::Object, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        Object* object = in.ToObject(i, param);
        // Nil and a destroyed object look the same here and pass as null without an error, so a
        // method taking a pointer must test it.
        if (!object) return nullptr;
        if constexpr (std::is_same_v<Plain, Object>) {
            return object;
        } else {
            // Checks the C++ class even when the parameter's type is not registered, a case that
            // ArgumentFit lets through with a score of 1.
            auto* typed = dynamic_cast<Plain*>(object);
            if (!typed) detail::ThrowWrongObject(i, param);
            return typed;
        }
    }
    static Stored Pass(Stored s) { return s; }
    static void Write(ResultWriter& out, U* x, const ParamInfo& param) {
        // Objects cross as non-const handles, so the const of a `const U*` result is dropped on
        // the way out.
        out.WriteObject(const_cast<Object*>(static_cast<const Object*>(x)), param);
    }
};

// A parameter taken by reference shares the pointer's Info and Read and adds the null check.
template <class U>
requires kIsObjectClass<U>
struct ScriptCodec<U> {
    using Stored = U*;
    static ParamInfo Info() { return ScriptCodec<U*>::Info(); }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        U* object = ScriptCodec<U*>::Read(in, i, param);
        // Pass dereferences without a test, so null has to be refused here. A destroyed object
        // ends up here too and is reported as nil.
        if (!object) detail::ThrowNullArgument(i, "an engine object");
        return object;
    }
    static U& Pass(Stored s) { return *s; }
    static void Write(ResultWriter& out, const U& x, const ParamInfo& param) {
        out.WriteObject(const_cast<U*>(&x), param);
    }
};

// Records and plain classes: a parameter taken by reference or pointer sees the script's own
// instance; one taken by value gets a copy. A result by value or shared pointer gives the script its
// own instance; one by pointer or non-const reference is borrowed, and native code keeps it alive.
template <class R>
requires kIsScriptRecord<R>
struct ScriptCodec<R> {
    using Stored = std::shared_ptr<void>;
    static ParamInfo Info() { return detail::MakeInfo<R>(Kind::Record, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        Stored record = in.ToRecord(i, param);
        // Nil becomes a default-made record, also for a parameter taken by reference; what the
        // callee writes into that one is not seen by the script. The static_assert holds for every
        // R read this way, not only when nil arrives.
        if (!record) {
            static_assert(std::is_default_constructible_v<R>, "a record passed by value needs a default constructor");
            record = std::make_shared<R>();
        }
        return record;
    }
    // A cast from void* checks nothing, so ToRecord must return the address of an R, as its
    // contract with `param` says.
    static R& Pass(const Stored& s) { return *static_cast<R*>(s.get()); }
    static void Write(ResultWriter& out, const R& x, const ParamInfo& param) {
        auto copy = std::make_shared<R>(x);
        // Taken before the call: arguments are evaluated in no fixed order, so `copy` could
        // already be moved from if get() were called in the argument list.
        R* typed = copy.get();
        detail::WriteRecordOf<R>(out, std::move(copy), typed, param);
    }
    // Chosen for a temporary result, which is moved into the script's instance instead of copied.
    static void Write(ResultWriter& out, R&& x, const ParamInfo& param) {
        auto moved = std::make_shared<R>(std::move(x));
        R* typed = moved.get();
        detail::WriteRecordOf<R>(out, std::move(moved), typed, param);
    }
};

template <class R>
requires kIsScriptRecord<std::remove_cv_t<R>>
struct ScriptCodec<R*> {
    using Plain = std::remove_cv_t<R>;
    using Stored = std::shared_ptr<void>;
    static ParamInfo Info() { return detail::MakeInfo<Plain>(Kind::Record, ParamShape::Value); }
    // Nil stays null here, unlike for a record by value. The Stored shares ownership for the
    // length of the call only, so the callee must not keep the raw pointer afterwards.
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) { return in.ToRecord(i, param); }
    static R* Pass(const Stored& s) { return static_cast<R*>(s.get()); }
    static void Write(ResultWriter& out, R* x, const ParamInfo& param) {
        detail::WriteBorrowedRecord<R>(out, x, param);
    }
};

template <class R>
requires kIsScriptRecord<std::remove_cv_t<R>>
struct ScriptCodec<std::shared_ptr<R>> {
    using Plain = std::remove_cv_t<R>;
    using Stored = std::shared_ptr<R>;
    static ParamInfo Info() { return detail::MakeInfo<Plain>(Kind::Record, ParamShape::Value); }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        std::shared_ptr<void> record = in.ToRecord(i, param);
        // Shares the control block of the script's instance, so the callee may keep the pointer
        // after the call. Nil gives a null pointer.
        return std::shared_ptr<R>(record, static_cast<R*>(record.get()));
    }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const std::shared_ptr<R>& x, const ParamInfo& param) {
        // Handles are non-const, so const is cast away. The last argument below marks the record
        // as live: script and native code then share one instance, with no copy made.
        Plain* typed = const_cast<Plain*>(x.get());
        detail::WriteRecordOf<Plain>(out, std::const_pointer_cast<Plain>(x), typed, param, true);
    }
};

// Byte arrays are binary strings.
template <>
struct ScriptCodec<std::vector<uint8_t>> {
    using Stored = std::vector<uint8_t>;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Bytes); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) {
        // The view carries its length, so zero bytes inside the string are kept, and the copy owns
        // its bytes.
        const std::string_view bytes = in.ToString(i);
        return Stored(bytes.begin(), bytes.end());
    }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const Stored& x, const ParamInfo&) {
        out.WriteString(std::string_view(reinterpret_cast<const char*>(x.data()), x.size()));
    }
};

// Bytes are left out because they have the string codec above. A list's ParamInfo describes its
// elements, with only the shape changed to List.
template <class E, class A>
requires(!std::is_same_v<E, uint8_t>) struct ScriptCodec<std::vector<E, A>> {
    using Stored = std::vector<E, A>;
    using Element = ScriptCodec<E>;
    static ParamInfo Info() {
        ParamInfo info = Element::Info();
        // For a list of lists the inner kind would be misleading, as if the elements were plain:
        // vector<vector<int>> has elements of shape List, so its kind becomes None.
        if (info.shape != ParamShape::Value) info.kind = Kind::None;
        info.shape = ParamShape::List;
        return info;
    }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        Stored out;
        // Nil reads as an empty list, which matches the score of 1 that ArgumentFit gives it.
        if (in.TypeAt(i) == ArgType::Nil) return out;
        const ParamInfo element = ElementInfo(param);
        const int n = in.Length(i);
        out.reserve(static_cast<size_t>(n));
        for (int k = 1; k <= n; ++k) {
            const int item = in.PushItem(i, k);
            auto stored = Element::Read(in, item, element);
            out.push_back(Element::Pass(stored));
            // Popped only after the item has been stored, and before the next is pushed, so a long
            // table takes up one extra index at a time.
            in.Pop(item);
        }
        return out;
    }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const Stored& x, const ParamInfo& param) {
        const ParamInfo element = ElementInfo(param);
        out.BeginTable(static_cast<int>(x.size()), 0);
        for (size_t k = 0; k < x.size(); ++k) {
            // For vector<bool> the const subscript returns a bool by value; the const reference
            // keeps that temporary alive for the Write.
            const E& item = x[k];
            Element::Write(out, item, element);
            // Vector index 0 goes to table position 1.
            out.SetItem(static_cast<int>(k) + 1);
        }
    }

private:
    // The list's own info has the List shape, so the element's is made anew. asText is passed on,
    // and so is the registered type when both name the same C++ class. Nested lists carry the
    // innermost class at each level, so the type reaches the records at the bottom.
    static ParamInfo ElementInfo(const ParamInfo& list) {
        ParamInfo element = Element::Info();
        element.asText = list.asText;
        if (element.cppType == list.cppType) element.type = list.type;
        return element;
    }
};

template <class M>
requires IsMap<M>::value struct ScriptCodec<M> {
    using Stored = M;
    using KeyCodec = ScriptCodec<typename IsMap<M>::Key>;
    using MappedCodec = ScriptCodec<typename IsMap<M>::Mapped>;
    // One ParamInfo has room for one side only, so it describes the mapped values; the key's
    // description comes from its codec.
    static ParamInfo Info() {
        ParamInfo info = MappedCodec::Info();
        if (info.shape != ParamShape::Value) info.kind = Kind::None;
        info.shape = ParamShape::Map;
        return info;
    }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        Stored out;
        if (in.TypeAt(i) == ArgType::Nil) return out;
        const ParamInfo key = KeyInfo(param), mapped = MappedInfo(param);
        in.ForEachEntry(i, [&](int k, int v) {
            auto storedKey = KeyCodec::Read(in, k, key);
            auto storedValue = MappedCodec::Read(in, v, mapped);
            // Two script keys can convert to the same C++ key, and the entry visited later then
            // wins: with uint8_t keys, 255 and 300 both become 255. The visiting order is the
            // reader's.
            out.insert_or_assign(KeyCodec::Pass(storedKey), MappedCodec::Pass(storedValue));
        });
        return out;
    }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const Stored& x, const ParamInfo& param) {
        const ParamInfo key = KeyInfo(param), mapped = MappedInfo(param);
        out.BeginTable(0, static_cast<int>(x.size()));
        for (const auto& [k, v] : x) {
            // Key, value, then SetEntry is the order ResultWriter asks for.
            KeyCodec::Write(out, k, key);
            MappedCodec::Write(out, v, mapped);
            out.SetEntry();
        }
    }

private:
    // Takes only asText from the map, because the map's `type` belongs to the mapped values.
    static ParamInfo KeyInfo(const ParamInfo& map) {
        ParamInfo key = KeyCodec::Info();
        key.asText = map.asText;
        return key;
    }
    static ParamInfo MappedInfo(const ParamInfo& map) {
        ParamInfo mapped = MappedCodec::Info();
        mapped.asText = map.asText;
        if (mapped.cppType == map.cppType) mapped.type = map.type;
        return mapped;
    }
};

template <>
struct ScriptCodec<std::shared_ptr<ScriptFunction>> {
    using Stored = std::shared_ptr<ScriptFunction>;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Function); }
    // The callee gets the handle itself and may keep it, test IsAlive or call Invoke; nil arrives
    // as null.
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToFunction(i); }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE
    static void Write(ResultWriter& out, const Stored& x, const ParamInfo&) { out.WriteFunction(x); }
};

// A result only: the two values reach a script as two results, as a native method's out parameters
// would (`local a, b = X.Get(go)`).
template <class A, class B>
struct ScriptCodec<std::pair<A, B>> {
    using Stored = std::pair<A, B>;
    // Describes the first value only. Without Read and Pass, a pair used as a parameter does not
    // compile.
    static ParamInfo Info() { return ScriptCodec<A>::Info(); }
    static void Write(ResultWriter& out, const Stored& x, const ParamInfo&) {
        // Each half is written with a fresh Info, so the caller's asText does not apply to either,
        // and a record's type is found through the writer.
        ScriptCodec<A>::Write(out, x.first, ScriptCodec<A>::Info());
        ScriptCodec<B>::Write(out, x.second, ScriptCodec<B>::Info());
    }
};

// nil is none, in both directions; anything else is read and written as T.
template <class T>
struct ScriptCodec<std::optional<T>> {
    using Inner = ScriptCodec<T>;
    using Stored = std::optional<typename Inner::Stored>;
    static ParamInfo Info() { return Inner::Info(); }
    static Stored Read(ArgReader& in, int i, const ParamInfo& param) {
        // Tested before the inner codec runs, since that may turn nil into something else: a
        // record would come back default-made instead of absent.
        if (in.TypeAt(i) == ArgType::Nil) return std::nullopt;
        return Stored(Inner::Read(in, i, param));
    }
    static std::optional<T> Pass(Stored& s) {
        // Stored wraps the inner codec's Stored, which can differ from T, so a present value still
        // has to go through the inner Pass.
        if (!s) return std::nullopt;
        return std::optional<T>(Inner::Pass(*s));
    }
    static void Write(ResultWriter& out, const std::optional<T>& x, const ParamInfo& param) {
        if (x) {
            Inner::Write(out, *x, param);
        } else {
            out.WriteNil();
        }
    }
};

// A callback: the script function behind it is called in protected mode. When it is dead, fails or
// returns nothing usable, the callback returns R's default.
template <class R, class... A>
struct ScriptCodec<std::function<R(A...)>> {
    using Stored = std::function<R(A...)>;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Function); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) {
        std::shared_ptr<ScriptFunction> function = in.ToFunction(i);
        // Nil gives an empty std::function, which throws std::bad_function_call when called, so
        // the callee has to test it first.
        if (!function) return {};
        // The lambda owns a share of the script function, so the callback may be kept after the
        // call that passed it. The arguments go on as lvalues and are written, not moved from.
        return [function = std::move(function)](A... args) -> R { return CallScript(*function, args...); };
    }
    VESK_SCRIPT_CODEC_PASS_BY_VALUE

private:
    using Result = std::remove_cvref_t<R>;

    static R CallScript(ScriptFunction& function, const std::remove_reference_t<A>&... args) {
        // The comma fold writes the arguments from left to right, which is the order the script
        // receives them in.
        auto writeArgs = [&](ResultWriter& out) {
            (ScriptCodec<std::remove_cvref_t<A>>::Write(out, args, ScriptCodec<std::remove_cvref_t<A>>::Info()), ...);
        };
        if constexpr (std::is_void_v<R>) {
            function.Invoke(writeArgs);
        } else {
            static_assert(std::is_default_constructible_v<Result>, "a callback's result needs a default value");
            // Filled inside the reader callback, because the returned values can be read only
            // there. It stays empty if the function is dead, raises an error or returns nil.
            std::optional<Result> result;
            function.Invoke(writeArgs, [&](ArgReader& results) {
                // Count is tested first so that TypeAt(0) is not asked when nothing was returned.
                // Results after the first are ignored.
                if (results.Count() == 0 || results.TypeAt(0) == ArgType::Nil) return;
                auto stored = ScriptCodec<Result>::Read(results, 0, ScriptCodec<Result>::Info());
                result.emplace(ScriptCodec<Result>::Pass(stored));
            });
            // Invoke's bool is not needed, since a failed call simply leaves `result` empty. A
            // conversion error thrown by Read is not caught in this function.
            return result ? std::move(*result) : Result{};
        }
    }
};

#undef VESK_SCRIPT_CODEC_PASS_BY_VALUE

// A parameter's codec: its declared type without reference and const, pointers kept.
template <class P>
using ParamCodec = ScriptCodec<std::remove_cvref_t<P>>;

// Parameters and results a method's number call (MethodInfo::invokeNumbers) passes as doubles.
template <class T>
inline constexpr bool kIsNumberParam = std::is_arithmetic_v<std::remove_cvref_t<T>>;

// A double as parameter type P, converted as the codecs convert what a reader gives.
template <class P>
std::remove_cvref_t<P> NumberArg(double x) {
    using T = std::remove_cvref_t<P>;
    // The branches follow the order of the arithmetic codecs, so a method gives the same answer
    // whether called through `invoke` or invokeNumbers.
    if constexpr (std::is_same_v<T, bool>) {
        return x != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(x);
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
        // Casting an out-of-range double straight to an integer is undefined, so it is brought
        // into int64_t first. From there -1 becomes 18446744073709551615, as in the codec.
        return static_cast<T>(detail::SaturateCast<int64_t>(x));
    } else {
        // Narrowed in two steps: 10000000000 fits int64_t and is then clamped to 2147483647 for a
        // 32-bit int.
        return detail::ClampInteger<T>(detail::SaturateCast<int64_t>(x));
    }
}

// A result as the double a writer would be given.
template <class R>
double NumberResult(R x) {
    using T = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<T, bool>) {
        return x ? 1 : 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(x);
    } else {
        // Goes through int64_t as Write does, so the largest uint64_t comes out as -1. Integers
        // beyond 2^53 may be rounded in the double.
        return static_cast<double>(static_cast<int64_t>(x));
    }
}

// Writes a call's result. A record returned by non-const reference or pointer is borrowed.
template <class R, class X>
void WriteScriptResult(ResultWriter& out, X&& result, const ParamInfo& info) {
    using D = std::remove_cvref_t<R>;
    // R is the call's exact return type, so its reference is still visible here. A const reference
    // does not qualify and is copied by the codec.
    if constexpr (kIsScriptRecord<D> && std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>>) {
        detail::WriteBorrowedRecord<D>(out, &result, info);
    } else {
        // Forwarding keeps a temporary an rvalue, which selects the moving Write for records.
        ScriptCodec<D>::Write(out, std::forward<X>(result), info);
    }
}

namespace detail {

// Indexes `params` without a check, so it needs at least one entry per parameter, and the caller
// must have matched the argument count beforehand.
template <class... Ps, class Call, size_t... I>
void InvokeScriptCall([[maybe_unused]] const std::vector<ParamInfo>& params, [[maybe_unused]] const ParamInfo& result,
                      [[maybe_unused]] ArgReader& in, [[maybe_unused]] ResultWriter& out, Call& call,
                      std::index_sequence<I...>) {
    // Braces read the arguments in order; what they hold lives until the call returns.
    std::tuple<typename ParamCodec<Ps>::Stored...> stored{ParamCodec<Ps>::Read(in, static_cast<int>(I), params[I])...};
    using R = decltype(call(ParamCodec<Ps>::Pass(std::get<I>(stored))...));
    // The decltype above does not run the call; it only finds the return type, as a void result
    // cannot be passed on to a writer.
    if constexpr (std::is_void_v<R>) {
        call(ParamCodec<Ps>::Pass(std::get<I>(stored))...);
    } else {
        // The result is written within the same scope as `stored`, so a returned view or reference
        // into an argument is still valid at that point.
        WriteScriptResult<R>(out, call(ParamCodec<Ps>::Pass(std::get<I>(stored))...), result);
    }
}

}  // namespace detail

// Reads arguments for parameters Ps..., calls `call` with them and writes its result, if any.
template <class... Ps, class Call>
void InvokeScriptCall(TypeList<Ps...>, const std::vector<ParamInfo>& params, const ParamInfo& result, ArgReader& in,
                      ResultWriter& out, Call&& call) {
    // Makes the index sequence that pairs each parameter type with its argument position. `call`
    // goes on as an lvalue and is invoked once.
    detail::InvokeScriptCall<Ps...>(params, result, in, out, call, std::index_sequence_for<Ps...>{});
}

}  // namespace engine::reflect
