/*
 * Logs each request made of an animator before checking for a controller, so refused calls show up
 * in the log too. Trigger state changes only when a controller is set, and events go straight to
 * the owner's message handlers without being logged.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"

namespace engine {

void Animator::Record(AnimatorCall call) {
    // Room is made before adding, so the 257th call pushes out the first.
    if (_calls.size() == kMaxRecordedCalls) _calls.pop_front();
    _calls.push_back(std::move(call));
}

bool Animator::HasController(const char* what) const {
    if (_controller) return true;
    Console::Warning(std::string("Animator ") + Name() + ": " + what + " without an animator controller does nothing");
    return false;
}

void Animator::SetSpeed(float speed) {
    _speed = speed;
    // Normalized time is recorded as 0 here, not the field's default of minus infinity, which
    // matters when whole calls are compared.
    Record({AnimatorCall::Kind::SetSpeed, {}, -1, 0, speed});
}

void Animator::Play(const std::string& stateName, int32_t layer, float normalizedTime) {
    Record({AnimatorCall::Kind::Play, stateName, layer, normalizedTime, 0});
    HasController("Play");
}

void Animator::SetTrigger(const std::string& name) {
    Record({AnimatorCall::Kind::SetTrigger, name});
    if (HasController("SetTrigger")) _triggers.insert(name);
}

void Animator::ResetTrigger(const std::string& name) {
    Record({AnimatorCall::Kind::ResetTrigger, name});
    if (!HasController("ResetTrigger")) return;
    if (const auto it = _triggers.find(name); it != _triggers.end()) _triggers.erase(it);
}

int32_t Animator::FireEvent(const std::string& functionName, const std::string& parameter) {
    // Returns 0 silently; only a playing animator reports a missing receiver.
    if (!IsActiveAndEnabled() || !_controller) return 0;
    GameObject* owner = GetGameObject();
    const int32_t handled = owner->SendMessage(functionName, parameter);
    if (handled == 0) {
        Console::Error("AnimationEvent '" + functionName + "' on " + owner->Name() + " has no receiver");
    }
    return handled;
}

}  // namespace engine
