/*
 * Starts skeletal and legacy animations on an object by name, setting the playback rate before
 * playback begins.
 */
#include "boot/Tools/AnimationUtil.h"

#include "boot/Tools/ToolsChecks.h"
#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void AnimationUtil::PlayAni(engine::GameObject* go, const std::string& aniName, bool isLoop, int32_t timeScale,
                            CompleteCallback complete) {
    if (!go) return;
    engine::Transform* ani = Need(go->GetTransform()->Find("Ani"));
    auto* graphic = Need(ani->GetGameObject()->GetComponent<engine::SkeletonGraphic>());
    // Set on the whole graphic, not on the track entry, so it stays in force for later animations
    // until changed. Being an integer it allows whole steps only: 0 freezes, 1 is normal, 2 is
    // double speed.
    graphic->timeScale = static_cast<float>(timeScale);
    const std::shared_ptr<engine::TrackEntry> entry = graphic->SetAnimation(0, aniName, isLoop);
    if (complete) {
        // The listener runs after this call has returned, so it owns copies of the callback and
        // the name.
        entry->AddCompleteListener(
            [complete = std::move(complete), aniName](engine::TrackEntry&) { complete(aniName); });
    }
}

void AnimationUtil::PlayCommonAni(engine::GameObject* go, const std::string& clip, int32_t speed) {
    if (!go) return;
    auto* animation = Need(go->GetComponent<engine::Animation>());
    Need(animation->GetState(clip))->speed = static_cast<float>(speed);
    animation->Play();
}
