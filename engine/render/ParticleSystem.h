#pragma once

#include "engine/core/Component.h"

namespace engine {

// A curve that is a constant, or scaled by a multiplier; enough for the effects that drive
// particle modules from code.
struct MinMaxCurve {
    enum class Mode { Constant, Curve };
    Mode mode = Mode::Constant;
    float constant = 0;
    float curveMultiplier = 1;
    static MinMaxCurve Constant(float value) { return {Mode::Constant, value, 1}; }
};

// The headless particle system: its modules' settings are kept and read back; nothing is simulated.
class ParticleSystem : public Component {
public:
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve z;
        // As engines define it: the constant in constant mode, the curve's multiplier otherwise.
        float zMultiplier() const { return z.mode == MinMaxCurve::Mode::Constant ? z.constant : z.curveMultiplier; }
    };

    RotationOverLifetimeModule& rotationOverLifetime() { return _rotationOverLifetime; }

private:
    RotationOverLifetimeModule _rotationOverLifetime;
};

}  // namespace engine
