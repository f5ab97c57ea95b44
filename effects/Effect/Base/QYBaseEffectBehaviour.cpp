/*
 * Reads the scaled game time and replaces an exact zero.
 */
#include "effects/Effect/Base/QYBaseEffectBehaviour.h"

#include "engine/core/Application.h"

float QYBaseEffectBehaviour::GetEngineTime() {
    const float time = engine::Time::ScaledTime();
    return time == 0 ? 1e-6f : time;
}
