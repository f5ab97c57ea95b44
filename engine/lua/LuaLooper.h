#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine::lua {

class LuaRuntime;

namespace detail {
struct LuaCore;
}

// Drives the scripts' per-frame work: each frame it calls the global functions Update(deltaTime,
// unscaledDeltaTime), LateUpdate() and FixedUpdate(fixedDeltaTime), when the scripts define them,
// in the engine's passes of those names; errors are reported and the frame goes on. It hosts the
// routines scripts start (engine.StartCoroutine) unless the runtime has another host. A looper
// whose runtime was disposed does nothing.
class LuaLooper : public Component {
public:
    void SetRuntime(LuaRuntime& runtime);
    bool HasRuntime() const;

    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ClaimRoutines();

    std::shared_ptr<detail::LuaCore> _core;
};

}  // namespace engine::lua
