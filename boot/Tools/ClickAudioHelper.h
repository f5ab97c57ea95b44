#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventData.h"

// Plays a sound through the UI agent when the object is clicked.
class ClickAudioHelper : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string sound = "audio_ui_normalClick_001";

    // The scripts may call it with no event.
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void PlayClickSound();
};
