#include "ui/Core/CCheckBox.h"

#include "ui/Base/VeskUIAgent.h"

std::string CCheckBox::Text() const {
    const engine::Text* text = label.Get();
    return text ? text->GetText() : std::string();
}

void CCheckBox::SetText(const std::string& value) {
    if (engine::Text* text = label.Get()) text->SetText(value);
}

void CCheckBox::SetSelect(bool value) {
    // The engine setter reports, so OnChange still redraws; only the callbacks are held back.
    _ignoreCallBack = true;
    SetIsOn(value);
    _ignoreCallBack = false;
}

void CCheckBox::OnPointerDown(engine::PointerEventData& eventData) {
    Toggle::OnPointerDown(eventData);
    VeskUIAgent::PlaySound(_sound);
}

void CCheckBox::Awake() {
    Toggle::Awake();
    OnInit();
}

void CCheckBox::OnInit() {
    if (engine::Text* text = label.Get()) labelTransform = text->GetRectTransform();
    OnValueChanged().AddListener([this](bool value) { OnChange(value); });
}

void CCheckBox::OnChange(bool value) {
    if (_ignoreCallBack) return;
    _onChange.Invoke(value);
}

void CCheckBox::OnDestroy() {
    Toggle::OnDestroy();
    _onChange.Clear();
}
