/*
 * Turns elapsed time into eased loop progress and hands it to the value type's Apply. Advance
 * waits out the delay, calls Start so that Begin reads the start value once, then maps the time to
 * a loop and a progress within it until the loops run out and Finish sets the end. Kill with
 * `complete` takes the same Start and Finish path early.
 */
#include "engine/anim/Tween.h"

#include <cmath>

namespace engine {

Tween& Tween::SetTarget(const Object* target) {
    _targetKey = target;
    _hasObjectTarget = target != nullptr;
    _targetObject = Ref<Object>(const_cast<Object*>(target));
    return *this;
}

Tween& Tween::SetTargetKey(const void* key) {
    _targetKey = key;
    // Drops the tie to an earlier object target, whose death would otherwise still end the tween.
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

Tween& Tween::SetEase(AnimationCurve curve) {
    _easeCurve = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int32_t loops, LoopType type) {
    // Leaves either -1 or a count of at least 1, so later code can tell endless from counted by
    // sign.
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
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
    Start();
    // With a delay of 1, a duration of 2 and 6 seconds elapsed this is 2.5: loop 2, halfway
    // through. A zero duration gives infinity, which finishes any counted tween at once.
    const float loopsPlayed = _duration > 0 ? (_elapsed - _delay) / _duration : INFINITY;
    if (_loops > 0 && loopsPlayed >= static_cast<float>(_loops)) {
        Finish();
        return false;
    }
    if (_loops < 0 && _duration <= 0) {
        // An endless tween of no time has no loop to be in: it sits at its end.
        ApplyLoop(0, 1);
    } else {
        const float loop = std::floor(loopsPlayed);
        ApplyLoop(static_cast<int32_t>(loop), loopsPlayed - loop);
    }
    if (_onUpdate) _onUpdate();
    return true;
}

void Tween::Start() {
    if (_started) return;
    _started = true;
    Begin(_relative);
}

void Tween::ApplyLoop(int32_t loop, float progress) {
    // Odd loops run backwards. With two loops Finish asks for loop 1 at progress 1, which becomes
    // 0, so the tween ends back at its start.
    if (_loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
    float eased;
    // A curve without keys falls back to _ease, as front() and back() need at least one key.
    if (_easeCurve && _easeCurve->Length() > 0) {
        const float first = _easeCurve->Keys().front().time, last = _easeCurve->Keys().back().time;
        eased = _easeCurve->Evaluate(first + (last - first) * progress);
    } else {
        eased = EvaluateEase(_ease, progress);
    }
    Apply(eased, _loopType == LoopType::Incremental ? loop : 0);
}

void Tween::Finish() {
    // Cleared before the callbacks run, so a Kill from inside one returns at once instead of
    // finishing again.
    _active = false;
    _complete = true;
    ApplyLoop(_loops > 0 ? _loops - 1 : 0, 1);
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
    // A tween killed during its delay hasn't read its start yet, and Finish needs the values Begin
    // sets.
    Start();
    Finish();
}

}  // namespace engine
