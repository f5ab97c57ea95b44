/*
 * Tracks the pointer and selection state of a control from the events it receives, and asks the
 * event system to change the selection. The selected flag changes only in OnSelect and OnDeselect,
 * never directly where a selection is requested.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (value == _interactable) return;
    _interactable = value;
    // Gives up the selection only if this object still holds it, so another object's selection is
    // untouched. The engine is checked before the event system is asked for.
    if (!value && _selected && Engine::Current() && EventSystem::Current().CurrentSelectedGameObject() == GetGameObject()) {
        EventSystem::Current().SetSelectedGameObject(nullptr);
    }
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Selectable::Select() {
    if (!IsActive() || !IsInteractable()) return;
    EventSystem::Current().SetSelectedGameObject(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Selected with the press's data, so the object losing the selection can read the press.
    if (IsInteractable() && IsActive()) EventSystem::Current().SetSelectedGameObject(GetGameObject(), eventData);
    // Recorded even when the control isn't interactable; IsPressed tests that itself.
    _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { _pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { _pointerInside = false; }
void Selectable::OnSelect(BaseEventData&) { _selected = true; }
void Selectable::OnDeselect(BaseEventData&) { _selected = false; }

void Selectable::OnDisable() {
    // Forgets the pointer, so a control enabled again doesn't start out pressed or highlighted.
    // The selected flag is left alone.
    _pointerDown = _pointerInside = false;
}

}  // namespace engine
