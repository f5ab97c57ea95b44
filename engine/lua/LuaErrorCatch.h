#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaRuntime.h"

namespace engine::lua {

// While it lives, the errors the runtime reports (message and traceback) are kept here instead of
// reaching its error hook, so native code that calls scripts on its caller's behalf can hand a
// script's failure on to that caller instead of only logging it. Catches nest; each gives the hook
// back as it found it. Main thread, scoped to the calls it guards.
class LuaErrorCatch {
public:
    explicit LuaErrorCatch(const LuaRuntime& runtime) : _core(runtime.Core()), _saved(std::move(_core->hooks.error)) {
        _core->hooks.error = [this](std::string_view message) {
            if (!_caught) _message = message;
            _caught = true;
        };
    }
    ~LuaErrorCatch() { _core->hooks.error = std::move(_saved); }
    LuaErrorCatch(const LuaErrorCatch&) = delete;
    LuaErrorCatch& operator=(const LuaErrorCatch&) = delete;

    bool Caught() const { return _caught; }
    // The first error caught; empty for none.
    const std::string& Message() const { return _message; }
    // std::runtime_error of `what` and the first error caught, when there is one; the catch is then
    // empty again.
    void ThrowIfCaught(std::string_view what) {
        if (!_caught) return;
        _caught = false;
        throw std::runtime_error(std::string(what) + ": " + std::exchange(_message, {}));
    }

private:
    std::shared_ptr<detail::LuaCore> _core;
    std::function<void(std::string_view)> _saved;
    std::string _message;
    bool _caught = false;
};

}  // namespace engine::lua
