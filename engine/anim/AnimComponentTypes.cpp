/*
 * Describes the animation components and animator state types to the reflection registry under
 * their "engine." names, with the base class given where there is one. Types whose members are
 * listed expose those by name; the others are registered by name and base alone.
 */
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorStates.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAnimComponentTypes(reflect::Registry& r) {
    // Play and IsPlaying are overloaded in Animation, so a bare member pointer would be ambiguous;
    // the lambdas pick one overload each, while Stop has a single form and is passed directly.
    r.Class<Animation, Component>("engine.Animation")
        .Method("Play", [](Animation& a) { return a.Play(); })
        .Method("Play", [](Animation& a, const std::string& name) { return a.Play(name); })
        .Method("Stop", &Animation::Stop)
        .Property("isPlaying", [](const Animation& a) { return a.IsPlaying(); });
    r.Class<PlayableDirector, Component>("engine.PlayableDirector");
    r.Class<TrackEntry>("engine.TrackEntry")
        .Property("AnimationName", &TrackEntry::AnimationName)
        .Property("Loop", &TrackEntry::Loop)
        .Property("TrackTime", &TrackEntry::TrackTime);
    r.Class<SkeletonGraphic, MaskableGraphic>("engine.SkeletonGraphic")
        .Field("timeScale", &SkeletonGraphic::timeScale)
        .Method("SetAnimation", &SkeletonGraphic::SetAnimation)
        .Method("GetCurrent", &SkeletonGraphic::GetCurrent);
    r.Class<AnimatorStateInfo>("engine.AnimatorStateInfo")
        .Constructor<>()
        .Field("shortNameHash", &AnimatorStateInfo::shortNameHash)
        .Field("fullPathHash", &AnimatorStateInfo::fullPathHash)
        .Field("length", &AnimatorStateInfo::length)
        .Field("speed", &AnimatorStateInfo::speed)
        .Field("normalizedTime", &AnimatorStateInfo::normalizedTime)
        .Field("loop", &AnimatorStateInfo::loop);
    r.Class<StateMachineBehaviour, Object>("engine.StateMachineBehaviour");
    // The base class here is one that RegisterAnimTypes describes to the registry.
    r.Class<AnimatorController, RuntimeAnimatorController>("engine.AnimatorController");
}

}  // namespace engine
