#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TQSDK {

class TQUtil {
public:
    // Starts every line the engine side logs.
    static constexpr std::string_view LOG_PREFIX = "tqsdk-vesk: ";

    // Shows a short native message ("toast" {"content"}; "" for none). Needs no answer.
    static void Toast(const std::optional<std::string>& msg);
    // The engine console's ordinary and error lines, after the prefix.
    static void Log(std::string_view str);
    static void LogError(std::string_view str);
};

}  // namespace TQSDK
