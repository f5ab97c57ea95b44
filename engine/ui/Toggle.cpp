/*
 * Changes of the on state go through Set, whether they come from a click, a submit, a script or
 * the group, so the group's rule, the graphic and the listeners stay in step. Membership follows
 * enabling: OnEnable registers with the group and OnDisable leaves it, while _group stays set for
 * the next enable.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* group = _group.Get();
    return group && group->IsActive() && IsActive() ? group : nullptr;
}

void Toggle::Set(bool value, bool notify) {
    if (value == _isOn) return;
    ToggleGroup* group = ActiveGroup();
    if (group && !value && !group->AllowSwitchOff() && !group->AnyOtherToggleOn(*this)) return;
    // Stored before the group is told: when A is on and B turns on, A's own Set(false) passes the
    // guard above because AnyOtherToggleOn already finds B on.
    _isOn = value;
    // The others go off (and report) before this one reports on, so a listener of the new one
    // finds it the only one on.
    if (group && value) group->NotifyToggleOn(*this, notify);
    UpdateGraphic();
    if (notify) _onValueChanged.Invoke(value);
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    UpdateGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group.Get() == group) return;
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(*this);
    _group = group;
    if (!group || !IsActive()) return;
    group->RegisterToggle(*this);
    if (_isOn && group->IsActive()) group->NotifyToggleOn(*this, true);
}

void Toggle::UpdateGraphic() {
    if (Graphic* graphic = _graphic.Get()) graphic->SetEnabled(_isOn);
}

void Toggle::Flip() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::OnEnable() {
    if (ToggleGroup* group = _group.Get()) {
        // Registering comes first, so the members switched off next can find this toggle in the
        // list.
        group->RegisterToggle(*this);
        if (_isOn && group->IsActive()) group->NotifyToggleOn(*this, true);
    }
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

}  // namespace engine
