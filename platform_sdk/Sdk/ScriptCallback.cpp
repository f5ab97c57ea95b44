#include "platform_sdk/Sdk/ScriptCallback.h"

#include <utility>

namespace Qy {

ScriptCallback::ScriptCallback(Function call, std::function<void()> release) {
    if (call) _slot = std::make_shared<Slot>(Slot{std::move(call), std::move(release)});
}

ScriptCallback& ScriptCallback::operator=(ScriptCallback&& other) noexcept {
    if (this != &other) {
        Dispose();
        _slot = std::move(other._slot);
    }
    return *this;
}

void ScriptCallback::Call(const std::string& text) const {
    // The slot is kept for the call: the function may unregister, and so release, itself.
    const std::shared_ptr<Slot> slot = _slot;
    if (slot && slot->call) slot->call(text);
}

void ScriptCallback::Dispose() noexcept {
    std::shared_ptr<Slot> slot = std::move(_slot);
    if (!slot) return;
    std::function<void()> release = std::move(slot->release);
    if (release) {
        try {
            release();
        } catch (...) {
            // Releasing a script reference has no caller to tell; the reference is gone either way.
        }
    }
}

}  // namespace Qy
