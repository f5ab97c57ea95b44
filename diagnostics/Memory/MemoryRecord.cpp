/*
 * Samples memory figures on a timer and draws them as a panel of rows. Enabling the panel takes a
 * sample at once and registers a repeating one; disabling or destroying it removes that
 * registration. Sampling converts the figures into fields, and the GUI pass draws from those
 * fields, so walking the loaded objects is tied to the period and not to the frame rate. The panel
 * also lets a developer change the period, log the pooled assets, dump the Lua binding and run the
 * scripts' garbage collection.
 */
#include "diagnostics/Memory/MemoryRecord.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUI.h"
#include "engine/imgui/GUILayout.h"
#include "engine/lua/LuaRef.h"
#include "engine/lua/LuaRuntime.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "net/SendLose/NumberText.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

using Assets::Plugins::Scripts::Comlib::GLog;
using engine::GUILayout;
using engine::LoadedKind;
using Qy::Diagnostics::MemorySample;
using Qy::Diagnostics::MemorySampler;
using Script::LuaBind::Join::LuaEngine;

MemoryRecord* MemoryRecord::instance = nullptr;

namespace {

engine::GUIStyle StyleOf(int32_t fontSize, engine::Color color) {
    engine::GUIStyle style;
    style.name = "label";
    style.fontSize = fontSize;
    style.normal.textColor = color;
    return style;
}

// Scales in double and narrows last, so a large byte count is not rounded to float before the
// multiplication.
float Mb(int64_t bytes) { return static_cast<float>(static_cast<double>(bytes) * MemoryRecord::_rate); }

}  // namespace

void MemoryRecord::Enable() {
    if (!instance) {
        engine::Component* main = Qy::SystemConfig::main.Get();
        if (!main) return;
        main->GetGameObject()->AddComponent<MemoryRecord>();
    }
    // Awake sets the instance, so it is read again here after the component is added. Calling
    // Enable on an existing panel only switches it back on.
    if (instance) instance->SetEnabled(true);
}

void MemoryRecord::Disable() {
    // The component stays on the entry object, so its chosen period and last figures survive until
    // the next Enable.
    if (instance) instance->SetEnabled(false);
}

bool MemoryRecord::isShowing() { return instance && instance->Enabled(); }

std::string MemoryRecord::ToSizeString(double size) {
    // Two decimals with ties to even, then the shortest text that reads back as that number.
    const double rounded = std::nearbyint(size * 100) / 100;
    // The shortest text of a double needs at most 24 characters, so the conversion fits.
    char digits[32];
    // A tiny negative such as -0.001 rounds to negative zero, which would print as "-0"; the test
    // turns it into plain zero. Trailing zeros do not appear: 2.0 gives "2Mb", and 0.125 gives
    // "0.12Mb" because the tie goes to even.
    const auto end = std::to_chars(digits, digits + sizeof digits, rounded == 0 ? 0.0 : rounded).ptr;
    return std::string(digits, end) + "Mb";
}

void MemoryRecord::Awake() {
    instance = this;
    _styleInfo = StyleOf(20, engine::Color(0.5f, 0.5f, 0.5f, 1));
    _style = StyleOf(24, engine::Color(0, 1, 0, 1));
    _styleWarning = StyleOf(24, engine::Color(1, 0, 0, 1));
    using engine::Screen;
    using engine::SystemInfo;
    // Built once, so a later change of resolution or refresh rate does not show in the panel.
    _sysInfo = " CPU型号：" + SystemInfo::ProcessorType() + "\n (" + std::to_string(SystemInfo::ProcessorCount()) +
               " cores核心数, " + std::to_string(SystemInfo::SystemMemorySize()) + "MB RAM内存)\n 显卡型号：" +
               SystemInfo::GraphicsDeviceName() + "\n " + std::to_string(Screen::Width()) + "x" +
               std::to_string(Screen::Height()) + " @" + std::to_string(Screen::RefreshRate()) + " (" +
               std::to_string(SystemInfo::GraphicsMemorySize()) + "MB VRAM显存)";
}

void MemoryRecord::OnEnable() {
    // Sampling here gives the panel current figures from the start, whatever was left from the
    // last time it was enabled.
    Sample();
    Register();
}

void MemoryRecord::OnDisable() { Qy::LoopManager::RemoveFromInterval(_sampleKey); }

void MemoryRecord::OnDestroy() {
    // The registered callback holds a bare pointer to this panel, so the registration must not
    // outlive it.
    Qy::LoopManager::RemoveFromInterval(_sampleKey);
    // If another panel has taken the slot since, its pointer is left alone.
    if (instance == this) instance = nullptr;
}

void MemoryRecord::Register() {
    // Under the same key: a new period replaces the old registration.
    Qy::LoopManager::AddToInterval(
        _sampleKey, [this] { Sample(); }, static_cast<float>(_autoTime), {}, "MemoryRecord.Sample");
}

void MemoryRecord::Sample() {
    const MemorySample sample = MemorySampler::Take();
    _engineSelfMem = Mb(sample.usedHeap);
    _engineTempMem = Mb(sample.tempAllocator);
    _toalReservedMem = Mb(sample.totalReserved);
    _totalAllocatedMem = Mb(sample.totalAllocated);
    _totalUnusedMem = Mb(sample.totalUnused);
    _managedHeapReserved = Mb(sample.managedHeap);
    _managedHeapUsed = Mb(sample.managedUsed);
    // Writes through the references, so each call below fills one pair of count and MB fields from
    // the same sample.
    auto take = [&](LoadedKind kind, int32_t& count, float& mb) {
        count = sample.Of(kind).count;
        mb = Mb(sample.Of(kind).bytes);
    };
    take(LoadedKind::Texture, _textureNum, _textureMem);
    take(LoadedKind::Mesh, _meshNum, _meshMem);
    take(LoadedKind::GameObject, _sceneObjectNum, _sceneObjectMem);
    take(LoadedKind::Material, _materialNum, _materialMem);
    take(LoadedKind::AssetBundle, _assetBundleNum, _assetBundleMem);
    take(LoadedKind::Shader, _shaderNum, _shaderMem);
    take(LoadedKind::Font, _fontNum, _fontMem);
    take(LoadedKind::AudioClip, _audioNum, _audioMem);
    take(LoadedKind::Component, _componentNum, _componentMem);
    take(LoadedKind::TextAsset, _textAssetNum, _textAssetMem);
    take(LoadedKind::ScriptObject, _scriptObjectNum, _scriptObjectMem);
    // Without the scripts' function the figure keeps its last value.
    if (sample.luaKb) _luaMem = static_cast<float>(*sample.luaKb * 1024 * _rate);
    // Assigned even when the sample has no count, so an old number is cleared, unlike the Lua
    // memory above, which is kept.
    _luaBindNum = sample.luaBindCount;
    _luaBindNullNum = sample.luaBindNullNum;
}

void MemoryRecord::SetPeriodText(const std::string& text) {
    const std::optional<int32_t> period = Qy::detail::ParseInt32(text);
    // An unchanged period is also turned away, which spares a needless new registration.
    if (!period || *period < 1 || *period == _autoTime) return;
    _autoTime = *period;
    // While disabled, only the number is stored; OnEnable registers with it later.
    if (IsActiveAndEnabled()) Register();
}

void MemoryRecord::LogPooledBundles() {
    const auto list = Qy::Loader::ResPool::GetAssetVoList();
    std::string text = std::to_string(list.size()) + "个数据：\n";
    int32_t n = 0;
    // Numbering starts at 1, since the counter is raised before it is printed.
    for (const auto& vo : list) text += std::to_string(++n) + " asset:" + vo->url + "\n";
    GLog::Info(text);
}

void MemoryRecord::DumpLuaBinding() {
    const std::optional<std::string> dump = MemorySampler::DumpLuaBinding();
    if (!dump) return;
    // Logged before the file is touched, so the text reaches the log even if the folder or file
    // cannot be written.
    GLog::Info(*dump);
    const std::filesystem::path folder = Qy::SystemConfig::LogPath;
    std::error_code ec;
    // The error code overload does not throw for file system errors; a folder that could not be
    // made shows up as a failed open below.
    std::filesystem::create_directories(folder, ec);
    // Append mode keeps earlier dumps in the file, and binary mode leaves line endings as they
    // are.
    std::ofstream out(folder / kDumpFile, std::ios::binary | std::ios::app);
    out << *dump;
    // A failed open makes the write above do nothing and leaves the stream failed, so this one
    // test covers both steps.
    if (!out) GLog::Warning("MemoryRecord: cannot write " + (folder / kDumpFile).string());
}

void MemoryRecord::DrawRow(const char* label, const std::string& value, bool warning) {
    const engine::GUIStyle& style = warning ? _styleWarning : _style;
    GUILayout::BeginHorizontal();
    // The fixed width lines the values up in a second column.
    GUILayout::Label(label, style, {GUILayout::Width(250)});
    GUILayout::Label(value, style);
    GUILayout::EndHorizontal();
}

void MemoryRecord::DrawKind(const char* label, float mb, int32_t count, bool warning) {
    // 12.5 MB in 34 objects reads "12.5Mb[34]".
    DrawRow(label, ToSizeString(mb) + "[" + std::to_string(count) + "]", warning);
}

void MemoryRecord::OnGUI() {
    // The group, like each horizontal row, must be closed in the same pass, so an early return
    // between begin and end would unbalance the layout.
    engine::GUI::BeginGroup(engine::Rect(0, 0, 500, 800));
    engine::GUI::Box(engine::Rect(0, 0, 500, 800), "机型信息");
    GUILayout::Space(20);
    GUILayout::Label(_sysInfo, _styleInfo);

    // Checked on each pass, because the counts come from the last sample and Lua may have gone
    // since; the counts then read 0.
    const bool hasMap = LuaEngine::Instance().luaTranslator() != nullptr;
    GUILayout::BeginHorizontal();
    GUILayout::Label("实例池：");
    // Asked from the pool on each pass, unlike the sampled figures around it.
    GUILayout::Label(std::to_string(Qy::Loader::ResPool::GetAssetVoCount()));
    GUILayout::Label("Lua对象池(总数)：");
    GUILayout::Label(hasMap && _luaBindNum ? std::to_string(*_luaBindNum) : "0");
    GUILayout::Label("Lua对象池(空对象数)：");
    GUILayout::Label(hasMap ? std::to_string(_luaBindNullNum) : "0");
    GUILayout::Label("采样时间(s)：");
    const std::string shown = std::to_string(_autoTime);
    const std::string typed = GUILayout::TextField(shown, {GUILayout::Width(50)});
    GUILayout::EndHorizontal();
    // The field's text is rebuilt from the period each pass, so a refused entry such as "0" is
    // replaced by the current period, while "25" takes effect at once.
    if (typed != shown) SetPeriodText(typed);

    GUILayout::BeginHorizontal();
    if (GUILayout::Button("采样实例")) LogPooledBundles();
    // Without a translator the short circuit skips the button call, so the button is not drawn at
    // all.
    if (hasMap && GUILayout::Button("打印Lua对象池")) DumpLuaBinding();
    if (GUILayout::Button("luaGC")) {
        // Does nothing when the scripts have not defined the function. The Lua row changes only
        // with the next sample.
        if (const engine::lua::LuaFunctionRef gc = LuaEngine::Instance().GetFunction("ResMgr.luaGC")) gc.Call();
    }
    GUILayout::EndHorizontal();

    // Limits are exclusive: 500 MB keeps the normal colour and anything above turns red. Rows
    // given false have no limit.
    DrawRow("当前分配总内存:", ToSizeString(_toalReservedMem), _toalReservedMem > 500);
    DrawRow("当前使用总内存:", ToSizeString(_totalAllocatedMem), _totalAllocatedMem > 300);
    DrawRow("当前待使用内存:", ToSizeString(_totalUnusedMem), false);
    DrawRow("临时分配器内存:", ToSizeString(_engineTempMem), false);
    GUILayout::Space(10);
    DrawRow("托管堆分配内存:", ToSizeString(_managedHeapReserved), _managedHeapReserved > 60);
    DrawRow("托管堆使用内存:", ToSizeString(_managedHeapUsed), _managedHeapUsed > 50);
    DrawRow("Lua内存:", ToSizeString(_luaMem), _luaMem > 30);
    GUILayout::Space(10);
    DrawKind("Texture内存:", _textureMem, _textureNum, _textureMem > 100);
    DrawKind("Audio内存:", _audioMem, _audioNum, _audioMem > 20);
    DrawKind("Font内存:", _fontMem, _fontNum, _fontMem > 20);
    // Objects, components and materials are judged by count instead of size: 10000 objects stay
    // normal and 10001 turn red.
    DrawKind("GameObject内存:", _sceneObjectMem, _sceneObjectNum, _sceneObjectNum > 10000);
    DrawKind("Component内存:", _componentMem, _componentNum, _componentNum > 10000);
    DrawKind("TextAsset内存:", _textAssetMem, _textAssetNum, _textAssetMem > 20);
    DrawKind("Mesh内存:", _meshMem, _meshNum, _meshMem > 10);
    DrawKind("Material内存:", _materialMem, _materialNum, _materialNum > 1000);
    DrawKind("AssetBundle内存:", _assetBundleMem, _assetBundleNum, _assetBundleMem > 20);
    DrawKind("Shader内存:", _shaderMem, _shaderNum, _shaderMem > 20);
    DrawKind("ScriptObject内存:", _scriptObjectMem, _scriptObjectNum, _scriptObjectMem > 20);
    engine::GUI::EndGroup();
}
