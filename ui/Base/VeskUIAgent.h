#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Shader.h"
#include "engine/core/Object.h"
#include "resources/Loader/Vo/ItemVo.h"

class CTabNavigation;

// The toolkit's one road to its host: loads, shaders, log, sound and the scripts' checks. The host
// installs the hooks at start-up (or the scripts later); an unset hook never raises, its operation
// does the neutral thing instead. Main thread only.
class VeskUIAgent {
public:
    using ItemCallBack = std::function<void(const std::shared_ptr<ItemVo>&)>;
    using LoadFun = std::function<void(const std::string& path, ItemCallBack callBack)>;
    using LoadShaderFun = std::function<std::shared_ptr<engine::Shader>(const std::string& shaderName)>;
    using LogInfoFun = std::function<void(const std::string& message, bool writeStack)>;
    using PlaySoundFun = std::function<void(const std::string& key)>;
    using CheckOpenFun = std::function<bool(const std::string& key, CTabNavigation* tabNav)>;
    using ReleaseAtlasFun = std::function<void(const std::string& name, bool value)>;
    using DisposeFun = std::function<void(engine::Object* obj)>;
    using EditorSetDirtyFun = std::function<void(engine::Object* target)>;

    // The hooks; the game entry writes some of them straight in.
    static LoadFun loadTextureFun;
    static LoadFun loadTemplateFun;
    static LoadShaderFun loadShaderFun;
    static LogInfoFun logInfoFun;
    static PlaySoundFun playSoundFun;
    static CheckOpenFun checkOpenFun;
    static ReleaseAtlasFun releaseAtlasFun;
    static DisposeFun disposeFun;
    static EditorSetDirtyFun editorSetDirtyFun;

    // Atlas, sprite, emoji and font components refresh through EditorSetDirty while this is set.
    static bool IsEditorMode;
    // Traditional-Chinese text: labels shrink their line spacing once.
    static bool isFanTi;
    // What a tab navigation writes on its shield mask for a shielded tab.
    static std::string FUNCTION_SHIELD;

    static void InitLoadProxy(LoadFun loadTextureFun, LoadFun loadTemplateFun);
    static void SetLoadShaderFun(LoadShaderFun function);
    static void SetLogInfo(LogInfoFun function);
    static void SetPlaySoundFun(PlaySoundFun function);
    static void SetCheckOpenFun(CheckOpenFun fun);
    static void SetReleaseAtlasFun(ReleaseAtlasFun function);
    static void SetDisposeFun(DisposeFun function);
    static void SetEditorSetDirty(EditorSetDirtyFun function);

    // Without a loader the callback never runs.
    static void LoadUITexture(const std::string& path, ItemCallBack callBack);
    static void LoadUITemplate(const std::string& path, ItemCallBack callBack);
    // Null without a lookup.
    static std::shared_ptr<engine::Shader> LoadShader(const std::string& shaderName);
    static void Info(const std::string& message, bool writeStack);
    static void PlaySound(const std::string& key);
    // True without a check: every function is open.
    static bool CheckOpen(const std::string& key, CTabNavigation* tabNav);
    static void ReleaseAtlas(const std::string& name, bool value);
    static void Dispose(engine::Object* obj);
    static void EditorSetDirty(engine::Object* target);
};
