/*
 * Implements a tagged value that carries whatever a script passed, its conversion to and from the
 * reflection Value, and the writing of it back out as a result. The named factories turn null
 * handles into nil, so the reported type tells later code which accessor can be dereferenced. Both
 * the result writer and the codec rely on that: they switch on the type first and then unwrap
 * without a further check. Records keep their instance together with its registered type, and that
 * type drives casts to a base as well as copies through RecordValue.
 */
#include "engine/reflect/ScriptValue.h"

#include <stdexcept>
#include <string>

#include "engine/reflect/Record.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

ScriptValue ScriptValue::From(std::shared_ptr<ScriptTable> table) {
    // A null table becomes nil rather than an empty table alternative, so a value made here that
    // reports ArgType::Table has a table behind it.
    if (!table) return {};
    return ScriptValue(Storage(std::in_place_type<std::shared_ptr<ScriptTable>>, std::move(table)));
}

ScriptValue ScriptValue::From(std::shared_ptr<ScriptFunction> function) {
    if (!function) return {};
    return ScriptValue(Storage(std::in_place_type<std::shared_ptr<ScriptFunction>>, std::move(function)));
}

ScriptValue ScriptValue::Record(std::shared_ptr<void> instance, const TypeInfo* type, std::shared_ptr<ScriptRef> held) {
    // Both parts are required, since readers dereference the type and the instance once Type()
    // says Record. If either is null the result is nil and `held` is dropped too.
    if (!instance || !type) return {};
    return ScriptValue(Storage(std::in_place_type<RecordData>, RecordData{std::move(instance), type, std::move(held)}));
}

ScriptValue ScriptValue::Other(std::shared_ptr<ScriptRef> held) {
    if (!held) return {};
    return ScriptValue(Storage(std::in_place_type<std::shared_ptr<ScriptRef>>, std::move(held)));
}

ArgType ScriptValue::Type() const {
    if (std::holds_alternative<bool>(_data)) return ArgType::Bool;
    if (std::holds_alternative<double>(_data)) return ArgType::Number;
    if (std::holds_alternative<std::string>(_data)) return ArgType::String;
    // The reference is tested as well as the alternative: From(Object*) given null still stores a
    // Ref<Object>, and that must read as nil, as must an object destroyed since.
    if (const Ref<Object>* object = std::get_if<Ref<Object>>(&_data)) return *object ? ArgType::Object : ArgType::Nil;
    if (std::holds_alternative<RecordData>(_data)) return ArgType::Record;
    if (std::holds_alternative<std::shared_ptr<ScriptTable>>(_data)) return ArgType::Table;
    if (std::holds_alternative<std::shared_ptr<ScriptFunction>>(_data)) return ArgType::Function;
    if (std::holds_alternative<std::shared_ptr<ScriptRef>>(_data)) return ArgType::Other;
    return ArgType::Nil;
}

std::optional<bool> ScriptValue::Bool() const {
    if (const bool* b = std::get_if<bool>(&_data)) return *b;
    return std::nullopt;
}

std::optional<double> ScriptValue::Number() const {
    if (const double* d = std::get_if<double>(&_data)) return *d;
    return std::nullopt;
}

// The pointer leads into this value's own storage, so it is good only until the value is assigned
// or destroyed.
const std::string* ScriptValue::String() const { return std::get_if<std::string>(&_data); }

Object* ScriptValue::GetObject() const {
    const Ref<Object>* ref = std::get_if<Ref<Object>>(&_data);
    return ref ? ref->Get() : nullptr;
}

std::shared_ptr<ScriptTable> ScriptValue::Table() const {
    const auto* table = std::get_if<std::shared_ptr<ScriptTable>>(&_data);
    return table ? *table : nullptr;
}

std::shared_ptr<ScriptFunction> ScriptValue::Function() const {
    const auto* function = std::get_if<std::shared_ptr<ScriptFunction>>(&_data);
    return function ? *function : nullptr;
}

const std::shared_ptr<void>& ScriptValue::RecordInstance() const {
    // The function returns a reference, so the empty case needs an object that outlives the call.
    // Otherwise the reference is to the instance stored in this value and lasts no longer than it
    // does.
    static const std::shared_ptr<void> kNone;
    const RecordData* record = std::get_if<RecordData>(&_data);
    return record ? record->instance : kNone;
}

const TypeInfo* ScriptValue::RecordType() const {
    const RecordData* record = std::get_if<RecordData>(&_data);
    return record ? record->type : nullptr;
}

void* ScriptValue::RecordAs(std::type_index type) const {
    const RecordData* record = std::get_if<RecordData>(&_data);
    if (!record) return nullptr;
    // Walks from the record's own type towards its bases. For a record of type B whose base is A,
    // asking for A fails on B, matches on the second step and upcasts from B to A. The cast starts
    // at record->type, not t, because that is the type the instance pointer refers to. A type
    // outside the chain gives null.
    for (const TypeInfo* t = record->type; t; t = t->base) {
        if (t->cppType == type) return record->type->Upcast(record->instance.get(), t);
    }
    return nullptr;
}

// The pointer is borrowed: this value keeps its share of the reference, and a caller that needs it
// for longer must keep a ScriptValue alive.
ScriptRef* ScriptValue::Held() const {
    if (const RecordData* record = std::get_if<RecordData>(&_data)) return record->held.get();
    if (const auto* table = std::get_if<std::shared_ptr<ScriptTable>>(&_data)) return table->get();
    if (const auto* function = std::get_if<std::shared_ptr<ScriptFunction>>(&_data)) return function->get();
    if (const auto* other = std::get_if<std::shared_ptr<ScriptRef>>(&_data)) return other->get();
    return nullptr;
}

void ResultWriter::WriteScriptValue(const ScriptValue& value) {
    // Type() has already picked the alternative, so the optionals and the string pointer below are
    // dereferenced unchecked. A new case must keep to the accessor that matches its type.
    switch (value.Type()) {
        case ArgType::Nil:
            WriteNil();
            return;
        case ArgType::Bool:
            WriteBool(*value.Bool());
            return;
        case ArgType::Number:
            WriteDouble(*value.Number());
            return;
        case ArgType::String:
            WriteString(*value.String());
            return;
        case ArgType::Object:
            // A bare ScriptValue has no declared parameter type to pass on, hence the default
            // ParamInfo.
            WriteObject(value.GetObject(), ParamInfo{});
            return;
        case ArgType::Record:
            WriteRecord(value.RecordInstance(), value.RecordType());
            return;
        case ArgType::Table:
            WriteTable(value.Table());
            return;
        case ArgType::Function:
            WriteFunction(value.Function());
            return;
        case ArgType::Other:
            // An Other value has only its script reference, with no native content to write, so
            // here it comes out as nil.
            WriteNil();
            return;
    }
    WriteNil();
}

Value Codec<ScriptValue>::Write(const ScriptValue& x, const TypeInfo*) {
    switch (x.Type()) {
        case ArgType::Bool:
            return Value::From(*x.Bool());
        case ArgType::Number:
            return Value::From(*x.Number());
        case ArgType::String:
            return Value::From(*x.String());
        case ArgType::Object:
            return Value::From(x.GetObject());
        case ArgType::Record:
            // The fields are read into a RecordValue, so the script's own userdata does not travel
            // with the result.
            return Value::Record(RecordValue::Read(*x.RecordType(), x.RecordInstance().get()));
        // Nil, tables, functions and other held values all end here as an empty Value. Nothing is
        // thrown, unlike in Read below, so the loss is silent.
        default:
            return {};
    }
}

ScriptValue Codec<ScriptValue>::Read(const Value& v, const TypeInfo*) {
    switch (v.kind()) {
        case Kind::None:
            return {};
        case Kind::Bool:
            return ScriptValue::From(v.ToBool());
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Float:
        case Kind::Double:
        case Kind::Enum:
            // Every numeric kind, enums included, becomes a double. An enum of 2 reads as the
            // number 2.0 and would be written back as a double, and an Int64 beyond 2^53 can lose
            // its low digits.
            return ScriptValue::From(v.ToDouble());
        case Kind::String:
            return ScriptValue::From(*v.TryGet<std::string>());
        case Kind::Object:
            return ScriptValue::From(v.TryGet<Ref<Object>>()->Get());
        case Kind::Record: {
            const RecordValue& record = **v.TryGet<std::shared_ptr<const RecordValue>>();
            // Without a create function there is no instance to fill, so the break leads to the
            // throw below instead of giving nil.
            if (!record.type->create) break;
            std::shared_ptr<void> instance = record.type->create();
            record.WriteTo(instance.get());
            // The new instance belongs to this value alone and has no `held`, so Held() returns
            // null for it and later changes do not reach the source Value.
            return ScriptValue::Record(std::move(instance), record.type);
        }
        default:
            break;
    }
    throw std::invalid_argument("a " + std::string(KindName(v.kind())) + " value cannot be held as a script value");
}

std::shared_ptr<ScriptTable> Codec<std::shared_ptr<ScriptTable>>::Read(const Value& v, const TypeInfo*) {
    // An empty Value is what Write gives for any table, so it must be accepted here: a table sent
    // through a Value comes back as null, and only a real value of another kind throws.
    if (v.kind() != Kind::None) {
        throw std::invalid_argument("a " + std::string(KindName(v.kind())) + " value is not a script table");
    }
    return nullptr;
}

std::shared_ptr<ScriptFunction> Codec<std::shared_ptr<ScriptFunction>>::Read(const Value& v, const TypeInfo*) {
    // Same rule as for tables: none reads as a null function, anything else throws with the name
    // of the offending kind.
    if (v.kind() != Kind::None) {
        throw std::invalid_argument("a " + std::string(KindName(v.kind())) + " value is not a script function");
    }
    return nullptr;
}

}  // namespace engine::reflect
