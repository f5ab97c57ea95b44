#pragma once

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"
#include "engine/core/Math.h"

// Spins its object at a steady rate, in world or local space.
class QYRotation : public QYBaseEffectBehaviour {
public:
    bool worldSpace = false;
    // Degrees per second of game time about each axis.
    engine::Vector3 rotationValue;
    // The local rotation the object was created with.
    engine::Quaternion localRotation;

    void Awake() override;
    void Update() override;
};
