#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Console.h"

namespace Script::LuaBind::Join {

// The Lua runtime's log lines, onto the system log.
class LuaBindLogger {
public:
    // Errors with the native stack, warnings without; asserts and plain lines are dropped; exceptions
    // and anything else become info lines.
    static void Log(std::string_view msg, std::string_view stack, engine::LogType type);

    // The errors logged here since the start or the last ResetErrors: how many, and the first one's
    // message with its traceback, so a host can say at its end what went wrong. Main thread.
    struct ErrorTally {
        int32_t count = 0;
        std::string first;
    };
    static const ErrorTally& Errors();
    static void ResetErrors();
};

}  // namespace Script::LuaBind::Join
