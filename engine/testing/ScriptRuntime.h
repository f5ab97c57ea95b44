#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"

namespace engine::testing {

// A Lua runtime over the given registry whose reported script errors (message and traceback)
// are collected in `errors`, so a test can assert that none happened. Both must outlive it.
inline std::unique_ptr<lua::LuaRuntime> NewScriptRuntime(reflect::Registry& registry,
                                                         std::vector<std::string>& errors) {
    lua::LuaRuntimeOptions options;
    options.registry = &registry;
    options.hooks.error = [&errors](std::string_view message) { errors.emplace_back(message); };
    return std::make_unique<lua::LuaRuntime>(std::move(options));
}

}  // namespace engine::testing
