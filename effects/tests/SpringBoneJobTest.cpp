/*
 * Runs spring-bone chains as jobs in an animator's stream and checks where the bones and particles
 * end up. Each test builds a chain, sets the job's fields while its object is inactive, enables it
 * and steps the world. Enabling builds the particles from the pose of that moment, so anything
 * that shapes the chain has to be done before it. Other tests cover chains that are refused, the
 * release of arrays and graph, and a character that combines a job with component chains, wind and
 * a collider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliders.h"
#include "effects/SpringBone/SpringBoneJob.h"
#include "effects/SpringBone/SpringBoneSet.h"
#include "effects/tests/SpringBoneWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace springtest {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// A character with an animator; its job is made on an inactive object so every field is set before
// the enable builds the particles.
class JobWorld : public SpringWorld {
protected:
    // Initialised after the base class, which supplies the character.
    engine::Animator* animator = character->AddComponent<engine::Animator>();
    GameObject* holder = nullptr;

    // A further call replaces the bones and holder kept here but leaves the earlier job in the
    // world, so Enable acts on the latest one.
    SpringBoneJob* Job(int boneCount, Transform* parent = nullptr) {
        bones = Chain("Tail", boneCount, parent);
        holder = GameObject::Create("TailJob");
        holder->SetActive(false);
        holder->GetTransform()->SetParent(character->GetTransform(), false);
        auto* job = holder->AddComponent<SpringBoneJob>();
        job->m_Root = bones[0];
        job->m_Animator = animator;
        return job;
    }
    void Enable() { holder->SetActive(true); }
};

TEST_F(JobWorld, OneBoneDoesNothingAndTwoBonesSwingTheSecond) {
    SpringBoneJob* single = Job(1);
    single->m_Force = {0.05f, 0, 0};
    Enable();
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "numJoints:1"));
    h.Step(1.0f / 60, 10);
    EXPECT_EQ(bones[0]->LocalRotation(), Quaternion::Identity());
    // A chain of one bone has nothing to swing, so the force leaves it where it was built.
    EXPECT_EQ(bones[0]->Position(), Vector3(0, 2, 0));

    SpringBoneJob* pair = Job(2);
    pair->m_Force = {0.05f, 0, 0};
    Enable();
    EXPECT_EQ(pair->numJoints, 2);
    h.Step(1.0f / 60, 10);
    EXPECT_GT(bones[1]->Position().x, 0.1f);
    // The swing turns the first bone and keeps the distance of 1 to the second, so the chain does
    // not stretch.
    EXPECT_NEAR((bones[1]->Position() - bones[0]->Position()).Magnitude(), 1, 1e-4f);
    EXPECT_GT(Quaternion::Angle(bones[0]->LocalRotation(), Quaternion::Identity()), 5);
}

TEST_F(JobWorld, AnEndLengthAddsASlotAndTurnsTheLastBoneToIt) {
    SpringBoneJob* job = Job(2);
    job->m_EndLength = 0.5f;
    job->m_Force = {0.05f, 0, 0};
    Enable();
    // Two bones and one slot for the end make three.
    EXPECT_EQ(job->numJoints, 3);
    EXPECT_TRUE(job->particles[2].isEndBone);
    EXPECT_EQ(job->particles[2].endOffset, Vector3(0, -0.5f, 0));
    h.Step(1.0f / 60, 10);
    // The end slot has no transform, so its place is read from the particle. The last bone's
    // downward axis has to point at it to within a tenth of a degree.
    const Vector3 toEnd = job->particles[2].position - bones[1]->Position();
    EXPECT_GT(Quaternion::Angle(bones[1]->LocalRotation(), Quaternion::Identity()), 1);
    EXPECT_LT(Vector3::Angle(bones[1]->Rotation() * Vector3(0, -1, 0), toEnd), 0.1f);
}

TEST_F(JobWorld, ARootMovedBeforeTheFirstFrameJumpsOnceByItsInertShareThenSettles) {
    // Placed before the enable, so this distance is part of the start pose and does not count as
    // movement.
    character->GetTransform()->SetPosition({100, 0, 0});
    SpringBoneJob* job = Job(2);
    job->m_Inert = 0.5f;
    Enable();
    const Vector3 start = job->particles[1].position;
    character->GetTransform()->SetPosition({102, 0, 0});
    h.Step();
    // The root moved by 2 after the enable, and an inert share of 0.5 carries the particle along
    // by 1.
    EXPECT_EQ(job->particles[1].prePosition, start + Vector3(1, 0, 0)) << "half of the 2 moved since enable";
    // Five seconds are enough for the spring to settle at (102, 1, 0), one bone length below the
    // root at height 2.
    h.Step(1.0f / 60, 300);
    EXPECT_LT((job->particles[1].position - Vector3(102, 1, 0)).Magnitude(), 1e-4f) << "back below the root";
    EXPECT_LT((job->particles[1].position - job->particles[1].prePosition).Magnitude(), 1e-5f) << "at rest";
}

TEST_F(JobWorld, GravityHoldsStillUntilTheRootTurnsAwayFromItsStart) {
    SpringBoneJob* job = Job(2);
    bones[1]->SetLocalPosition({1, 0, 0});  // a level arm
    job->m_Gravity = {0, -0.01f, 0};
    // With no elasticity or stiffness nothing pulls the arm back, so gravity's effect shows alone.
    job->m_Elasticity = 0;
    job->m_Stiffness = 0;
    Enable();
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(bones[1]->Position(), Vector3(1, 2, 0)) << "as it started, gravity does not act";
    // Turned 45 degrees down, the arm falls further: gravity acts as far as the root turned away.
    bones[0]->SetLocalRotation(Quaternion::Euler(0, 0, -45));
    h.Step(1.0f / 60, 60);
    // The turn alone puts the tip at 2 - 0.707 = 1.293. It has to be at least 0.05 lower for
    // gravity to have acted.
    EXPECT_LT(bones[1]->Position().y, 2 - std::sqrt(0.5f) - 0.05f);
}

TEST_F(JobWorld, ABranchIsRefusedAndNothingMoves) {
    SpringBoneJob* job = Job(2);
    // Gives the first bone a second child, which makes the chain branch.
    Chain("Fork", 1, bones[0]);
    job->m_Force = {0.05f, 0, 0};
    Enable();
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "bone Tail0 branches"));
    // A refusal leaves neither a graph nor particle arrays behind, so the steps below have nothing
    // to run.
    EXPECT_FALSE(job->graph.IsValid());
    EXPECT_FALSE(job->particles.IsCreated());
    h.Step(1.0f / 60, 10);
    EXPECT_EQ(bones[1]->Position(), Vector3(0, 1, 0));
    // An excluded child counts once it would become an end particle.
    SpringBoneJob* excluded = Job(2);
    excluded->m_Exclusions = {Chain("Spur", 1, bones[0])[0]};
    Enable();
    EXPECT_TRUE(excluded->graph.IsValid());
    excluded->SetEnabled(false);
    // The same chain passes without an end length and is refused with one, so the check depends on
    // the settings at each enable.
    excluded->m_EndLength = 0.5f;
    // The refusal of the first job is still in the console and would satisfy the check below.
    h.Console().Clear();
    excluded->SetEnabled(true);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "branches"));
}

TEST_F(JobWorld, DisableReleasesTheArraysAndTheGraph) {
    SpringBoneJob* job = Job(3);
    Enable();
    ASSERT_TRUE(job->graph.IsValid());
    EXPECT_EQ(engine::AnimationSystem::Instance().GraphCount(), 1);
    EXPECT_EQ(job->graph.GetEditorName(), "Damping");
    // A second handle to the same storage: it shows that the memory itself was released, not just
    // the job's own field cleared.
    engine::NativeArray<SpringBoneJob::Particle> shared = job->particles;
    job->SetEnabled(false);
    EXPECT_FALSE(job->graph.IsValid());
    EXPECT_FALSE(shared.IsCreated()) << "released for the running job too";
    EXPECT_EQ(engine::AnimationSystem::Instance().GraphCount(), 0);
    // Ends the session, so that arrays still held would have been reported as leaks by the check
    // that follows.
    h.Restart();
    EXPECT_FALSE(h.Console().Contains(LogType::Error, "Leak"));
}

// A character whose hair runs on components under the set's wind with a scene collider, and whose
// tail runs as a job in its animation stream.
TEST_F(JobWorld, ACharacterSwingsCollidesAndTakesWind) {
    SpringBoneJob* tail = Job(4);
    tail->m_Force = {0, 0, 0.02f};
    auto* set = character->AddComponent<SpringBoneSet>();
    set->windPower = 30;
    set->envObjNames = {"Pillar"};
    // The rule at index 0 belongs to the name at index 0 and gives chain 0 the collider 0.
    set->bonesToColliders = {"0,0"};
    GameObject* hairHolder = GameObject::Create("Hair");
    hairHolder->GetTransform()->SetParent(character->GetTransform(), false);
    auto* hair = hairHolder->AddComponent<SpringBone>();
    const std::vector<Transform*> strands = Chain("Strand", 3, hairHolder->GetTransform());
    hair->m_Root = strands[0];
    hair->m_Radius = 0.1f;
    auto* pillar = GameObject::Create("Pillar")->AddComponent<SpringBoneCapsuleCollider>();
    pillar->m_Radius = 0.3f;
    pillar->m_Height = 10;
    // The pillar reaches from -0.65 to -0.05. With the strand's radius of 0.1 a particle has to
    // stay at x = 0.05 or beyond, so strands hanging at 0 already touch it.
    pillar->GetTransform()->SetPosition({-0.35f, 0, 0});
    Enable();
    h.Step();
    set->SetEnvCollider("Pillar", {pillar});
    set->SetWindActive(true);
    bool collided = false;
    for (int frame = 0; frame < 120; ++frame) {
        h.Step();
        // Gathered over all frames, since contact need not last until the final one.
        for (const SpringBone::Particle& p : hair->Particles()) collided |= p.m_isCollide;
    }
    EXPECT_TRUE(collided);
    // No force was set on the hair, so a force other than zero shows that the set's wind reached
    // it.
    EXPECT_NE(hair->m_Force, Vector3::Zero());
    EXPECT_GT(strands[2]->Position().x, -0.35f + 0.3f + 0.1f - 1e-3f) << "kept off the pillar";
    EXPECT_GT(bones[3]->Position().z, 0.5f) << "the tail swung in its stream";
}

}  // namespace
}  // namespace springtest
