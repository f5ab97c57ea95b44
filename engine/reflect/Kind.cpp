/*
 * Maps a Kind to a fixed name, which DescribeParam and DescribeParams use to spell out plain types
 * in signatures. Each result is a view of a string literal, so it stays valid for the whole run
 * and needs no copy.
 */
#include "engine/reflect/Kind.h"

namespace engine::reflect {

std::string_view KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "None";
        case Kind::Bool:
            return "Bool";
        case Kind::Int32:
            return "Int32";
        case Kind::Int64:
            return "Int64";
        case Kind::Float:
            return "Float";
        case Kind::Double:
            return "Double";
        case Kind::String:
            return "String";
        case Kind::Vector2:
            return "Vector2";
        case Kind::Vector3:
            return "Vector3";
        case Kind::Vector4:
            return "Vector4";
        case Kind::Quaternion:
            return "Quaternion";
        case Kind::Color:
            return "Color";
        case Kind::Rect:
            return "Rect";
        case Kind::Enum:
            return "Enum";
        case Kind::Object:
            return "Object";
        case Kind::Record:
            return "Record";
        case Kind::List:
            return "List";
        case Kind::Shared:
            return "Shared";
        case Kind::Function:
            return "Function";
    }
    // Every enumerator returns above, so this is reached only by a number cast to Kind that
    // matches none of them.
    return "?";
}

}  // namespace engine::reflect
