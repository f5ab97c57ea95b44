/*
 * Hands each call straight to the JSON mapping.
 */
#include "publisher_sdk/TQSDK_Core/TQJsonUtil.h"

#include "publisher_sdk/TQSDK_Core/JsonImplWithJsonNodes.h"

namespace TQSDK {

// This does not go through the entity's virtual fromJson, so an override there is not run for obj.
void TQJsonUtil::JsonStringToTQEntity(std::optional<std::string_view> jsonStr, TQEntity* obj) {
    JsonImplWithJsonNodes::JsonStringToTQEntity(jsonStr, obj);
}

std::string TQJsonUtil::TQEntityToJsonString(const TQEntity* obj) {
    // The true flag keeps null members; the entity's own toJson passes false.
    return JsonImplWithJsonNodes::TQEntityToJsonString(obj, true, nullptr);
}

std::string TQJsonUtil::TQEntityToJsonStringWithoutNull(const TQEntity* obj,
                                                        const engine::reflect::TypeInfo* jsonOutAttrType) {
    return JsonImplWithJsonNodes::TQEntityToJsonString(obj, false, jsonOutAttrType);
}

}  // namespace TQSDK
