/*
 * Applies a list of log levels to one output, or tests the list against it, by passing single
 * levels to GLog, which holds the masks.
 */
#include "foundation/Comlib/GLogUtil.h"

namespace Assets::Script::Com::Utils {

using Assets::Plugins::Scripts::Comlib::GLog;

void GLogUtil::SetLogLevelByLua(LogShowType logShowType, const std::vector<LogLevel>& luaTable) {
    for (size_t i = 0; i < luaTable.size(); ++i) {
        // Only index 0 may replace the mask, since a later replacement would drop levels already
        // added from this list.
        if (i == 0) {
            GLog::SetLogLevel(logShowType, luaTable[i]);
        } else {
            GLog::AddLogLevel(logShowType, luaTable[i]);
        }
    }
}

bool GLogUtil::HasLogLevelByLua(LogShowType logShowType, const std::vector<LogLevel>& luaTable) {
    for (const LogLevel level : luaTable) {
        if (GLog::HasLogLevel(logShowType, level)) return true;
    }
    return false;
}

}  // namespace Assets::Script::Com::Utils
