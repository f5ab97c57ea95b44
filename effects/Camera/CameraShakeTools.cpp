/*
 * Plays one shake at a time: `ResetTime` records the start time and rest position, and each fixed
 * step after the delay places the target at that position plus a fresh curve sample, so offsets do
 * not add up.
 */
#include "effects/Camera/CameraShakeTools.h"

#include "engine/core/Engine.h"

namespace Qy {

engine::AnimationCurve CameraShakeTools::DefaultCurve() {
    return engine::AnimationCurve({{0, 0, 0, 0},
                                   {0.13f, 0.4f, 0, 0},
                                   {0.33f, -0.33f, 0, 0},
                                   {0.5f, 0.17f, 0, 0},
                                   {0.71f, -0.12f, 0, 0},
                                   {1, 0, 0, 0}});
}

void CameraShakeTools::ResetTime() {
    if (_isShaking) return;
    _startTime = engine::Engine::Instance().Time();
    _curTime = 0;
    if (!targetTran) targetTran = GetTransform();
    _targetStartPos = targetTran->Position();
    _isShaking = true;
}

void CameraShakeTools::FixedUpdate() {
    if (!_isShaking) return;
    engine::Transform* target = targetTran.Get();
    if (!target) {
        _isShaking = false;
        return;
    }
    // With a delay and a duration of 0.5, a step 0.6 s after the start gives 0.1, hence u = 0.2.
    _curTime = engine::Engine::Instance().Time() - _startTime - delayTime;
    if (_curTime >= 0) {
        const float u = _curTime / durationTime;
        _shakePosition = {curveX.Evaluate(u) * directionStrength.x, curveY.Evaluate(u) * directionStrength.y,
                          curveZ.Evaluate(u) * directionStrength.z};
        target->SetPosition(_targetStartPos + _shakePosition);
    }
    if (_curTime >= durationTime) {
        // Replaces the sample just written, so a step landing past the end leaves no offset
        // behind.
        target->SetPosition(_targetStartPos);
        _isShaking = false;
    }
}

}  // namespace Qy
