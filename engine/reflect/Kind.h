#pragma once

#include <cstdint>
#include <string_view>

namespace engine::reflect {

// What a member or a value holds. Every integer width travels as one 64-bit number and both
// float widths as a double; the kind keeps the declared width so text and writes stay exact.
enum class Kind : uint8_t {
    None,
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Enum,
    Object,
    Record,
    List,
    // A live handle on an instance held by shared pointer: never a snapshot (see SharedHandle).
    Shared,
    // A callable (a script's function, or a native one made by MakeNativeFunction).
    Function,
};

// "Int32", "Vector3", ... for error text and the debug tools.
std::string_view KindName(Kind kind);

}  // namespace engine::reflect
