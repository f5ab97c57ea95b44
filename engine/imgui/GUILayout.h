#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/imgui/GUIStyle.h"

namespace engine {

// The immediate-mode controls placed by a layout instead of by rectangles, in one pass and so the
// same on every machine: each window, group (GUI.BeginGroup) or OnGUI (the screen) is a column from
// its top left (a window's inside its style's padding). A column's control takes the column's width
// when that is known and its text's height (by the fixed font metrics, with the style's padding); a
// row's control takes what its text needs. Controls abut. Width and Height options, then the
// style's fixed sizes, override. A flexible space shares what is left of a group whose size along
// its axis is known (a width or height given, a column's width from the group around it, the
// area's); elsewhere it takes nothing. A scroll view is as wide as its column (or its Width) and,
// without a Height, as high as its contents; its contents are drawn moved by its position.
class GUILayout {
public:
    using Options = std::initializer_list<GUILayoutOption>;

    static GUILayoutOption Width(float width) { return {GUILayoutOption::Type::Width, width}; }
    static GUILayoutOption Height(float height) { return {GUILayoutOption::Type::Height, height}; }

    static void BeginHorizontal(Options options = {});
    static void BeginHorizontal(const GUIStyle& style, Options options = {});
    static void EndHorizontal();
    static void BeginVertical(Options options = {});
    static void BeginVertical(const GUIStyle& style, Options options = {});
    static void EndVertical();

    static void Label(std::string_view text, Options options = {});
    static void Label(std::string_view text, const GUIStyle& style, Options options = {});
    static void Box(std::string_view text, Options options = {});
    static void Box(std::string_view text, const GUIStyle& style, Options options = {});
    static bool Button(std::string_view text, Options options = {});
    static bool Button(std::string_view text, const GUIStyle& style, Options options = {});
    static bool Toggle(bool value, std::string_view text, Options options = {});
    static bool Toggle(bool value, std::string_view text, const GUIStyle& style, Options options = {});
    static std::string TextField(std::string_view text, Options options = {});
    static std::string TextField(std::string_view text, const GUIStyle& style, Options options = {});

    static void Space(float pixels);
    static void FlexibleSpace();

    // The position to draw at: `scrollPosition`, or where this pass's input moved it.
    static Vector2 BeginScrollView(Vector2 scrollPosition, Options options = {});
    static void EndScrollView();

private:
    static Rect Place(std::string_view text, const GUIStyle& style, Options options);
};

}  // namespace engine
