#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/imgui/GUIStyle.h"

namespace engine {

// The immediate-mode controls, called from OnGUI. Rectangles inside a window are in the window's
// coordinates, inside a group in the group's. Nothing is drawn: the engine's GUIRecorder records
// each call.
class GUI {
public:
    static GUISkin& skin();

    // The tint of everything drawn next, of the text and of the backgrounds; white at the start
    // of each behaviour's OnGUI.
    static Color color();
    static void SetColor(Color value);
    static Color contentColor();
    static void SetContentColor(Color value);
    static Color backgroundColor();
    static void SetBackgroundColor(Color value);

    // Draws the window and runs func(id) for its contents; returns where the window is now, moved
    // when a drag strip inside it was dragged. Windows do not nest.
    static Rect Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text);
    static Rect Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text,
                       const GUIStyle& style);
    static void Label(Rect position, std::string_view text);
    static void Label(Rect position, std::string_view text, const GUIStyle& style);
    static void Box(Rect position, std::string_view text);
    static void Box(Rect position, std::string_view text, const GUIStyle& style);
    // True in the pass the button is clicked.
    static bool Button(Rect position, std::string_view text);
    static bool Button(Rect position, std::string_view text, const GUIStyle& style);
    // The value after this pass's input: `value` unless the toggle was set.
    static bool Toggle(Rect position, bool value, std::string_view text);
    static bool Toggle(Rect position, bool value, std::string_view text, const GUIStyle& style);
    // The text after this pass's input: `text` unless something was typed into the field.
    static std::string TextField(Rect position, std::string_view text);
    static std::string TextField(Rect position, std::string_view text, const GUIStyle& style);
    // Until EndGroup, positions (GUILayout's area included) are the group's, its top left at 0, 0.
    static void BeginGroup(Rect position);
    static void BeginGroup(Rect position, std::string_view text, const GUIStyle& style);
    static void EndGroup();
    // Inside a window: the area from which the window can be dragged.
    static void DragWindow(Rect position);
};

}  // namespace engine
