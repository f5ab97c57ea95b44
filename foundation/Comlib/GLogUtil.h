#pragma once

#include <vector>

#include "foundation/Comlib/GLog.h"

namespace Assets::Script::Com::Utils {

// The scripts' helpers over the log masks; a script list arrives as the vector of its values.
class GLogUtil {
public:
    using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;
    using LogShowType = Assets::Plugins::Scripts::Comlib::LogShowType;

    // The first level sets the output's mask and each further one is added; an empty list changes nothing.
    static void SetLogLevelByLua(LogShowType logShowType, const std::vector<LogLevel>& luaTable);
    // True as soon as one listed level passes the output's mask; false for an empty list.
    static bool HasLogLevelByLua(LogShowType logShowType, const std::vector<LogLevel>& luaTable);
};

}  // namespace Assets::Script::Com::Utils
