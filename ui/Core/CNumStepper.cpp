/*
 * Keeps a whole number between two bounds and in step with a text input and three buttons. Clicks,
 * held buttons and finished typing all go through ChangeValue, which clamps, shows and reports.
 * Start connects the controls, Hold notes a pressed button, and Update repeats the step while it
 * stays down. SetMinMaxValue goes past ChangeValue and stores its numbers as they are.
 */
#include "ui/Core/CNumStepper.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Application.h"

namespace {

// A step from the value; past the 32-bit range it stops at the end instead of wrapping round.
int32_t Stepped(int32_t value, int64_t delta) {
    // Added in 64 bits, since overflowing a 32-bit signed sum is undefined: 2147483647 plus 1
    // stays 2147483647.
    const int64_t next = static_cast<int64_t>(value) + delta;
    return static_cast<int32_t>(
        std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t CNumStepper::ParseNumber(const std::string& text) {
    int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The whole text must be digits with an optional minus: "12a", "+5" and an empty text give 0.
    return error == std::errc() && stop == end ? number : 0;
}

void CNumStepper::SetMax(int32_t value) {
    _max = value;
    ChangeValue(_value);
}

void CNumStepper::SetMin(int32_t value) {
    _min = value;
    ChangeValue(_value);
}

void CNumStepper::SetMinMaxValue(int32_t min, int32_t max, int32_t defaultValue) {
    _min = min;
    _max = max;
    _value = defaultValue;
    // Silently: the input's own cap would show another number than the one stored.
    if (CTextInput* input = inputNum.Get()) input->SetTextWithoutNotify(std::to_string(defaultValue));
}

void CNumStepper::ChangeValue(int32_t newValue) {
    if (newValue < _min) {
        newValue = _min;
    } else if (newValue > _max) {
        newValue = _max;
    }
    // Written even when the value stays the same, to replace typed text: with a minimum of 10 and
    // a value of 10, a typed 5 must turn back into 10.
    if (CTextInput* input = inputNum.Get()) input->SetText(std::to_string(newValue));
    if (newValue == _value) return;
    // Stored before the report, so a listener that reads Value() gets the new number.
    _value = newValue;
    UIDelegates::Invoke(_callBack, newValue);
}

void CNumStepper::OnInputChange(const std::string& text) {
    // Only the top is held while typing: on the way to 15 with a minimum of 10 the text reads 1.
    if (ParseNumber(text) > _max) {
        // Only the text changes here, the value waits for the end of the edit. The capped text is
        // no longer above the maximum, so being told of it again ends at once.
        if (CTextInput* input = inputNum.Get()) input->SetText(std::to_string(_max));
    }
}

void CNumStepper::OnInputSumit(const std::string&) {
    CTextInput* input = inputNum.Get();
    ChangeValue(ParseNumber(input ? input->GetText() : std::string()));
}

void CNumStepper::Hold(int32_t factor) {
    _stepFactor = factor;
    _btnDownTime = engine::Time::ScaledTime();
}

void CNumStepper::Start() {
    // The controls may outlive the stepper: their slots reach it through a handle.
    const engine::Ref<CNumStepper> self(this);
    const auto on = [self](void (*act)(CNumStepper&)) {
        return [self, act](const engine::PointerEventData&) {
            if (self) act(*self);
        };
    };
    // Each control is optional; a missing one is left unconnected.
    if (CTextInput* input = inputNum.Get()) {
        input->SetContentType(engine::InputField::ContentType::IntegerNumber);
        input->AddEndEdit([self](const std::string& text) {
            if (self) self->OnInputSumit(text);
        });
        input->AddChange([self](const std::string& text) {
            if (self) self->OnInputChange(text);
        });
    }
    if (CButton* button = btnMax.Get()) {
        button->AddClick(on([](CNumStepper& s) { s.ChangeValue(s._max); }));
    }
    if (CButton* button = btnDown.Get()) {
        button->AddMouseDown(on([](CNumStepper& s) { s.Hold(-1); }));
        button->AddMouseUp(on([](CNumStepper& s) { s._stepFactor = 0; }));
        button->AddClick(on([](CNumStepper& s) { s.ChangeValue(Stepped(s._value, -1)); }));
    }
    if (CButton* button = btnUp.Get()) {
        button->AddClick(on([](CNumStepper& s) { s.ChangeValue(Stepped(s._value, 1)); }));
        button->AddMouseDown(on([](CNumStepper& s) { s.Hold(1); }));
        button->AddMouseUp(on([](CNumStepper& s) { s._stepFactor = 0; }));
    }
    // -1 stands for a value not set yet, which begins at the minimum.
    if (_value == -1) ChangeValue(_min);
}

void CNumStepper::Update() {
    if (_stepFactor == 0 || engine::Time::ScaledTime() - _btnDownTime <= HOLD_DELAY) return;
    // Widened before multiplying, so a large step cannot overflow. With a step of 5 and a maximum
    // of 99, 97 goes to 99 and the repeat ends below.
    ChangeValue(Stepped(_value, static_cast<int64_t>(step) * _stepFactor));
    if ((_stepFactor > 0 && _value == _max) || (_stepFactor < 0 && _value == _min)) _stepFactor = 0;
}
