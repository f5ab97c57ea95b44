#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/TextAnchor.h"

namespace engine {

struct GUIStyleState {
    Color textColor = Color::White();
};

// How an immediate-mode control draws its text. The recorder keeps a copy with each call.
struct GUIStyle {
    std::string name;
    GUIStyleState normal;
    int32_t fontSize = 0;  // 0: the skin's font size
    TextAnchor alignment = TextAnchor::UpperLeft;

    // The style that draws nothing of its own.
    static const GUIStyle& none();
};

// The styles the controls use when none is given.
struct GUISkin {
    std::string name = "GameSkin";
    GUIStyle box, button, label, window;

    GUISkin();
    // By name, ignoring case ("Button"); an unknown name is warned about and gives GUIStyle::none().
    const GUIStyle& GetStyle(std::string_view styleName) const;
};

}  // namespace engine
