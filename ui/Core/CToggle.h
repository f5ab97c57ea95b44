#pragma once

#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// A switch drawn by two graphics, one shown while on and the other while off. With a pre-change
// callback a click only asks: the callback hears the current state and the script decides.
class CToggle : public engine::UIBehaviour,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Graphic> offFront;
    engine::Ref<engine::Graphic> onFront;
    // Kept for the scripts; the switch changes at once.
    float duration = 0.3f;

    bool IsOn() const { return _isOn; }
    // Reports a real change, then shows its graphic.
    void SetIsOn(bool value);
    void SetSelect(bool isOn);
    void AddChange(UIDelegates::BoolDelegate callback) { _changeFunc = std::move(callback); }
    void AddPreChange(UIDelegates::BoolDelegate callback) { _preChangeFunc = std::move(callback); }

    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Awake() override { ShowState(); }
    void OnDestroy() override;

private:
    void ShowState();

    bool _isOn = false;
    UIDelegates::BoolDelegate _preChangeFunc;
    UIDelegates::BoolDelegate _changeFunc;
};
