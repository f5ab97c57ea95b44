#include "boot/LuaBind/Join/LuaBindLogger.h"

#include "foundation/Comlib/GLog.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;

void LuaBindLogger::Log(std::string_view msg, std::string_view /*stack*/, engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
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
