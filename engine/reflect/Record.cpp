/*
 * Copies a registered struct's members into a list of Values and back. The values carry no names:
 * position is the only link to a member, so Read, WriteTo and Find all rely on ForEachMember
 * visiting in the same order. `type` is a borrowed pointer that must be set before WriteTo or Find
 * runs.
 */
#include "engine/reflect/Record.h"

#include <stdexcept>
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

std::shared_ptr<const RecordValue> RecordValue::Read(const TypeInfo& type, const void* instance) {
    auto record = std::make_shared<RecordValue>();
    record->type = &type;
    type.ForEachMember([&](const MemberInfo& member) { record->values.push_back(type.Get(instance, member)); });
    return record;
}

void RecordValue::WriteTo(void* instance) const {
    // A record made for another shape of the type is refused before anything is written.
    if (const size_t count = type->MemberCount(); count != values.size()) {
        throw std::invalid_argument(type->fullName + " record has " + std::to_string(values.size()) + " values for " +
                                    std::to_string(count) + " members");
    }
    size_t index = 0;
    type->ForEachMember([&](const MemberInfo& member) {
        // The index moves on for read-only members too; otherwise every value after one would land
        // in the wrong member.
        const Value& value = values[index++];
        if (!member.readOnly) type->Set(instance, member, value);
    });
}

const Value* RecordValue::Find(std::string_view member) const {
    const Value* found = nullptr;
    size_t index = 0;
    type->ForEachMember([&](const MemberInfo& m) {
        // The visit cannot be stopped early, so `!found` keeps the first match. The bounds check
        // turns a missing value into null.
        if (!found && m.name == member && index < values.size()) found = &values[index];
        ++index;
    });
    return found;
}

namespace detail {

Value ReadRecord(const TypeInfo& type, const void* instance) {
    return Value::Record(RecordValue::Read(type, instance));
}

void WriteRecord(const Value& value, std::type_index expected, void* out) {
    const auto* record = value.TryGet<std::shared_ptr<const RecordValue>>();
    // The type must be exactly the expected one: a subclass's record is refused, as its values
    // follow another member list.
    if (!record || !*record || (*record)->type->cppType != expected) {
        ThrowConversion(value, Kind::Record, GlobalTypeOf(expected));
    }
    (*record)->WriteTo(out);
}

}  // namespace detail

}  // namespace engine::reflect
