#include "effects/SpringBone/SpringBoneScriptTypes.h"

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliders.h"
#include "effects/SpringBone/SpringBoneJob.h"
#include "effects/SpringBone/SpringBoneSet.h"
#include "engine/reflect/Registry.h"

namespace {

using engine::reflect::Registry;

void RegisterColliders(Registry& r) {
    using Base = SpringBoneColliderBase;
    r.Enum<Base::Direction>("SpringBoneColliderBase.Direction")
        .ScriptVisible(false)
        .Value("X", Base::Direction::X)
        .Value("Y", Base::Direction::Y)
        .Value("Z", Base::Direction::Z);
    r.Enum<Base::Bound>("SpringBoneColliderBase.Bound")
        .ScriptVisible(false)
        .Value("Outside", Base::Bound::Outside)
        .Value("Inside", Base::Bound::Inside);
    r.Class<Base, engine::Component>("SpringBoneColliderBase")
        .ScriptVisible(false)
        .Abstract()
        .Field("m_Direction", &Base::m_Direction)
        .Field("m_Center", &Base::m_Center)
        .Field("m_Bound", &Base::m_Bound);
    r.Class<SpringBoneSphereCollider, Base>("SpringBoneSphereCollider")
        .ScriptVisible(false)
        .Field("m_Radius", &SpringBoneSphereCollider::m_Radius);
    r.Class<SpringBoneCapsuleCollider, Base>("SpringBoneCapsuleCollider")
        .ScriptVisible(false)
        .Field("m_Radius", &SpringBoneCapsuleCollider::m_Radius)
        .Field("m_Height", &SpringBoneCapsuleCollider::m_Height);
    r.Class<SpringBonePlaneCollider, Base>("SpringBonePlaneCollider").ScriptVisible(false);
    r.Class<SpringBoneBoxCollider, Base>("SpringBoneBoxCollider").ScriptVisible(false);
}

void RegisterChain(Registry& r) {
    r.Enum<SpringBone::UpdateMode>("SpringBone.UpdateMode")
        .ScriptVisible(false)
        .Value("Normal", SpringBone::UpdateMode::Normal)
        .Value("AnimatePhysics", SpringBone::UpdateMode::AnimatePhysics)
        .Value("UnscaledTime", SpringBone::UpdateMode::UnscaledTime);
    r.Enum<SpringBone::FreezeAxis>("SpringBone.FreezeAxis")
        .ScriptVisible(false)
        .Value("None", SpringBone::FreezeAxis::None)
        .Value("X", SpringBone::FreezeAxis::X)
        .Value("Y", SpringBone::FreezeAxis::Y)
        .Value("Z", SpringBone::FreezeAxis::Z);
    r.Class<SpringBone, engine::Component>("SpringBone")
        .ScriptVisible(false)
        .Field("m_Root", &SpringBone::m_Root)
        .Field("m_UpdateRate", &SpringBone::m_UpdateRate)
        .Field("m_UpdateMode", &SpringBone::m_UpdateMode)
        .Field("m_Damping", &SpringBone::m_Damping)
        .Field("m_DampingDistrib", &SpringBone::m_DampingDistrib)
        .Field("m_Elasticity", &SpringBone::m_Elasticity)
        .Field("m_ElasticityDistrib", &SpringBone::m_ElasticityDistrib)
        .Field("m_Stiffness", &SpringBone::m_Stiffness)
        .Field("m_StiffnessDistrib", &SpringBone::m_StiffnessDistrib)
        .Field("m_Inert", &SpringBone::m_Inert)
        .Field("m_InertDistrib", &SpringBone::m_InertDistrib)
        .Field("m_Friction", &SpringBone::m_Friction)
        .Field("m_FrictionDistrib", &SpringBone::m_FrictionDistrib)
        .Field("m_Radius", &SpringBone::m_Radius)
        .Field("m_RadiusDistrib", &SpringBone::m_RadiusDistrib)
        .Field("m_EndLength", &SpringBone::m_EndLength)
        .Field("m_EndOffset", &SpringBone::m_EndOffset)
        .Field("m_Gravity", &SpringBone::m_Gravity)
        .Field("m_Force", &SpringBone::m_Force)
        .Field("m_Colliders", &SpringBone::m_Colliders)
        .Field("m_EnvColliders", &SpringBone::m_EnvColliders)
        .Field("m_Exclusions", &SpringBone::m_Exclusions)
        .Field("m_FreezeAxis", &SpringBone::m_FreezeAxis)
        .Field("m_DistantDisable", &SpringBone::m_DistantDisable)
        .Field("m_ReferenceObject", &SpringBone::m_ReferenceObject)
        .Field("m_DistanceToObject", &SpringBone::m_DistanceToObject);
}

void RegisterJob(Registry& r) {
    r.Enum<SpringBoneJob::FreezeAxis>("SpringBoneJob.FreezeAxis")
        .ScriptVisible(false)
        .Value("None", SpringBoneJob::FreezeAxis::None)
        .Value("X", SpringBoneJob::FreezeAxis::X)
        .Value("Y", SpringBoneJob::FreezeAxis::Y)
        .Value("Z", SpringBoneJob::FreezeAxis::Z);
    r.Class<SpringBoneJob, engine::Component>("SpringBoneJob")
        .ScriptVisible(false)
        .Field("m_Root", &SpringBoneJob::m_Root)
        .Field("m_Animator", &SpringBoneJob::m_Animator)
        .Field("m_Damping", &SpringBoneJob::m_Damping)
        .Field("m_DampingDistrib", &SpringBoneJob::m_DampingDistrib)
        .Field("m_Elasticity", &SpringBoneJob::m_Elasticity)
        .Field("m_ElasticityDistrib", &SpringBoneJob::m_ElasticityDistrib)
        .Field("m_Stiffness", &SpringBoneJob::m_Stiffness)
        .Field("m_StiffnessDistrib", &SpringBoneJob::m_StiffnessDistrib)
        .Field("m_Inert", &SpringBoneJob::m_Inert)
        .Field("m_InertDistrib", &SpringBoneJob::m_InertDistrib)
        .Field("m_Friction", &SpringBoneJob::m_Friction)
        .Field("m_FrictionDistrib", &SpringBoneJob::m_FrictionDistrib)
        .Field("m_Radius", &SpringBoneJob::m_Radius)
        .Field("m_RadiusDistrib", &SpringBoneJob::m_RadiusDistrib)
        .Field("m_EndLength", &SpringBoneJob::m_EndLength)
        .Field("m_EndOffset", &SpringBoneJob::m_EndOffset)
        .Field("m_Gravity", &SpringBoneJob::m_Gravity)
        .Field("m_Force", &SpringBoneJob::m_Force)
        .Field("m_Exclusions", &SpringBoneJob::m_Exclusions)
        .Field("m_FreezeAxis", &SpringBoneJob::m_FreezeAxis)
        .Field("m_Weight", &SpringBoneJob::m_Weight)
        .Field("m_ObjectScale", &SpringBoneJob::m_ObjectScale);
}

// The set's operations are public to the game's content; its authored fields are for templates.
void RegisterSet(Registry& r) {
    r.Class<SpringBoneSet, engine::Component>("SpringBoneSet")
        .Field("bones", &SpringBoneSet::bones)
        .Hidden()
        .Field("windActive", &SpringBoneSet::windActive)
        .Hidden()
        .Field("planeWind", &SpringBoneSet::planeWind)
        .Hidden()
        .Field("windPower", &SpringBoneSet::windPower)
        .Hidden()
        .Field("gravity", &SpringBoneSet::gravity)
        .Hidden()
        .Field("windInterval", &SpringBoneSet::windInterval)
        .Hidden()
        .Field("windChangeThreshold", &SpringBoneSet::windChangeThreshold)
        .Hidden()
        .Field("randomSeed", &SpringBoneSet::randomSeed)
        .Hidden()
        .Field("envObjNames", &SpringBoneSet::envObjNames)
        .Hidden()
        .Field("bonesToColliders", &SpringBoneSet::bonesToColliders)
        .Hidden()
        .Method("Freeze", &SpringBoneSet::Freeze)
        .Method("ExcFreeze", &SpringBoneSet::ExcFreeze)
        .Method("SetSpringBoneWeight", &SpringBoneSet::SetSpringBoneWeight)
        .Method("SetEnvCollider", &SpringBoneSet::SetEnvCollider)
        .Method("SetEnvColliderEmpty", &SpringBoneSet::SetEnvColliderEmpty)
        .Method("SetWindActive", &SpringBoneSet::SetWindActive)
        .Method("StopWindSimulate", &SpringBoneSet::StopWindSimulate)
        .StaticMethod("Remap", &SpringBoneSet::Remap);
}

}  // namespace

void RegisterSpringBoneScriptTypes(Registry& registry) {
    RegisterColliders(registry);
    RegisterChain(registry);
    RegisterJob(registry);
    RegisterSet(registry);
}
