#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Qy {

// Shakes a transform along three curves on the fixed clock: `ResetTime` starts a shake that waits
// `delayTime`, moves the target by curve(u) × strength for `durationTime` (u from 0 to 1) and puts it
// back where it started. A shake under way ignores `ResetTime`; a target destroyed meanwhile ends it.
class CameraShakeTools : public engine::Component {
public:
    // For the scripts and scenes; not read here.
    int32_t shakeId = 0;
    int32_t priority = 1;
    float delayTime = 0.5f;
    float durationTime = 0.5f;
    engine::Vector3 directionStrength{1, 1, 1};
    // Its own transform when unset at the start of a shake.
    engine::Ref<engine::Transform> targetTran;
    engine::AnimationCurve curveX = DefaultCurve();
    engine::AnimationCurve curveY = DefaultCurve();
    engine::AnimationCurve curveZ = DefaultCurve();
    // For the scripts and scenes; not read here.
    bool isPhoneShake = false;
    float phoneShakeDelay = 0;
    float phoneShakeDuration = 0.1f;

    bool IsShaking() const { return _isShaking; }

    void ResetTime();
    void FixedUpdate() override;

    // Six keys with flat tangents: a swing that dies away, from 0 at u = 0 to 0 at u = 1.
    static engine::AnimationCurve DefaultCurve();

private:
    bool _isShaking = false;
    engine::Vector3 _targetStartPos;
    float _curTime = 0;
    engine::Vector3 _shakePosition;
    float _startTime = 0;
};

}  // namespace Qy
