/*
 * Describes the animation value types, tweens, clips, controllers and the animator to the
 * reflection registry, tying each script-visible name to a C++ member or a small lambda. Lambdas
 * are used where a member is overloaded, where arguments are left out, or where a raw pointer has
 * to become a Ref. A curve's keys are a property rather than a field, so writing them goes through
 * SetKeys, which sorts them and refreshes the curve's record of infinite tangents. Reading them
 * gives a copy, so an edited list changes the curve once it is assigned back.
 */
#include "engine/anim/AnimTypes.h"

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAnimTypes(reflect::Registry& r) {
    // Once and Clamp are both 1 in the C++ enum, so two names are registered for one value: either
    // name gives 1, but the number 1 alone cannot tell which name was meant.
    r.Enum<WrapMode>("engine.WrapMode")
        .Value("Default", WrapMode::Default)
        .Value("Once", WrapMode::Once)
        .Value("Clamp", WrapMode::Clamp)
        .Value("Loop", WrapMode::Loop)
        .Value("PingPong", WrapMode::PingPong)
        .Value("ClampForever", WrapMode::ClampForever);
    // The names are written by hand next to their values, so an easing added to the enum also
    // needs a line here before the registry knows it by name.
    r.Enum<Ease>("engine.Ease")
        .Value("Unset", Ease::Unset)
        .Value("Linear", Ease::Linear)
        .Value("InSine", Ease::InSine)
        .Value("OutSine", Ease::OutSine)
        .Value("InOutSine", Ease::InOutSine)
        .Value("InQuad", Ease::InQuad)
        .Value("OutQuad", Ease::OutQuad)
        .Value("InOutQuad", Ease::InOutQuad)
        .Value("InCubic", Ease::InCubic)
        .Value("OutCubic", Ease::OutCubic)
        .Value("InOutCubic", Ease::InOutCubic)
        .Value("InQuart", Ease::InQuart)
        .Value("OutQuart", Ease::OutQuart)
        .Value("InOutQuart", Ease::InOutQuart)
        .Value("InQuint", Ease::InQuint)
        .Value("OutQuint", Ease::OutQuint)
        .Value("InOutQuint", Ease::InOutQuint)
        .Value("InExpo", Ease::InExpo)
        .Value("OutExpo", Ease::OutExpo)
        .Value("InOutExpo", Ease::InOutExpo)
        .Value("InCirc", Ease::InCirc)
        .Value("OutCirc", Ease::OutCirc)
        .Value("InOutCirc", Ease::InOutCirc)
        .Value("InElastic", Ease::InElastic)
        .Value("OutElastic", Ease::OutElastic)
        .Value("InOutElastic", Ease::InOutElastic)
        .Value("InBack", Ease::InBack)
        .Value("OutBack", Ease::OutBack)
        .Value("InOutBack", Ease::InOutBack)
        .Value("InBounce", Ease::InBounce)
        .Value("OutBounce", Ease::OutBounce)
        .Value("InOutBounce", Ease::InOutBounce);
    // The three constructors match those of the C++ struct. The two-argument form leaves both
    // tangents at 0, so a key made from (1, 5) is flat on both sides; the four-argument form takes
    // the in tangent before the out tangent.
    r.Class<Keyframe>("engine.Keyframe")
        .Constructor<>()
        .Constructor<float, float>()
        .Constructor<float, float, float, float>()
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    // The keys and wrap modes are what templates store and Instantiate copies.
    r.Class<AnimationCurve>("engine.AnimationCurve")
        .Constructor<>()
        .Constructor<std::vector<Keyframe>>()
        .Property(
            "keys", [](const AnimationCurve& c) { return c.Keys(); },
            [](AnimationCurve& c, std::vector<Keyframe> keys) { c.SetKeys(std::move(keys)); })
        .Serialized()
        .Field("preWrapMode", &AnimationCurve::preWrapMode)
        .Field("postWrapMode", &AnimationCurve::postWrapMode)
        .Property("length", &AnimationCurve::Length)
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Method("AddKey", [](AnimationCurve& c, float time, float value) { return c.AddKey(time, value); })
        .Method("AddKey", [](AnimationCurve& c, const Keyframe& key) { return c.AddKey(key); })
        .Method("MoveKey", &AnimationCurve::MoveKey)
        .Method("RemoveKey", &AnimationCurve::RemoveKey)
        .StaticMethod("Linear", &AnimationCurve::Linear)
        .StaticMethod("Constant", &AnimationCurve::Constant)
        .StaticMethod("EaseInOut", &AnimationCurve::EaseInOut);
    // No constructor is registered, so this entry gives scripts no way to make a tween, just to
    // read and kill one. Kill without an argument passes false explicitly, the same as calling it
    // with false.
    r.Class<Tween>("engine.Tween")
        .Property("isActive", &Tween::IsActive)
        .Property("isComplete", &Tween::IsComplete)
        .Property("duration", &Tween::Duration)
        .Method("Kill", [](Tween& tween) { tween.Kill(false); })
        .Method("Kill", [](Tween& tween, bool complete) { tween.Kill(complete); });
    r.Class<AnimationClip, Asset>("engine.AnimationClip").Property("length", &AnimationClip::Length);
    // The clips have a getter and no setter, so this property offers no way to replace them.
    r.Class<RuntimeAnimatorController, Asset>("engine.RuntimeAnimatorController")
        .Property("animationClips", [](const RuntimeAnimatorController& c) {
            const std::vector<AnimationClip*> clips = c.AnimationClips();
            // The range constructor builds one Ref per raw pointer, keeping the order and any
            // repeats. A new vector is made on every read, so changing the result leaves the
            // controller's own list alone.
            return std::vector<Ref<AnimationClip>>(clips.begin(), clips.end());
        });
    // The controller property converts both ways: the getter wraps the raw pointer in a Ref and
    // the setter unwraps it with Get(). Play is registered three times, with one, two and three
    // arguments, because a member pointer carries no default arguments; the shorter forms let the
    // C++ call settle the layer and start time.
    r.Class<Animator, Component>("engine.Animator")
        .Property(
            "runtimeAnimatorController",
            [](const Animator& a) { return Ref<RuntimeAnimatorController>(a.GetRuntimeAnimatorController()); },
            [](Animator& a, Ref<RuntimeAnimatorController> c) { a.SetRuntimeAnimatorController(c.Get()); })
        .Serialized()
        .Property("speed", &Animator::Speed, &Animator::SetSpeed)
        .Method("Play", [](Animator& a, const std::string& state) { a.Play(state); })
        .Method("Play", [](Animator& a, const std::string& state, int32_t layer) { a.Play(state, layer); })
        .Method("Play", [](Animator& a, const std::string& state, int32_t layer,
                           float normalizedTime) { a.Play(state, layer, normalizedTime); })
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace engine
