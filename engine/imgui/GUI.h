#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/imgui/GUIStyle.h"

namespace engine {

// The immediate-mode controls, called from OnGUI. Rectangles inside a window are in the window's
// coordinates. Nothing is drawn: the engine's GUIRecorder records each call.
class GUI {
public:
    static GUISkin& skin();

    // Draws the window and runs func(id) for its contents; returns where the window is now, moved
    // when a drag strip inside it was dragged. Windows do not nest.
    static Rect Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text);
    static Rect Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text,
                       const GUIStyle& style);
    static void Label(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text, const GUIStyle& style);
    // True in the pass the button is clicked.
    static bool Button(Rect position, std::string_view text);
    static bool Button(Rect position, std::string_view text, const GUIStyle& style);
    // Inside a window: the area from which the window can be dragged.
    static void DragWindow(Rect position);
};

}  // namespace engine
