#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/TextAnchor.h"

namespace engine {

class Texture2D;

struct GUIStyleState {
    Color textColor = Color::White();
    // Drawn behind the control; none draws nothing.
    std::shared_ptr<Texture2D> background;
};

// Space kept inside a control around its text, in pixels.
struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    int32_t Horizontal() const { return left + right; }
    int32_t Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// How an immediate-mode control draws its text. The recorder keeps a copy with each call.
struct GUIStyle {
    std::string name;
    GUIStyleState normal;
    int32_t fontSize = 0;  // 0: the skin's font size
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Colour markup in the text is drawn, not shown.
    bool richText = true;
    // Above 0, the layout gives the control this width or height whatever its text.
    float fixedWidth = 0;
    float fixedHeight = 0;
    RectOffset padding;

    // The style that draws nothing of its own.
    static const GUIStyle& none();

    // The font size drawn with: fontSize, or the skin's when 0.
    int32_t EffectiveFontSize() const;
    // The size the text needs in this style: the widest line and the lines' height, by the engine's
    // fixed font metrics, plus the padding.
    Vector2 CalcSize(std::string_view text) const;
};

// The styles the controls use when none is given.
struct GUISkin {
    // What a style of font size 0 draws with.
    static constexpr int32_t kFontSize = 14;

    std::string name = "GameSkin";
    GUIStyle box, button, label, window, toggle, textField, horizontalScrollbar, verticalScrollbar;

    GUISkin();
    // By name, ignoring case ("Button"); an unknown name is warned about and gives GUIStyle::none().
    const GUIStyle& GetStyle(std::string_view styleName) const;
};

}  // namespace engine
