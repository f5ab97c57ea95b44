#include "engine/imgui/GUIRecorder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/imgui/GUIBehaviour.h"

namespace engine {

GUIRecorder::GUIRecorder(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::Render, [this] { RunPass(); });
}

GUIRecorder::~GUIRecorder() {
    _engine.RemoveFrameHook(_hook);
    // Behaviours outliving the recorder (none do in a running engine) must not reach back.
    for (GUIBehaviour* behaviour : _behaviours) {
        if (behaviour) behaviour->_recorder = nullptr;
    }
}

GUIRecorder& GUIRecorder::Current() { return Engine::Instance().Service<GUIRecorder>(); }

const GUICall* GUIRecorder::Find(GUICallKind kind, std::string_view text) const {
    for (const GUICall& call : _lastPass) {
        if (call.kind == kind && call.text == text) return &call;
    }
    return nullptr;
}

void GUIRecorder::ClickButton(std::string text) { _clicks.push_back(std::move(text)); }

void GUIRecorder::DragWindow(int32_t windowId, Vector2 grabPoint, Vector2 delta) {
    _drags.push_back({windowId, grabPoint, delta});
}

void GUIRecorder::RunPass() {
    if (_inPass) throw std::logic_error("a GUI pass cannot start inside another");
    // Input given during this pass belongs to the next one.
    _passClicks = std::exchange(_clicks, {});
    _passDrags = std::exchange(_drags, {});
    _calls.clear();
    _inPass = true;
    // Behaviours made during the pass wait for the next one.
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        GUIBehaviour* behaviour = _behaviours[i];
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        _engine.SafeCall(behaviour, "OnGUI", [behaviour] { behaviour->OnGUI(); });
        // A window left open by an exception closes with its behaviour.
        _hasWindow = false;
    }
    _inPass = false;
    std::erase(_behaviours, nullptr);
    _lastPass = std::exchange(_calls, {});
    _passClicks.clear();
    _passDrags.clear();
    ++_passCount;
}

void GUIRecorder::RequirePass(const char* what) const {
    if (!_inPass) throw std::logic_error(std::string(what) + " can only be called from inside OnGUI");
}

void GUIRecorder::Record(GUICall call) {
    RequirePass("GUI controls");
    call.windowId = _hasWindow ? _window.id : -1;
    _calls.push_back(std::move(call));
}

bool GUIRecorder::RecordButton(GUICall call) {
    const auto it = std::find(_passClicks.begin(), _passClicks.end(), call.text);
    call.pressed = it != _passClicks.end();
    if (call.pressed) _passClicks.erase(it);
    Record(std::move(call));
    return _calls.back().pressed;
}

void GUIRecorder::BeginWindow(int32_t id, Rect rect, std::string_view text, const GUIStyle& style) {
    RequirePass("GUI.Window");
    if (_hasWindow) throw std::logic_error("GUI windows do not nest");
    _calls.push_back({GUICallKind::Window, id, rect, std::string(text), style, false});
    _window = {id, rect, _calls.size() - 1};
    _hasWindow = true;
}

Rect GUIRecorder::EndWindow() noexcept {
    _hasWindow = false;
    if (_window.call < _calls.size()) _calls[_window.call].rect = _window.rect;
    return _window.rect;
}

void GUIRecorder::RecordDragStrip(Rect position) {
    RequirePass("GUI.DragWindow");
    if (!_hasWindow) throw std::logic_error("GUI.DragWindow can only be called within a window");
    Record({GUICallKind::DragWindow, -1, position, {}, GUIStyle::none(), false});
    for (auto it = _passDrags.begin(); it != _passDrags.end(); ++it) {
        if (it->windowId != _window.id || !position.Contains(it->grabPoint)) continue;
        _window.rect.x += it->delta.x;
        _window.rect.y += it->delta.y;
        _passDrags.erase(it);
        break;
    }
}

void GUIRecorder::Add(GUIBehaviour* behaviour) { _behaviours.push_back(behaviour); }

void GUIRecorder::Remove(GUIBehaviour* behaviour) {
    const auto it = std::find(_behaviours.begin(), _behaviours.end(), behaviour);
    if (it == _behaviours.end()) return;
    // During a pass the slot is kept, so the pass's walk stays in step.
    if (_inPass) {
        *it = nullptr;
    } else {
        _behaviours.erase(it);
    }
}

}  // namespace engine
