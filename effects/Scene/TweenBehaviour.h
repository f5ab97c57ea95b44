#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/Scene/TweenArguments.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TweenBehaviour;

// One step of a behaviour: a tween of one value of the behaviour's object, after a delay, with its
// ease and loops; on completion it starts the follow-on behaviours.
class TweenNode {
public:
    std::string NodeName;
    // 0: no loop setting.
    int32_t LoopTimes = 0;
    engine::LoopType LoopType = engine::LoopType::Restart;
    engine::Ease EaseType = engine::Ease::Unset;
    bool UseCurveEase = false;
    engine::AnimationCurve EaseCurve;
    ::TweenFunc TweenFunc = ::TweenFunc::DoScale;
    TweenArguments Args;
    bool IsInitArgs = true;
    bool IsRelative = false;
    TweenArguments InitArgs;
    // Seconds, before the behaviour's time scale.
    float Time = 0;
    float Delay = 0;
    std::vector<engine::Ref<TweenBehaviour>> CompleteBehaviours;
};

// A sequence of tween steps on its object, started by the tree's root or, with IsCallPlay, only by
// another step's completion.
class TweenBehaviour : public engine::Component {
public:
    bool IsCallPlay = false;
    std::vector<TweenNode> TweenNodes;
    // Multiplies every time and delay: 2 plays at half speed.
    float _timeScale = 1;

    // Stores the scale and starts every step: those with a delay through the scheduler after delay
    // x scale, the others at once. A step of a kind that is not played here fails alone: its error
    // is logged with its name and kind, and the other steps still start.
    void PlayTween(float timeScale);
    // Kills the tweens on the object's transform and graphic, and drops the steps still waiting for
    // their delay, so a stopped behaviour does not start moving afterwards.
    void StopTween();
    // Sets each step's target to its initial value where the step asks for it; a step that fails
    // fails alone, as in PlayTween.
    void InitArgs();

    void OnDestroy() override;

private:
    void PlayNode(size_t index);
    // The tween of the step's kind, null where the object lacks what it drives; std::out_of_range
    // for a kind not played here.
    std::shared_ptr<engine::Tween> StartTween(const TweenNode& node, float duration);
    void InitNode(const TweenNode& node);
    // Runs `step` for the node, logging a failure with the node's name and kind.
    template <class F>
    void Guarded(const TweenNode& node, const char* what, F&& step);

    // Scheduler keys of the steps waiting for their delay.
    std::vector<int32_t> _waiting;
};
