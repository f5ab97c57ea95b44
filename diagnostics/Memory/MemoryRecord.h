#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics/Memory/MemorySampler.h"
#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUIStyle.h"
#include "foundation/Comlib/LoopManager.h"

// The developers' memory panel of debug builds: samples the engine's figures, every kind of loaded
// object, the Lua memory and the binding's held objects every few seconds and draws them in a GUI
// box, red past fixed limits. It lives on the entry object, made by Enable and only disabled after.
class MemoryRecord : public engine::GUIBehaviour {
public:
    // The live panel, or none.
    static MemoryRecord* instance;
    static constexpr double _rate = Qy::Diagnostics::MemorySampler::kRate;
    static constexpr const char* kDumpFile = "luaBindRecord.txt";

    // Adds the panel to the entry object (SystemConfig::main) the first time, then enables it;
    // nothing without an entry object.
    static void Enable();
    static void Disable();
    static bool isShowing();
    // MB rounded to two decimals, ties to even, in the shortest number text, and "Mb": "1.12Mb".
    static std::string ToSizeString(double size);

    // The sampling period, whole seconds, at least 1.
    int32_t _autoTime = 2;
    std::string _sysInfo;

    // Figures in MB.
    float _engineSelfMem = 0, _engineTempMem = 0, _toalReservedMem = 0, _totalAllocatedMem = 0, _totalUnusedMem = 0,
          _managedHeapReserved = 0, _managedHeapUsed = 0, _luaMem = 0;
    int32_t _textureNum = 0, _meshNum = 0, _sceneObjectNum = 0, _materialNum = 0, _assetBundleNum = 0, _shaderNum = 0,
            _fontNum = 0, _audioNum = 0, _componentNum = 0, _textAssetNum = 0, _scriptObjectNum = 0;
    float _textureMem = 0, _meshMem = 0, _sceneObjectMem = 0, _materialMem = 0, _assetBundleMem = 0, _shaderMem = 0,
          _fontMem = 0, _audioMem = 0, _componentMem = 0, _textAssetMem = 0, _scriptObjectMem = 0;
    int32_t _luaBindNullNum = 0;
    // The map's entries at the last sample; none without a running Lua client then.
    std::optional<int32_t> _luaBindNum;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnGUI() override;

    // One sample now.
    void Sample();
    // Takes a period typed into the field: a whole number of at least 1 becomes the period and
    // re-registers sampling; anything else (0 would walk every object each frame) is refused.
    void SetPeriodText(const std::string& text);

private:
    void Register();
    void DrawRow(const char* label, const std::string& value, bool warning);
    void DrawKind(const char* label, float mb, int32_t count, bool warning);
    static void LogPooledBundles();
    static void DumpLuaBinding();

    engine::GUIStyle _styleInfo, _style, _styleWarning;
    // The panel's interval key: the panel itself.
    Qy::LoopKey _sampleKey{static_cast<const MemoryRecord*>(this)};
};
