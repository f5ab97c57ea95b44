#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"

namespace Qy {

// A member holding a registered type, as scripts and templates see it: the type's full name, none
// for no type. Setting a name the registry does not know throws.
template <class T>
engine::reflect::TypeBuilder<T>& TypeNameProperty(engine::reflect::TypeBuilder<T>& type,
                                                  engine::reflect::Registry& registry, const char* name,
                                                  const engine::reflect::TypeInfo* T::*member) {
    return type.Property(
        name,
        [member](const T& owner) {
            const engine::reflect::TypeInfo* held = owner.*member;
            return held ? std::optional<std::string>(held->fullName) : std::nullopt;
        },
        [member, &registry](T& owner, const std::optional<std::string>& typeName) {
            const engine::reflect::TypeInfo* found = typeName ? registry.Find(*typeName) : nullptr;
            if (typeName && !found) throw std::invalid_argument("no type named '" + *typeName + "'");
            owner.*member = found;
        });
}

}  // namespace Qy
