#pragma once
// The border between a bound call and the scripting language that makes it. The registry describes
// methods and members; a scripting runtime implements ArgReader and ResultWriter over its own
// stack, so a call costs a few virtual calls and no copies into intermediate containers. Nothing
// here knows which language is on the other side.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/reflect/Value.h"

namespace engine::reflect {

struct TypeInfo;
struct ParamInfo;
class ScriptFunction;
class ScriptTable;
class ScriptValue;

// What a script passed, as far as choosing an overload needs to know.
enum class ArgType : uint8_t { Nil, Bool, Number, String, Table, Function, Object, Record, Other };

// "nil", "number", ... for error text.
std::string_view ArgTypeName(ArgType type);

// A callable borrowed for the length of one call; it never allocates.
template <class Signature>
class FunctionRef;

template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, A...>)
        FunctionRef(F&& f)
    noexcept  // NOLINT(google-explicit-constructor): passed in place of a lambda
        : _object(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          _call([](void* object, A... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(object), std::forward<A>(args)...);
          }) {}

    R operator()(A... args) const { return _call(_object, std::forward<A>(args)...); }

private:
    void* _object;
    R (*_call)(void*, A...);
};

// The arguments of one call, read where they lie. Index 0 is the first argument after the
// instance. A reader throws std::invalid_argument, naming the argument, when a value does not
// convert. Items of a table are read by pushing them, which gives them indices after the arguments;
// Pop drops them again.
class ArgReader {
public:
    virtual ~ArgReader() = default;

    virtual int Count() const = 0;
    virtual ArgType TypeAt(int i) const = 0;
    // The registered type of an engine object or record argument; null for anything else.
    virtual const TypeInfo* TypeInfoAt(int i) const = 0;

    virtual bool ToBool(int i) = 0;
    // Numbers are cut toward zero and clamped; numeric text is read too.
    virtual int64_t ToInt64(int i) = 0;
    virtual double ToDouble(int i) = 0;
    // Valid until the call returns; may hold zero bytes.
    virtual std::string_view ToString(int i) = 0;
    // Null for nil and for a destroyed object; throws when the object is not one of `param`'s type.
    virtual Object* ToObject(int i, const ParamInfo& param) = 0;
    // Points to an instance of `param`'s type; null for nil. A table makes a new instance holding
    // its fields.
    virtual std::shared_ptr<void> ToRecord(int i, const ParamInfo& param) = 0;
    // Null for nil.
    virtual std::shared_ptr<ScriptFunction> ToFunction(int i) = 0;
    // Null for nil; anything else that is not a table throws.
    virtual std::shared_ptr<ScriptTable> ToTable(int i) = 0;
    // Whatever the value is, held as it is (see ScriptValue.h).
    virtual ScriptValue ToScriptValue(int i) = 0;
    // `expected` and `type` say what the callee wants (Kind::None: whatever the value is).
    virtual Value ToValue(int i, Kind expected, const TypeInfo* type) = 0;
    virtual nlohmann::ordered_json ToJson(int i) = 0;

    // Tables: the length of the sequence part, and one item (1-based) pushed as a new index.
    virtual int Length(int table) = 0;
    virtual int PushItem(int table, int position) = 0;
    // Every key and value of the table, each pair at indices valid during the visit.
    virtual void ForEachEntry(int table, FunctionRef<void(int key, int value)> visit) = 0;
    // Drops the values pushed at `index` and after.
    virtual void Pop(int index) = 0;
};

// Where a call writes what it returns. Each Write pushes one value. A table is written by
// BeginTable, then for each item its value and SetItem, or for each entry its key, its value and
// SetEntry.
class ResultWriter {
public:
    virtual ~ResultWriter() = default;

    virtual void WriteNil() = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteInt64(int64_t value) = 0;
    virtual void WriteDouble(double value) = 0;
    virtual void WriteString(std::string_view text) = 0;
    // Null writes nil. `param` gives the declared type, used when the object's own type is not registered.
    virtual void WriteObject(Object* object, const ParamInfo& param) = 0;
    // `instance` points to an instance of `type` (null writes nil).
    virtual void WriteRecord(std::shared_ptr<void> instance, const TypeInfo* type) = 0;
    // A record the caller keeps (a shared pointer or a borrowed one): the instance itself. A script
    // holds it as any record it is given.
    virtual void WriteShared(std::shared_ptr<void> instance, const TypeInfo* type) {
        WriteRecord(std::move(instance), type);
    }
    virtual void WriteValue(const Value& value) = 0;
    virtual void WriteJson(const nlohmann::ordered_json& json) = 0;
    // A script function held by native code, as the function it is; nil where the writer cannot
    // reach that script (another runtime, a dead one, or a writer that is not a script's).
    virtual void WriteFunction(const std::shared_ptr<ScriptFunction>& function) {
        (void)function;
        WriteNil();
    }
    // A script table, likewise.
    virtual void WriteTable(const std::shared_ptr<ScriptTable>& table) {
        (void)table;
        WriteNil();
    }
    // Any script value. The default writes what the other calls can (nil, booleans, numbers, text,
    // objects, records, functions and tables as above) and nil for the rest.
    virtual void WriteScriptValue(const ScriptValue& value);

    virtual void BeginTable(int items, int entries) = 0;
    // Stores the value written last at `position` (1-based) of the table under it.
    virtual void SetItem(int position) = 0;
    // Stores the value written last under the key written before it.
    virtual void SetEntry() = 0;

    // The registered type of a C++ type; records of polymorphic types are written as what they are.
    virtual const TypeInfo* Find(std::type_index type) const = 0;
};

// A value of a script that native code holds (a function, a table, a userdata): its runtime keeps
// it while a holder lives. The runtime may go away first: the value then reads as dead, and
// releasing it is still safe.
class ScriptRef {
public:
    virtual ~ScriptRef() = default;

    virtual bool IsAlive() const = 0;
};

// A function of a script held by native code. Once it is dead, calls do nothing.
class ScriptFunction : public ScriptRef {
public:
    // Calls the function with the arguments `args` writes; `results` reads what it returned.
    // False when the function is dead or raised an error, which its runtime has reported.
    virtual bool Invoke(FunctionRef<void(ResultWriter&)> args, FunctionRef<void(ArgReader&)> results) = 0;
    bool Invoke(FunctionRef<void(ResultWriter&)> args) {
        return Invoke(args, [](ArgReader&) {});
    }

    // With values: the first result, or no value.
    Value Call(std::span<const Value> args = {});
};

}  // namespace engine::reflect
