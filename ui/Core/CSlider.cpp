/*
 * Forwards engine value changes to one callback slot, read at each change, so the callback can be
 * set or replaced after Awake.
 */
#include "ui/Core/CSlider.h"

void CSlider::Awake() {
    Slider::Awake();
    OnValueChanged().AddListener([this](float value) { UIDelegates::Invoke(_onChange, value); });
}

void CSlider::OnDestroy() {
    Slider::OnDestroy();
    _onChange = nullptr;
}

void CScrollBar::Awake() {
    Scrollbar::Awake();
    OnValueChanged().AddListener([this](float value) { UIDelegates::Invoke(_onChange, value); });
}

void CScrollBar::OnDestroy() {
    Scrollbar::OnDestroy();
    _onChange = nullptr;
}
