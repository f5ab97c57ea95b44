/*
 * Forwards the toolkit's requests to functions the host or scripts have installed. Each operation
 * tests its static hook and passes its arguments on, so toolkit code can call the agent before
 * anything is set up. The test matters because calling an empty std::function throws. The hooks
 * are plain shared state without a lock.
 */
#include "ui/Base/VeskUIAgent.h"

#include <utility>

// The hooks start empty, so until one is installed its operation takes the neutral path.
VeskUIAgent::LoadFun VeskUIAgent::loadTextureFun;
VeskUIAgent::LoadFun VeskUIAgent::loadTemplateFun;
VeskUIAgent::LoadShaderFun VeskUIAgent::loadShaderFun;
VeskUIAgent::LogInfoFun VeskUIAgent::logInfoFun;
VeskUIAgent::PlaySoundFun VeskUIAgent::playSoundFun;
VeskUIAgent::CheckOpenFun VeskUIAgent::checkOpenFun;
VeskUIAgent::ReleaseAtlasFun VeskUIAgent::releaseAtlasFun;
VeskUIAgent::DisposeFun VeskUIAgent::disposeFun;
VeskUIAgent::EditorSetDirtyFun VeskUIAgent::editorSetDirtyFun;

bool VeskUIAgent::IsEditorMode = false;
bool VeskUIAgent::isFanTi = false;
std::string VeskUIAgent::FUNCTION_SHIELD;

// Replaces both loaders at once; an empty argument uninstalls that loader.
void VeskUIAgent::InitLoadProxy(LoadFun loadTexture, LoadFun loadTemplate) {
    loadTextureFun = std::move(loadTexture);
    loadTemplateFun = std::move(loadTemplate);
}

void VeskUIAgent::SetLoadShaderFun(LoadShaderFun function) { loadShaderFun = std::move(function); }

void VeskUIAgent::SetLogInfo(LogInfoFun function) { logInfoFun = std::move(function); }

void VeskUIAgent::SetPlaySoundFun(PlaySoundFun function) { playSoundFun = std::move(function); }

void VeskUIAgent::SetCheckOpenFun(CheckOpenFun fun) { checkOpenFun = std::move(fun); }

void VeskUIAgent::SetReleaseAtlasFun(ReleaseAtlasFun function) { releaseAtlasFun = std::move(function); }

void VeskUIAgent::SetDisposeFun(DisposeFun function) { disposeFun = std::move(function); }

void VeskUIAgent::SetEditorSetDirty(EditorSetDirtyFun function) { editorSetDirtyFun = std::move(function); }

void VeskUIAgent::LoadUITexture(const std::string& path, ItemCallBack callBack) {
    // The callback is handed over to the loader, which decides when to run it.
    if (loadTextureFun) loadTextureFun(path, std::move(callBack));
}

void VeskUIAgent::LoadUITemplate(const std::string& path, ItemCallBack callBack) {
    if (loadTemplateFun) loadTemplateFun(path, std::move(callBack));
}

std::shared_ptr<engine::Shader> VeskUIAgent::LoadShader(const std::string& shaderName) {
    // Callers must be ready for null, which an installed hook may return too.
    return loadShaderFun ? loadShaderFun(shaderName) : nullptr;
}

void VeskUIAgent::Info(const std::string& message, bool writeStack) {
    if (logInfoFun) logInfoFun(message, writeStack);
}

void VeskUIAgent::PlaySound(const std::string& key) {
    if (playSoundFun) playSoundFun(key);
}

bool VeskUIAgent::CheckOpen(const std::string& key, CTabNavigation* tabNav) {
    // Unlike the other hooks, a missing check gives permission: tabs open normally until a check
    // is installed.
    return checkOpenFun ? checkOpenFun(key, tabNav) : true;
}

void VeskUIAgent::ReleaseAtlas(const std::string& name, bool value) {
    if (releaseAtlasFun) releaseAtlasFun(name, value);
}

void VeskUIAgent::Dispose(engine::Object* obj) {
    // With no hook the object is left as it is; nothing is destroyed here.
    if (disposeFun) disposeFun(obj);
}

void VeskUIAgent::EditorSetDirty(engine::Object* target) {
    if (editorSetDirtyFun) editorSetDirtyFun(target);
}
