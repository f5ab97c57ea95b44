#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"

namespace engine {

// How a JSON value names an engine object for a member of object kind (`wanted` is the member's
// object type, may be null). Throws std::invalid_argument when it names nothing that can be found.
using JsonObjectLookup =
    std::function<Ref<Object>(const nlohmann::ordered_json& json, const reflect::TypeInfo* wanted)>;

// A JSON value as the Value a member of that kind takes, for TypeInfo::Set to convert the rest of
// the way: numbers, bools and strings as they are; Vector2/3/4, Quaternion and Rect as arrays
// ([x, y, z]) or objects ({"x": 1}); Color as [r, g, b(, a)], {"r": 1}, or "#RRGGBB(AA)"; enums by
// name or number; records as objects of their members, members left out keeping their defaults;
// lists as arrays; objects through `lookup`; null as no value. Throws std::invalid_argument when
// the JSON does not fit the member.
reflect::Value JsonToValue(const nlohmann::ordered_json& json, const reflect::MemberInfo& member,
                           const JsonObjectLookup& lookup);
reflect::Value JsonToValue(const nlohmann::ordered_json& json, reflect::Kind kind, const reflect::TypeInfo* valueType,
                           reflect::Kind elementKind, const JsonObjectLookup& lookup);

}  // namespace engine
