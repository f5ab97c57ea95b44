#pragma once

#include <memory>
#include <optional>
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

// A test's own registry and runtime, with the calls script tests make. Derive from it after the
// fixture's world, so the runtime goes before the engine it may use.
class ScriptFixture {
protected:
    // After the test has registered its types.
    void StartRuntime() { runtime = NewScriptRuntime(registry, errors); }
    bool Run(std::string_view code) { return runtime->DoString(code, "=test"); }
    template <class T>
    std::optional<T> Global(std::string_view name) {
        return runtime->GetTable("_G").Get<T>(name);
    }
    std::string AllErrors() const {
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        return all;
    }

    reflect::Registry registry;
    std::vector<std::string> errors;
    std::unique_ptr<lua::LuaRuntime> runtime;
};

}  // namespace engine::testing
