/*
 * Runs the engine field's own handling of each event first, then calls the matching script slot.
 * Change and end-edit arrive through listeners hooked once in Awake, which read the slot at call
 * time.
 */
#include "ui/Core/CTextInput.h"

#include <string>

void CTextInput::OnSubmit(engine::BaseEventData& eventData) {
    InputField::OnSubmit(eventData);
    // A copy: the callback may write the field.
    const std::string text = GetText();
    UIDelegates::Invoke(_onSubmit, text);
}

void CTextInput::OnPointerClick(engine::PointerEventData& eventData) {
    InputField::OnPointerClick(eventData);
    UIDelegates::Invoke(_onFocus, engine::reflect::ScriptValue());
}

void CTextInput::Awake() {
    InputField::Awake();
    OnValueChanged().AddListener([this](const std::string& text) { UIDelegates::Invoke(_onChange, text); });
    OnEndEdit().AddListener([this](const std::string& text) { UIDelegates::Invoke(_onEndEdit, text); });
}

void CTextInput::OnDestroy() {
    InputField::OnDestroy();
    // Empties the slots so the field no longer holds on to script callbacks.
    _onChange = _onSubmit = _onEndEdit = nullptr;
    _onFocus = nullptr;
}
