/*
 * Routes Lua log lines by type into GLog and counts errors in one function-local tally, which
 * Errors reads and ResetErrors clears for the whole process.
 */
#include "boot/LuaBind/Join/LuaBindLogger.h"

#include "foundation/Comlib/GLog.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

LuaBindLogger::ErrorTally& Tally() {
    static LuaBindLogger::ErrorTally tally;
    return tally;
}

}  // namespace

const LuaBindLogger::ErrorTally& LuaBindLogger::Errors() { return Tally(); }

void LuaBindLogger::ResetErrors() { Tally() = {}; }

void LuaBindLogger::Log(std::string_view msg, std::string_view /*stack*/, engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            // Test and increment are one step: only the error that finds count at 0 stores its
            // text, so later ones just raise the count.
            if (Tally().count++ == 0) Tally().first = msg;
            GLog::Error(msg, true);
            break;
        case engine::LogType::Warning:
            GLog::Warning(msg, false);
            break;
        case engine::LogType::Assert:
        case engine::LogType::Log:
            break;
        default:
            GLog::Info(msg, false);
            break;
    }
}

}  // namespace Script::LuaBind::Join
