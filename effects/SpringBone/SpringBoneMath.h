#pragma once

#include <algorithm>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// The particle arithmetic the chain component and the stream job share. Plain functions of values,
// so the job can run them on its arrays anywhere.
namespace SpringBoneMath {

// The six per-particle values, in authoring order.
struct Parameters {
    float damping = 0;
    float elasticity = 0;
    float stiffness = 0;
    float inert = 0;
    float friction = 0;
    float radius = 0;
};

// The authored values scaled by their curves (only curves with keys, read at boneLength / total when
// the chain has a length), then damping to radius clamped: the first five to [0, 1], radius to >= 0.
Parameters AtDepth(const Parameters& authored, const engine::AnimationCurve* const curves[6], float boneLength,
                   float totalLength);

// Where a virtual end particle sits in its leaf's frame: the last bone's direction times `endLength`
// ((endLength, 0, 0) without a bone above the leaf), or else `endOffset` read as a direction in the
// component's frame.
engine::Vector3 EndOffset(const engine::Transform& leaf, float endLength, const engine::Vector3& endOffset,
                          const engine::Transform& component);

// The pull of one step: gravity acts only as far as the root has turned away from its start
// (`rootGravity` is the root's rotation applied to the gravity in its starting frame), the force
// always; both scaled with the character.
inline engine::Vector3 StepForce(const engine::Vector3& gravity, const engine::Vector3& rootGravity,
                                 const engine::Vector3& force, float objectScale) {
    using engine::Vector3;
    const Vector3 g = gravity.Magnitude() > 1e-5f ? gravity.Normalized() : Vector3::Zero();
    const Vector3 pull = gravity - g * std::max(Vector3::Dot(rootGravity, g), 0.0f);
    return (pull + force) * objectScale;
}

// One Verlet move of a non-root particle: the velocity it keeps, the force, and its share of the
// character's own movement on both positions. A collision in the last step adds friction once.
inline void Move(engine::Vector3& position, engine::Vector3& prePosition, bool& isCollide, float damping,
                 float friction, const engine::Vector3& force, const engine::Vector3& objectMove, float inert) {
    const engine::Vector3 velocity = position - prePosition;
    const engine::Vector3 move = objectMove * inert;
    prePosition = position + move;
    if (isCollide) {
        damping = std::min(damping + friction, 1.0f);
        isCollide = false;
    }
    position += velocity * (1 - damping) + force + move;
}

// Stiffness as the blend weight leaves it: 1 at weight 0, the particle's own at weight 1.
inline float BlendedStiffness(float stiffness, float weight) {
    return engine::Mathf::LerpUnclamped(1, stiffness, engine::Mathf::Clamp01(weight));
}

// The stiffness limit: a particle further than restLength * (1 - stiffness) * 2 from its rest point
// is brought back to that distance.
inline void LimitDeviation(engine::Vector3& position, const engine::Vector3& rest, float restLength, float stiffness) {
    const engine::Vector3 d = rest - position;
    const float len = d.Magnitude();
    const float maxLen = restLength * (1 - stiffness) * 2;
    if (len > maxLen) position += d * ((len - maxLen) / len);
}

// Back to `restLength` from the parent, along the line between them (nothing when they coincide).
inline void KeepLength(engine::Vector3& position, const engine::Vector3& parentPosition, float restLength) {
    const engine::Vector3 d = parentPosition - position;
    const float len = d.Magnitude();
    if (len > 0) position += d * ((len - restLength) / len);
}

}  // namespace SpringBoneMath
