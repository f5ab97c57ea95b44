/*
 * Describes the spring-bone classes to the reflection registry, tying each registered name to a
 * member pointer. RegisterSpringBoneScriptTypes is the way in and passes one registry through four
 * helpers, for the colliders, the chain, the job and the set. The chain and the job take their
 * common settings from one template and then append their own fields. Colliders, chain and job are
 * registered with script visibility off; the set has no such call and hides its fields one by one,
 * leaving its methods unmarked.
 */
#include "effects/SpringBone/SpringBoneScriptTypes.h"

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliders.h"
#include "effects/SpringBone/SpringBoneJob.h"
#include "effects/SpringBone/SpringBoneSet.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"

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
    // Collide has a body in the base class, so that method does not make it abstract; the
    // registration says so explicitly. The shared fields are registered once here, and each shape
    // names this class as its base and adds only what it declares itself.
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
    // The box's private members are a cache read from its transform, not authored data, so none of
    // them is registered.
    r.Class<SpringBoneBoxCollider, Base>("SpringBoneBoxCollider").ScriptVisible(false);
}

// A settings member as a member of the component T, which holds the settings as a base.
template <class T, class M>
M T::*Own(M SpringBoneSettings::*member) {
    // The conversion from a base's member pointer to a derived class's is implicit in C++. It is
    // spelled out here because `&T::member` keeps the type of the class that declares the member,
    // even when written through T. The caller names T and M is deduced, so Own<SpringBone> yields
    // an `M SpringBone::*`.
    return member;
}

// What the chain and the job author alike, in authoring order.
template <class T>
engine::reflect::TypeBuilder<T>& AuthoredFields(engine::reflect::TypeBuilder<T>& b) {
    using S = SpringBoneSettings;
    // Returns the builder so that the caller can go on chaining its own fields. A setting added
    // here reaches both components under the same name.
    return b.Field("m_Root", Own<T>(&S::m_Root))
        .Field("m_Damping", Own<T>(&S::m_Damping))
        .Field("m_DampingDistrib", Own<T>(&S::m_DampingDistrib))
        .Field("m_Elasticity", Own<T>(&S::m_Elasticity))
        .Field("m_ElasticityDistrib", Own<T>(&S::m_ElasticityDistrib))
        .Field("m_Stiffness", Own<T>(&S::m_Stiffness))
        .Field("m_StiffnessDistrib", Own<T>(&S::m_StiffnessDistrib))
        .Field("m_Inert", Own<T>(&S::m_Inert))
        .Field("m_InertDistrib", Own<T>(&S::m_InertDistrib))
        .Field("m_Friction", Own<T>(&S::m_Friction))
        .Field("m_FrictionDistrib", Own<T>(&S::m_FrictionDistrib))
        .Field("m_Radius", Own<T>(&S::m_Radius))
        .Field("m_RadiusDistrib", Own<T>(&S::m_RadiusDistrib))
        .Field("m_EndLength", Own<T>(&S::m_EndLength))
        .Field("m_EndOffset", Own<T>(&S::m_EndOffset))
        .Field("m_Gravity", Own<T>(&S::m_Gravity))
        .Field("m_Force", Own<T>(&S::m_Force))
        .Field("m_Exclusions", Own<T>(&S::m_Exclusions))
        .Field("m_FreezeAxis", Own<T>(&S::m_FreezeAxis));
}

void RegisterChain(Registry& r) {
    r.Enum<SpringBone::UpdateMode>("SpringBone.UpdateMode")
        .ScriptVisible(false)
        .Value("Normal", SpringBone::UpdateMode::Normal)
        .Value("AnimatePhysics", SpringBone::UpdateMode::AnimatePhysics)
        .Value("UnscaledTime", SpringBone::UpdateMode::UnscaledTime);
    using FreezeAxis = SpringBoneSettings::FreezeAxis;
    // Registered under SpringBone's name although SpringBoneSettings declares it. The job's
    // m_FreezeAxis has this type too, and RegisterChain runs before RegisterJob, so the enum is
    // known by then.
    r.Enum<FreezeAxis>("SpringBone.FreezeAxis")
        .ScriptVisible(false)
        .Value("None", FreezeAxis::None)
        .Value("X", FreezeAxis::X)
        .Value("Y", FreezeAxis::Y)
        .Value("Z", FreezeAxis::Z);
    auto chain = r.Class<SpringBone, engine::Component>("SpringBone");
    // T is deduced from the builder, so the same call adds the settings as members of SpringBone
    // here and of SpringBoneJob below. The chain's weight is private and not among these fields;
    // it changes through SetWeight.
    AuthoredFields(chain.ScriptVisible(false))
        .Field("m_UpdateRate", &SpringBone::m_UpdateRate)
        .Field("m_UpdateMode", &SpringBone::m_UpdateMode)
        .Field("m_Colliders", &SpringBone::m_Colliders)
        .Field("m_EnvColliders", &SpringBone::m_EnvColliders)
        .Field("m_DistantDisable", &SpringBone::m_DistantDisable)
        .Field("m_ReferenceObject", &SpringBone::m_ReferenceObject)
        .Field("m_DistanceToObject", &SpringBone::m_DistanceToObject);
}

void RegisterJob(Registry& r) {
    auto job = r.Class<SpringBoneJob, engine::Component>("SpringBoneJob");
    // The joint count, graph, playable and arrays are public in C++ but left out, because OnEnable
    // makes them anew. m_ObjectScale is also replaced there, by the component's x scale, before
    // the job is built.
    AuthoredFields(job.ScriptVisible(false))
        .Field("m_Animator", &SpringBoneJob::m_Animator)
        .Field("m_Weight", &SpringBoneJob::m_Weight)
        .Field("m_ObjectScale", &SpringBoneJob::m_ObjectScale);
}

// The set's operations are public to the game's content; its authored fields are for templates.
void RegisterSet(Registry& r) {
    // Each Field is followed by its own Hidden(), so keep the pair together when adding one. Remap
    // is static and takes no instance, hence StaticMethod.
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
    // Colliders go first, as the chain's m_Colliders and m_EnvColliders refer to their base type.
    RegisterColliders(registry);
    RegisterChain(registry);
    RegisterJob(registry);
    RegisterSet(registry);
}
