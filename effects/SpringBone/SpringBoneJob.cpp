/*
 * Simulates one chain of bones as Verlet particles inside an animation graph. OnEnable turns down
 * setups it cannot run, sizes and fills the particle and handle arrays from the root down, and
 * gives both to a job in a new graph. At each evaluation the job moves the particles, constrains
 * each to its parent, then writes rotations and positions to the stream; each pass needs the
 * result of the one before. Both arrays use the same slots, and a parent's slot is always lower
 * than its child's, which the front-to-back loops rely on.
 */
#include "effects/SpringBone/SpringBoneJob.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/SpringBone/SpringBoneMath.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"

using engine::AnimationStream;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Counts the bone itself and recurses into its children; an excluded child drops out with
// everything below it. The virtual end particle is left to the caller.
int32_t SpringBoneJob::CountJoints(const Transform& t) const {
    int32_t count = 1;
    for (const Transform* child : t.Children()) {
        if (!Excluded(child)) count += CountJoints(*child);
    }
    return count;
}

const Transform* SpringBoneJob::FindBranch(const Transform& t) const {
    int32_t makers = 0;
    for (const Transform* child : t.Children()) {
        // An excluded child still makes a particle when end particles are on, because
        // AppendParticles puts a virtual end in its place. A bone with one included and one
        // excluded child therefore counts 1 without end particles and 2, a branch, with them.
        if (!Excluded(child) || HasEndParticle()) ++makers;
    }
    if (t.ChildCount() == 0 && HasEndParticle()) ++makers;
    if (makers > 1) return &t;
    for (const Transform* child : t.Children()) {
        if (Excluded(child)) continue;
        if (const Transform* branch = FindBranch(*child)) return branch;
    }
    return nullptr;
}

void SpringBoneJob::OnEnable() {
    Transform* root = m_Root.Get();
    engine::Animator* animator = m_Animator.Get();
    if (!root || !animator) return;
    if (!root->IsChildOf(animator->GetTransform())) {
        engine::Console::Error("SpringBoneJob " + GetGameObject()->Name() + ": the root " + root->Name() +
                               " is not below the animator " + animator->Name());
        return;
    }
    // Every child of a bone would take the same next slot, so a branch cannot run.
    if (const Transform* branch = FindBranch(*root)) {
        engine::Console::Error("SpringBoneJob " + GetGameObject()->Name() + ": bone " + branch->Name() +
                               " branches; the job runs unbranched chains only");
        return;
    }
    // An unbranched chain has a single tip, so end particles add exactly one slot. This count has
    // to match the slots AppendParticles fills, since the arrays are sized from it.
    numJoints = CountJoints(*root) + (HasEndParticle() ? 1 : 0);
    engine::Console::Log("numJoints:" + std::to_string(numJoints));

    particles = engine::NativeArray<Particle>(numJoints);
    handles = engine::NativeArray<engine::TransformStreamHandle>(numJoints);
    m_LocalGravity = root->InverseTransformDirection(m_Gravity);
    m_ObjectScale = std::fabs(GetTransform()->LossyScale().x);
    m_ObjectPrevPosition = GetTransform()->Position();
    m_ObjectMove = Vector3::Zero();
    m_BoneTotalLength = 0;
    // The walk has to finish before ComputeParameters, which divides by the total length that the
    // walk builds up.
    AppendParticles(root, -1, 0, nullptr, 0);
    ComputeParameters();

    DampingJob job;
    job.gravity = m_Gravity;
    job.m_Force = m_Force;
    job.objectScale = m_ObjectScale;
    job.weight = m_Weight;
    job.particles = particles;
    job.jointHandles = handles;
    // Without this the first evaluation would take the root's whole distance from the origin as
    // movement.
    job.rootPrePos = root->Position();
    job.localGravity = m_LocalGravity;

    graph = engine::PlayableGraph::Create("Damping");
    graph.SetTimeUpdateMode(engine::DirectorUpdateMode::GameTime);
    playable = engine::AnimationScriptPlayable::Create(graph, job);
    engine::AnimationPlayableOutput output = engine::AnimationPlayableOutput::Create(graph, "output", animator);
    output.SetSourcePlayable(playable);
    graph.Play();
}

// Fills `slot` and then continues down the chain. A null `t` means a virtual end particle, placed
// from its leaf `pt`; the root is the one call with no `pt`, and its parentIndex of -1 keeps it
// away from the code that reads `pt`.
void SpringBoneJob::AppendParticles(Transform* t, int32_t parentIndex, float boneLength, Transform* pt, int32_t slot) {
    Particle p{};
    p.parentIndex = parentIndex;
    if (t) {
        handles[slot] = engine::BindStreamTransform(*m_Animator, *t);
        p.position = t->Position();
    } else {
        p.endOffset = SpringBoneMath::EndOffset(*pt, m_EndLength, m_EndOffset, *GetTransform());
        p.position = pt->TransformPoint(p.endOffset);
    }
    p.prePosition = p.position;
    // Length adds up from the root: segments of 0.2 and 0.3 give particles at 0, 0.2 and 0.5, and
    // a total of 0.5.
    if (parentIndex >= 0) {
        boneLength += (pt->Position() - p.position).Magnitude();
        m_BoneTotalLength = std::max(m_BoneTotalLength, boneLength);
    }
    p.boneLength = boneLength;
    p.childCount = t ? t->ChildCount() : 0;
    p.isEndBone = !t;
    particles[slot] = p;
    if (!t) return;
    // The chain is unbranched (checked at enable): at most one of these appends.
    for (Transform* child : t->Children()) {
        if (!Excluded(child)) {
            AppendParticles(child, slot, boneLength, t, slot + 1);
        } else if (HasEndParticle()) {
            AppendParticles(nullptr, slot, boneLength, t, slot + 1);
        }
    }
    if (t->ChildCount() == 0 && HasEndParticle()) AppendParticles(nullptr, slot, boneLength, t, slot + 1);
}

// Runs once per enable, so later changes to the authored values or curves wait for the next
// enable.
void SpringBoneJob::ComputeParameters() {
    for (int32_t i = 0; i < numJoints; ++i) {
        Particle& p = particles[i];
        const SpringBoneMath::Parameters v = ParametersAt(p.boneLength, m_BoneTotalLength);
        p.damping = v.damping;
        p.elasticity = v.elasticity;
        p.stiffness = v.stiffness;
        p.inert = v.inert;
        p.friction = v.friction;
        p.radius = v.radius;
    }
}

void SpringBoneJob::OnDisable() {
    // OnEnable creates the graph after its checks, so when it returned early there is nothing to
    // release.
    if (!graph.IsValid()) return;
    particles.Dispose();
    handles.Dispose();
    graph.Destroy();
}

void SpringBoneJob::LateUpdate() {
    Transform* self = GetTransform();
    m_ObjectScale = std::fabs(self->LossyScale().x);
    const Vector3 position = self->Position();
    m_ObjectMove = position - m_ObjectPrevPosition;
    m_ObjectPrevPosition = position;
}

void SpringBoneJob::DampingJob::ProcessAnimation(AnimationStream& stream) {
    // A root alone has no particle to simulate.
    if (jointHandles.Length() < 2) return;
    const Vector3 rootPosition = jointHandles[0].GetPosition(stream);
    objectMove = rootPosition - rootPrePos;
    rootPrePos = rootPosition;
    ComputePositions(stream);
    ApplyConstraints(stream);
    ComputeRotations(stream);
}

void SpringBoneJob::DampingJob::ComputePositions(AnimationStream& stream) {
    // Turns the starting-frame gravity with the root. At the starting rotation this equals gravity
    // and StepForce cancels it; with the root turned by 60 degrees about a level axis half of
    // gravity remains, and from 90 degrees on all of it.
    const Vector3 rootGravity = jointHandles[0].GetRotation(stream) * localGravity;
    const Vector3 force = SpringBoneMath::StepForce(gravity, rootGravity, m_Force, objectScale);
    const int32_t count = particles.Length();
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[i];
        // The root is pinned to its animated position; the other particles hang from it.
        if (p.parentIndex < 0) {
            p.prePosition = p.position;
            p.position = jointHandles[i].GetPosition(stream);
            continue;
        }
        SpringBoneMath::Move(p.position, p.prePosition, p.isCollide, p.damping, p.friction, force, objectMove, p.inert);
    }
}

void SpringBoneJob::DampingJob::ApplyConstraints(AnimationStream& stream) {
    const int32_t count = particles.Length();
    // Starts at 1 because the root has no parent. Each parent is already constrained when its
    // child is reached, while the rotations read here are still the animated ones, as
    // ComputeRotations has not yet run.
    for (int32_t i = 1; i < count; ++i) {
        Particle& p = particles[i];
        const Particle& p0 = particles[p.parentIndex];
        const engine::TransformStreamHandle& parent = jointHandles[p.parentIndex];
        const Quaternion parentRotation = parent.GetRotation(stream);
        const float restLength = p.isEndBone
                                     ? p.endOffset.Magnitude()
                                     : (parent.GetPosition(stream) - jointHandles[i].GetPosition(stream)).Magnitude();
        // Weight 0 makes this 1, which allows no deviation and holds the particle at its rest
        // point. Stiffness 0.2 at weight 0.5 gives 0.6, so with a rest length of 1 the particle
        // may stray 0.8.
        const float stiffness = SpringBoneMath::BlendedStiffness(p.stiffness, weight);
        if (p.elasticity > 0 || stiffness > 0) {
            const Vector3 local = p.isEndBone ? p.endOffset : jointHandles[i].GetLocalPosition(stream);
            const Vector3 rest = p0.position + parentRotation * local;
            p.position += (rest - p.position) * p.elasticity;
            if (stiffness > 0) SpringBoneMath::LimitDeviation(p.position, rest, restLength, stiffness);
        }
        // Comes last because the pulls above can change the distance to the parent.
        SpringBoneMath::KeepLength(p.position, p0.position, restLength);
    }
}

void SpringBoneJob::DampingJob::ComputeRotations(AnimationStream& stream) {
    const int32_t count = particles.Length();
    for (int32_t i = 1; i < count; ++i) {
        const Particle& p = particles[i];
        const Particle& p0 = particles[p.parentIndex];
        const engine::TransformStreamHandle& parent = jointHandles[p.parentIndex];
        // Turning a bone carries all its children along, so only a bone with fewer than two is
        // turned. The count is of the transform's children, excluded ones included.
        if (p0.childCount < 2) {
            const Quaternion parentRotation = parent.GetRotation(stream);
            const Vector3 local = p.isEndBone ? p.endOffset : jointHandles[i].GetLocalPosition(stream);
            const Quaternion turn = Quaternion::FromToRotation(parentRotation * local, p.position - p0.position);
            parent.SetRotation(stream, turn * parentRotation);
        }
        // Written after the parent's turn, which would otherwise carry this bone off its simulated
        // position. The next particle then reads this bone's rotation as its parent rotation.
        if (!p.isEndBone) jointHandles[i].SetPosition(stream, p.position);
    }
}
