/*
 * Animates a slider through levels by chaining tweens, where the completion of one starts the
 * next. SetValueByTween and TweenToOffsetValue stop the running tween first, so that an old chain
 * doesn't drive the value alongside the new one. Awake forwards slider changes to the bar's own
 * callbacks, which OnDestroy clears.
 */
#include "ui/Core/CProgressBar.h"

#include <algorithm>

#include "engine/anim/TweenManager.h"

std::string CProgressBar::Text() const {
    const engine::Text* text = label.Get();
    return text ? text->GetText() : std::string();
}

void CProgressBar::SetText(const std::string& value) {
    if (engine::Text* text = label.Get()) text->SetText(value);
}

// The bar's tweens are targeted at it as an engine object.
void CProgressBar::StopTween() { engine::Tweens::Kill(static_cast<const engine::Object*>(this)); }

std::shared_ptr<engine::ValueTween<float>> CProgressBar::SetEndTweenValue(float value, float time) {
    return engine::Tweens::SliderValue(*this, value, time);
}

void CProgressBar::SetValueByTween(float endValue, bool nextLv) {
    StopTween();
    if (!nextLv) {
        SetEndTweenValue(endValue, 0.5f);
        return;
    }
    // The callback holds a Ref it can test instead of a bare pointer, in case the bar is gone when
    // it runs.
    const engine::Ref<CProgressBar> self(this);
    SetEndTweenValue(1, 0.25f)->OnComplete([self, endValue] {
        if (!self) return;
        self->SetValue(0);
        self->SetEndTweenValue(endValue, 0.25f);
    });
}

float CProgressBar::SegmentTime(int32_t totalOffset) {
    if (totalOffset < 0) return 0;
    if (totalOffset == 0) return 0.5f;
    // The integer division shortens the fill by 0.01 s per ten levels: 25 gives 0.2 - 0.02 = 0.18
    // s, and from 100 on it stays at 0.1 s.
    return std::max(0.2f - 0.01f * static_cast<float>(totalOffset / 10), 0.1f);
}

void CProgressBar::TweenToOffsetValue(int32_t totalOffset, float endValue, UIDelegates::VoidDelegate callBack) {
    StopTween();
    const float time = SegmentTime(totalOffset);
    TweenSegment(0, std::max(totalOffset, 0), endValue, time, std::move(callBack));
}

void CProgressBar::TweenSegment(int32_t currOffset, int32_t totalOffset, float endValue, float time,
                                UIDelegates::VoidDelegate callBack) {
    // A total of 2 runs three tweens: up to 1, from 0 to 1, then from 0 to endValue. Only the last
    // one calls callBack.
    if (currOffset == totalOffset) {
        SetEndTweenValue(endValue, time)->OnComplete([callBack = std::move(callBack)] {
            UIDelegates::Invoke(callBack);
        });
        return;
    }
    const engine::Ref<CProgressBar> self(this);
    SetEndTweenValue(1, time)->OnComplete(
        [self, currOffset, totalOffset, endValue, time, callBack = std::move(callBack)]() mutable {
            if (!self) return;
            self->SetValue(0);
            self->TweenSegment(currOffset + 1, totalOffset, endValue, time, std::move(callBack));
        });
}

void CProgressBar::Awake() {
    Slider::Awake();
    OnValueChanged().AddListener([this](float value) { _onChange.Invoke(value); });
}

void CProgressBar::OnDestroy() {
    Slider::OnDestroy();
    _onChange.Clear();
}
