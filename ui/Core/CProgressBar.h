#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/Core/UIDelegates.h"

// A bar (the engine slider) whose fill animations show a value rising, also across levels: each
// level fills the bar, empties it and goes on. Every value on the way reaches the change callbacks,
// which combine. The bar's tweens are targeted at it, so they end with it.
class CProgressBar : public engine::Slider {
public:
    engine::Ref<engine::Text> label;

    // The label's text; "" without a label.
    std::string Text() const;
    void SetText(const std::string& value);
    void AddChange(UIDelegates::FloatDelegate callback) { _onChange.Add(std::move(callback)); }
    void RemoveChange() { _onChange.Clear(); }

    // To `endValue` over 0.5 s, or with `nextLv` (a level-up) to 1 over 0.25 s, then from 0 to
    // `endValue` over 0.25 s.
    void SetValueByTween(float endValue, bool nextLv);
    // Fills the bar `totalOffset` times, then rises to `endValue` and calls `callBack`.
    void TweenToOffsetValue(int32_t totalOffset, float endValue, UIDelegates::VoidDelegate callBack);
    // Stops the running tween where it is; what it would have done at its end never happens.
    void StopTween();
    std::shared_ptr<engine::ValueTween<float>> SetEndTweenValue(float value, float time);

    // The seconds each fill of TweenToOffsetValue takes: shorter the more levels there are.
    static float SegmentTime(int32_t totalOffset);

    void Awake() override;
    void OnDestroy() override;

private:
    void TweenSegment(int32_t currOffset, int32_t totalOffset, float endValue, float time,
                      UIDelegates::VoidDelegate callBack);

    UIDelegates::Combined<UIDelegates::FloatDelegate> _onChange;
};
