#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine::reflect {
struct TypeInfo;
}

namespace TQSDK {

class TQEntity;

// The JSON mapping of entities: a JSON object into an entity's registered members (its
// properties, matched ignoring case and by their key marks) and its two maps, and an entity back
// into JSON; typed lists from JSON arrays and lists as JSON arrays. Failures never reach the
// caller: what cannot be set or has no JSON form is logged on the engine console and skipped.
// Nesting is bounded (kMaxDepth): a deeper text is refused whole, a deeper entity written empty.
class JsonImplWithJsonNodes {
public:
    using Value = engine::reflect::Value;
    using TypeInfo = engine::reflect::TypeInfo;

    static constexpr int kMaxDepth = 64;

    // A null text, one of at most one character, or one whose root is not an object does nothing.
    static void JsonStringToTQEntity(std::optional<std::string_view> jsonStr, TQEntity* obj);
    static void JSONObjectToTQEntity(const nlohmann::ordered_json& node, TQEntity* obj);
    // Compact text; invalid UTF-8 in a value is replaced, never thrown.
    static std::string TQEntityToJsonString(const TQEntity* obj, bool withNull, const TypeInfo* jsonOutAttrType);
    // An empty object for a null entity.
    static nlohmann::ordered_json TQEntityToJSONObject(const TQEntity* obj, bool withNull,
                                                       const TypeInfo* jsonOutAttrType);
    // A list of `elementKind` values (Kind::Shared: new entities of `elementType`); empty when the
    // text is not a JSON array.
    static Value parseList(std::optional<std::string_view> jsonArrStr, engine::reflect::Kind elementKind,
                           const TypeInfo* elementType);
    // "[]" for none or a value that is not a list.
    static std::string listToString(const Value& list);
    // An ordinary line on the engine console.
    static void LogErr(std::string_view text);
};

}  // namespace TQSDK
