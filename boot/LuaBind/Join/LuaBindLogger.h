#pragma once

#include <string_view>

#include "engine/core/Console.h"

namespace Script::LuaBind::Join {

// The Lua runtime's log lines, onto the system log.
class LuaBindLogger {
public:
    // Errors with the native stack, warnings without; asserts and plain lines are dropped; exceptions
    // and anything else become info lines.
    static void Log(std::string_view msg, std::string_view stack, engine::LogType type);
};

}  // namespace Script::LuaBind::Join
