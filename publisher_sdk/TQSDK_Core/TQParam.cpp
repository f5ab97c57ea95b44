#include "publisher_sdk/TQSDK_Core/TQParam.h"

#include "publisher_sdk/TQSDK_Core/JsonImplWithJsonNodes.h"

namespace TQSDK {

TQParam::TQParam(std::optional<std::string_view> str) { fromJson(str); }

void TQParam::fromJson(std::optional<std::string_view> jsonStr) {
    if (!jsonStr || jsonStr->empty()) return;
    if (jsonStr->size() > 1 && jsonStr->front() == '{') {
        JsonImplWithJsonNodes::JsonStringToTQEntity(jsonStr, this);
    } else {
        putResult(std::string(*jsonStr));
    }
}

TQParam& TQParam::putResult(std::optional<std::string> str) {
    put(KEY_RESULT, std::move(str));
    return *this;
}

TQParam& TQParam::putResultObj(Value obj) {
    putObj(KEY_RESULT, std::move(obj));
    return *this;
}

}  // namespace TQSDK
