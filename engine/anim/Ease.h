#pragma once

#include <cstdint>

namespace engine {

// The usual easing families, numbered as tween tables in scripts give them. Unset eases as OutQuad,
// the default of a new tween.
enum class Ease : int32_t {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

// Progress t in [0, 1] to eased progress; 0 and 1 map to themselves, elastic and back overshoot
// in between. An unknown value eases linearly.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
