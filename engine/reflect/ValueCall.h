#pragma once
// Calls of registered methods and constructors with Values, for native callers that have no script
// stack (the debug tools, bridges taking names): the same overload choice and conversions scripts
// get, over a list of Values.

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ScriptCall.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

class Registry;

// Arguments read from Values. A record value becomes a new instance holding its members; a live
// handle is passed as itself (a parameter by reference, pointer or shared pointer sees the caller's
// instance); a function value is the callable of a callback parameter. Values hold no tables.
class ValueArgReader final : public ArgReader {
public:
    explicit ValueArgReader(std::span<const Value> args, const Registry* registry = nullptr);

    int Count() const override { return static_cast<int>(_args.size()); }
    ArgType TypeAt(int i) const override;
    const TypeInfo* TypeInfoAt(int i) const override;
    bool ToBool(int i) override;
    int64_t ToInt64(int i) override;
    double ToDouble(int i) override;
    std::string_view ToString(int i) override;
    Object* ToObject(int i, const ParamInfo& param) override;
    std::shared_ptr<void> ToRecord(int i, const ParamInfo& param) override;
    std::shared_ptr<ScriptFunction> ToFunction(int i) override;
    std::shared_ptr<ScriptTable> ToTable(int i) override;
    ScriptValue ToScriptValue(int i) override;
    Value ToValue(int i, Kind expected, const TypeInfo* type) override;
    nlohmann::ordered_json ToJson(int i) override;
    int Length(int table) override;
    int PushItem(int table, int position) override;
    void ForEachEntry(int table, FunctionRef<void(int key, int value)> visit) override;
    void Pop(int index) override;

private:
    const Value& At(int i) const;
    const std::vector<Value>& ListAt(int i) const;

    std::span<const Value> _args;
    const Registry* _registry;
    std::vector<const Value*> _pushed;  // indices from Count() on
    std::deque<Value> _keys;            // list positions handed out as entry keys
    std::deque<std::string> _texts;     // numbers read as text
};

// Collects what a call writes as one Value: tables become lists (a map's entries are two-item
// lists of key and value), JSON its text, a record a snapshot of its members, and a record the
// callee keeps (a shared pointer or pointer result) a live handle on it.
class ValueResultWriter final : public ResultWriter {
public:
    explicit ValueResultWriter(const Registry* registry = nullptr);

    // The first value written; no value when nothing was.
    Value Result() const;
    // Every value written at the top level, in order.
    std::vector<Value> Results() const;

    void WriteNil() override;
    void WriteBool(bool value) override;
    void WriteInt64(int64_t value) override;
    void WriteDouble(double value) override;
    void WriteString(std::string_view text) override;
    void WriteObject(Object* object, const ParamInfo& param) override;
    void WriteRecord(std::shared_ptr<void> instance, const TypeInfo* type) override;
    void WriteShared(std::shared_ptr<void> instance, const TypeInfo* type) override;
    void WriteValue(const Value& value) override;
    void WriteJson(const nlohmann::ordered_json& json) override;
    void BeginTable(int items, int entries) override;
    void SetItem(int position) override;
    void SetEntry() override;
    const TypeInfo* Find(std::type_index type) const override;

private:
    struct Slot {
        Value value;
        bool isTable = false;
        std::vector<Value> items;
    };
    void Push(Value value);
    Value Take();

    const Registry* _registry;
    std::vector<Slot> _stack;
};

// A native callable as a function value, for callback parameters of CallMethod, CallStatic and
// Construct: it is given the callback's arguments as Values (records the caller keeps as live
// handles) and its result is read as the callback's.
std::shared_ptr<ScriptFunction> MakeNativeFunction(std::function<Value(std::span<const Value> args)> function);

// Calls the method of that name on `instance` (an instance of `type`), choosing among its
// overloads by the arguments. Throws std::invalid_argument when no overload fits. `registry`
// (default: the global one) finds the types of objects and records.
Value CallMethod(const TypeInfo& type, void* instance, std::string_view name, std::span<const Value> args,
                 const Registry* registry = nullptr);
Value CallStatic(const TypeInfo& type, std::string_view name, std::span<const Value> args,
                 const Registry* registry = nullptr);
// A new instance of `type` from the constructor the arguments fit (with no arguments, also its
// default factory); null when the type has none that fits.
std::shared_ptr<void> Construct(const TypeInfo& type, std::span<const Value> args, const Registry* registry = nullptr);

}  // namespace engine::reflect
