#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace Qy {

// Member reads over a parsed JSON node for the settings and server replies. A mode (the require
// argument) says what a missing member means: "JASON_NOT_NULL" reports it, "JSON_OPTION" accepts
// it, "JSON_OPTION_NOT_ALERT" reports without the info line. A null node reads as an empty one.
// The returned nodes point into the caller's document.
class JsonUtil {
public:
    using Node = nlohmann::ordered_json;

    // Modes, compared as text; the scripts may rewrite them.
    static inline std::string jsonNotNull = "JASON_NOT_NULL";
    static inline std::string jsonOption = "JSON_OPTION";
    static inline std::string jsonOptionNotAlert = "JSON_OPTION_NOT_ALERT";

    // A value's text form: a string's value, a number's text, "True"/"False", "" for null, the
    // compact JSON of an object or array. The settings documents are read the same way.
    static std::string TextOf(const Node& value);

    // The member's text form (see TextOf); "" when missing.
    static std::string GetJsonString(const Node* node, const std::string& name, const std::string& require);
    // The member's text, Base64-decoded and read as UTF-8.
    static std::string GetJsonStringByBase64(const Node* node, const std::string& name, const std::string& require);
    static std::string GetJsonStringByArr(const Node* node, int32_t index, const std::string& tip,
                                          const std::string& require);

    static const Node* GetJsonData(const Node* node, const std::string& name, const std::string& require,
                                   const std::string& tip);
    static const Node* GetJsonDataByArr(const Node* node, const std::string& name, int32_t index,
                                        const std::string& require);
    static const Node* GetJsonDataByArrOnlyIndex(const Node* node, int32_t index, const std::string& require,
                                                 const std::string& tip);

    static int32_t TryGetInt(const Node* node, const std::string& key, int32_t defaultValue);
    static std::string TryGetString(const Node* node, const std::string& key, const std::string& defaultValue);
    // True when the member exists and is not null.
    static bool HasKey(const Node* node, const std::string& name);

    // The JSON-error report: the loss code, then the info line unless require is the no-alert mode.
    static void JsonException(const std::string& name, const Node* node, const std::string& require);
};

}  // namespace Qy
