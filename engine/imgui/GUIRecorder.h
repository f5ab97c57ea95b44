#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/imgui/GUIStyle.h"

namespace engine {

class Engine;
class GUIBehaviour;

enum class GUICallKind { Window, Label, Button, DragWindow };

// One immediate-mode call of a GUI pass.
struct GUICall {
    GUICallKind kind = GUICallKind::Label;
    // The window drawn (Window) or drawn into; -1 outside any window.
    int32_t windowId = -1;
    // As given, in the window's coordinates inside one; a window's is where the pass left it
    // (moved by a drag).
    Rect rect;
    std::string text;
    GUIStyle style;
    bool pressed = false;  // a button's answer
};

// The engine's immediate-mode GUI: runs the GUI pass in the Render phase, calling OnGUI of every
// GUI behaviour, and records each pass's calls instead of drawing them. Input is given for the
// next pass: a click on a button (by its text) or a drag of a window. Main thread only.
class GUIRecorder {
public:
    explicit GUIRecorder(Engine& engine);
    ~GUIRecorder();
    GUIRecorder(const GUIRecorder&) = delete;
    GUIRecorder& operator=(const GUIRecorder&) = delete;

    // The running engine's recorder.
    static GUIRecorder& Current();

    // The calls of the latest finished pass, in call order.
    const std::vector<GUICall>& LastPass() const { return _lastPass; }
    // The first call of the latest pass of that kind and text, or null.
    const GUICall* Find(GUICallKind kind, std::string_view text) const;
    int32_t PassCount() const { return _passCount; }

    // The next pass presses the first button with this text it draws; a click no button takes is
    // dropped after that pass.
    void ClickButton(std::string text);
    // The next pass moves the window by delta when the window draws a drag strip holding grabPoint
    // (in the window's coordinates); dropped after that pass otherwise.
    void DragWindow(int32_t windowId, Vector2 grabPoint, Vector2 delta);

    GUISkin& Skin() { return _skin; }

    // Runs one pass now, as the frame does.
    void RunPass();

    // For GUI's controls: each throws std::logic_error outside a pass (or a window, where one is needed).
    void Record(GUICall call);
    // Records the button; true when a click of the pass takes it.
    bool RecordButton(GUICall call);
    void BeginWindow(int32_t id, Rect rect, std::string_view text, const GUIStyle& style);
    Rect EndWindow() noexcept;
    void RecordDragStrip(Rect position);

private:
    friend class GUIBehaviour;
    struct Drag {
        int32_t windowId;
        Vector2 grabPoint;
        Vector2 delta;
    };
    struct OpenWindow {
        int32_t id = -1;
        Rect rect;
        size_t call = 0;
    };

    void Add(GUIBehaviour* behaviour);
    void Remove(GUIBehaviour* behaviour);
    void RequirePass(const char* what) const;

    Engine& _engine;
    int32_t _hook = 0;
    GUISkin _skin;
    std::vector<GUIBehaviour*> _behaviours;  // creation order; null where one went during a pass
    bool _inPass = false;
    bool _hasWindow = false;
    OpenWindow _window;
    std::vector<GUICall> _calls;
    std::vector<GUICall> _lastPass;
    std::vector<std::string> _clicks, _passClicks;
    std::vector<Drag> _drags, _passDrags;
    int32_t _passCount = 0;
};

}  // namespace engine
