#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine::reflect {

// A registered struct held by value, as a snapshot: its type and one value per member, in the
// order TypeInfo::ForEachMember visits them (base members first).
struct RecordValue {
    const TypeInfo* type = nullptr;
    std::vector<Value> values;

    // Reads every member of `instance`, which points to a `type`.
    static std::shared_ptr<const RecordValue> Read(const TypeInfo& type, const void* instance);
    // Writes every writable member into `instance`, which points to a `type`; read-only members are
    // left as they are. Throws std::invalid_argument when the values do not match the type's members.
    void WriteTo(void* instance) const;

    // The value of the named member; null when the type has no such member.
    const Value* Find(std::string_view member) const;
};

}  // namespace engine::reflect
