/*
 * Starts and stops a whole tween tree by walking its behaviours, which are fetched anew on each
 * call, so those rebuilt by LoadFromLua are included.
 */
#include "effects/Scene/TweenGenerate.h"

#include <vector>

#include "effects/Scene/TweenBehaviour.h"
#include "engine/core/GameObject.h"

namespace {

std::vector<TweenBehaviour*> BehavioursBelow(const TweenGenerate& root) {
    return root.GetGameObject()->GetComponentsInChildren<TweenBehaviour>(true);
}

}  // namespace

void TweenGenerate::PlayAllTween() {
    for (TweenBehaviour* behaviour : BehavioursBelow(*this)) {
        behaviour->InitArgs();
        if (!behaviour->IsCallPlay) behaviour->PlayTween(timeScale);
    }
}

void TweenGenerate::StopAllTween() {
    for (TweenBehaviour* behaviour : BehavioursBelow(*this)) {
        // Goes first, since a tween still running could overwrite the initial values set next.
        behaviour->StopTween();
        behaviour->InitArgs();
    }
}

std::string TweenGenerate::ConfigName() const { return generateName.empty() ? Name() : generateName; }
