#pragma once

#include <cstdint>
#include <vector>

#include "effects/SpringBone/SpringBoneColliderBase.h"
#include "effects/SpringBone/SpringBoneSettings.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// Secondary motion of a hierarchy (hair, cloth, a tail): every transform from `m_Root` down is a
// particle of a Verlet chain. Before animation the bones go back to their rest pose; after it the
// particles follow the animated pose with some lag, spring back to it, collide and are written back
// as bone rotations and positions.
class SpringBone : public engine::Component, public SpringBoneSettings {
public:
    enum class UpdateMode : int32_t { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

    struct Particle {
        engine::Ref<engine::Transform> m_Transform;  // none for a virtual end particle
        int32_t m_ParentIndex = -1;
        float m_Damping = 0;
        float m_Elasticity = 0;
        float m_Stiffness = 0;
        float m_Inert = 0;
        float m_Friction = 0;
        float m_Radius = 0;
        float m_BoneLength = 0;  // from the root along the chain
        bool m_isCollide = false;
        engine::Vector3 m_Position;
        engine::Vector3 m_PrevPosition;
        engine::Vector3 m_EndOffset;  // a virtual end particle's place in its parent bone's frame
        engine::Vector3 m_InitLocalPosition;
        engine::Quaternion m_InitLocalRotation;
    };

    // Steps per second; <= 0 steps once a frame.
    float m_UpdateRate = 60;
    UpdateMode m_UpdateMode = UpdateMode::Normal;
    std::vector<engine::Ref<SpringBoneColliderBase>> m_Colliders;
    std::vector<engine::Ref<SpringBoneColliderBase>> m_EnvColliders;
    bool m_DistantDisable = false;
    // None: the main camera; with neither, the chain counts as near.
    engine::Ref<engine::Transform> m_ReferenceObject;
    float m_DistanceToObject = 20;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Weight 0 puts the bones back in their rest pose at once; leaving 0 starts from the current bones.
    void SetWeight(float w);
    float GetWeight() const { return m_Weight; }
    // Gravity's starting frame and every particle's six values again, after authoring changes.
    void UpdateParameters();
    // Builds the particles again from the hierarchy, after authoring changes.
    void SetupParticles();
    // One frame of simulation after animation, `dt` seconds long.
    void UpdateSpringBones(float dt);

    const std::vector<Particle>& Particles() const { return m_Particles; }
    // Step time carried to the next frame.
    float AccumulatedTime() const { return m_Time; }

private:
    // A bone's animated pose this frame, and its current world rotation and matrix as the write-back
    // turns and moves bones (the transforms walk the hierarchy for each world value; this does not).
    struct BonePose {
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
        engine::Vector3 localScale;
        engine::Quaternion rotation;
        engine::Matrix4x4 world;
    };

    void AppendParticles(engine::Transform* b, int32_t parentIndex, float boneLength);
    void InitTransforms();
    void ResetParticlesPosition();
    void PreUpdate();
    void CheckDistance();
    void ReadPoses();
    void UpdateParticles1();
    void UpdateParticles2();
    void SkipUpdateParticles();
    void ApplyParticlesToTransforms();
    // Rest length and rest point of particle `i`, its parent's simulated position standing in for
    // the parent bone's.
    float RestLength(size_t i) const;
    engine::Vector3 RestPosition(size_t i) const;
    bool Collide(engine::Vector3& position, float radius) const;

    engine::Vector3 m_LocalGravity;
    engine::Vector3 m_ObjectMove;
    engine::Vector3 m_ObjectPrevPosition;
    float m_BoneTotalLength = 0;
    float m_ObjectScale = 1;
    float m_Time = 0;
    float m_Weight = 1;
    bool m_DistantDisabled = false;
    std::vector<Particle> m_Particles;
    std::vector<BonePose> m_Poses;  // one per particle; end particles leave theirs unused
    engine::Matrix4x4 m_RootParentWorld;
    engine::Quaternion m_RootParentRotation;
};
