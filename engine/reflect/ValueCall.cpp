/*
 * Runs registered methods and constructors on plain lists of Values. A call filters the named
 * methods by staticness, picks an overload through a ValueArgReader, then lets the type's Call
 * pull arguments from that reader and push results into a ValueResultWriter. The reader points
 * into the caller's Values, so those must outlive it; its indices from Count() on name temporary
 * items that are pushed and popped while tables are read. The writer is a stack in which an open
 * table lies beneath the value about to be stored in it. NativeFunction uses both the other way
 * round, for a callback's arguments and result.
 */
#include "engine/reflect/ValueCall.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"

namespace engine::reflect {

namespace {

// Indices are zero-based in the code but one-based in the message: index 0 is reported as argument
// #1.
[[noreturn]] void ThrowArgument(int i, std::string_view expected, const Value& got) {
    throw std::invalid_argument("argument #" + std::to_string(i + 1) + ": " + std::string(expected) +
                                " expected, got " + std::string(KindName(got.kind())));
}

nlohmann::ordered_json ToJsonValue(const Value& v) {
    switch (v.kind()) {
        case Kind::None:
            return nullptr;
        case Kind::Bool:
            return v.ToBool();
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Enum:
            return v.ToInt64();
        case Kind::Float:
        case Kind::Double:
            return v.ToDouble();
        case Kind::String:
            return *v.TryGet<std::string>();
        case Kind::List: {
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const Value& item : *v.TryGet<std::vector<Value>>()) out.push_back(ToJsonValue(item));
            return out;
        }
        case Kind::Record: {
            const RecordValue& record = **v.TryGet<std::shared_ptr<const RecordValue>>();
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            size_t index = 0;
            // The values carry no member names and are paired by position, so ForEachMember must
            // visit members in the order in which record.values was filled.
            record.type->ForEachMember([&](const MemberInfo& m) { out[m.name] = ToJsonValue(record.values[index++]); });
            return out;
        }
        default:
            return v.ToText();
    }
}

template <class Signature>
std::vector<const Signature*> Visible(const std::vector<const Signature*>& all, bool wantStatic) {
    std::vector<const Signature*> out;
    for (const Signature* s : all) {
        if (s->isStatic == wantStatic) out.push_back(s);
    }
    return out;
}

Value CallChosen(const TypeInfo& type, void* instance, std::string_view name, std::span<const Value> args,
                 bool wantStatic, const Registry* registry) {
    const std::vector<const MethodInfo*> overloads = Visible(type.FindMethods(name), wantStatic);
    ValueArgReader reader(args, registry);
    // A lone overload is called as it is, so that a bad argument is named by its conversion.
    const bool lone = overloads.size() == 1 && overloads[0]->params.size() == args.size();
    const MethodInfo* method = lone ? overloads[0] : ChooseOverload(overloads, reader);
    if (!method) {
        throw std::invalid_argument(type.fullName + "." + std::string(name) + ": no overload takes (" +
                                    DescribeArgs(reader) + ")");
    }
    ValueResultWriter writer(registry);
    type.Call(instance, *method, reader, writer);
    return writer.Result();
}

}  // namespace

ValueArgReader::ValueArgReader(std::span<const Value> args, const Registry* registry)
    : _args(args), _registry(registry ? registry : &Registry::Global()) {}

// Resolves both index ranges. With two arguments, 0 and 1 read _args, 2 is _pushed[0] and 3 is
// _pushed[1]. Any other index yields an empty Value, so an omitted argument reads like an explicit
// nil.
const Value& ValueArgReader::At(int i) const {
    if (i >= 0 && i < Count()) return _args[static_cast<size_t>(i)];
    const size_t pushed = static_cast<size_t>(i - Count());
    if (i >= Count() && pushed < _pushed.size()) return *_pushed[pushed];
    static const Value kNone;
    return kNone;
}

const std::vector<Value>& ValueArgReader::ListAt(int i) const {
    const std::vector<Value>* items = At(i).TryGet<std::vector<Value>>();
    if (!items) ThrowArgument(i, "list", At(i));
    return *items;
}

ArgType ValueArgReader::TypeAt(int i) const {
    const Value& v = At(i);
    switch (v.kind()) {
        case Kind::None:
            return ArgType::Nil;
        case Kind::Bool:
            return ArgType::Bool;
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Float:
        case Kind::Double:
        case Kind::Enum:
            return ArgType::Number;
        case Kind::String:
            return ArgType::String;
        case Kind::Object:
            // An object value whose reference is null is classed as nil, so overload choice sees
            // it like an empty value.
            return v.IsNull() ? ArgType::Nil : ArgType::Object;
        case Kind::Record:
            return ArgType::Record;
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion:
        case Kind::Color:
        case Kind::Rect:
        case Kind::List:
            return ArgType::Table;
        case Kind::Shared:
            return ArgType::Record;
        case Kind::Function:
            return ArgType::Function;
    }
    return ArgType::Other;
}

// Objects are looked up in the registry by their typeid, while records and handles carry their
// type with them. A null object has no type here.
const TypeInfo* ValueArgReader::TypeInfoAt(int i) const {
    const Value& v = At(i);
    if (const Ref<Object>* ref = v.TryGet<Ref<Object>>()) {
        const Object* object = ref->Get();
        return object ? _registry->Find(std::type_index(typeid(*object))) : nullptr;
    }
    if (const auto* record = v.TryGet<std::shared_ptr<const RecordValue>>()) return (*record)->type;
    if (const SharedHandle* handle = v.TryGet<SharedHandle>()) return handle->type;
    return nullptr;
}

bool ValueArgReader::ToBool(int i) {
    const Value& v = At(i);
    if (v.kind() != Kind::Bool) ThrowArgument(i, "boolean", v);
    return v.ToBool();
}

// Text is accepted if it is an integer from end to end: "42" and "-7" convert, while "42x", " 42",
// "+42", an empty string or a number beyond 64 bits raise the argument error.
int64_t ValueArgReader::ToInt64(int i) {
    const Value& v = At(i);
    if (const std::string* text = v.TryGet<std::string>()) {
        int64_t out = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), out);
        if (error == std::errc() && end == text->data() + text->size()) return out;
        ThrowArgument(i, "integer", v);
    }
    if (!v.IsNumber()) ThrowArgument(i, "number", v);
    return v.ToInt64();
}

double ValueArgReader::ToDouble(int i) {
    const Value& v = At(i);
    if (!v.IsNumber()) ThrowArgument(i, "number", v);
    return v.ToDouble();
}

std::string_view ValueArgReader::ToString(int i) {
    const Value& v = At(i);
    if (const std::string* text = v.TryGet<std::string>()) return *text;
    if (v.kind() == Kind::None) return {};
    // The returned view needs storage that stays put. A deque keeps its elements in place as it
    // grows, whereas a growing vector could move the strings and break views handed out earlier
    // for other arguments.
    if (v.IsNumber()) return _texts.emplace_back(v.ToText());
    ThrowArgument(i, "string", v);
}

Object* ValueArgReader::ToObject(int i, const ParamInfo& param) {
    const Value& v = At(i);
    if (v.kind() == Kind::None) return nullptr;
    const Ref<Object>* ref = v.TryGet<Ref<Object>>();
    if (!ref) ThrowArgument(i, "engine object", v);
    Object* object = ref->Get();
    const TypeInfo* type = TypeInfoAt(i);
    // A null reference passes through unchecked, as does any object when the parameter names no
    // type. An object whose own type is not found is refused, since its ancestry can't be
    // confirmed.
    if (object && param.type && !(type && type->IsSubclassOf(param.type))) {
        ThrowArgument(i, param.type->fullName, v);
    }
    return object;
}

std::shared_ptr<void> ValueArgReader::ToRecord(int i, const ParamInfo& param) {
    const Value& v = At(i);
    if (v.kind() == Kind::None) return nullptr;
    const TypeInfo* wanted = param.type ? param.type : _registry->Find(param.cppType);
    if (const SharedHandle* handle = v.TryGet<SharedHandle>()) {
        void* typed = wanted ? detail::UpcastHandle(*handle, wanted) : nullptr;
        if (!typed) ThrowArgument(i, wanted ? wanted->fullName : "record", v);
        // Shares ownership with the handle while pointing at the converted address, so the
        // caller's instance lives at least as long as the result.
        return std::shared_ptr<void>(handle->instance, typed);
    }
    const auto* record = v.TryGet<std::shared_ptr<const RecordValue>>();
    if (!record || !wanted || !(*record)->type->IsSubclassOf(wanted) || !(*record)->type->create) {
        ThrowArgument(i, wanted ? wanted->fullName : "record", v);
    }
    const TypeInfo& type = *(*record)->type;
    // Builds the full recorded type, not just the wanted base, and fills it from the snapshot.
    // Changes the callee makes land in this new instance, not in the caller's Value.
    std::shared_ptr<void> instance = type.create();
    (*record)->WriteTo(instance.get());
    // Points at the base part but owns the whole instance, so releasing the result destroys the
    // object that was created.
    return std::shared_ptr<void>(instance, type.Upcast(instance.get(), wanted));
}

std::shared_ptr<ScriptFunction> ValueArgReader::ToFunction(int i) {
    const Value& v = At(i);
    if (const auto* function = v.TryGet<std::shared_ptr<ScriptFunction>>()) return *function;
    if (v.kind() != Kind::None) ThrowArgument(i, "function", v);
    return nullptr;
}

std::shared_ptr<ScriptTable> ValueArgReader::ToTable(int i) {
    if (At(i).kind() != Kind::None) ThrowArgument(i, "table", At(i));
    return nullptr;
}

ScriptValue ValueArgReader::ToScriptValue(int i) { return Codec<ScriptValue>::Read(At(i), nullptr); }

// `expected` matters for enums alone; for other kinds the Value is returned as it is, without a
// check against `expected`.
Value ValueArgReader::ToValue(int i, Kind expected, const TypeInfo* type) {
    if (expected == Kind::Enum) return Value::Enum(detail::ReadEnum(At(i), type), type);
    return At(i);
}

nlohmann::ordered_json ValueArgReader::ToJson(int i) { return ToJsonValue(At(i)); }

int ValueArgReader::Length(int table) { return static_cast<int>(ListAt(table).size()); }

// Positions are one-based. One outside the list still pushes an empty value, so the caller has an
// index to read and Pop either way. With two arguments and nothing pushed, this returns 2.
int ValueArgReader::PushItem(int table, int position) {
    const std::vector<Value>& items = ListAt(table);
    static const Value kNone;
    const bool inside = position >= 1 && static_cast<size_t>(position) <= items.size();
    _pushed.push_back(inside ? &items[static_cast<size_t>(position - 1)] : &kNone);
    return Count() + static_cast<int>(_pushed.size()) - 1;
}

// Each visit gets a freshly pushed key and value that are dropped afterwards, so their indices
// must not be kept. With one argument and nothing pushed, each visit receives indices 1 and 2.
void ValueArgReader::ForEachEntry(int table, FunctionRef<void(int key, int value)> visit) {
    const std::vector<Value>& items = ListAt(table);
    for (size_t k = 0; k < items.size(); ++k) {
        const Value& item = items[k];
        // A list of two-item lists reads as entries (the way maps come back); anything else by position.
        const std::vector<Value>* pair = item.TryGet<std::vector<Value>>();
        const int mark = Count() + static_cast<int>(_pushed.size());
        // Decided item by item: in {{"hp", 10}, "x"} the first item gives key "hp" and value 10,
        // the second key 2 and value "x".
        if (pair && pair->size() == 2) {
            _pushed.push_back(&(*pair)[0]);
            _pushed.push_back(&(*pair)[1]);
        } else {
            // _pushed stores addresses, so the key must stay put as more are added. Pop leaves
            // _keys alone; the keys live as long as the reader.
            _pushed.push_back(&_keys.emplace_back(Value::From(static_cast<int64_t>(k + 1))));
            _pushed.push_back(&item);
        }
        visit(mark, mark + 1);
        Pop(mark);
    }
}

// Drops `index` and everything pushed after it. With two arguments, Pop(3) keeps one pushed item;
// the index of a real argument changes nothing.
void ValueArgReader::Pop(int index) {
    const int keep = index - Count();
    if (keep >= 0 && static_cast<size_t>(keep) < _pushed.size()) _pushed.resize(static_cast<size_t>(keep));
}

ValueResultWriter::ValueResultWriter(const Registry* registry) : _registry(registry ? registry : &Registry::Global()) {}

Value ValueResultWriter::Result() const {
    if (_stack.empty()) return {};
    const Slot& first = _stack.front();
    return first.isTable ? Value::List(first.items) : first.value;
}

std::vector<Value> ValueResultWriter::Results() const {
    std::vector<Value> out;
    out.reserve(_stack.size());
    for (const Slot& slot : _stack) out.push_back(slot.isTable ? Value::List(slot.items) : slot.value);
    return out;
}

// Removes the top slot and turns it into a List if it is a table, which is how a nested table
// becomes an item of the one beneath.
Value ValueResultWriter::Take() {
    if (_stack.empty()) throw std::logic_error("a table entry was stored with no value written");
    Slot slot = std::move(_stack.back());
    _stack.pop_back();
    return slot.isTable ? Value::List(std::move(slot.items)) : std::move(slot.value);
}

void ValueResultWriter::Push(Value value) {
    Slot slot;
    slot.value = std::move(value);
    _stack.push_back(std::move(slot));
}

void ValueResultWriter::WriteNil() { Push(Value()); }
void ValueResultWriter::WriteBool(bool value) { Push(Value::From(value)); }
void ValueResultWriter::WriteInt64(int64_t value) { Push(Value::From(value)); }
void ValueResultWriter::WriteDouble(double value) { Push(Value::From(value)); }
void ValueResultWriter::WriteString(std::string_view text) { Push(Value::From(text)); }
void ValueResultWriter::WriteObject(Object* object, const ParamInfo&) { Push(Value::From(object)); }

void ValueResultWriter::WriteRecord(std::shared_ptr<void> instance, const TypeInfo* type) {
    if (!instance || !type) {
        WriteNil();
        return;
    }
    Push(Value::Record(RecordValue::Read(*type, instance.get())));
}

void ValueResultWriter::WriteShared(std::shared_ptr<void> instance, const TypeInfo* type) {
    Push(Value::Shared(std::move(instance), type));
}

void ValueResultWriter::WriteValue(const Value& value) { Push(value); }
void ValueResultWriter::WriteJson(const nlohmann::ordered_json& json) { Push(Value::From(json.dump())); }

// The counts merely size the reservation; they are added because each entry takes up one list
// item.
void ValueResultWriter::BeginTable(int items, int entries) {
    Slot slot;
    slot.isTable = true;
    slot.items.reserve(static_cast<size_t>(items + entries));
    _stack.push_back(std::move(slot));
}

// The table must be open and the value written last; taking the value off brings the table back to
// the top. Position 3 on an empty table grows it to three items, the first two empty until set.
void ValueResultWriter::SetItem(int position) {
    Value value = Take();
    if (_stack.empty() || !_stack.back().isTable || position < 1) throw std::logic_error("SetItem outside a table");
    std::vector<Value>& items = _stack.back().items;
    if (items.size() < static_cast<size_t>(position)) items.resize(static_cast<size_t>(position));
    items[static_cast<size_t>(position - 1)] = std::move(value);
}

// The key must be written before the value, as they come off in reverse. Pairs are appended
// without a search for an equal key, so duplicates stay.
void ValueResultWriter::SetEntry() {
    Value value = Take();
    Value key = Take();
    if (_stack.empty() || !_stack.back().isTable) throw std::logic_error("SetEntry outside a table");
    _stack.back().items.push_back(Value::List({std::move(key), std::move(value)}));
}

const TypeInfo* ValueResultWriter::Find(std::type_index type) const { return _registry->Find(type); }

// The result is copied out inside the second lambda, while the reader is still valid. If there are
// no results, or Invoke never reads them, `first` stays empty.
Value ScriptFunction::Call(std::span<const Value> args) {
    Value first;
    Invoke(
        [&](ResultWriter& out) {
            for (const Value& arg : args) out.WriteValue(arg);
        },
        [&](ArgReader& results) {
            if (results.Count() > 0) first = results.ToValue(0, Kind::None, nullptr);
        });
    return first;
}

namespace {

class NativeFunction final : public ScriptFunction {
public:
    NativeFunction(std::function<Value(std::span<const Value>)> function, const Registry* registry)
        : _function(std::move(function)), _registry(registry) {}

    bool IsAlive() const override { return true; }

    bool Invoke(FunctionRef<void(ResultWriter&)> args, FunctionRef<void(ArgReader&)> results) override {
        ValueResultWriter written(_registry);
        args(written);
        const std::vector<Value> given = written.Results();
        const Value result = _function(given);
        // An empty result is presented as zero results rather than one nil. The reader spans the
        // local `result`, so `results` must not keep it after returning.
        ValueArgReader reader(std::span<const Value>(&result, result.kind() == Kind::None ? 0 : 1), _registry);
        results(reader);
        return true;
    }

private:
    std::function<Value(std::span<const Value>)> _function;
    const Registry* _registry;
};

}  // namespace

std::shared_ptr<ScriptFunction> MakeNativeFunction(std::function<Value(std::span<const Value> args)> function) {
    // An empty callable would throw std::bad_function_call when invoked; a null function shows the
    // absence up front.
    if (!function) return nullptr;
    return std::make_shared<NativeFunction>(std::move(function), &Registry::Global());
}

Value CallMethod(const TypeInfo& type, void* instance, std::string_view name, std::span<const Value> args,
                 const Registry* registry) {
    return CallChosen(type, instance, name, args, false, registry);
}

Value CallStatic(const TypeInfo& type, std::string_view name, std::span<const Value> args, const Registry* registry) {
    return CallChosen(type, nullptr, name, args, true, registry);
}

// Finding no fitting constructor gives null instead of the exception CallMethod throws. A type
// with no registered constructors can still be made by its factory, but just without arguments.
std::shared_ptr<void> Construct(const TypeInfo& type, std::span<const Value> args, const Registry* registry) {
    if (type.constructors.empty()) return args.empty() && type.create ? type.create() : nullptr;
    std::vector<const ConstructorInfo*> overloads;
    for (const ConstructorInfo& c : type.constructors) overloads.push_back(&c);
    ValueArgReader reader(args, registry);
    const ConstructorInfo* chosen = ChooseOverload(overloads, reader);
    return chosen ? chosen->create(*chosen, reader) : nullptr;
}

}  // namespace engine::reflect
