#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

// Turns the animation events "onAnimationStart" and "onAnimationEnd" of the clips played by the
// animator on its object into two events others listen to. Templates put it beside the animator.
class AnimationEventRegister : public engine::Component {
public:
    // The clips of the animator's controller while enabled, empty while disabled.
    std::vector<engine::Ref<engine::AnimationClip>> AnimationClips;
    engine::UIEvent<> OnAnimationStart;
    engine::UIEvent<> OnAnimationEnd;

    void onAnimationStart() { OnAnimationStart.Invoke(); }
    void onAnimationEnd() { OnAnimationEnd.Invoke(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RuntimeAnimatorController> _controller;
};
