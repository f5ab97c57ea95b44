#pragma once

#include <vector>

#include "engine/reflect/Value.h"

namespace Script::LuaBind::Join {

// Engine animation data the scripts cannot hold as it is.
class LuaDataUtil {
public:
    // A new list holding the given playable bindings of an animation sequence; a failure is written
    // to the engine console and raised again.
    static std::vector<engine::reflect::Value> changePlayableBinding(const std::vector<engine::reflect::Value>& eu);
};

}  // namespace Script::LuaBind::Join
