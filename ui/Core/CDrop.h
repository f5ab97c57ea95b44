#pragma once

#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/UIDelegates.h"

// A place to drop on: hands the data of the drag under way (DragManager) to its callback. A drop
// while no drag is recorded calls nothing.
class CDrop : public engine::UIBehaviour, public engine::IDropHandler {
public:
    void AddDrop(UIDelegates::ObjectDelegate callback) { _onDrop = std::move(callback); }
    void RemoveDrop() { _onDrop = nullptr; }

    void OnDrop(engine::PointerEventData& eventData) override;

private:
    UIDelegates::ObjectDelegate _onDrop;
};
