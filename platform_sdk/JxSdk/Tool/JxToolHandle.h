#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/java/AndroidJava.h"

namespace engine {
class WebRequest;
}

namespace Jx::SDK::Interface {

// Text pairs in the order they were added, as the SDK's dictionaries enumerate them.
using JxStringMap = std::vector<std::pair<std::string, std::string>>;

// Helpers of the SDK layer: Java maps, digests, time and random texts, JSON, and the signed
// POST of the test login. Main thread only.
class JxToolHandle {
public:
    using Json = nlohmann::ordered_json;
    using ReplyCallback = std::function<void(const std::string& reply)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    static constexpr const char* kPostContentType = "application/json;charset=UTF-8";
    // The test login answers within this many seconds or fails; it never holds up a frame meanwhile.
    static inline double postTimeoutSeconds = 15;

    // A new java.util.HashMap filled with "put" in the map's order; a Java error is raised.
    static engine::AndroidJavaObject DictionaryToMap(const JxStringMap& map);

    // The MD5 of the text's UTF-8 bytes as 32 upper-case hex digits.
    static std::string GetMD5WithString(std::string_view input);
    // n random decimal digits (logged as "getSomeStr:" + the digits).
    static std::string GetSomeStr(int32_t n);
    // The engine's unique device identifier.
    static std::string GetDeviceIdentifier();

    // Milliseconds since 1970-01-01 00:00 UTC, as decimal text.
    std::string GetTimeStamp() const;
    std::string ObjectToString(const Json& o) const;
    // A JSON object's text as a table; empty text gives an empty one, anything else that is not
    // an object raises Qy::FormatException.
    Json DeserializeStringToDictionary(std::string_view json) const;

    // MD5 (upper case) of "signKey=<key>&timestamp=<body.timestamp>" followed by "&k=v" for each
    // entry of body.data in key order. The signing text itself is never logged.
    std::string CreateSignStringWithKey(const std::string& signKey, const Json& postData) const;
    // Adds "sign" to the body and POSTs it as JSON on the engine's web requests, calling onReply
    // with the reply text, or onError with the failure, on the main thread in a later frame. An
    // empty address raises Qy::ArgumentException at once.
    std::shared_ptr<engine::WebRequest> Post(const std::string& signKey, const std::string& url, Json postData,
                                             ReplyCallback onReply, ErrorCallback onError) const;
};

// A login text, request or reply for a log line: JSON with the value of every key not known to be
// safe replaced by "***", any other text by its size alone. Login texts carry the player's token.
std::string JxRedactForLog(std::string_view text);

}  // namespace Jx::SDK::Interface
