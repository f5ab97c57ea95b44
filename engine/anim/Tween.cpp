#include "engine/anim/Tween.h"

namespace engine {

Tween& Tween::SetTarget(const Object* target) {
    _targetKey = target;
    _hasObjectTarget = target != nullptr;
    _targetObject = Ref<Object>(const_cast<Object*>(target));
    return *this;
}

Tween& Tween::SetTargetKey(const void* key) {
    _targetKey = key;
    _hasObjectTarget = false;
    _targetObject = nullptr;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = seconds < 0 ? 0 : seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

bool Tween::Advance(float dt) {
    if (!_active) return false;
    if (TargetGone()) {
        _active = false;
        return false;
    }
    _elapsed += dt;
    if (_elapsed < _delay) return true;
    if (!_started) {
        _started = true;
        Begin();
    }
    const float progress = _duration > 0 ? (_elapsed - _delay) / _duration : 1;
    if (progress >= 1) {
        Finish();
        return false;
    }
    Apply(EvaluateEase(_ease, progress));
    if (_onUpdate) _onUpdate();
    return true;
}

void Tween::Finish() {
    _active = false;
    _complete = true;
    ApplyEnd();
    if (_onUpdate) _onUpdate();
    // Moved out first: the callback may start a new tween that reuses captured state.
    const std::function<void()> done = std::move(_onComplete);
    _onComplete = nullptr;
    if (done) done();
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    if (!complete || TargetGone()) {
        _active = false;
        return;
    }
    if (!_started) {
        _started = true;
        Begin();
    }
    Finish();
}

}  // namespace engine
