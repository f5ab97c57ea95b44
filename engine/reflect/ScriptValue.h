#pragma once
// Script values native code holds: a script table, and a value of any kind at all, for members and
// parameters that take whatever a script gives (data items, drag data, delegate arguments). A
// runtime gives each back to its scripts as itself: a table, function or userdata compares equal
// to the one the script passed. Holding costs one reference in the runtime, never a copy of a
// table. Once the runtime is gone every read is empty and every call does nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ScriptCodec.h"

namespace engine::reflect {

// Any value of a script: nil, a boolean, a number, text, an engine object, a record, a table, a
// function, or something native code only keeps and gives back (a thread, another library's
// userdata). Copies share what they hold.
class ScriptValue {
public:
    ScriptValue() = default;

    static ScriptValue From(bool value) { return ScriptValue(Storage(std::in_place_type<bool>, value)); }
    template <class N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) static ScriptValue From(N number) {
        return ScriptValue(Storage(std::in_place_type<double>, static_cast<double>(number)));
    }
    static ScriptValue From(std::string text) {
        return ScriptValue(Storage(std::in_place_type<std::string>, std::move(text)));
    }
    static ScriptValue From(std::string_view text) { return From(std::string(text)); }
    static ScriptValue From(const char* text) { return From(std::string(text)); }
    static ScriptValue From(Object* object) { return ScriptValue(Storage(std::in_place_type<Ref<Object>>, object)); }
    static ScriptValue From(std::shared_ptr<ScriptTable> table);
    static ScriptValue From(std::shared_ptr<ScriptFunction> function);
    // `instance` points to a `type`; `held` is the script's own userdata of it, when it came from one.
    static ScriptValue Record(std::shared_ptr<void> instance, const TypeInfo* type,
                              std::shared_ptr<ScriptRef> held = nullptr);
    static ScriptValue Other(std::shared_ptr<ScriptRef> held);

    // Nil for nil and for an engine object since destroyed.
    ArgType Type() const;
    bool IsNil() const { return Type() == ArgType::Nil; }

    // Each gives the value when it is of that type, else none or null.
    std::optional<bool> Bool() const;
    std::optional<double> Number() const;
    const std::string* String() const;
    Object* GetObject() const;
    std::shared_ptr<ScriptTable> Table() const;
    std::shared_ptr<ScriptFunction> Function() const;
    // An engine object or record as T: null when the value is neither, or not a T.
    template <class T>
    T* As() const {
        if constexpr (std::is_base_of_v<Object, T>) {
            return dynamic_cast<T*>(GetObject());
        } else {
            return static_cast<T*>(RecordAs(typeid(T)));
        }
    }
    // A record's instance and registered type; null for anything else.
    const std::shared_ptr<void>& RecordInstance() const;
    const TypeInfo* RecordType() const;

    // What the script holds for a table, function, record or other value (null for the rest and
    // for a record made by native code): a runtime pushes this back when it is its own.
    ScriptRef* Held() const;

private:
    struct RecordData {
        std::shared_ptr<void> instance;
        const TypeInfo* type = nullptr;
        std::shared_ptr<ScriptRef> held;
    };
    using Storage =
        std::variant<std::monostate, bool, double, std::string, Ref<Object>, RecordData, std::shared_ptr<ScriptTable>,
                     std::shared_ptr<ScriptFunction>, std::shared_ptr<ScriptRef>>;

    explicit ScriptValue(Storage data) : _data(std::move(data)) {}
    void* RecordAs(std::type_index type) const;

    Storage _data;
};

// A script table held by native code. Reads are raw: no metamethod runs.
class ScriptTable : public ScriptRef {
public:
    // Nil when the key is missing or the table dead.
    virtual ScriptValue Get(std::string_view key) const = 0;
    virtual ScriptValue Get(int64_t key) const = 0;
    // The sequence part: its length (0 when dead) and its items 1..Length().
    virtual int Length() const = 0;
    virtual std::vector<ScriptValue> Items() const = 0;
    // Calls the function under `name` with the table as its first argument, then what `args`
    // writes; `results` reads what it returned. False without calling anything when the table is
    // dead or the field holds no function; false too when the call raised (its runtime reports it).
    virtual bool InvokeMethod(std::string_view name, FunctionRef<void(ResultWriter&)> args,
                              FunctionRef<void(ArgReader&)> results) = 0;

    // Arguments are anything a bound method takes; results are dropped.
    template <class... A>
    bool CallMethod(std::string_view name, const A&... args);
    // The first result as R; none when nothing ran, the call failed, or it returned nil.
    template <class R, class... A>
    std::optional<R> CallMethodFor(std::string_view name, const A&... args);

    // The function under `key`; null when there is none.
    std::shared_ptr<ScriptFunction> GetFunction(std::string_view key) const { return Get(key).Function(); }
};

template <>
struct ScriptCodec<ScriptValue> {
    using Stored = ScriptValue;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Script); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToScriptValue(i); }
    static Stored&& Pass(Stored& s) { return std::move(s); }
    static void Write(ResultWriter& out, const ScriptValue& x, const ParamInfo&) { out.WriteScriptValue(x); }
};

template <>
struct ScriptCodec<std::shared_ptr<ScriptTable>> {
    using Stored = std::shared_ptr<ScriptTable>;
    static ParamInfo Info() { return detail::MakeInfo<void>(Kind::None, ParamShape::Table); }
    static Stored Read(ArgReader& in, int i, const ParamInfo&) { return in.ToTable(i); }
    static Stored&& Pass(Stored& s) { return std::move(s); }
    static void Write(ResultWriter& out, const Stored& x, const ParamInfo&) { out.WriteTable(x); }
};

// As Values (templates, clones, the debug tools): nil, booleans, numbers, text, objects and records
// convert both ways; tables, functions and other held values have no Value and read as none.
template <>
struct Codec<ScriptValue> {
    static Value Write(const ScriptValue& x, const TypeInfo* type);
    static ScriptValue Read(const Value& v, const TypeInfo* type);
};

template <>
struct Codec<std::shared_ptr<ScriptTable>> {
    static Value Write(const std::shared_ptr<ScriptTable>&, const TypeInfo*) { return {}; }
    // Only none reads (as no table).
    static std::shared_ptr<ScriptTable> Read(const Value& v, const TypeInfo* type);
};

namespace detail {

template <class A>
void WriteScriptArg(ResultWriter& out, const A& arg) {
    // Text literals cross as C strings.
    using D = std::decay_t<const A&>;
    ScriptCodec<D>::Write(out, arg, ScriptCodec<D>::Info());
}

// Reads the first of a call's results as R into `out`; nil leaves it empty.
template <class R>
void ReadFirstResult(ArgReader& results, std::optional<R>& out) {
    if (results.Count() == 0 || results.TypeAt(0) == ArgType::Nil) return;
    auto stored = ScriptCodec<R>::Read(results, 0, ScriptCodec<R>::Info());
    out.emplace(ScriptCodec<R>::Pass(stored));
}

}  // namespace detail

template <class... A>
bool ScriptTable::CallMethod(std::string_view name, const A&... args) {
    return InvokeMethod(
        name, [&](ResultWriter& out) { (detail::WriteScriptArg(out, args), ...); }, [](ArgReader&) {});
}

template <class R, class... A>
std::optional<R> ScriptTable::CallMethodFor(std::string_view name, const A&... args) {
    std::optional<R> result;
    const bool ok = InvokeMethod(
        name, [&](ResultWriter& out) { (detail::WriteScriptArg(out, args), ...); },
        [&](ArgReader& results) { detail::ReadFirstResult(results, result); });
    if (!ok) result.reset();
    return result;
}

// Calls a held script function with anything a bound method takes; false when it is dead or failed.
template <class... A>
bool CallFunction(ScriptFunction& function, const A&... args) {
    return function.Invoke([&](ResultWriter& out) { (detail::WriteScriptArg(out, args), ...); });
}

// The first result as R; none when the function is dead, failed, or returned nil.
template <class R, class... A>
std::optional<R> CallFunctionFor(ScriptFunction& function, const A&... args) {
    std::optional<R> result;
    const bool ok = function.Invoke([&](ResultWriter& out) { (detail::WriteScriptArg(out, args), ...); },
                                    [&](ArgReader& results) { detail::ReadFirstResult(results, result); });
    if (!ok) result.reset();
    return result;
}

}  // namespace engine::reflect
