#include "engine/anim/AnimTypes.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAnimTypes(reflect::Registry& r) {
    r.Class<Tween>("engine.Tween")
        .Property("isActive", &Tween::IsActive)
        .Property("isComplete", &Tween::IsComplete)
        .Property("duration", &Tween::Duration)
        .Method("Kill", [](Tween& tween) { tween.Kill(false); })
        .Method("Kill", [](Tween& tween, bool complete) { tween.Kill(complete); });
    r.Class<AnimationClip, Asset>("engine.AnimationClip").Property("length", &AnimationClip::Length);
    r.Class<RuntimeAnimatorController, Asset>("engine.RuntimeAnimatorController")
        .Property("animationClips", [](const RuntimeAnimatorController& c) {
            const std::vector<AnimationClip*> clips = c.AnimationClips();
            return std::vector<Ref<AnimationClip>>(clips.begin(), clips.end());
        });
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
