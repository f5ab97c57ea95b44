#include "platform_sdk/Sdk/SdkCallBack.h"

#include <utility>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "platform_sdk/Sdk/PlatformSdkScriptTypes.h"

namespace Qy {

ScriptCallback SdkCallBack::_luaUserCallback;
ScriptCallback SdkCallBack::_luaUIAPCallback;

void SdkCallBack::Register() {
    engine::reflect::Registry& registry = engine::reflect::Registry::Global();
    engine::reflect::RegisterEngineCoreTypes(registry);
    // One description of the receiver, its messages and what the scripts call.
    RegisterPlatformSdkScriptTypes(registry);
}

void SdkCallBack::InitCallback() {
    engine::GameObject* go = engine::GameObject::Find(ObjectName);
    if (!go) go = engine::GameObject::Create(ObjectName);
    go->SetKeepAcrossScenes(true);
    // Every receiver on the object gets each message, so a second one would hand every native
    // answer to the scripts twice.
    if (!go->GetComponent<SdkCallBack>()) go->AddComponent<SdkCallBack>();
}

void SdkCallBack::RegisterLuaCallback(ScriptCallback userFun, ScriptCallback iapFun) {
    _luaUserCallback = std::move(userFun);
    _luaUIAPCallback = std::move(iapFun);
}

void SdkCallBack::UnregisterLuaCallback() {
    _luaUserCallback.Dispose();
    _luaUIAPCallback.Dispose();
}

void SdkCallBack::WxExternalCall(int32_t code, const std::string& msg) {
    const std::string text = "code=" + std::to_string(code) + "&msg=" + msg;
    engine::Console::Log("WXSDK 收到wx回调：" + text);
    _luaUserCallback.Call(text);
}

void SdkCallBack::UserExternalCall(const std::string& msg) { _luaUserCallback.Call(msg); }

void SdkCallBack::IAPExternalCall(const std::string& msg) { _luaUIAPCallback.Call(msg); }

}  // namespace Qy
