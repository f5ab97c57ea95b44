#pragma once

#include <cstdint>
#include <vector>

#include "effects/SpringBone/SpringBoneSettings.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/anim/NativeArray.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// The spring-bone simulation inside the character's animation stream: at enable one unbranched chain
// from `m_Root` becomes a particle array and one stream handle per bone, and a graph whose only
// playable is the job runs it every frame in the Animation phase. No colliders, no freeze axis. The
// job's values (gravity, force, scale, weight) are the component's at enable.
class SpringBoneJob : public engine::Component, public SpringBoneSettings {
public:
    struct Particle {
        int32_t parentIndex;
        int32_t childCount;
        float damping;
        float elasticity;
        float stiffness;
        float inert;
        float friction;
        float radius;
        float boneLength;
        bool isCollide;
        bool isEndBone;
        engine::Vector3 position;
        engine::Vector3 prePosition;
        engine::Vector3 endOffset;
    };

    struct DampingJob {
        engine::Vector3 gravity;
        engine::Vector3 m_Force;
        engine::Vector3 objectMove;
        float objectScale = 1;
        float weight = 1;
        engine::NativeArray<Particle> particles;
        engine::NativeArray<engine::TransformStreamHandle> jointHandles;
        // The root's stream position of the last frame; its position at enable before the first.
        engine::Vector3 rootPrePos;
        // Gravity in the root's starting frame: as far as the root turns away from it, gravity acts.
        engine::Vector3 localGravity;

        void ProcessRootMotion(engine::AnimationStream&) {}
        void ProcessAnimation(engine::AnimationStream& stream);

    private:
        void ComputePositions(engine::AnimationStream& stream);
        void ApplyConstraints(engine::AnimationStream& stream);
        void ComputeRotations(engine::AnimationStream& stream);
    };

    // The job has no freeze axis: `m_FreezeAxis` is authored and not read.
    engine::Ref<engine::Animator> m_Animator;
    float m_Weight = 1;
    float m_ObjectScale = 1;

    // Run-time, made at enable and released at disable; the arrays are shared with the running job.
    int32_t numJoints = 0;
    engine::PlayableGraph graph;
    engine::AnimationScriptPlayable playable;
    engine::NativeArray<Particle> particles;
    engine::NativeArray<engine::TransformStreamHandle> handles;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    int32_t CountJoints(const engine::Transform& t) const;
    // The first transform from `t` down with more than one child that makes a particle; null for a chain.
    const engine::Transform* FindBranch(const engine::Transform& t) const;
    void AppendParticles(engine::Transform* t, int32_t parentIndex, float boneLength, engine::Transform* pt,
                         int32_t slot);
    void ComputeParameters();

    engine::Vector3 m_LocalGravity;
    engine::Vector3 m_ObjectMove;
    engine::Vector3 m_ObjectPrevPosition;
    float m_BoneTotalLength = 0;
};
