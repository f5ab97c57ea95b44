#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/Memory/MemorySampler.h"
#include "engine/core/Console.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUIStyle.h"
#include "resources/Loader/Vo/ResType.h"

namespace engine {
class Transform;
class Texture2D;
}  // namespace engine

namespace Qy::Loader {
class AssetVo;
}

namespace Plugins::Scripts {

// Screen and Quality have no tab.
enum class DebugType : int32_t {
    Console = 0,
    Memory = 1,
    System = 2,
    Screen = 3,
    Quality = 4,
    Game = 5,
    Hierarchy = 6
};

struct LogData {
    std::string time;  // "HH:mm:ss", local
    std::string type;  // "Fatal", "Warning", "Info" or "Error"
    std::string message;
    std::string stackTrace;
};

// The debugger window of debug builds; the game entry adds it to the entry object. It keeps the
// engine's log from its start, and samples and draws only while AllowDebugging is on: collapsed a
// draggable FPS badge, expanded the whole screen with the Console, Memory, System, Hierarchy and
// Game tabs.
class GUIDebugger : public engine::GUIBehaviour {
public:
    // The window samples and draws only while this is on; the console's "Btn_Shot" flips it.
    static inline bool AllowDebugging = false;
    static constexpr size_t kMaxLogs = 200;
    // The design width the window's sizes are made for.
    static constexpr float kDesignWidth = 750;

    // The FPS period, seconds of real time.
    float UpdateInterval = 0.5f;
    DebugType _debugType = DebugType::Console;

    std::deque<LogData> _logInformations;
    int32_t _currentLogIndex = -1;
    int32_t _infoLogCount = 0, _warningLogCount = 0, _errorLogCount = 0, _fatalLogCount = 0;
    bool _showInfoLog = true, _showWarningLog = true, _showErrorLog = true, _showFatalLog = true;

    bool _expansion = false;
    engine::Rect _windowRect;
    float totalScale = 1;
    int32_t _fps = 0;
    engine::Color _fpsColor = engine::Color::White();
    bool hasErrorLog = false;

    // The last memory sample, and its Lua figure in MB (kept while the scripts' function is missing).
    Qy::Diagnostics::MemorySample _memory;
    float _luaMemory = 0;

    Qy::Loader::ResType resType = Qy::Loader::ResType::UI;
    std::vector<std::shared_ptr<Qy::Loader::AssetVo>> _assetVos;

    // Hierarchy: none selected shows the roots.
    engine::Ref<engine::Transform> _currentTransform;
    engine::Ref<engine::Component> _currentComponent;
    std::string _propertyName;
    std::string _valueText;

    int32_t curLightmapLevel = 7;

    ~GUIDebugger() override;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnGUI() override;

    // Engine log subscriber.
    void HandleLog(const std::string& text, const std::string& stack, engine::LogType type);
    void ClearLogs();
    // One memory sample now, and the bundle list of resType.
    void SampleMemory();
    void RefreshAssetVos();
    // Requests that mip level of every light-map's colour and direction textures.
    void ChangeLightmapLevel(int32_t level);
    // The roots the Hierarchy tab lists with nothing selected.
    static std::vector<engine::Transform*> HierarchyRoots();
    // The named public property or field of the component as text; "" when there is none.
    static std::string ReadProperty(const engine::Component* component, const std::string& name);

private:
    struct Styles {
        engine::GUIStyle box, window, label, warningLabel, title, errorTitle, button, fpsButton, toggle, input;
        std::shared_ptr<engine::Texture2D> background, shade;
    };

    void InitStyles();
    void ShrinkWindow(int32_t id);
    void ExpansionWindow(int32_t id);
    void Collapse();
    void DrawConsole();
    void DrawMemory();
    void DrawSystem();
    void DrawHierarchy();
    void DrawGame();
    void MemoryRow(const std::string& text, float mb, bool warning);
    void KindLabel(const char* label, float mb, int32_t count, bool warning);
    bool Visible(const LogData& log) const;

    int32_t _logListener = 0;
    bool _stylesMade = false;
    bool _resized = false;  // this pass's window call resized the window
    Styles _styles;
    int32_t _frames = 0;
    float _lastFpsTime = 0;
    float _lastSampleTime = 0;
    engine::Vector2 _scrollLogView, _scrollCurrentLogView, _scrollMemoryView, _scrollSystemView, _scrollHierarchyView;
};

}  // namespace Plugins::Scripts
