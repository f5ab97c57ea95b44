#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Value.h"

namespace Script::LuaBind::Join {

// What the scripts call on the host.
class LuaUtil {
public:
    // The scripts have loaded: 0.1 s later the host caches the functions it calls.
    static void LuaRequireComplete();
    // The script function of that dotted name with the arguments, and its results; none when the
    // function is missing or there is no client.
    static std::optional<std::vector<engine::reflect::Value>> DoFun(const std::string& funName,
                                                                    const std::vector<engine::reflect::Value>& args);
    static void LuaRelogin();
    // Loading screen, the preload again, then the pool cleared of all but kept bundles and a new runtime.
    static void ReLogin();
    // 0.1 s later: loading screen, the preload again, then a new runtime.
    static void LuaReload();
};

}  // namespace Script::LuaBind::Join
