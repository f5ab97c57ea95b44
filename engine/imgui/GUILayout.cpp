/*
 * Finds rectangles for the GUI controls: a control's text is measured with its style, the
 * recorder's layout assigns a rectangle, and the GUI control of the same name is called with it.
 * Groups, spaces and scroll views go straight to the recorder, which holds the layout state.
 * Controls are placed as they are called, so call order decides position and each Begin needs its
 * matching End.
 */
#include "engine/imgui/GUILayout.h"

#include <vector>

#include "engine/imgui/GUI.h"

namespace engine {

namespace {
GUIRecorder& R() { return GUIRecorder::Current(); }
}  // namespace

Rect GUILayout::Place(std::string_view text, const GUIStyle& style, Options options) {
    // Each call takes up room in the layout, so a control calls it exactly once. The options are
    // copied to a vector because an initializer_list does not own its elements beyond the caller's
    // expression.
    return R().LayoutRect(style.CalcSize(text), style, std::vector<GUILayoutOption>(options));
}

void GUILayout::BeginHorizontal(Options options) {
    // True stands for a row, false for a column.
    R().BeginLayoutGroup(true, GUIStyle::none(), std::vector<GUILayoutOption>(options));
}
void GUILayout::BeginHorizontal(const GUIStyle& style, Options options) {
    R().BeginLayoutGroup(true, style, std::vector<GUILayoutOption>(options));
}
// Names the axis again, so the recorder is told which kind of group is being closed.
void GUILayout::EndHorizontal() { R().EndLayoutGroup(true); }

void GUILayout::BeginVertical(Options options) {
    R().BeginLayoutGroup(false, GUIStyle::none(), std::vector<GUILayoutOption>(options));
}
void GUILayout::BeginVertical(const GUIStyle& style, Options options) {
    R().BeginLayoutGroup(false, style, std::vector<GUILayoutOption>(options));
}
void GUILayout::EndVertical() { R().EndLayoutGroup(false); }

// The skin is read at call time, so a style changed between two controls affects the second.
void GUILayout::Label(std::string_view text, Options options) { Label(text, GUI::skin().label, options); }
void GUILayout::Label(std::string_view text, const GUIStyle& style, Options options) {
    GUI::Label(Place(text, style, options), text, style);
}

void GUILayout::Box(std::string_view text, Options options) { Box(text, GUI::skin().box, options); }
void GUILayout::Box(std::string_view text, const GUIStyle& style, Options options) {
    GUI::Box(Place(text, style, options), text, style);
}

bool GUILayout::Button(std::string_view text, Options options) { return Button(text, GUI::skin().button, options); }
bool GUILayout::Button(std::string_view text, const GUIStyle& style, Options options) {
    // Place runs first, as an argument, so the rectangle is settled before the button is recorded
    // and its click tested.
    return GUI::Button(Place(text, style, options), text, style);
}

bool GUILayout::Toggle(bool value, std::string_view text, Options options) {
    return Toggle(value, text, GUI::skin().toggle, options);
}
bool GUILayout::Toggle(bool value, std::string_view text, const GUIStyle& style, Options options) {
    return GUI::Toggle(Place(text, style, options), value, text, style);
}

std::string GUILayout::TextField(std::string_view text, Options options) {
    return TextField(text, GUI::skin().textField, options);
}
std::string GUILayout::TextField(std::string_view text, const GUIStyle& style, Options options) {
    return GUI::TextField(Place(text, style, options), text, style);
}

void GUILayout::Space(float pixels) { R().LayoutSpace(pixels); }
void GUILayout::FlexibleSpace() { R().LayoutFlexibleSpace(); }

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, Options options) {
    // The position is not stored here; the caller keeps the returned one and passes it in on the
    // next pass.
    return R().BeginLayoutScrollView(scrollPosition, std::vector<GUILayoutOption>(options));
}
void GUILayout::EndScrollView() { R().EndLayoutScrollView(); }

}  // namespace engine
