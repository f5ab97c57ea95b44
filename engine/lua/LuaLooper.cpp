/*
 * Forwards the engine's passes to script functions through the core it shares with the runtime.
 * SetRuntime has to come first: until then, and once the core is disposed, each pass returns at
 * once.
 */
#include "engine/lua/LuaLooper.h"

#include "engine/core/Engine.h"
#include "engine/lua/LuaRuntime.h"

namespace engine::lua {

void LuaLooper::SetRuntime(LuaRuntime& runtime) {
    _core = runtime.Core();
    // OnEnable may have run before there was a core to claim, so an enabled looper claims here.
    if (IsActiveAndEnabled()) ClaimRoutines();
}

bool LuaLooper::HasRuntime() const { return _core && _core->Alive(); }

void LuaLooper::ClaimRoutines() {
    // The first claim stays; a later looper does not displace it.
    if (HasRuntime() && !_core->routineHost) _core->routineHost = this;
}

void LuaLooper::OnEnable() { ClaimRoutines(); }

void LuaLooper::FixedUpdate() {
    if (!HasRuntime()) return;
    const double dt = Engine::Instance().FixedDeltaTime();
    detail::CallPath(*_core, "FixedUpdate", [dt](detail::LuaResultWriter& out) { out.WriteDouble(dt); });
}

void LuaLooper::Update() {
    if (!HasRuntime()) return;
    const Engine& engine = Engine::Instance();
    const double dt = engine.DeltaTime();
    const double unscaled = engine.UnscaledDeltaTime();
    detail::CallPath(*_core, "Update", [dt, unscaled](detail::LuaResultWriter& out) {
        out.WriteDouble(dt);
        out.WriteDouble(unscaled);
    });
}

void LuaLooper::LateUpdate() {
    if (!HasRuntime()) return;
    detail::CallPath(*_core, "LateUpdate", [](detail::LuaResultWriter&) {});
}

void LuaLooper::OnDestroy() {
    // Another looper may be the host, and must remain so.
    if (_core && _core->routineHost == this) _core->routineHost = nullptr;
    _core.reset();
}

}  // namespace engine::lua
