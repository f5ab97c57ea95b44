/*
 * Keeps an on/off state, with SetIsOn reporting changes and SetSelect setting it silently.
 */
#include "ui/Core/CToggle.h"

#include "ui/Util/VeskUIUtil.h"

void CToggle::SetIsOn(bool value) {
    if (value == _isOn) return;
    _isOn = value;
    // The callback runs before drawing; if it sets the state again, ShowState still draws the
    // final value.
    UIDelegates::Invoke(_changeFunc, value);
    ShowState();
}

void CToggle::SetSelect(bool isOn) {
    _isOn = isOn;
    ShowState();
}

void CToggle::OnPointerClick(engine::PointerEventData&) {
    if (VeskUIUtil::IsMultiTouch()) return;
    // The state is left alone here; the callback's owner must set it.
    if (_preChangeFunc) {
        UIDelegates::Invoke(_preChangeFunc, _isOn);
        return;
    }
    SetIsOn(!_isOn);
}

void CToggle::ShowState() {
    if (engine::Graphic* on = onFront.Get()) on->SetEnabled(_isOn);
    if (engine::Graphic* off = offFront.Get()) off->SetEnabled(!_isOn);
}

void CToggle::OnDestroy() {
    _preChangeFunc = nullptr;
    _changeFunc = nullptr;
}
