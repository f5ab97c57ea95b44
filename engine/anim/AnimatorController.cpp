/*
 * Builds named clips and the controllers that share ownership of them.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

// A negative length is stored as 0.
AnimationClip::AnimationClip(std::string name, float length) : _length(length < 0 ? 0 : length) {
    SetName(std::move(name));
}

RuntimeAnimatorController::RuntimeAnimatorController(std::string name,
                                                     std::vector<std::shared_ptr<AnimationClip>> clips)
    : _clips(std::move(clips)) {
    SetName(std::move(name));
}

std::vector<AnimationClip*> RuntimeAnimatorController::AnimationClips() const {
    std::vector<AnimationClip*> clips;
    clips.reserve(_clips.size());
    for (const std::shared_ptr<AnimationClip>& clip : _clips) {
        // Unusable clips become null instead of being skipped, so indexes still match the
        // controller's own list.
        clips.push_back(clip && !clip->IsDestroyed() ? clip.get() : nullptr);
    }
    return clips;
}

}  // namespace engine
