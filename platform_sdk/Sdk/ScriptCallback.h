#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Qy {

// A script function taking one text, as the bridge holds it. Until the Lua runtime exists this is a
// plain callable; the Lua binding will make one from a Lua function reference, passing the
// reference's release as `release`, so the classes that hold callbacks do not change.
// Move-only, like the reference it stands for: the holder releases it (Dispose, or when replaced or
// destroyed). Main thread only.
class ScriptCallback {
public:
    using Function = std::function<void(const std::string&)>;

    ScriptCallback() = default;
    ScriptCallback(std::nullptr_t) {}
    explicit ScriptCallback(Function call, std::function<void()> release = {});
    ScriptCallback(ScriptCallback&& other) noexcept = default;
    ScriptCallback& operator=(ScriptCallback&& other) noexcept;
    ScriptCallback(const ScriptCallback&) = delete;
    ScriptCallback& operator=(const ScriptCallback&) = delete;
    ~ScriptCallback() { Dispose(); }

    bool IsNull() const { return _slot == nullptr; }
    explicit operator bool() const { return _slot != nullptr; }

    // Calls the function; nothing for a null callback. The function may release its own holder.
    void Call(const std::string& text) const;
    // Releases the script function once; the callback is null from then on.
    void Dispose() noexcept;

private:
    struct Slot {
        Function call;
        std::function<void()> release;
    };
    std::shared_ptr<Slot> _slot;
};

}  // namespace Qy
