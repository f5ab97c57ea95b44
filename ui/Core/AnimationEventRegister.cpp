/*
 * Gathers the non-null clips of the animator's current controller on enabling and drops them on
 * disabling; without an animator or controller the list stays empty.
 */
#include "ui/Core/AnimationEventRegister.h"

#include "engine/core/GameObject.h"

void AnimationEventRegister::OnEnable() {
    AnimationClips.clear();
    _animator = GetGameObject()->GetComponent<engine::Animator>();
    _controller = _animator ? _animator->GetRuntimeAnimatorController() : nullptr;
    if (!_controller) return;
    for (engine::AnimationClip* clip : _controller->AnimationClips()) {
        if (clip) AnimationClips.emplace_back(clip);
    }
}

void AnimationEventRegister::OnDisable() { AnimationClips.clear(); }
