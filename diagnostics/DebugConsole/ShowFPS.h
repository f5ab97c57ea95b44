#pragma once

#include <cstdint>

#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUIStyle.h"

namespace Assets::Script {

// An immediate-mode frame-rate label placed in scenes by hand: "FPS:" with two decimals near the
// screen's top right, and a blank button over it that opens and closes the memory panel.
class ShowFPS : public engine::GUIBehaviour {
public:
    float f_UpdateInterval = 0.5f;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    // The whole part of the last measured rate.
    int32_t getFPS() const { return static_cast<int32_t>(f_Fps); }
    float Fps() const { return f_Fps; }

private:
    float f_LastInterval = 0;
    int32_t i_Frames = 0;
    float f_Fps = 0;
    bool _showDetail = false;
    engine::GUIStyle _labelStyle;
};

}  // namespace Assets::Script
