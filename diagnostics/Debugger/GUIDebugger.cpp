/*
 * Draws a debugging window in immediate mode: a small tile with the frame rate, which opens into
 * tabs for logs, memory, system facts, the scene tree and game commands. Start hooks the log
 * output and HandleLog stores what arrives; Update measures the rate and samples memory; OnGUI
 * draws from that stored state. The draw methods also handle clicks, so a pass can change the tab,
 * the selection or the window size that the next one uses. Game commands leave as named events for
 * the scripts.
 */
#include "diagnostics/Debugger/GUIDebugger.h"

#include <climits>
#include <cmath>
#include <exception>
#include <typeindex>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/DebugConsoleView.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "diagnostics/Memory/MemorySampler.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GC.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUI.h"
#include "engine/imgui/GUILayout.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Graphics.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace Plugins::Scripts {

namespace {

using engine::Color;
using engine::GUI;
using engine::GUILayout;
using engine::LoadedKind;
using engine::Rect;
using Qy::Diagnostics::MemorySample;
using Qy::Diagnostics::MemorySampler;
using Qy::Loader::ResType;

const Color kYellow(1, 235.0f / 255, 4.0f / 255, 1);
const Color kRed(1, 0, 0, 1);
const Color kHalfBright(0.5f, 0.5f, 0.5f, 1);

// Scales in double and narrows to float last, so a large byte count isn't rounded before it is
// multiplied.
float Mb(int64_t bytes) { return static_cast<float>(static_cast<double>(bytes) * MemorySampler::kRate); }

std::string Two(double value) { return engine::FormatFixed(value, 2); }

// "HH:mm:ss" of the engine's local clock.
std::string LocalTime() {
    const engine::Engine& e = engine::Engine::Instance();
    // Milliseconds are cut to whole seconds, then the offset in minutes is added: 57600000 ms with
    // an offset of 480 gives 57600 + 28800 = 86400, which wraps to 0 below and prints as 00:00:00.
    const int64_t seconds = e.WallClockMs() / 1000 + static_cast<int64_t>(e.UtcOffsetMinutes()) * 60;
    // In C++ the remainder keeps the sign of a negative number, so a day is added and the
    // remainder taken again: -3600 becomes 82800 and prints as 23:00:00.
    const int64_t ofDay = ((seconds % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
    return text;
}

// The size is cut to a whole number, not rounded: 24 at a scale of 0.78 is 18.72 and gives 18. The
// color is set for the normal state only.
engine::GUIStyle StyleOf(const char* name, float fontSize, Color color = Color::White()) {
    engine::GUIStyle style;
    style.name = name;
    style.fontSize = static_cast<int32_t>(fontSize);
    style.normal.textColor = color;
    return style;
}

std::shared_ptr<engine::Texture2D> Plain(int32_t size, Color color) {
    // Kept by the styles only, out of the asset store: the debugger's own textures are not the game's memory.
    auto texture = std::make_shared<engine::Texture2D>(size, size, engine::TextureFormat::RGBA32, false);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) texture->SetPixel(x, y, color);
    }
    texture->Apply();
    return texture;
}

// Compares with the names HandleLog stores. "Error" and "Fatal" have no test of their own and both
// end in red.
Color TypeColor(const std::string& type) {
    if (type == "Warning") return kYellow;
    if (type == "Info") return Color::White();
    return kRed;
}

struct BundleButton {
    const char* text;
    ResType type;
};

// The buttons appear in this order on the Memory tab. A click copies the entry's type to resType,
// by which RefreshAssetVos filters.
constexpr BundleButton kBundleButtons[] = {
    {"UI", ResType::UI},         {"MAP", ResType::MAP},       {"CODE", ResType::CODE},   {"FONT", ResType::FONT},
    {"JSON", ResType::JSON},     {"UNIT", ResType::UNIT},     {"AUDIO", ResType::AUDIO}, {"EFFECT", ResType::EFFECT},
    {"SHADER", ResType::SHADER}, {"LUA", ResType::LUASCRIPT},
};

struct Tab {
    const char* text;
    DebugType type;
};

// DebugType also has Screen and Quality. They get no button here, and ExpansionWindow draws
// nothing for them.
constexpr Tab kTabs[] = {{"Console", DebugType::Console},
                         {"Memory", DebugType::Memory},
                         {"System", DebugType::System},
                         {"Hierarchy", DebugType::Hierarchy},
                         {"Game", DebugType::Game}};

// Uses the same dispatcher as DevKeyBoard, so a button can send an event of the form a key press
// sends.
void Dispatch(const char* event) { Script::LuaBind::Join::LuaEngine::Instance().DoDispatcher(event); }

// typeid on a reference gives the object's real class, not engine::Component, so the registry is
// asked for the derived type. A class that isn't registered shows as plain "Component".
std::string TypeNameOf(const engine::Component& component) {
    const engine::reflect::TypeInfo* info =
        engine::reflect::Registry::Global().Find(std::type_index(typeid(component)));
    return info ? info->fullName : "Component";
}

}  // namespace

// The listener holds this object's pointer and must not outlive it. OnDestroy zeroes the handle,
// so the removal here happens only if OnDestroy has not done it.
GUIDebugger::~GUIDebugger() {
    if (_logListener) engine::Console::RemoveMainThreadListener(_logListener);
}

void GUIDebugger::Start() {
    // Added before the console is set up, so that HandleLog is already in place for what the setup
    // logs.
    _logListener =
        engine::Console::AddMainThreadListener([this](const std::string& text, const std::string& stack,
                                                      engine::LogType type) { HandleLog(text, stack, type); });
    using Assets::Script::Module::DebugConsole::DebugConsole;
    using Assets::Script::Module::DebugConsole::DebugConsoleView;
    DebugConsole::Instance().InitDebugConsole();
    DebugConsoleView::Instance().Show();
}

void GUIDebugger::OnDestroy() {
    if (_logListener) engine::Console::RemoveMainThreadListener(_logListener);
    // Zero means that no listener is held; the destructor tests for it.
    _logListener = 0;
}

// The name starts as "Error", which is why the Error and Exception cases don't set it. The
// counters run from the last ClearLogs and aren't lowered when an old entry is dropped, so they
// can be higher than the number of rows kept.
void GUIDebugger::HandleLog(const std::string& text, const std::string& stack, engine::LogType type) {
    const char* name = "Error";
    switch (type) {
        case engine::LogType::Assert:
            name = "Fatal";
            ++_fatalLogCount;
            break;
        case engine::LogType::Warning:
            name = "Warning";
            ++_warningLogCount;
            // The color follows the latest warning or error, so a warning that comes after an
            // error turns it yellow. ClearLogs sets it back to white.
            _fpsColor = kYellow;
            break;
        case engine::LogType::Log:
            name = "Info";
            ++_infoLogCount;
            break;
        case engine::LogType::Error:
        case engine::LogType::Exception:
            ++_errorLogCount;
            _fpsColor = kRed;
            // Turns the small window's title into a red "Error" until the window is next expanded.
            hasErrorLog = true;
            break;
    }
    // Dropping the oldest entry before adding one keeps the list at kMaxLogs at most. All indexes
    // then move down by one: a selection of 5 becomes 4, and 0 becomes -1.
    if (_logInformations.size() >= kMaxLogs) {
        _logInformations.pop_front();
        // The selection follows its entry; the removed one leaves nothing selected.
        if (_currentLogIndex >= 0) --_currentLogIndex;
    }
    _logInformations.push_back({LocalTime(), name, text, stack});
}

// The selection is an index into the list, so it has to be reset together with it. The per-type
// switches keep their state.
void GUIDebugger::ClearLogs() {
    _logInformations.clear();
    _infoLogCount = _warningLogCount = _errorLogCount = _fatalLogCount = 0;
    _currentLogIndex = -1;
    _fpsColor = Color::White();
}

void GUIDebugger::Update() {
    // While debugging is not allowed nothing is measured or drawn, but the listener goes on
    // storing logs.
    if (!AllowDebugging) return;
    ++_frames;
    const float now = engine::Time::RealtimeSinceStartup();
    if (now - _lastFpsTime >= UpdateInterval) {
        // Divides by the time that really passed, not by UpdateInterval, so a late frame doesn't
        // distort the rate: 45 frames in 1.5 s give 30. In the default rounding mode nearbyint
        // takes a half to the even neighbour, so 22.5 gives 22.
        _fps = static_cast<int32_t>(std::nearbyint(_frames / (now - _lastFpsTime)));
        _frames = 0;
        _lastFpsTime = now;
    }
    // Sampling depends on the selected tab, not on whether the window is expanded. More than two
    // seconds must pass between samples, and DrawMemory shows the stored one in between.
    if (_debugType == DebugType::Memory && now - _lastSampleTime > 2) {
        _lastSampleTime = now;
        SampleMemory();
    }
}

void GUIDebugger::SampleMemory() {
    _memory = MemorySampler::Take();
    // A sample may come without a Lua figure; the last known one then stays on show. The figure is
    // in KB, so it is made into bytes before the byte rate applies.
    if (_memory.luaKb) _luaMemory = static_cast<float>(*_memory.luaKb * 1024 * MemorySampler::kRate);
    RefreshAssetVos();
}

// Rebuilds the list from the pool, keeping bundles of the chosen type. Runs with each sample and
// on each type button, so the list is as old as the last of these.
void GUIDebugger::RefreshAssetVos() {
    _assetVos.clear();
    for (auto& vo : Qy::Loader::ResPool::GetAssetVoList()) {
        if (vo->GetResType() == resType) _assetVos.push_back(std::move(vo));
    }
}

void GUIDebugger::ChangeLightmapLevel(int32_t level) {
    for (const engine::LightmapData& data : engine::LightmapSettings::lightmaps()) {
        // Either texture of a lightmap can be absent, so each has its own test.
        if (data.lightmapColor) data.lightmapColor->requestedMipmapLevel = level;
        if (data.lightmapDir) data.lightmapDir->requestedMipmapLevel = level;
    }
}

std::vector<engine::Transform*> GUIDebugger::HierarchyRoots() {
    std::vector<engine::Transform*> roots;
    // Skips null and compares transforms, so an object that is both among the engine's roots and
    // found by name below is listed once, at its first place.
    auto add = [&roots](engine::GameObject* go) {
        if (!go) return;
        engine::Transform* t = go->GetTransform();
        for (const engine::Transform* known : roots) {
            if (known == t) return;
        }
        roots.push_back(t);
    };
    for (engine::GameObject* go : engine::Engine::Instance().Roots()) add(go);
    // These come after the engine's own roots, and a name that finds nothing adds no row.
    for (const char* name : {"Main", "UIRoot", "MainCameraWrap", "SceneContainer"}) add(engine::GameObject::Find(name));
    return roots;
}

// Gives an empty string for no component, an empty name, an unregistered class or an unknown
// member, so DrawHierarchy can show the result without checks.
std::string GUIDebugger::ReadProperty(const engine::Component* component, const std::string& name) {
    if (!component || name.empty()) return {};
    // Looks up the object's real class, so members of the derived type can be found through the
    // base pointer.
    const engine::reflect::TypeInfo* info =
        engine::reflect::Registry::Global().Find(std::type_index(typeid(*component)));
    if (!info) return {};
    const engine::reflect::MemberInfo* member = info->FindMember(name);
    if (!member) return {};
    try {
        // The component is held as a base pointer, so it goes through Cast before the member is
        // read from it.
        return info->Get(info->Cast(component), *member).ToText();
    } catch (const std::exception&) {
        // A member that cannot be read shows nothing.
        return {};
    }
}

void GUIDebugger::InitStyles() {
    _stylesMade = true;
    // Taken once, at the first draw, so a later change of screen width doesn't alter it. On a
    // screen twice kDesignWidth the scale is 2, and label text of 24 becomes 48.
    totalScale = static_cast<float>(engine::Screen::Width()) / kDesignWidth;
    const float s = totalScale;
    _styles.background = Plain(2, Color(0, 0, 0, 0.8f));
    _styles.shade = Plain(1, Color(0.2f, 0.2f, 0.2f, 1));
    _styles.box = StyleOf("box", 32 * s);
    _styles.box.normal.background = _styles.background;
    _styles.window = StyleOf("window", 30 * s);
    _styles.window.normal.background = _styles.background;
    _styles.label = StyleOf("label", 24 * s);
    _styles.warningLabel = StyleOf("label", 24 * s, kRed);
    _styles.title = StyleOf("label", 26 * s);
    _styles.title.alignment = engine::TextAnchor::LowerCenter;
    // Copied once the alignment is set, so the two titles differ only in color.
    _styles.errorTitle = _styles.title;
    _styles.errorTitle.normal.textColor = kRed;
    _styles.button = StyleOf("button", 24 * s);
    _styles.button.normal.background = _styles.shade;
    _styles.button.fixedHeight = 50 * s;
    // Copied after the background and height are set, so only the font size has to change.
    _styles.fpsButton = _styles.button;
    _styles.fpsButton.fontSize = static_cast<int32_t>(28 * s);
    _styles.toggle = StyleOf("toggle", 24 * s, kYellow);
    _styles.input = StyleOf("textfield", 22 * s);
    // This is a reference, so the sizes below go into the skin itself. They are fixed and don't
    // follow totalScale.
    engine::GUISkin& skin = GUI::skin();
    skin.verticalScrollbar.fixedWidth = 50;
    skin.horizontalScrollbar.fixedHeight = 50;
    _windowRect = Rect(100, 100, 160 * s, 100 * s);
}

void GUIDebugger::OnGUI() {
    if (!AllowDebugging) return;
    // Has to come before the window call, which uses _styles.window, while the callbacks use the
    // other styles.
    if (!_stylesMade) InitStyles();
    // Cleared before the callback can set it, so that a resize from an earlier pass doesn't count
    // again.
    _resized = false;
    const Rect moved =
        _expansion ? GUI::Window(
                         0, _windowRect, [this](int32_t id) { ExpansionWindow(id); }, "DEBUGGER", _styles.window)
                   : GUI::Window(
                         0, _windowRect, [this](int32_t id) { ShrinkWindow(id); }, "DEBUGGER", _styles.window);
    // A resize inside the window wins over where the window call left it.
    if (!_resized) _windowRect = moved;
}

void GUIDebugger::ShrinkWindow(int32_t) {
    // Only the strip at the top, 38 design units high, drags the window; the large width lets it
    // reach across any usual window.
    GUI::DragWindow(Rect(0, 0, 10000, 38 * totalScale));
    // The title is tinted by the frame rate, and the button's text by the latest warning or error.
    // Both colors are put back to white at the end, or they would tint what is drawn next.
    GUI::SetColor(Assets::Script::Module::DebugConsole::DebugConsoleView::FpsColor(_fps));
    GUILayout::Label(hasErrorLog ? "Error" : "Debugger", hasErrorLog ? _styles.errorTitle : _styles.title);
    GUI::SetContentColor(_fpsColor);
    if (GUILayout::Button("FPS:" + std::to_string(_fps), _styles.fpsButton)) {
        _expansion = true;
        const float width = static_cast<float>(engine::Screen::Width());
        const float height = static_cast<float>(engine::Screen::Height());
        // Leaves a margin of 10 on each side: a 1920 by 1080 screen gives a window of 1900 by
        // 1060.
        _windowRect = Rect(10, 10, width - 20, height - 20);
        // Without this OnGUI would replace the new rectangle with the one the window call returns.
        _resized = true;
    }
    GUI::SetContentColor(Color::White());
    GUI::SetColor(Color::White());
}

// Changes the size but not the position, so the small window stays at the large one's top left
// corner. The sizes must match those in InitStyles.
void GUIDebugger::Collapse() {
    _expansion = false;
    _windowRect.width = 160 * totalScale;
    _windowRect.height = 100 * totalScale;
    _resized = true;
}

void GUIDebugger::ExpansionWindow(int32_t) {
    GUI::DragWindow(Rect(0, 0, 10000, 38 * totalScale));
    GUILayout::BeginHorizontal();
    GUILayout::Label("Debugger", _styles.title);
    // Expanding the window counts as having seen the errors. Cleared in every expanded pass, so
    // only an error logged after collapsing marks the title again.
    hasErrorLog = false;
    GUI::SetContentColor(_fpsColor);
    const bool collapse = GUILayout::Button("FPS:" + std::to_string(_fps), _styles.fpsButton);
    GUI::SetContentColor(Color::White());
    GUILayout::EndHorizontal();
    if (collapse) Collapse();

    GUILayout::BeginHorizontal();
    for (const Tab& tab : kTabs) {
        GUI::SetContentColor(_debugType == tab.type ? Color::White() : kHalfBright);
        // A click takes effect in the switch below in the same pass, while the buttons already
        // drawn keep their old tint until the next.
        if (GUILayout::Button(tab.text, _styles.button)) _debugType = tab.type;
    }
    GUI::SetContentColor(Color::White());
    GUILayout::EndHorizontal();

    switch (_debugType) {
        case DebugType::Console:
            DrawConsole();
            break;
        case DebugType::Memory:
            DrawMemory();
            break;
        case DebugType::System:
            DrawSystem();
            break;
        case DebugType::Hierarchy:
            DrawHierarchy();
            break;
        case DebugType::Game:
            DrawGame();
            break;
        case DebugType::Screen:
        case DebugType::Quality:
            break;
    }
}

// Works on the names stored by HandleLog. Whatever is not Info, Warning or Fatal follows the Error
// switch.
bool GUIDebugger::Visible(const LogData& log) const {
    if (log.type == "Info") return _showInfoLog;
    if (log.type == "Warning") return _showWarningLog;
    if (log.type == "Fatal") return _showFatalLog;
    return _showErrorLog;
}

void GUIDebugger::DrawConsole() {
    GUILayout::BeginHorizontal();
    // Clearing comes before the counters and rows are drawn, so this pass already shows them
    // empty.
    if (GUILayout::Button("Clear", _styles.button)) ClearLogs();
    auto counted = [](const char* name, int32_t count) {
        return std::string(name) + " [" + std::to_string(count) + "]";
    };
    _showInfoLog = GUILayout::Toggle(_showInfoLog, counted("Info", _infoLogCount), _styles.toggle);
    _showWarningLog = GUILayout::Toggle(_showWarningLog, counted("Warning", _warningLogCount), _styles.toggle);
    _showErrorLog = GUILayout::Toggle(_showErrorLog, counted("Error", _errorLogCount), _styles.toggle);
    _showFatalLog = GUILayout::Toggle(_showFatalLog, counted("Fatal", _fatalLogCount), _styles.toggle);
    GUILayout::EndHorizontal();

    // The list gets 45 percent of the window's height: 477 for a height of 1060.
    const float listHeight = _windowRect.height * 0.45f;
    _scrollLogView = GUILayout::BeginScrollView(_scrollLogView, {GUILayout::Height(listHeight)});
    // The index runs over hidden entries too, so switching a type off or on doesn't move the
    // selection to another entry.
    for (size_t i = 0; i < _logInformations.size(); ++i) {
        const LogData& log = _logInformations[i];
        if (!Visible(log)) continue;
        GUI::SetContentColor(TypeColor(log.type));
        const bool selected = _currentLogIndex == static_cast<int32_t>(i);
        // The toggle also returns true for the row already selected, so only a change from off to
        // on selects. Clicking the selected row again doesn't clear it.
        if (GUILayout::Toggle(selected, "[" + log.type + "] [" + log.time + "] " + log.message) && !selected) {
            _currentLogIndex = static_cast<int32_t>(i);
        }
    }
    GUI::SetContentColor(Color::White());
    GUILayout::EndScrollView();

    _scrollCurrentLogView = GUILayout::BeginScrollView(_scrollCurrentLogView);
    // An index of -1 means that nothing is selected. An entry stays shown here even when its type
    // is hidden in the list.
    if (_currentLogIndex >= 0 && _currentLogIndex < static_cast<int32_t>(_logInformations.size())) {
        const LogData& log = _logInformations[static_cast<size_t>(_currentLogIndex)];
        GUILayout::Label(log.message + "\n\n" + log.stackTrace, _styles.label);
    }
    GUILayout::EndScrollView();
}

// The flag only picks the red style; the limits are set by the caller.
void GUIDebugger::MemoryRow(const std::string& text, float mb, bool warning) {
    GUILayout::Label(text + Two(mb), warning ? _styles.warningLabel : _styles.label);
}

// Puts the size first and the object count in brackets: 12.5 MB in 3 clips reads
// "Audio内存:12.50[3]".
void GUIDebugger::KindLabel(const char* label, float mb, int32_t count, bool warning) {
    GUILayout::Label(label + Two(mb) + "[" + std::to_string(count) + "]",
                     warning ? _styles.warningLabel : _styles.label);
}

void GUIDebugger::DrawMemory() {
    GUILayout::BeginHorizontal();
    // The toggles show the reporter's own switches, so the Game tab's "Memory Upload" stays on.
    if (GUILayout::Toggle(MemoryReporter::IsOn(), "Upload Memory Data", _styles.toggle)) {
        MemoryReporter::TurnOn();
    } else {
        MemoryReporter::TurnOff();
    }
    MemoryReporter::setSendPicOpen(GUILayout::Toggle(MemoryReporter::isOpenSendPic, "Upload Game Pic", _styles.toggle));
    GUILayout::EndHorizontal();
    GUILayout::Label("unit:MB", _styles.label);

    _scrollMemoryView = GUILayout::BeginScrollView(_scrollMemoryView);
    // Drawing takes no sample of its own; it reads the one Update stored last.
    const MemorySample& m = _memory;
    const float reserved = Mb(m.totalReserved), allocated = Mb(m.totalAllocated);
    const float managed = Mb(m.managedHeap), managedUsed = Mb(m.managedUsed);
    // The limits here and below are exclusive: 500 MB reserved still shows in the plain style, and
    // anything above it in red.
    MemoryRow("Total Reserved Memory:", reserved, reserved > 500);
    MemoryRow("Use Memory:", allocated, allocated > 300);
    MemoryRow("Unuse Memory:", Mb(m.totalUnused), false);
    MemoryRow("Temp Allocator Memory:", Mb(m.tempAllocator), false);
    MemoryRow("Managed Heap Memory:", managed, managed > 60);
    MemoryRow("Managed Used Memory:", managedUsed, managedUsed > 50);
    MemoryRow("Lua Memory:", _luaMemory, _luaMemory > 30);
    // Each kind with its limit, in MB or in objects.
    struct KindRow {
        const char* label;
        LoadedKind kind;
        float mbLimit;
        int32_t countLimit;
    };
    // These two stand for "no limit": a figure won't pass them, so each row gives its one real
    // limit and a single test serves all rows.
    constexpr float kNoMb = 1e30f;
    constexpr int32_t kNoCount = INT32_MAX;
    const KindRow rows[] = {
        {"Audio内存:", LoadedKind::AudioClip, 20, kNoCount},
        {"Font内存:", LoadedKind::Font, 20, kNoCount},
        {"GameObject内存:", LoadedKind::GameObject, kNoMb, 10000},
        {"Component内存:", LoadedKind::Component, kNoMb, 10000},
        {"TextAsset内存:", LoadedKind::TextAsset, 20, kNoCount},
        {"Mesh内存:", LoadedKind::Mesh, 10, kNoCount},
        {"Material内存:", LoadedKind::Material, kNoMb, 1000},
        {"Animation内存:", LoadedKind::Animation, kNoMb, 200},
        {"AssetBundle内存:", LoadedKind::AssetBundle, 20, kNoCount},
        {"Shader内存:", LoadedKind::Shader, 20, kNoCount},
        {"ScriptObject内存:", LoadedKind::ScriptObject, 20, kNoCount},
    };
    const Qy::Diagnostics::KindFigure& textures = m.Of(LoadedKind::Texture);
    KindLabel("Texture内存:", Mb(textures.bytes), textures.count, Mb(textures.bytes) > 100);
    // Repeats the texture count but takes the size from the sample's separate textureMemory, so
    // the two sizes can be compared.
    KindLabel("Texture内存2:", Mb(m.textureMemory), textures.count, Mb(m.textureMemory) > 100);
    for (const KindRow& row : rows) {
        const auto& figure = m.Of(row.kind);
        const float mb = Mb(figure.bytes);
        // Passing either limit is enough: 25 MB of audio is over 20 and turns red whatever the
        // count, and 201 animations are over 200 whatever their size.
        KindLabel(row.label, mb, figure.count, mb > row.mbLimit || figure.count > row.countLimit);
    }

    GUILayout::BeginHorizontal();
    for (const BundleButton& button : kBundleButtons) {
        if (GUILayout::Button(button.text, _styles.button)) {
            resType = button.type;
            // Refreshes at once, so the rows below already show the new type instead of waiting
            // for the next sample.
            RefreshAssetVos();
        }
    }
    GUILayout::EndHorizontal();
    for (const auto& vo : _assetVos) {
        // The number in brackets is the reference count read in this pass, though the list itself
        // dates from the last refresh.
        GUILayout::Label(vo->url + " [" + std::to_string(vo->RefCount()) + "]", _styles.label);
    }
    GUILayout::EndScrollView();

    GUILayout::BeginHorizontal();
    // Both buttons act at once, but the figures above change only with the next sample.
    if (GUILayout::Button("卸载未使用的资源", _styles.button)) engine::Resources::UnloadUnusedAssets();
    if (GUILayout::Button("使用GC垃圾回收", _styles.button)) engine::GC::Collect();
    GUILayout::EndHorizontal();
}

void GUIDebugger::DrawSystem() {
    using engine::Application;
    using engine::Screen;
    using engine::SystemInfo;
    using Qy::SystemConfig;
    const auto yes = [](bool value) { return std::string(value ? "True" : "False"); };
    // The rows are built anew in each pass, so a quality step made with the buttons below shows in
    // the next one.
    const std::string resolution = std::to_string(Screen::Width()) + " x " + std::to_string(Screen::Height()) + " @ " +
                                   std::to_string(Screen::RefreshRate()) + "Hz";
    // Held in a local because its row reads it twice: an empty name is shown as "空".
    const std::string pipeline = SystemInfo::RenderPipelineName();
    const engine::QualityState& quality = engine::QualitySettings::State();
    const int32_t level = engine::QualitySettings::GetQualityLevel();
    // An index outside the list of names gives an empty text instead of a read past its end.
    const std::string levelName =
        level >= 0 && level < static_cast<int32_t>(quality.names.size()) ? quality.names[level] : std::string();
    const std::pair<const char*, std::string> rows[] = {
        {"DPI：", engine::FormatFixed(Screen::Dpi(), 0)},
        {"分辨率：", resolution},
        {"SafeArea：", engine::ToString(Screen::SafeArea())},
        {"项目名称：", Application::ProductName()},
        {"项目版本：", Application::Version()},
        {"引擎版本：", Application::EngineVersion()},
        {"公司名称：", Application::CompanyName()},
        {"IsDebug：", yes(SystemConfig::IsDebug)},
        {"IsDebugBuild：", yes(Application::IsDevelopmentBuild())},
        {"SyscfgPath：", SystemConfig::SyscfgPath},
        {"ExtSyscfgPath：", SystemConfig::ExtSyscfgPath},
        {"ResPathPackOut：", SystemConfig::ResPathPackOut},
        {"ResPathPackIn：", SystemConfig::ResPathPackIn},
        {"LogPath：", SystemConfig::LogPath},
        {"DownPath：", SystemConfig::DownPath},
        {"RootPath：", SystemConfig::RootPath},
        {"LuaFilePath：", SystemConfig::LuaFilePath},
        {"jsonPath：", SystemConfig::jsonPath},
        {"RouterUrl：", SystemConfig::RouterUrl},
        {"操作系统：", SystemInfo::OperatingSystem()},
        {"系统内存：", std::to_string(SystemInfo::SystemMemorySize()) + "MB"},
        {"CPU：", SystemInfo::ProcessorType()},
        {"CPU NUM：", std::to_string(SystemInfo::ProcessorCount())},
        {"显卡：", SystemInfo::GraphicsDeviceName()},
        {"显卡类型：", SystemInfo::GraphicsDeviceType()},
        {"显存：", std::to_string(SystemInfo::GraphicsMemorySize()) + "MB"},
        {"显卡标识：", std::to_string(SystemInfo::GraphicsDeviceID())},
        {"显卡供应商：", SystemInfo::GraphicsDeviceVendor()},
        {"显卡供应商标识码：", std::to_string(SystemInfo::GraphicsDeviceVendorID())},
        {"设备模式：", SystemInfo::DeviceModel()},
        {"设备名称：", SystemInfo::DeviceName()},
        {"设备类型：", SystemInfo::DeviceType()},
        {"设备标识：", SystemInfo::DeviceUniqueIdentifier()},
        {"管线：", pipeline.empty() ? "空" : pipeline},
        {"图形质量：", levelName},
        {"shadowmaskMode：", engine::ToString(quality.shadowmaskMode)},
        {"shadows：", engine::ToString(quality.shadows)},
        {"shadowProjection：", engine::ToString(quality.shadowProjection)},
        {"shadowDistance：", engine::FormatFixed(quality.shadowDistance, 0)},
        {"shadowCascades：", std::to_string(quality.shadowCascades)},
    };
    _scrollSystemView = GUILayout::BeginScrollView(_scrollSystemView);
    for (const auto& [label, value] : rows) GUILayout::Label(label + value, _styles.label);
    GUILayout::EndScrollView();
    GUILayout::BeginHorizontal();
    if (GUILayout::Button("降低一级图形质量", _styles.button)) engine::QualitySettings::DecreaseLevel();
    if (GUILayout::Button("提升一级图形质量", _styles.button)) engine::QualitySettings::IncreaseLevel();
    GUILayout::EndHorizontal();
}

void GUIDebugger::DrawHierarchy() {
    // Read once, so the rest of the pass works on one object even if a button below changes
    // _currentTransform.
    engine::Transform* current = _currentTransform.Get();
    _scrollHierarchyView = GUILayout::BeginScrollView(_scrollHierarchyView);
    if (current) {
        engine::GameObject* go = current->GetGameObject();
        GUILayout::BeginHorizontal();
        GUILayout::Label(go->Name(), _styles.label);
        const bool active = GUILayout::Toggle(go->ActiveSelf(), "Active", _styles.toggle);
        // Called only when the toggle differs from the object's state, so a pass without a click
        // leaves the object alone.
        if (active != go->ActiveSelf()) go->SetActive(active);
        // Each pass reads the object afresh: "Refresh" only asks for a pass.
        GUILayout::Button("Refresh", _styles.button);
        if (GUILayout::Button("Parent", _styles.button)) {
            // Without a parent nothing is selected, and the next pass lists the roots. The
            // component and the value text belong to the old object, so they are cleared with it.
            _currentTransform = current->Parent();
            _currentComponent = nullptr;
            _valueText.clear();
        }
        GUILayout::EndHorizontal();
        GUILayout::Label("Position:" + engine::ToString(current->LocalPosition()), _styles.label);
        GUILayout::Label("Rotation:" + engine::ToString(current->LocalEulerAngles()), _styles.label);
        GUILayout::Label("Scale:" + engine::ToString(current->LocalScale()), _styles.label);
    }
    GUILayout::Label("Children", _styles.label);
    std::vector<engine::Transform*> children;
    if (current) {
        for (int32_t i = 0; i < current->ChildCount(); ++i) children.push_back(current->GetChild(i));
    } else {
        // With no object selected, the roots take the place of the children, so the same buttons
        // serve to enter the tree.
        children = HierarchyRoots();
    }
    for (engine::Transform* child : children) {
        if (GUILayout::Button(child->GetGameObject()->Name(), _styles.button)) {
            _currentTransform = child;
            _currentComponent = nullptr;
            _valueText.clear();
        }
    }
    // Skipped in a pass where a click has moved the selection. Otherwise a component of the old
    // object could be chosen under the new one.
    if (current && _currentTransform.Get() == current) {
        GUILayout::Label("Components", _styles.label);
        for (engine::Component* component : current->GetGameObject()->AllComponents()) {
            if (GUILayout::Button(TypeNameOf(*component), _styles.button)) {
                _currentComponent = component;
                _valueText.clear();
            }
        }
        // Read after the buttons, so a component clicked in this pass is already named below.
        engine::Component* selected = _currentComponent.Get();
        GUILayout::Label(selected ? TypeNameOf(*selected) : "ComponentProperty", _styles.label);
        GUILayout::BeginHorizontal();
        GUILayout::Label("属性", _styles.label);
        _propertyName = GUILayout::TextField(_propertyName, _styles.input);
        // The value is read on a click only and then kept as text, so it doesn't follow later
        // changes. Choosing another object or component clears it.
        if (GUILayout::Button("获取", _styles.button)) _valueText = ReadProperty(selected, _propertyName);
        GUILayout::EndHorizontal();
        GUILayout::Label("值", _styles.label);
        GUILayout::Label(_valueText, _styles.label);
    }
    GUILayout::EndScrollView();
}

void GUIDebugger::DrawGame() {
    GUILayout::BeginHorizontal();
    if (GUILayout::Button("Show grid", _styles.button)) {
        // The first three commands also shrink the window, leaving more of the game in view; the
        // two after them keep it open.
        Collapse();
        Dispatch("DevKeyboard_Click_F6");
    }
    if (GUILayout::Button("LuaProfiler", _styles.button)) {
        Dispatch("OPEN_LUA_PROFILER");
        Collapse();
    }
    if (GUILayout::Button("Free Shop", _styles.button)) {
        Dispatch("DevKeyboard_Click_F7");
        Collapse();
    }
    if (GUILayout::Button("GC", _styles.button)) Dispatch("DevKeyboard_Click_F9");
    // Only turns the reporter on; the toggle on the Memory tab is what turns it off.
    if (GUILayout::Button("Memory Upload", _styles.button)) MemoryReporter::TurnOn();
    GUILayout::EndHorizontal();
}

}  // namespace Plugins::Scripts
