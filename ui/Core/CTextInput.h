#pragma once

#include "engine/ui/InputField.h"
#include "ui/Core/UIDelegates.h"

// The engine input field with one callback per slot: each change of the text, the end of editing
// and a submit hear the text; a click on the field calls the focus slot with nil.
class CTextInput : public engine::InputField {
public:
    void Clear() { SetText(""); }

    void AddChange(UIDelegates::StringDelegate callback) { _onChange = std::move(callback); }
    void RemoveChange() { _onChange = nullptr; }
    void AddSubmit(UIDelegates::StringDelegate callback) { _onSubmit = std::move(callback); }
    void RemoveSubmit() { _onSubmit = nullptr; }
    void AddEndEdit(UIDelegates::StringDelegate callback) { _onEndEdit = std::move(callback); }
    void RemoveEndEdit() { _onEndEdit = nullptr; }
    void AddFocus(UIDelegates::ObjectDelegate callback) { _onFocus = std::move(callback); }
    void RemoveFocus() { _onFocus = nullptr; }

    void OnSubmit(engine::BaseEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Awake() override;
    void OnDestroy() override;

private:
    UIDelegates::StringDelegate _onChange, _onSubmit, _onEndEdit;
    UIDelegates::ObjectDelegate _onFocus;
};
