#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/imgui/GUIStyle.h"

namespace engine {

class Engine;
class GUIBehaviour;

// Group: a GUI.BeginGroup area (its rect; the calls inside are offset by its position). ScrollView:
// a layout scroll view (its viewport; `scroll` the position it drew with).
enum class GUICallKind { Window, Label, Button, DragWindow, Box, Toggle, TextField, Group, ScrollView };

// One immediate-mode call of a GUI pass.
struct GUICall {
    GUICallKind kind = GUICallKind::Label;
    // The window drawn (Window) or drawn into; -1 outside any window.
    int32_t windowId = -1;
    // In the window's coordinates inside one (else the screen's), the positions of the groups around
    // it and of a scroll view's content added; a window's is where the pass left it (moved by a
    // drag); a layout control's is where the layout put it.
    Rect rect;
    std::string text;
    GUIStyle style;
    bool pressed = false;  // a button's answer
    // The colours in force at the call.
    Color color = Color::White();
    Color contentColor = Color::White();
    Color backgroundColor = Color::White();
    bool on = false;    // a toggle's answer
    std::string value;  // a text field's answer
    Vector2 scroll;     // a scroll view's position

    static GUICall Of(GUICallKind kind, Rect rect, std::string text, const GUIStyle& style) {
        GUICall call;
        call.kind = kind;
        call.rect = rect;
        call.text = std::move(text);
        call.style = style;
        return call;
    }
};

// How a layout control is sized; see GUILayout.
struct GUILayoutOption {
    enum class Type { Width, Height };
    Type type = Type::Width;
    float value = 0;
};

// The engine's immediate-mode GUI: runs the GUI pass in the Render phase, calling OnGUI of every
// GUI behaviour, and records each pass's calls instead of drawing them. Input is given for the
// next pass: a click on a button (by its text), a drag of a window, a toggle set or text typed
// (by label or by order), a scroll view moved (by order). Main thread only.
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
    // The calls of the latest pass of that kind, in call order.
    std::vector<const GUICall*> FindAll(GUICallKind kind) const;
    int32_t PassCount() const { return _passCount; }

    // The next pass presses the first button with this text it draws; a click no button takes is
    // dropped after that pass.
    void ClickButton(std::string text);
    // The next pass moves the window by delta when the window draws a drag strip holding grabPoint
    // (in the window's coordinates); dropped after that pass otherwise.
    void DragWindow(int32_t windowId, Vector2 grabPoint, Vector2 delta);
    // The next pass's first toggle with this text, or its toggle number `order` (from 0), answers
    // `value`; dropped after that pass.
    void SetToggle(std::string text, bool value);
    void SetToggleAt(int32_t order, bool value);
    // The next pass's text field labelled so (the text of the last label or box drawn before it in
    // the pass), or its text field number `order` (from 0), answers `text`; dropped after that pass.
    void TypeText(std::string label, std::string text);
    void TypeTextAt(int32_t order, std::string text);
    // The next pass's scroll view number `order` (from 0) begins at `position`.
    void ScrollTo(int32_t order, Vector2 position);

    GUISkin& Skin() { return _skin; }

    // Runs one pass now, as the frame does.
    void RunPass();

    // For GUI's controls: each throws std::logic_error outside a pass (or a window, where one is needed).
    void Record(GUICall call);
    // Records the button; true when a click of the pass takes it.
    bool RecordButton(GUICall call);
    bool RecordToggle(GUICall call);
    std::string RecordTextField(GUICall call);
    void BeginWindow(int32_t id, Rect rect, std::string_view text, const GUIStyle& style);
    Rect EndWindow() noexcept;
    void RecordDragStrip(Rect position);
    void BeginGroup(Rect rect, std::string_view text, const GUIStyle& style);
    void EndGroup();

    // The colours the next calls record; each behaviour's OnGUI starts with white.
    Color color = Color::White();
    Color contentColor = Color::White();
    Color backgroundColor = Color::White();

    // For GUILayout: the rect of the next control of that natural size, placed in the open group.
    Rect LayoutRect(Vector2 natural, const GUIStyle& style, const std::vector<GUILayoutOption>& options);
    // A group is a control of the group around it; its style's padding keeps its contents in, and a
    // style other than none draws a box behind them.
    void BeginLayoutGroup(bool horizontal, const GUIStyle& style, const std::vector<GUILayoutOption>& options);
    void EndLayoutGroup(bool horizontal);
    void LayoutSpace(float pixels);
    void LayoutFlexibleSpace();
    Vector2 BeginLayoutScrollView(Vector2 position, const std::vector<GUILayoutOption>& options);
    void EndLayoutScrollView();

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
    // Input by a control's text (or label), or else by its order among its kind.
    template <class T>
    struct Input {
        std::optional<std::string> text;
        int32_t order = -1;
        T value;
    };
    struct Flexible {
        size_t firstCall;  // the calls from here on move by the share of the space left
    };
    enum class GroupKind { Root, Horizontal, Vertical, Scroll };
    struct LayoutGroup {
        GroupKind kind = GroupKind::Vertical;
        Rect rect;  // where its contents go (padding taken off)
        bool widthKnown = false;
        bool heightKnown = false;
        float cursor = 0;  // along its axis
        float cross = 0;   // the largest size across it
        RectOffset padding;
        size_t firstCall = 0;
        std::optional<size_t> boxCall;  // the box drawn behind it
        std::vector<Flexible> flexible;
        std::vector<GUILayoutOption> options;
        // A scroll view's viewport, its call and the position it drew at.
        Rect view;
        Vector2 scroll;
    };
    // What a window, a group or a behaviour's pass starts: the layout inside it begins at `area`.
    struct Context {
        Rect area;
        size_t layoutDepth = 0;
        Vector2 offset;  // of its coordinates in the window's (or the screen's)
    };

    void Add(GUIBehaviour* behaviour);
    void Remove(GUIBehaviour* behaviour);
    void RequirePass(const char* what) const;
    void ResetBehaviourState();
    void PushContext(Rect area, Vector2 offset);
    void PopContext();
    LayoutGroup& OpenLayoutGroup();
    Vector2 PlaceInParent(Vector2 size, bool horizontalGroup);
    // Sizes and places the innermost group, moving the calls after its flexible spaces.
    void CloseLayoutGroup();
    void Shift(size_t firstCall, Vector2 by);
    Vector2 Offset() const { return _contexts.empty() ? Vector2{} : _contexts.back().offset; }
    template <class T>
    static std::optional<T> TakeInput(std::vector<Input<T>>& inputs, std::string_view text, int32_t order);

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
    std::vector<Input<bool>> _toggles, _passToggles;
    std::vector<Input<std::string>> _texts, _passTexts;
    std::vector<Input<Vector2>> _scrolls, _passScrolls;
    int32_t _toggleOrder = 0, _fieldOrder = 0, _scrollOrder = 0;
    std::string _lastLabel;
    std::vector<Context> _contexts;
    std::vector<LayoutGroup> _layout;
    std::vector<size_t> _groupDepths;  // of _contexts at each open BeginGroup
    int32_t _passCount = 0;
};

}  // namespace engine
