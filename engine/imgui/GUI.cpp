#include "engine/imgui/GUI.h"

#include <string>

#include "engine/imgui/GUIRecorder.h"

namespace engine {

GUISkin& GUI::skin() { return GUIRecorder::Current().Skin(); }

Rect GUI::Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text) {
    return Window(id, clientRect, func, text, skin().window);
}

Rect GUI::Window(int32_t id, Rect clientRect, const std::function<void(int32_t)>& func, std::string_view text,
                 const GUIStyle& style) {
    GUIRecorder& recorder = GUIRecorder::Current();
    recorder.BeginWindow(id, clientRect, text, style);
    try {
        if (func) func(id);
    } catch (...) {
        recorder.EndWindow();
        throw;
    }
    return recorder.EndWindow();
}

void GUI::Label(Rect position, std::string_view text) { Label(position, text, skin().label); }

void GUI::Label(Rect position, std::string_view text, const GUIStyle& style) {
    GUIRecorder::Current().Record({GUICallKind::Label, -1, position, std::string(text), style, false});
}

bool GUI::Button(Rect position, std::string_view text) { return Button(position, text, skin().button); }

bool GUI::Button(Rect position, std::string_view text, const GUIStyle& style) {
    return GUIRecorder::Current().RecordButton({GUICallKind::Button, -1, position, std::string(text), style, false});
}

void GUI::DragWindow(Rect position) { GUIRecorder::Current().RecordDragStrip(position); }

}  // namespace engine
