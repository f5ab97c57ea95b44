#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher_sdk/TQSDK_Core/TQEntity.h"

namespace TQSDK {

// The entity of calls and answers, with the call model's reserved keys. A text that is not a JSON
// object is kept whole under "_result_".
class TQParam : public TQEntity {
public:
    static constexpr std::string_view KEY_ID = "_id_";          // the callback id
    static constexpr std::string_view KEY_API = "_api_";        // the api an answer belongs to
    static constexpr std::string_view KEY_KEEP = "_keep_";      // keep the callback
    static constexpr std::string_view KEY_RESULT = "_result_";  // a plain, non-JSON result text

    TQParam() = default;
    explicit TQParam(std::optional<std::string_view> str);

    // Null and "" do nothing; a text of more than one character starting with "{" is parsed as a
    // JSON object; any other text is stored under "_result_".
    void fromJson(std::optional<std::string_view> jsonStr) override;

    TQParam& putResult(std::optional<std::string> str);
    std::optional<std::string> getReslut() const { return get(KEY_RESULT); }
    template <class T>
    T getReslut(T defaultValue) const {
        return get<T>(KEY_RESULT, std::move(defaultValue));
    }
    TQParam& putResultObj(Value obj);
    Value getReslutObj() const { return getObj(KEY_RESULT); }

    template <class T>
    static T parseValue(const std::optional<std::string>& str, T defaultValue) {
        return TQEntity::parseValue<T>(str, std::move(defaultValue));
    }
    template <class T>
    static std::vector<T> parseList(std::optional<std::string_view> jsonArrStr) {
        return TQEntity::parseList<T>(jsonArrStr);
    }
    using TQEntity::listToString;
};

}  // namespace TQSDK
