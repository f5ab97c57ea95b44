/*
 * Gives static access to the entity JSON conversions. Whole entities go directly to the mapping,
 * while the list functions forward to TQEntity and so follow its rules for element types.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher_sdk/TQSDK_Core/TQEntity.h"

namespace TQSDK {

// The static front of the entity JSON mapping.
class TQJsonUtil {
public:
    static void JsonStringToTQEntity(std::optional<std::string_view> jsonStr, TQEntity* obj);
    // Null members written as JSON null.
    static std::string TQEntityToJsonString(const TQEntity* obj);
    // With the default null type, no extra mark type takes part in naming the members.
    static std::string TQEntityToJsonStringWithoutNull(const TQEntity* obj,
                                                       const engine::reflect::TypeInfo* jsonOutAttrType = nullptr);
    template <class T>
    static std::vector<T> parseList(std::optional<std::string_view> jsonArrStr) {
        // An element type TQEntity::parseList does not support fails to compile.
        return TQEntity::parseList<T>(jsonArrStr);
    }
    static std::string listToString(const engine::reflect::Value& list) { return TQEntity::listToString(list); }
    template <class T>
    static std::string listToString(const std::vector<T>& list) {
        return TQEntity::listToString(list);
    }
};

}  // namespace TQSDK
