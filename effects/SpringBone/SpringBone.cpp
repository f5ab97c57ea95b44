/*
 * Simulates a tree of bones as particles and writes the result back to the transforms.
 * SetupParticles lists each bone before its children, and the later passes over m_Particles and
 * m_Poses rely on that order and on equal indices in both. The pre-update puts the bones back to
 * their initial local pose; LateUpdate then reads the pose it finds, moves and constrains the
 * particles, and turns and places the bones to fit. Particles live in world space, so after a
 * pause by weight, distance or disabling they are first set back onto the bones.
 */
#include "effects/SpringBone/SpringBone.h"

#include <algorithm>
#include <cmath>

#include "effects/SpringBone/SpringBoneMath.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The point an affine matrix sends to `world`; `world` itself when the matrix is singular.
Vector3 InversePoint(const Matrix4x4& m, const Vector3& world) {
    // Solves x*c0 + y*c1 + z*c2 = d by Cramer's rule, where c0 to c2 are the matrix's axis columns
    // and d is `world` less the translation. With axes of length 2 and translation (1, 0, 0), the
    // point (5, 0, 0) gives d = (4, 0, 0), det = 8 and x = 16 / 8 = 2.
    const Vector3 c0{m.m[0], m.m[1], m.m[2]}, c1{m.m[4], m.m[5], m.m[6]}, c2{m.m[8], m.m[9], m.m[10]};
    const Vector3 x12 = Vector3::Cross(c1, c2);
    const float det = Vector3::Dot(c0, x12);
    if (det == 0) return world;
    const Vector3 d = world - Vector3{m.m[12], m.m[13], m.m[14]};
    const float inv = 1.0f / det;
    return {Vector3::Dot(x12, d) * inv, Vector3::Dot(Vector3::Cross(c2, c0), d) * inv,
            Vector3::Dot(Vector3::Cross(c0, c1), d) * inv};
}

Vector3 Translation(const Matrix4x4& m) { return {m.m[12], m.m[13], m.m[14]}; }

}  // namespace

void SpringBone::Start() { SetupParticles(); }

// Before SetupParticles has run the list is empty, and this just records the object's position.
void SpringBone::OnEnable() { ResetParticlesPosition(); }

void SpringBone::OnDisable() { InitTransforms(); }

void SpringBone::Update() {
    if (m_UpdateMode != UpdateMode::AnimatePhysics) PreUpdate();
}

void SpringBone::FixedUpdate() {
    if (m_UpdateMode == UpdateMode::AnimatePhysics) PreUpdate();
}

void SpringBone::LateUpdate() {
    // Runs first because it may switch m_DistantDisabled, tested next: a chain that comes near
    // again is simulated in the same frame.
    if (m_DistantDisable) CheckDistance();
    if (m_Weight <= 0 || (m_DistantDisable && m_DistantDisabled)) return;
    const engine::Engine& engine = engine::Engine::Instance();
    UpdateSpringBones(m_UpdateMode == UpdateMode::UnscaledTime ? engine.UnscaledDeltaTime() : engine.DeltaTime());
}

void SpringBone::PreUpdate() {
    // ReadPoses takes the bones' local transforms as the rest pose. Without this restore, a bone
    // that nothing else animates would keep last frame's bend, and that bend would count as its
    // rest shape.
    if (m_Weight > 0 && !(m_DistantDisable && m_DistantDisabled)) InitTransforms();
}

void SpringBone::CheckDistance() {
    const Transform* reference = m_ReferenceObject.Get();
    if (!reference) {
        if (const engine::Camera* camera = engine::Camera::Main()) reference = camera->GetTransform();
    }
    // With nothing to measure from the chain is near.
    const bool far = reference && (reference->Position() - GetTransform()->Position()).SqrMagnitude() >
                                      m_DistanceToObject * m_DistanceToObject;
    if (far == m_DistantDisabled) return;
    if (!far) ResetParticlesPosition();
    m_DistantDisabled = far;
}

void SpringBone::SetWeight(float w) {
    if (m_Weight == w) return;
    if (w == 0) {
        InitTransforms();
    } else if (m_Weight == 0) {
        ResetParticlesPosition();
    }
    m_Weight = w;
}

void SpringBone::SetupParticles() {
    m_Particles.clear();
    m_Poses.clear();
    Transform* root = m_Root.Get();
    if (!root) return;
    m_LocalGravity = root->InverseTransformDirection(m_Gravity);
    m_ObjectScale = std::fabs(GetTransform()->LossyScale().x);
    m_ObjectPrevPosition = GetTransform()->Position();
    m_ObjectMove = Vector3::Zero();
    m_BoneTotalLength = 0;
    AppendParticles(root, -1, 0);
    m_Poses.resize(m_Particles.size());
    // Comes last because it needs m_BoneTotalLength, which is final only when the whole tree has
    // been appended.
    UpdateParameters();
}

// Adds `b` and, depth first, what hangs below it. A null `b` stands for an end particle, placed by
// an offset from its parent, which must then have a transform. Lengths add up along each branch:
// bones 1 and 2 long give 0, 1 and 3, while a sibling 0.5 long at the middle bone gets 1.5 and the
// total stays 3.
void SpringBone::AppendParticles(Transform* b, int32_t parentIndex, float boneLength) {
    Particle p;
    p.m_Transform = b;
    p.m_ParentIndex = parentIndex;
    const Transform* parentBone =
        parentIndex >= 0 ? m_Particles[static_cast<size_t>(parentIndex)].m_Transform.Get() : nullptr;
    if (b) {
        p.m_Position = p.m_PrevPosition = b->Position();
        p.m_InitLocalPosition = b->LocalPosition();
        p.m_InitLocalRotation = b->LocalRotation();
    } else {
        p.m_EndOffset = SpringBoneMath::EndOffset(*parentBone, m_EndLength, m_EndOffset, *GetTransform());
        p.m_Position = p.m_PrevPosition = parentBone->TransformPoint(p.m_EndOffset);
    }
    if (parentBone) {
        boneLength += (parentBone->Position() - p.m_Position).Magnitude();
        p.m_BoneLength = boneLength;
        m_BoneTotalLength = std::max(m_BoneTotalLength, boneLength);
    }
    // Children refer to their parent by index, as the recursion grows m_Particles and may move its
    // elements.
    const auto index = static_cast<int32_t>(m_Particles.size());
    m_Particles.push_back(std::move(p));
    if (!b) return;
    for (Transform* child : b->Children()) {
        if (!Excluded(child)) AppendParticles(child, index, boneLength);
    }
    if (b->ChildCount() == 0 && HasEndParticle()) AppendParticles(nullptr, index, boneLength);
}

void SpringBone::UpdateParameters() {
    if (Transform* root = m_Root.Get()) m_LocalGravity = root->InverseTransformDirection(m_Gravity);
    for (Particle& p : m_Particles) {
        const SpringBoneMath::Parameters v = ParametersAt(p.m_BoneLength, m_BoneTotalLength);
        p.m_Damping = v.damping;
        p.m_Elasticity = v.elasticity;
        p.m_Stiffness = v.stiffness;
        p.m_Inert = v.inert;
        p.m_Friction = v.friction;
        p.m_Radius = v.radius;
    }
}

void SpringBone::InitTransforms() {
    for (const Particle& p : m_Particles) {
        if (Transform* t = p.m_Transform.Get()) {
            t->SetLocalPosition(p.m_InitLocalPosition);
            t->SetLocalRotation(p.m_InitLocalRotation);
        }
    }
}

void SpringBone::ResetParticlesPosition() {
    for (Particle& p : m_Particles) {
        if (const Transform* t = p.m_Transform.Get()) {
            p.m_Position = p.m_PrevPosition = t->Position();
        } else if (const Transform* pb = m_Particles[static_cast<size_t>(p.m_ParentIndex)].m_Transform.Get()) {
            p.m_Position = p.m_PrevPosition = pb->TransformPoint(p.m_EndOffset);
        }
        p.m_isCollide = false;
    }
    // Recorded here too, or the distance covered during a pause would arrive as one large
    // m_ObjectMove in the next update.
    m_ObjectPrevPosition = GetTransform()->Position();
}

void SpringBone::UpdateSpringBones(float dt) {
    if (!m_Root || m_Particles.empty()) return;
    Transform* self = GetTransform();
    m_ObjectScale = std::fabs(self->LossyScale().x);
    const Vector3 position = self->Position();
    m_ObjectMove = position - m_ObjectPrevPosition;
    m_ObjectPrevPosition = position;

    // Without an update rate there is one step a frame, whatever dt is.
    int loop = 1;
    if (m_UpdateRate > 0) {
        const float step = 1.0f / m_UpdateRate;
        m_Time += dt;
        loop = 0;
        // At a rate of 60 a step is about 0.0167 s: a frame of 0.04 s runs two steps and carries
        // about 0.0067 s over, and one of 0.01 s may run none.
        while (m_Time >= step) {
            m_Time -= step;
            // Three steps a frame at most; the remaining time is dropped, so slow frames do not
            // pile up a backlog.
            if (++loop >= 3) {
                m_Time = 0;
                break;
            }
        }
    }
    ReadPoses();
    if (loop > 0) {
        for (int i = 0; i < loop; ++i) {
            UpdateParticles1();
            UpdateParticles2();
            // The move belongs to the whole frame, so the first step uses it up and further steps
            // must not add it again.
            m_ObjectMove = Vector3::Zero();
        }
    } else {
        SkipUpdateParticles();
    }
    ApplyParticlesToTransforms();
}

void SpringBone::ReadPoses() {
    const Transform* root = m_Root.Get();
    const Transform* above = root->Parent();
    m_RootParentWorld = above ? above->LocalToWorldMatrix() : Matrix4x4::Identity();
    m_RootParentRotation = above ? above->Rotation() : Quaternion::Identity();
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        const Particle& p = m_Particles[i];
        const Transform* t = p.m_Transform.Get();
        // End particles have no transform, so their pose slot is not filled; the code uses
        // m_EndOffset in its place.
        if (!t) continue;
        BonePose& pose = m_Poses[i];
        pose.localPosition = t->LocalPosition();
        pose.localRotation = t->LocalRotation();
        pose.localScale = t->LocalScale();
        const Matrix4x4 local = Matrix4x4::TRS(pose.localPosition, pose.localRotation, pose.localScale);
        if (p.m_ParentIndex < 0) {
            pose.world = m_RootParentWorld * local;
            pose.rotation = m_RootParentRotation * pose.localRotation;
        } else {
            const BonePose& parent = m_Poses[static_cast<size_t>(p.m_ParentIndex)];
            pose.world = parent.world * local;
            pose.rotation = parent.rotation * pose.localRotation;
        }
    }
}

void SpringBone::UpdateParticles1() {
    const Vector3 rootGravity = m_Poses[0].rotation * m_LocalGravity;
    const Vector3 force = SpringBoneMath::StepForce(m_Gravity, rootGravity, m_Force, m_ObjectScale);
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        if (p.m_ParentIndex >= 0) {
            SpringBoneMath::Move(p.m_Position, p.m_PrevPosition, p.m_isCollide, p.m_Damping, p.m_Friction, force,
                                 m_ObjectMove, p.m_Inert);
        } else {
            // The root is not simulated: it is pinned to its pose, and the rest of the tree
            // follows it.
            p.m_PrevPosition = p.m_Position;
            p.m_Position = Translation(m_Poses[i].world);
        }
    }
}

// Needs i of at least 1, as the root has no parent pose. The length comes from this frame's poses,
// so scaling counts: an end offset of length 1 under a uniform scale of 2 gives 2.
float SpringBone::RestLength(size_t i) const {
    const Particle& p = m_Particles[i];
    const BonePose& parent = m_Poses[static_cast<size_t>(p.m_ParentIndex)];
    if (p.m_Transform) return (Translation(parent.world) - Translation(m_Poses[i].world)).Magnitude();
    return parent.world.MultiplyVector(p.m_EndOffset).Magnitude();
}

Vector3 SpringBone::RestPosition(size_t i) const {
    const Particle& p = m_Particles[i];
    const Particle& p0 = m_Particles[static_cast<size_t>(p.m_ParentIndex)];
    const Matrix4x4& m0 = m_Poses[static_cast<size_t>(p.m_ParentIndex)].world;
    // The offset is turned and scaled by the parent's pose but added to the parent's simulated
    // position, so a bone is drawn to its rest place relative to where its parent has moved.
    return m0.MultiplyVector(p.m_Transform ? m_Poses[i].localPosition : p.m_EndOffset) + p0.m_Position;
}

bool SpringBone::Collide(Vector3& position, float radius) const {
    bool hit = false;
    for (const auto* list : {&m_Colliders, &m_EnvColliders}) {
        for (const engine::Ref<SpringBoneColliderBase>& ref : *list) {
            SpringBoneColliderBase* collider = ref.Get();
            // There is no early exit: each enabled collider gets the position as the one before
            // left it.
            if (collider && collider->Enabled()) hit |= collider->Collide(position, radius);
        }
    }
    return hit;
}

void SpringBone::UpdateParticles2() {
    // Parents come first, so p0 already has its final position for this step. The order inside
    // matters as well: pull to rest, collisions, frozen axis, then length, so that no earlier
    // correction leaves the bone stretched.
    for (size_t i = 1; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        const Particle& p0 = m_Particles[static_cast<size_t>(p.m_ParentIndex)];
        const float restLength = RestLength(i);
        const float stiffness = SpringBoneMath::BlendedStiffness(p.m_Stiffness, m_Weight);
        if (stiffness > 0 || p.m_Elasticity > 0) {
            const Vector3 rest = RestPosition(i);
            p.m_Position += (rest - p.m_Position) * p.m_Elasticity;
            if (stiffness > 0) SpringBoneMath::LimitDeviation(p.m_Position, rest, restLength, stiffness);
        }
        if (!m_Colliders.empty() || !m_EnvColliders.empty()) {
            if (Collide(p.m_Position, p.m_Radius * m_ObjectScale)) p.m_isCollide = true;
        }
        if (m_FreezeAxis != FreezeAxis::None) {
            const Matrix4x4& m0 = m_Poses[static_cast<size_t>(p.m_ParentIndex)].world;
            // The enum value less one is the matrix column, so value 1 takes column 0. The part of
            // the offset along that axis is then removed: with normal (1, 0, 0), an offset of (1,
            // 2, 3) becomes (0, 2, 3).
            const engine::Vector4 axis = m0.GetColumn(static_cast<int>(m_FreezeAxis) - 1);
            const Vector3 normal = Vector3(axis.x, axis.y, axis.z).Normalized();
            p.m_Position -= normal * Vector3::Dot(normal, p.m_Position - p0.m_Position);
        }
        SpringBoneMath::KeepLength(p.m_Position, p0.m_Position, restLength);
    }
}

void SpringBone::SkipUpdateParticles() {
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        if (p.m_ParentIndex < 0) {
            p.m_PrevPosition = p.m_Position;
            p.m_Position = Translation(m_Poses[i].world);
            continue;
        }
        // Both positions shift by the same amount, so the chain rides along with the object while
        // the difference between them, its motion, is kept for the next full step.
        p.m_PrevPosition += m_ObjectMove;
        p.m_Position += m_ObjectMove;
        const Particle& p0 = m_Particles[static_cast<size_t>(p.m_ParentIndex)];
        const float restLength = RestLength(i);
        const float stiffness = SpringBoneMath::BlendedStiffness(p.m_Stiffness, m_Weight);
        if (stiffness > 0) SpringBoneMath::LimitDeviation(p.m_Position, RestPosition(i), restLength, stiffness);
        SpringBoneMath::KeepLength(p.m_Position, p0.m_Position, restLength);
    }
}

void SpringBone::ApplyParticlesToTransforms() {
    for (size_t i = 1; i < m_Particles.size(); ++i) {
        const Particle& p = m_Particles[i];
        const auto parentIndex = static_cast<size_t>(p.m_ParentIndex);
        const Particle& p0 = m_Particles[parentIndex];
        Transform* b0 = p0.m_Transform.Get();
        if (!b0) continue;
        BonePose& pose0 = m_Poses[parentIndex];
        const bool parentIsRoot = p0.m_ParentIndex < 0;
        const BonePose* above = parentIsRoot ? nullptr : &m_Poses[static_cast<size_t>(p0.m_ParentIndex)];
        // One rotation cannot point at several children, so a branching bone keeps its rotation
        // and its children are just placed.
        if (b0->ChildCount() <= 1) {
            // Slot i still holds the rest offset here; it is overwritten further down, once the
            // parent has been turned.
            const Vector3 restDirection = pose0.rotation * (p.m_Transform ? m_Poses[i].localPosition : p.m_EndOffset);
            const Quaternion turn = Quaternion::FromToRotation(restDirection, p.m_Position - p0.m_Position);
            const Quaternion& aboveRotation = above ? above->rotation : m_RootParentRotation;
            b0->SetLocalRotation(Quaternion::Inverse(aboveRotation) * (turn * pose0.rotation));
            // The transform keeps its rotation normalised; the pose follows what it kept.
            pose0.localRotation = b0->LocalRotation();
            pose0.rotation = aboveRotation * pose0.localRotation;
            // Must be rebuilt before InversePoint below, which expresses the child's position in
            // the turned parent's space.
            pose0.world = (above ? above->world : m_RootParentWorld) *
                          Matrix4x4::TRS(pose0.localPosition, pose0.localRotation, pose0.localScale);
        }
        if (Transform* b = p.m_Transform.Get()) {
            BonePose& pose = m_Poses[i];
            pose.localPosition = InversePoint(pose0.world, p.m_Position);
            b->SetLocalPosition(pose.localPosition);
            // Composed from the updated parent, so that when this bone is the parent in a later
            // pass its pose is current.
            pose.rotation = pose0.rotation * pose.localRotation;
            pose.world = pose0.world * Matrix4x4::TRS(pose.localPosition, pose.localRotation, pose.localScale);
        }
    }
}
