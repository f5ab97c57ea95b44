#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// Reports being selected and deselected. With `ignoreChildSelect`, a press on the object or below
// it that takes the selection away is not a deselect: the object selects itself again a frame
// later (the selection cannot change while it is changing).
class CSelect : public engine::UIBehaviour, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    bool ignoreChildSelect = true;

    void AddSelect(UIDelegates::BoolDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }

    void OnSelect(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;

private:
    static engine::Routine SelectNextFrame(engine::Ref<CSelect> self);

    UIDelegates::BoolDelegate _onSelect;
};
