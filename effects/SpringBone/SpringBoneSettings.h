#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/SpringBone/SpringBoneMath.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// What a chain component and the stream job author alike: the top bone, the six per-particle values
// with their per-depth curves, the end particle, the pulls, the exclusions and the freeze axis.
struct SpringBoneSettings {
    enum class FreezeAxis : int32_t { None = 0, X = 1, Y = 2, Z = 3 };

    engine::Ref<engine::Transform> m_Root;
    float m_Damping = 0.1f;
    float m_Elasticity = 0.1f;
    float m_Stiffness = 0.1f;
    float m_Inert = 0;
    float m_Friction = 0;
    float m_Radius = 0;
    // Per-depth multipliers of the six values above; a curve without keys leaves its value.
    engine::AnimationCurve m_DampingDistrib;
    engine::AnimationCurve m_ElasticityDistrib;
    engine::AnimationCurve m_StiffnessDistrib;
    engine::AnimationCurve m_InertDistrib;
    engine::AnimationCurve m_FrictionDistrib;
    engine::AnimationCurve m_RadiusDistrib;
    float m_EndLength = 0;
    engine::Vector3 m_EndOffset;
    engine::Vector3 m_Gravity;
    engine::Vector3 m_Force;
    std::vector<engine::Ref<engine::Transform>> m_Exclusions;
    FreezeAxis m_FreezeAxis = FreezeAxis::None;

    // The six values at `boneLength` along a chain `totalLength` long.
    SpringBoneMath::Parameters ParametersAt(float boneLength, float totalLength) const {
        const engine::AnimationCurve* const curves[6] = {&m_DampingDistrib, &m_ElasticityDistrib, &m_StiffnessDistrib,
                                                         &m_InertDistrib,   &m_FrictionDistrib,   &m_RadiusDistrib};
        return SpringBoneMath::AtDepth({m_Damping, m_Elasticity, m_Stiffness, m_Inert, m_Friction, m_Radius}, curves,
                                       boneLength, totalLength);
    }
    bool Excluded(const engine::Transform* t) const {
        return std::any_of(m_Exclusions.begin(), m_Exclusions.end(), [t](const auto& e) { return e == t; });
    }
    bool HasEndParticle() const { return m_EndLength > 0 || !(m_EndOffset == engine::Vector3::Zero()); }
};
