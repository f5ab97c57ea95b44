#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Format.h"

namespace Assets::Plugins::Scripts::Comlib {

enum class LogLevel : int32_t {
    None = 0,
    All = 1,
    Info = 2,
    Warning = 4,
    Error = 8,
    Except = 16,
    Lua = 32,
    LuaError = 64,
};

constexpr LogLevel operator|(LogLevel a, LogLevel b) {
    return static_cast<LogLevel>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

enum class LogShowType : int32_t {
    Editor = 0,
    WriteFile = 1,
    GameConsole = 2,
};

class CLogWiter;

// The process-wide log: one line format, three outputs (the engine console, the per-run log file,
// the in-game console callback), each with its own level mask. Any thread may log. The values
// registered with Qy::LogRedact::AddSecret are masked in every line.
class GLog {
public:
    // Messages are text; numbers and bools are turned into text only when some output takes the line.
    static void Info(std::string_view message, bool writeStack = false);
    static void Warning(std::string_view message, bool writeStack = false);
    static void Error(std::string_view message, bool writeStack = false);
    static void Except(const std::exception_ptr& ex, std::string_view message = {});
    static void Except(const std::exception& ex, std::string_view message = {});
    static void LuaPrint(std::string_view message);
    static void LuaError(std::string_view message, bool writeStack = false);
    static void LuaDefine(LogLevel logLv, std::string_view message, bool writeStack = false);

    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    static void Info(T message, bool writeStack = false);
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    static void Error(T message, bool writeStack = false);

    static void InitLog();
    static void SetLogLevel(LogShowType logShowType, LogLevel logLv);
    static void AddLogLevel(LogShowType logShowType, LogLevel logLv);
    static bool HasLogLevel(LogShowType logShowType, LogLevel logLv);
    static void SetLogEditor();
    static void SetLogGameConsole();
    static void SetLogWriteFileAll();
    static void SetLogWriteFileImportant();

    static void EndLog();
    static void ReleaseLog();

    // Set by the scripts: the current script traceback, appended to Lua-level lines with a stack.
    static std::function<std::string()> getLuaTraceback;
    // The in-game console sink; set by the Lua host when the script engine starts.
    static std::function<void(const std::string& line, LogLevel level)> attackDebugConsoleLog;
    // Other threads may be logging while these are changed: assign them through the setters, which
    // take the lock under which the log copies them.
    static void SetGetLuaTraceback(std::function<std::string()> fn);
    static void SetAttackDebugConsoleLog(std::function<void(const std::string& line, LogLevel level)> fn);

    // The text of a level in "[{0}]": its name, or the names of its bits joined by ", ".
    static std::string LevelName(LogLevel level);

private:
    // Whether some output takes a line of this level (the browser's console always does).
    static bool Takes(LogLevel level);
};

// ---- implementation details of the templated overloads

namespace detail {
template <class T>
std::string LogText(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, float>) {
        return engine::FormatFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return engine::FormatDouble(static_cast<double>(value));
    } else {
        return std::to_string(value);
    }
}
}  // namespace detail

template <class T, class>
void GLog::Info(T message, bool writeStack) {
    if (Takes(LogLevel::Info)) Info(std::string_view(detail::LogText(message)), writeStack);
}

template <class T, class>
void GLog::Error(T message, bool writeStack) {
    if (Takes(LogLevel::Error)) Error(std::string_view(detail::LogText(message)), writeStack);
}

}  // namespace Assets::Plugins::Scripts::Comlib
