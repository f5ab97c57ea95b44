/*
 * Copies the list value by value, so the caller gets a vector of its own to keep or change.
 */
#include "boot/LuaBind/Join/LuaDataUtil.h"

#include "engine/core/Console.h"

namespace Script::LuaBind::Join {

std::vector<engine::reflect::Value> LuaDataUtil::changePlayableBinding(const std::vector<engine::reflect::Value>& eu) {
    try {
        return std::vector<engine::reflect::Value>(eu.begin(), eu.end());
    } catch (const std::exception& e) {
        engine::Console::Error(e.what());
        throw;
    }
}

}  // namespace Script::LuaBind::Join
