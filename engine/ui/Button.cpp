/*
 * Funnels left clicks and submits into one press, which checks the button's state before calling
 * the listeners.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
