/*
 * Stores one callback for the pointer's entering and one for its leaving, and passes the engine's
 * event data through unchanged.
 */
#pragma once

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// Hands the pointer's entering and leaving on to one callback each.
class CEnterExit : public engine::UIBehaviour, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    // Adding replaces the callback held before rather than joining it, which is why removing needs
    // no argument.
    void AddEnter(UIDelegates::PointerDelegate callback) { _onEnter = std::move(callback); }
    void RemoveEnter() { _onEnter = nullptr; }
    void AddExit(UIDelegates::PointerDelegate callback) { _onExit = std::move(callback); }
    void RemoveExit() { _onExit = nullptr; }

    void OnPointerEnter(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onEnter, eventData); }
    void OnPointerExit(engine::PointerEventData& eventData) override { UIDelegates::Invoke(_onExit, eventData); }

private:
    UIDelegates::PointerDelegate _onEnter;
    UIDelegates::PointerDelegate _onExit;
};
