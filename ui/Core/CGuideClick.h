/*
 * Passes three pointer events straight on, each to a callback slot of its own, with no state
 * shared between them.
 */
#pragma once

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// Hands press, release and click on to one callback each (a guide's highlighted hit area).
class CGuideClick : public engine::UIBehaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
public:
    // Adding replaces: the slot holds one callback, so a second call drops the first instead of
    // queuing behind it.
    void AddMouseDown(UIDelegates::PointerDelegate callback) { _onDown = std::move(callback); }
    // No argument is needed to say which callback goes, as there is at most one.
    void RemoveMouseDown() { _onDown = nullptr; }
    void AddMouseUp(UIDelegates::PointerDelegate callback) { _onUp = std::move(callback); }
    void RemoveMouseUp() { _onUp = nullptr; }
    void AddClick(UIDelegates::PointerDelegate callback) { _onClick = std::move(callback); }
    void RemoveClick() { _onClick = nullptr; }

    void OnPointerDown(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onDown, eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onUp, eventData); }
    void OnPointerClick(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onClick, eventData); }

private:
    // Each slot is empty until its Add method is called, and empty again after its Remove method.
    UIDelegates::PointerDelegate _onDown;
    UIDelegates::PointerDelegate _onUp;
    UIDelegates::PointerDelegate _onClick;
};
