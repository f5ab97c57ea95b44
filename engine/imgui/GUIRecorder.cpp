#include "engine/imgui/GUIRecorder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/imgui/GUIBehaviour.h"

namespace engine {

namespace {

std::optional<float> OptionOf(const std::vector<GUILayoutOption>& options, GUILayoutOption::Type type) {
    std::optional<float> value;
    for (const GUILayoutOption& option : options) {
        if (option.type == type) value = option.value;
    }
    return value;
}

std::optional<float> WidthOf(const std::vector<GUILayoutOption>& options, const GUIStyle* style) {
    if (auto width = OptionOf(options, GUILayoutOption::Type::Width)) return width;
    if (style && style->fixedWidth > 0) return style->fixedWidth;
    return std::nullopt;
}

std::optional<float> HeightOf(const std::vector<GUILayoutOption>& options, const GUIStyle* style) {
    if (auto height = OptionOf(options, GUILayoutOption::Type::Height)) return height;
    if (style && style->fixedHeight > 0) return style->fixedHeight;
    return std::nullopt;
}

}  // namespace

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

std::vector<const GUICall*> GUIRecorder::FindAll(GUICallKind kind) const {
    std::vector<const GUICall*> found;
    for (const GUICall& call : _lastPass) {
        if (call.kind == kind) found.push_back(&call);
    }
    return found;
}

void GUIRecorder::ClickButton(std::string text) { _clicks.push_back(std::move(text)); }

void GUIRecorder::DragWindow(int32_t windowId, Vector2 grabPoint, Vector2 delta) {
    _drags.push_back({windowId, grabPoint, delta});
}

void GUIRecorder::SetToggle(std::string text, bool value) { _toggles.push_back({std::move(text), -1, value}); }
void GUIRecorder::SetToggleAt(int32_t order, bool value) { _toggles.push_back({std::nullopt, order, value}); }
void GUIRecorder::TypeText(std::string label, std::string text) {
    _texts.push_back({std::move(label), -1, std::move(text)});
}
void GUIRecorder::TypeTextAt(int32_t order, std::string text) {
    _texts.push_back({std::nullopt, order, std::move(text)});
}
void GUIRecorder::ScrollTo(int32_t order, Vector2 position) { _scrolls.push_back({std::nullopt, order, position}); }

template <class T>
std::optional<T> GUIRecorder::TakeInput(std::vector<Input<T>>& inputs, std::string_view text, int32_t order) {
    const auto it = std::find_if(inputs.begin(), inputs.end(), [&](const Input<T>& input) {
        return input.text ? *input.text == text : input.order == order;
    });
    if (it == inputs.end()) return std::nullopt;
    T value = std::move(it->value);
    inputs.erase(it);
    return value;
}

void GUIRecorder::RunPass() {
    if (_inPass) throw std::logic_error("a GUI pass cannot start inside another");
    // Input given during this pass belongs to the next one.
    _passClicks = std::exchange(_clicks, {});
    _passDrags = std::exchange(_drags, {});
    _passToggles = std::exchange(_toggles, {});
    _passTexts = std::exchange(_texts, {});
    _passScrolls = std::exchange(_scrolls, {});
    _toggleOrder = _fieldOrder = _scrollOrder = 0;
    _lastLabel.clear();
    _calls.clear();
    _inPass = true;
    // Behaviours made during the pass wait for the next one.
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        GUIBehaviour* behaviour = _behaviours[i];
        if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
        ResetBehaviourState();
        _engine.SafeCall(behaviour, "OnGUI", [behaviour] { behaviour->OnGUI(); });
        // What a behaviour left open (or an exception did) closes with it.
        while (!_contexts.empty()) PopContext();
        _groupDepths.clear();
        _hasWindow = false;
    }
    _inPass = false;
    std::erase(_behaviours, nullptr);
    _lastPass = std::exchange(_calls, {});
    _passClicks.clear();
    _passDrags.clear();
    _passToggles.clear();
    _passTexts.clear();
    _passScrolls.clear();
    ++_passCount;
}

void GUIRecorder::ResetBehaviourState() {
    color = contentColor = backgroundColor = Color::White();
    _contexts.clear();
    _layout.clear();
    _groupDepths.clear();
    const Facts& facts = _engine.GetFacts();
    PushContext(Rect(0, 0, static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)), {});
}

void GUIRecorder::RequirePass(const char* what) const {
    if (!_inPass) throw std::logic_error(std::string(what) + " can only be called from inside OnGUI");
}

void GUIRecorder::Record(GUICall call) {
    RequirePass("GUI controls");
    call.windowId = _hasWindow ? _window.id : -1;
    if (call.kind != GUICallKind::Window) {
        const Vector2 offset = Offset();
        call.rect.x += offset.x;
        call.rect.y += offset.y;
    }
    call.color = color;
    call.contentColor = contentColor;
    call.backgroundColor = backgroundColor;
    if (call.kind == GUICallKind::Label || call.kind == GUICallKind::Box) _lastLabel = call.text;
    _calls.push_back(std::move(call));
}

bool GUIRecorder::RecordButton(GUICall call) {
    const auto it = std::find(_passClicks.begin(), _passClicks.end(), call.text);
    call.pressed = it != _passClicks.end();
    if (call.pressed) _passClicks.erase(it);
    Record(std::move(call));
    return _calls.back().pressed;
}

bool GUIRecorder::RecordToggle(GUICall call) {
    RequirePass("GUI controls");
    if (std::optional<bool> set = TakeInput(_passToggles, call.text, _toggleOrder)) call.on = *set;
    ++_toggleOrder;
    Record(std::move(call));
    return _calls.back().on;
}

std::string GUIRecorder::RecordTextField(GUICall call) {
    RequirePass("GUI controls");
    if (std::optional<std::string> typed = TakeInput(_passTexts, _lastLabel, _fieldOrder)) call.value = *typed;
    ++_fieldOrder;
    Record(std::move(call));
    return _calls.back().value;
}

void GUIRecorder::BeginWindow(int32_t id, Rect rect, std::string_view text, const GUIStyle& style) {
    RequirePass("GUI.Window");
    if (_hasWindow) throw std::logic_error("GUI windows do not nest");
    Record(GUICall::Of(GUICallKind::Window, rect, std::string(text), style));
    _calls.back().windowId = id;
    _window = {id, rect, _calls.size() - 1};
    _hasWindow = true;
    const RectOffset& pad = style.padding;
    PushContext(Rect(static_cast<float>(pad.left), static_cast<float>(pad.top),
                     std::max(0.0f, rect.width - static_cast<float>(pad.Horizontal())),
                     std::max(0.0f, rect.height - static_cast<float>(pad.Vertical()))),
                {});
}

Rect GUIRecorder::EndWindow() noexcept {
    // Down to the window's own context: the behaviour's stays.
    while (_contexts.size() > 1) PopContext();
    _groupDepths.clear();
    _hasWindow = false;
    if (_window.call < _calls.size()) _calls[_window.call].rect = _window.rect;
    return _window.rect;
}

void GUIRecorder::RecordDragStrip(Rect position) {
    RequirePass("GUI.DragWindow");
    if (!_hasWindow) throw std::logic_error("GUI.DragWindow can only be called within a window");
    Record(GUICall::Of(GUICallKind::DragWindow, position, {}, GUIStyle::none()));
    for (auto it = _passDrags.begin(); it != _passDrags.end(); ++it) {
        if (it->windowId != _window.id || !position.Contains(it->grabPoint)) continue;
        _window.rect.x += it->delta.x;
        _window.rect.y += it->delta.y;
        _passDrags.erase(it);
        break;
    }
}

void GUIRecorder::BeginGroup(Rect rect, std::string_view text, const GUIStyle& style) {
    RequirePass("GUI.BeginGroup");
    const Vector2 offset = Offset();
    Record(GUICall::Of(GUICallKind::Group, rect, std::string(text), style));
    _groupDepths.push_back(_contexts.size());
    PushContext(Rect(0, 0, rect.width, rect.height), {offset.x + rect.x, offset.y + rect.y});
}

void GUIRecorder::EndGroup() {
    RequirePass("GUI.EndGroup");
    if (_groupDepths.empty()) throw std::logic_error("GUI.EndGroup without GUI.BeginGroup");
    const size_t depth = _groupDepths.back();
    _groupDepths.pop_back();
    while (_contexts.size() > depth) PopContext();
}

// ---- layout

void GUIRecorder::PushContext(Rect area, Vector2 offset) { _contexts.push_back({area, _layout.size(), offset}); }

void GUIRecorder::PopContext() {
    while (_layout.size() > _contexts.back().layoutDepth) CloseLayoutGroup();
    _contexts.pop_back();
}

GUIRecorder::LayoutGroup& GUIRecorder::OpenLayoutGroup() {
    RequirePass("GUILayout");
    if (_layout.size() == _contexts.back().layoutDepth) {
        LayoutGroup root;
        root.kind = GroupKind::Root;
        root.rect = _contexts.back().area;
        root.widthKnown = root.heightKnown = true;
        root.firstCall = _calls.size();
        _layout.push_back(std::move(root));
    }
    return _layout.back();
}

Vector2 GUIRecorder::PlaceInParent(Vector2 size, bool horizontalGroup) {
    LayoutGroup& group = _layout.back();
    Vector2 position;
    if (horizontalGroup) {
        position = {group.rect.x + group.cursor, group.rect.y};
        group.cursor += size.x;
        group.cross = std::max(group.cross, size.y);
    } else {
        position = {group.rect.x, group.rect.y + group.cursor};
        group.cursor += size.y;
        group.cross = std::max(group.cross, size.x);
    }
    return position;
}

Rect GUIRecorder::LayoutRect(Vector2 natural, const GUIStyle& style, const std::vector<GUILayoutOption>& options) {
    LayoutGroup& group = OpenLayoutGroup();
    const bool horizontal = group.kind == GroupKind::Horizontal;
    // Down a column a control takes the column's width; along a row, what its text needs.
    const float width =
        WidthOf(options, &style).value_or(!horizontal && group.widthKnown ? group.rect.width : natural.x);
    const float height = HeightOf(options, &style).value_or(natural.y);
    const Vector2 position = PlaceInParent({width, height}, horizontal);
    return Rect(position.x, position.y, width, height);
}

void GUIRecorder::BeginLayoutGroup(bool horizontal, const GUIStyle& style,
                                   const std::vector<GUILayoutOption>& options) {
    const LayoutGroup& parent = OpenLayoutGroup();
    const bool parentHorizontal = parent.kind == GroupKind::Horizontal;
    const bool drawn = &style != &GUIStyle::none();
    LayoutGroup group;
    group.kind = horizontal ? GroupKind::Horizontal : GroupKind::Vertical;
    group.padding = style.padding;
    const Vector2 origin = parentHorizontal ? Vector2{parent.rect.x + parent.cursor, parent.rect.y}
                                            : Vector2{parent.rect.x, parent.rect.y + parent.cursor};
    std::optional<float> width = WidthOf(options, drawn ? &style : nullptr);
    if (!width && !parentHorizontal && parent.widthKnown) width = parent.rect.width;
    const std::optional<float> height = HeightOf(options, drawn ? &style : nullptr);
    group.widthKnown = width.has_value();
    group.heightKnown = height.has_value();
    group.rect =
        Rect(origin.x + static_cast<float>(group.padding.left), origin.y + static_cast<float>(group.padding.top),
             std::max(0.0f, width.value_or(0) - static_cast<float>(group.padding.Horizontal())),
             std::max(0.0f, height.value_or(0) - static_cast<float>(group.padding.Vertical())));
    if (drawn) {
        Record(GUICall::Of(GUICallKind::Box, {}, {}, style));
        group.boxCall = _calls.size() - 1;
    }
    group.firstCall = _calls.size();
    _layout.push_back(std::move(group));
}

void GUIRecorder::EndLayoutGroup(bool horizontal) {
    RequirePass("GUILayout");
    const GroupKind kind = horizontal ? GroupKind::Horizontal : GroupKind::Vertical;
    if (_layout.size() <= _contexts.back().layoutDepth || _layout.back().kind != kind) {
        throw std::logic_error(horizontal ? "GUILayout.EndHorizontal without BeginHorizontal"
                                          : "GUILayout.EndVertical without BeginVertical");
    }
    CloseLayoutGroup();
}

void GUIRecorder::LayoutSpace(float pixels) { OpenLayoutGroup().cursor += pixels; }

void GUIRecorder::LayoutFlexibleSpace() { OpenLayoutGroup().flexible.push_back({_calls.size()}); }

Vector2 GUIRecorder::BeginLayoutScrollView(Vector2 position, const std::vector<GUILayoutOption>& options) {
    const LayoutGroup& parent = OpenLayoutGroup();
    const bool parentHorizontal = parent.kind == GroupKind::Horizontal;
    if (std::optional<Vector2> moved = TakeInput(_passScrolls, {}, _scrollOrder)) position = *moved;
    ++_scrollOrder;
    const Vector2 origin = parentHorizontal ? Vector2{parent.rect.x + parent.cursor, parent.rect.y}
                                            : Vector2{parent.rect.x, parent.rect.y + parent.cursor};
    std::optional<float> width = OptionOf(options, GUILayoutOption::Type::Width);
    if (!width && !parentHorizontal && parent.widthKnown) width = parent.rect.width;
    const std::optional<float> height = OptionOf(options, GUILayoutOption::Type::Height);
    LayoutGroup group;
    group.kind = GroupKind::Scroll;
    group.view = Rect(origin.x, origin.y, width.value_or(-1), height.value_or(-1));
    group.scroll = position;
    group.widthKnown = width.has_value();
    group.rect = Rect(origin.x - position.x, origin.y - position.y, width.value_or(0), 0);
    GUICall call = GUICall::Of(GUICallKind::ScrollView, {}, {}, GUIStyle::none());
    call.scroll = position;
    Record(std::move(call));
    group.boxCall = _calls.size() - 1;
    group.firstCall = _calls.size();
    _layout.push_back(std::move(group));
    return position;
}

void GUIRecorder::EndLayoutScrollView() {
    RequirePass("GUILayout");
    if (_layout.size() <= _contexts.back().layoutDepth || _layout.back().kind != GroupKind::Scroll) {
        throw std::logic_error("GUILayout.EndScrollView without BeginScrollView");
    }
    CloseLayoutGroup();
}

void GUIRecorder::Shift(size_t firstCall, Vector2 by) {
    for (size_t i = firstCall; i < _calls.size(); ++i) {
        _calls[i].rect.x += by.x;
        _calls[i].rect.y += by.y;
    }
}

void GUIRecorder::CloseLayoutGroup() {
    LayoutGroup group = std::move(_layout.back());
    _layout.pop_back();
    const bool horizontal = group.kind == GroupKind::Horizontal;
    const float width = group.widthKnown ? group.rect.width : (horizontal ? group.cursor : group.cross);
    const float height = group.heightKnown ? group.rect.height : (horizontal ? group.cross : group.cursor);
    // Flexible spaces share what is left along a group's axis when its size is known.
    const float main = horizontal ? width : height;
    if (!group.flexible.empty() && (horizontal ? group.widthKnown : group.heightKnown) && main > group.cursor) {
        const float share = (main - group.cursor) / static_cast<float>(group.flexible.size());
        for (const Flexible& flexible : group.flexible) {
            Shift(flexible.firstCall, horizontal ? Vector2{share, 0} : Vector2{0, share});
        }
    }
    if (group.kind == GroupKind::Root) return;
    const Vector2 offset = Offset();
    Vector2 size;
    if (group.kind == GroupKind::Scroll) {
        size = {group.view.width < 0 ? width : group.view.width, group.view.height < 0 ? height : group.view.height};
        _calls[*group.boxCall].rect = Rect(group.view.x + offset.x, group.view.y + offset.y, size.x, size.y);
    } else {
        size = {width + static_cast<float>(group.padding.Horizontal()),
                height + static_cast<float>(group.padding.Vertical())};
        if (group.boxCall) {
            _calls[*group.boxCall].rect =
                Rect(group.rect.x - static_cast<float>(group.padding.left) + offset.x,
                     group.rect.y - static_cast<float>(group.padding.top) + offset.y, size.x, size.y);
        }
    }
    PlaceInParent(size, _layout.back().kind == GroupKind::Horizontal);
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
