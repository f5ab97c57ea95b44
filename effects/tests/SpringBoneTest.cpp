/*
 * Runs spring bone chains and their colliders in a small simulated world and checks particles,
 * bones and call counts after chosen frames. The SpringWorld fixture builds a character with a
 * chain hanging straight down; a test sets fields on the chain, advances time through the harness
 * `h`, then reads Particles() or the bone transforms. The chain is set up inside a stepped frame,
 * so the fields that shape it are assigned before the first step. The box, sphere, capsule and
 * plane tests call Collide directly with a particle position and radius, so push-out distances are
 * checked with no simulation around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliders.h"
#include "effects/SpringBone/SpringBoneScriptTypes.h"
#include "effects/tests/SpringBoneWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace springtest {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// The chain has one non-root particle, so the collider's call count equals the number of
// simulation steps. At rate 60 a 0.1 s frame holds six steps, but three run and nothing is
// carried; 0.04 s holds 2.4, so two run and about 0.0067 s waits for the next frame.
TEST_F(SpringWorld, StepsPerFrameFollowTheRateAndShortFramesOnlyCarryTheChain) {
    struct Case {
        float rate, dt;
        int steps;
        float carried;
    };
    const Case cases[] = {
        {60, 0.1f, 3, 0},                   // three at most, the rest dropped
        {60, 0.005f, 0, 0.005f},            // no whole step
        {60, 0.04f, 2, 0.04f - 2.0f / 60},  // the remainder carried
        {0, 0.005f, 1, 0},                  // one a frame, whatever its length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", dt " + std::to_string(c.dt));
        GameObject* owner = GameObject::Create("Owner");
        const std::vector<Transform*> chainBones = Chain("Tail", 2, owner->GetTransform());
        auto* chain = owner->AddComponent<SpringBone>();
        chain->m_Root = chainBones[0];
        chain->m_UpdateRate = c.rate;
        auto* counter = owner->AddComponent<CountingCollider>();
        chain->m_Colliders = {counter};
        h.Step(c.dt);
        EXPECT_EQ(counter->calls, c.steps);
        EXPECT_NEAR(chain->AccumulatedTime(), c.carried, 1e-6f);
        Object::Destroy(owner);
        h.Step(0);
    }
    // A frame with no step re-attaches the chain: moved with the character, it stays on its bones.
    SpringBone* chain = SpringChain(3);
    // This frame is long enough to step, so the particles exist before the character moves. The
    // 0.005 s frame after the move is too short for a step, and the tip, which hung at (0, 0, 0),
    // must be at (1, 0, 0) with no lag.
    h.Step(0.1f);
    character->GetTransform()->SetPosition({1, 0, 0});
    h.Step(0.005f);
    for (size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(chain->Particles()[i].m_Position, bones[i]->Position()) << i;
    EXPECT_EQ(bones[2]->Position(), Vector3(1, 0, 0));
}

// m_Colliders stays empty, so a push can come from m_EnvColliders alone. The live sphere is last
// in the list: the destroyed and the disabled entry must be passed over without ending the walk.
TEST_F(SpringWorld, EnvironmentCollidersAloneCollideSkippingDestroyedAndDisabledOnes) {
    SpringBone* chain = SpringChain(2);  // the tip hangs at (0, 1, 0)
    chain->m_UpdateRate = 0;
    chain->m_Radius = 0.1f;
    auto* gone = GameObject::Create("Gone")->AddComponent<SpringBoneSphereCollider>();
    // The Ref is taken while the collider still exists; destroying its object afterwards leaves a
    // list entry that refers to nothing live.
    const Ref<SpringBoneColliderBase> destroyed(gone);
    Object::DestroyImmediate(gone->GetGameObject());
    auto* disabled = GameObject::Create("Off")->AddComponent<CountingCollider>();
    disabled->SetEnabled(false);
    auto* sphere = GameObject::Create("Post")->AddComponent<SpringBoneSphereCollider>();
    sphere->GetTransform()->SetPosition({0.3f, 1, 0});
    chain->m_EnvColliders = {destroyed, disabled, sphere};
    h.Step();
    EXPECT_EQ(disabled->calls, 0);
    EXPECT_TRUE(chain->Particles()[1].m_isCollide);
    // Sphere radius 0.5 plus particle radius 0.1 keeps the tip 0.6 from the post at x 0.3, which
    // puts it at x -0.3. Holding it one unit from the root at (0, 2, 0) brings that to about
    // -0.29, hence the looser bound.
    EXPECT_LT(bones[1]->Position().x, -0.25f) << "pushed off the post";
    EXPECT_NEAR((bones[1]->Position() - bones[0]->Position()).Magnitude(), 1, 1e-4f);
}

TEST_F(SpringWorld, WeightZeroRestoresTheRestPoseAndLeavingItStartsFromThere) {
    SpringBone* chain = SpringChain(3);
    chain->m_UpdateRate = 0;
    // Weak elasticity and no stiffness let the steady force swing the chain far from rest. The 10
    // degree assertion makes sure there is a swing to undo; on an unmoved chain the checks below
    // would prove nothing.
    chain->m_Elasticity = 0.01f;
    chain->m_Stiffness = 0;
    chain->m_Force = {0.01f, 0, 0};
    h.Step(1.0f / 60, 60);
    ASSERT_GT(Quaternion::Angle(hairRoot->LocalRotation(), Quaternion::Identity()), 10);
    // SetWeight itself writes the rest pose back: no frame is stepped between this call and the
    // two checks.
    chain->SetWeight(0);
    EXPECT_EQ(hairRoot->LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(bones[2]->LocalPosition(), Vector3(0, -1, 0));
    h.Step(1.0f / 60, 5);
    EXPECT_EQ(hairRoot->LocalRotation(), Quaternion::Identity()) << "nothing runs at weight 0";
    chain->SetWeight(0.5f);
    EXPECT_EQ(chain->GetWeight(), 0.5f);
    h.Step();
    EXPECT_LT(Quaternion::Angle(hairRoot->LocalRotation(), Quaternion::Identity()), 1) << "no jump";
}

TEST_F(SpringWorld, GravityActsOnlyAsTheRootTurnsAwayFromItsStart) {
    SpringBone* chain = SpringChain(2);
    bones[0]->SetLocalPosition({0, 0, 0});  // turning the character turns the root in place
    bones[1]->SetLocalPosition({1, 0, 0});  // a level arm
    chain->m_UpdateRate = 0;
    chain->m_Gravity = {0, -0.01f, 0};
    // With elasticity and stiffness at zero nothing pulls the arm back to its pose, so gravity
    // that acted would add up over the 30 frames. The arm still being at (1, 0, 0) shows that none
    // did.
    chain->m_Elasticity = 0;
    chain->m_Stiffness = 0;
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(bones[1]->Position(), Vector3(1, 0, 0)) << "as it started, gravity does not act";
    // With the character turned 45 degrees, part of gravity acts and the lagging arm falls.
    character->GetTransform()->SetRotation(Quaternion::Euler(0, 0, -45));
    h.Step(1.0f / 60, 60);
    EXPECT_LT(bones[1]->Position().y, -0.05f);
}

TEST_F(SpringWorld, FreezeAxisKeepsParticlesInTheParentsPlane) {
    SpringBone* chain = SpringChain(2);
    chain->m_UpdateRate = 0;
    chain->m_FreezeAxis = SpringBone::FreezeAxis::Z;
    // The force is equal along x and z. The movement in x proves that the chain swings, so a z of
    // zero comes from the frozen axis and not from a chain at rest. The parent's plane is the
    // world's z = 0 here because the character is not turned.
    chain->m_Force = {0.01f, 0, 0.01f};
    h.Step(1.0f / 60, 20);
    EXPECT_GT(bones[1]->Position().x, 0.05f);
    EXPECT_NEAR(bones[1]->Position().z, 0, 1e-5f);
}

TEST_F(SpringWorld, BoxColliderRefreshesItsCacheOnlyAfterItsTransformChanged) {
    auto* box = GameObject::Create("Box")->AddComponent<SpringBoneBoxCollider>();
    // The box reaches 0.5 from its centre and the particle's radius adds 0.1, so a particle at
    // height 0.4 is lifted to 0.6.
    Vector3 p(0, 0.4f, 0);
    EXPECT_TRUE(box->Collide(p, 0.1f));
    EXPECT_EQ(p, Vector3(0, 0.6f, 0));
    h.Step();
    box->GetTransform()->SetPosition({5, 0, 0});
    Vector3 q(5, 0.4f, 0);
    EXPECT_TRUE(box->Collide(q, 0.1f));
    EXPECT_EQ(box->CachedPosition(), Vector3(5, 0, 0));
    h.Step();
    // Moved with the changed flag cleared elsewhere: nothing says it changed, so the cache stays.
    box->GetTransform()->SetPosition({9, 0, 0});
    box->GetTransform()->SetHasChanged(false);
    // Against the box's real place this particle would be hit like the two before it. Measured
    // from the cached centre at x 5 it is four units away, so Collide reports no hit.
    Vector3 r(9, 0.4f, 0);
    EXPECT_FALSE(box->Collide(r, 0.1f));
    EXPECT_EQ(box->CachedPosition(), Vector3(5, 0, 0));
}

// A push changes one coordinate, the one of the chosen face, to 0.6 (half size 0.5 plus radius
// 0.1). For (0.2, 0.2, 0) up and right are equally good, so up wins and the result is (0.2, 0.6,
// 0).
TEST_F(SpringWorld, BoxColliderPushesOutThroughTheBestFaceTheFirstWinningTies) {
    auto* box = GameObject::Create("Box")->AddComponent<SpringBoneBoxCollider>();
    struct Case {
        Vector3 particle;
        bool hit;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, true, {0, 0.6f, 0}},               // no direction: +up, the first
        {{0.2f, 0.2f, 0}, true, {0.2f, 0.6f, 0}},      // +up before +right
        {{0.2f, 0, 0.2f}, true, {0.6f, 0, 0.2f}},      // +right before +forward
        {{-0.2f, -0.2f, 0}, true, {-0.2f, -0.6f, 0}},  // -up before -right
        {{0, 0, -0.3f}, true, {0, 0, -0.6f}},
        {{0, 0.61f, 0}, false, {0, 0.61f, 0}},  // beyond half size + radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.particle));
        Vector3 p = c.particle;
        EXPECT_EQ(box->Collide(p, 0.1f), c.hit);
        EXPECT_EQ(p, c.expected);
    }
}

// With collider radius 0.5 and particle radius 0.1, Outside keeps a particle at least 0.6 from the
// centre and Inside at most 0.4. Scale 2 makes the outer limit 1.1. The capsule of height 2 has
// its cap centre at y 0.5, so its top limit is 0.5 + 0.6 = 1.1.
TEST_F(SpringWorld, SphereCapsuleAndPlaneKeepParticlesOutOrIn) {
    auto* sphere = GameObject::Create("Sphere")->AddComponent<SpringBoneSphereCollider>();
    auto* big = GameObject::Create("Big")->AddComponent<SpringBoneSphereCollider>();
    big->GetTransform()->SetLocalScale({2, 2, 2});
    auto* capsule = GameObject::Create("Capsule")->AddComponent<SpringBoneCapsuleCollider>();
    capsule->m_Height = 2;
    auto* plane = GameObject::Create("Plane")->AddComponent<SpringBonePlaneCollider>();
    plane->m_Center = {0, 1, 0};
    using Bound = SpringBoneColliderBase::Bound;
    struct Case {
        const char* name;
        SpringBoneColliderBase* collider;
        Bound bound;
        Vector3 particle;
        bool hit;
        Vector3 expected;
    };
    const Case cases[] = {
        {"sphere out", sphere, Bound::Outside, {0.3f, 0, 0}, true, {0.6f, 0, 0}},
        {"sphere out, clear", sphere, Bound::Outside, {0.7f, 0, 0}, false, {0.7f, 0, 0}},
        {"sphere in", sphere, Bound::Inside, {0.8f, 0, 0}, true, {0.4f, 0, 0}},
        {"sphere scaled", big, Bound::Outside, {0.9f, 0, 0}, true, {1.1f, 0, 0}},
        {"capsule side", capsule, Bound::Outside, {0.3f, 0.4f, 0}, true, {0.6f, 0.4f, 0}},
        {"capsule cap", capsule, Bound::Outside, {0, 1, 0}, true, {0, 1.1f, 0}},
        {"capsule beyond cap", capsule, Bound::Outside, {0, 1.2f, 0}, false, {0, 1.2f, 0}},
        {"plane out", plane, Bound::Outside, {0, 1.05f, 0}, true, {0, 1.1f, 0}},
        {"plane in", plane, Bound::Inside, {0, 0.95f, 0}, true, {0, 0.9f, 0}},
        {"plane in, clear", plane, Bound::Inside, {0, 0.5f, 0}, false, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share collider objects and m_Bound stays set on them, so the bound is assigned for
        // each row before the call.
        c.collider->m_Bound = c.bound;
        Vector3 p = c.particle;
        EXPECT_EQ(c.collider->Collide(p, 0.1f), c.hit);
        EXPECT_EQ(p, c.expected);
    }
}

TEST_F(SpringWorld, SetUpFollowsExclusionsEndParticlesAndCurves) {
    SpringBone* chain = SpringChain(3);
    const std::vector<Transform*> side = Chain("Side", 2, bones[1]);
    // Naming the first side bone is enough to drop its child as well, since the walk does not go
    // below an excluded bone.
    chain->m_Exclusions = {side[0]};
    chain->m_EndLength = 0.5f;
    chain->m_Damping = 0.8f;
    chain->m_DampingDistrib = engine::AnimationCurve::Linear(0, 0, 1, 2);  // clamped to 1 at the tip
    h.Step();
    const auto& particles = chain->Particles();
    ASSERT_EQ(particles.size(), 4u) << "three bones and an end; the excluded side chain left out";
    EXPECT_FALSE(particles[3].m_Transform);
    EXPECT_EQ(particles[3].m_EndOffset, Vector3(0, -0.5f, 0));
    EXPECT_NEAR(particles[3].m_BoneLength, 2.5f, 1e-5f);
    // m_BoneLength adds up from the root: 1, 2, then 2.5 with the end particle. Particle 1 lies at
    // 1 / 2.5 = 0.4 of the chain, where the curve gives 0.8, so its damping is 0.8 * 0.8 = 0.64.
    // At the end 0.8 * 2 = 1.6 is clamped to 1.
    EXPECT_NEAR(particles[1].m_Damping, 0.8f * 2 / 2.5f, 1e-5f);
    EXPECT_EQ(particles[3].m_Damping, 1);
    EXPECT_EQ(particles[0].m_Damping, 0);
}

TEST_F(SpringWorld, DistantChainsRestAndACharacterWithoutAReferenceCountsAsNear) {
    SpringBone* chain = SpringChain(2);
    chain->m_UpdateRate = 0;
    chain->m_Force = {0.02f, 0, 0};
    chain->m_DistantDisable = true;
    h.Step(1.0f / 60, 10);
    EXPECT_GT(bones[1]->Position().x, 0.05f) << "no reference and no main camera: near";
    auto* viewer = GameObject::Create("Viewer")->GetTransform();
    viewer->SetPosition({100, 0, 0});
    // The reference is set after the chain has swung, so the check below shows that going far away
    // puts the bones back as well as stopping the simulation.
    chain->m_ReferenceObject = viewer;
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(bones[1]->Position(), Vector3(0, 1, 0)) << "far: the rest pose, not simulated";
}

}  // namespace
}  // namespace springtest

namespace springtest {
namespace {

TEST_F(SpringWorld, CopiesOfACharacterSwingTheirOwnBones) {
    RegisterSpringBoneScriptTypes(engine::reflect::Registry::Global());
    SpringBone* chain = SpringChain(2);
    chain->m_Force = {0.02f, 0, 0};
    auto* post = bones[1]->GetGameObject()->AddComponent<SpringBoneSphereCollider>();
    // The collider sits on a bone of the same character, so the copy's list must point at the
    // copied bone's collider. A reference kept as it was would tie the copy to the original.
    chain->m_Colliders = {post};
    chain->m_DampingDistrib = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
    engine::GameObject* copy = engine::GameObject::Instantiate(character);
    auto* copied = copy->GetComponent<SpringBone>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->m_Root->IsChildOf(copy->GetTransform()));
    ASSERT_EQ(copied->m_Colliders.size(), 1u);
    EXPECT_TRUE(copied->m_Colliders[0]->GetTransform()->IsChildOf(copy->GetTransform()));
    EXPECT_EQ(copied->m_DampingDistrib.Length(), 2);
    // The copy moves away before the first step. Its bone beyond x 5.05 and the original's beyond
    // 0.05 then show two separate swings; had both chains driven the same bones, one of the checks
    // would fail.
    copy->GetTransform()->SetPosition({5, 0, 0});
    h.Step(1.0f / 60, 10);
    EXPECT_GT(copied->m_Root->Find("Bone1")->Position().x, 5.05f);
    EXPECT_GT(bones[1]->Position().x, 0.05f);
}

}  // namespace
}  // namespace springtest
