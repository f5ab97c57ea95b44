#pragma once

#include <span>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine::reflect {
struct TypeInfo;
}

// Types by full name and calls of their methods and properties by name, through the engine's one
// type registry. Every failure (no such type or member, a call that throws) is an error line and
// gives none.
class TQPCRefUtil {
public:
    using Value = engine::reflect::Value;

    // The registry is the cache and the only source of types; null for "" and unknown names.
    static const engine::reflect::TypeInfo* TryGetType(std::string_view fullName);

    static Value InvokeStatic(std::string_view fullName, std::string_view methodName, std::span<const Value> args);
    // `object` is a live handle on an instance of the type or of a type derived from it.
    static Value Invoke(const Value& object, std::string_view fullName, std::string_view methodName,
                        std::span<const Value> args);
    static Value GetPropertyStatic(std::string_view fullName, std::string_view propertyName);
    static Value GetProperty(const Value& object, std::string_view fullName, std::string_view propertyName);
    static void SetProperty(const Value& object, std::string_view fullName, std::string_view propertyName,
                            const Value& value);
};
