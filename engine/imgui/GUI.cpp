/*
 * Turns each control call into a record for the current GUIRecorder, which holds the skin, tints,
 * windows and groups; nothing is kept here. Overloads without a style take the skin's and forward
 * to the full ones. Buttons, toggles and text fields return the recorder's answer, so input
 * reaches the caller through the same call that records the control.
 */
#include "engine/imgui/GUI.h"

#include <string>

#include "engine/imgui/GUIRecorder.h"

namespace engine {

namespace {
GUIRecorder& R() { return GUIRecorder::Current(); }
}  // namespace

GUISkin& GUI::skin() { return R().Skin(); }

Color GUI::color() { return R().color; }
void GUI::SetColor(Color value) { R().color = value; }
Color GUI::contentColor() { return R().contentColor; }
void GUI::SetContentColor(Color value) { R().contentColor = value; }
Color GUI::backgroundColor() { return R().backgroundColor; }
void GUI::SetBackgroundColor(Color value) { R().backgroundColor = value; }

Rect GUI::Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text) {
    return Window(id, clientRect, func, text, skin().window);
}

Rect GUI::Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text,
                 const GUIStyle& style) {
    // Held for the whole call, so the window ends on the recorder it began on whatever func does.
    GUIRecorder& recorder = R();
    recorder.BeginWindow(id, clientRect, text, style);
    try {
        // An empty func still records a window, just without contents.
        if (func) func(id);
    } catch (...) {
        // Ends the window before passing the exception on, so later controls are not recorded as
        // its contents.
        recorder.EndWindow();
        throw;
    }
    // Asked for only after func has run, since a drag strip among the contents can move the
    // window.
    return recorder.EndWindow();
}

void GUI::Label(Rect position, std::string_view text) { Label(position, text, skin().label); }

void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
    // The text is copied into the call, because a string_view may not outlive the caller's buffer.
    R().Record(GUICall::Of(GUICallKind::Label, position, std::string(text), style));
}

void GUI::Box(Rect position, std::string_view text) { Box(position, text, skin().box); }

void GUI::Box(Rect position, std::string_view text, const GUIStyle& style) {
    R().Record(GUICall::Of(GUICallKind::Box, position, std::string(text), style));
}

bool GUI::Button(Rect position, std::string_view text) { return Button(position, text, skin().button); }

bool GUI::Button(Rect position, std::string_view text, const GUIStyle& style) {
    return R().RecordButton(GUICall::Of(GUICallKind::Button, position, std::string(text), style));
}

bool GUI::Toggle(Rect position, bool value, std::string_view text) {
    return Toggle(position, value, text, skin().toggle);
}

bool GUI::Toggle(Rect position, bool value, std::string_view text, const GUIStyle& style) {
    GUICall call = GUICall::Of(GUICallKind::Toggle, position, std::string(text), style);
    // Records the state passed in; the state after input is the return value, which the caller has
    // to keep.
    call.on = value;
    return R().RecordToggle(std::move(call));
}

std::string GUI::TextField(Rect position, std::string_view text) { return TextField(position, text, skin().textField); }

std::string GUI::TextField(Rect position, std::string_view text, const GUIStyle& style) {
    GUICall call = GUICall::Of(GUICallKind::TextField, position, std::string(text), style);
    // The value starts as the text passed in, so both fields of the call hold the same string when
    // it is recorded.
    call.value = std::string(text);
    return R().RecordTextField(std::move(call));
}

// No text and the none style, so the group only shifts coordinates.
void GUI::BeginGroup(Rect position) { BeginGroup(position, {}, GUIStyle::none()); }

void GUI::BeginGroup(Rect position, std::string_view text, const GUIStyle& style) {
    R().BeginGroup(position, text, style);
}

void GUI::EndGroup() { R().EndGroup(); }

void GUI::DragWindow(Rect position) { R().RecordDragStrip(position); }

}  // namespace engine
