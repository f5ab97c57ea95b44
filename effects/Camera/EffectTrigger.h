#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Qy {

// Hands its object's trigger contacts to the scripts: each callback, when set, gets the other collider.
class EffectTrigger : public engine::Component, public engine::ITriggerHandler {
public:
    using ColliderCall = std::function<void(engine::Collider*)>;

    ColliderCall onTriggerEnterLuaCall;
    ColliderCall onTriggerStayLuaCall;
    ColliderCall onTriggerExitLuaCall;

    void SetOnTriggerEnterLuaCall(ColliderCall call) { onTriggerEnterLuaCall = std::move(call); }
    // Sets the stay callback.
    void SetOnTriggerEnterStayCall(ColliderCall call) { onTriggerStayLuaCall = std::move(call); }
    void SetOnTriggerExitLuaCall(ColliderCall call) { onTriggerExitLuaCall = std::move(call); }

    void OnTriggerEnter(engine::Collider* other) override { Invoke(onTriggerEnterLuaCall, other); }
    void OnTriggerStay(engine::Collider* other) override { Invoke(onTriggerStayLuaCall, other); }
    void OnTriggerExit(engine::Collider* other) override { Invoke(onTriggerExitLuaCall, other); }

private:
    // Through a copy: a callback may replace its own slot.
    static void Invoke(const ColliderCall& slot, engine::Collider* other) {
        if (!slot) return;
        const ColliderCall call = slot;
        call(other);
    }
};

}  // namespace Qy
