/*
 * Describes the command bridge and its message receiver to the type registry, then lets the
 * mini-game and device registrations add theirs. Script functions arrive as std::function and are
 * wrapped by CallbackOf into the move-only ScriptCallback that the bridge classes take.
 */
#include "platform_sdk/Sdk/PlatformSdkScriptTypes.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/reflect/Registry.h"
#include "platform_sdk/JxSdk/JxSdkScriptTypes.h"
#include "platform_sdk/PlatForm/DeviceScriptTypes.h"
#include "platform_sdk/Sdk/ScriptCallback.h"
#include "platform_sdk/Sdk/SdkCallBack.h"
#include "platform_sdk/Sdk/SdkInterface.h"

namespace Qy {

namespace {

// A script function (or nil) as the bridge holds it; dropping the callback lets the function go.
ScriptCallback CallbackOf(std::function<void(const std::string&)> function) {
    // A nil function becomes a null callback, whose Call does nothing, so scripts may leave a
    // callback out.
    if (!function) return ScriptCallback();
    // No separate release is passed: the callback owns the function, and disposing of it destroys
    // the function once no call is still running.
    return ScriptCallback(std::move(function));
}

}  // namespace

void RegisterPlatformSdkScriptTypes(engine::reflect::Registry& registry) {
    // The scripts get the one instance from Instance (the Lua host's "C_SdkInterface").
    registry.Class<SdkInterface>("Qy.SdkInterface")
        .StaticMethod("Instance", &SdkInterface::Instance)
        .StaticMethod("DestroyInstance", &SdkInterface::DestroyInstance)
        .Method("Init", &SdkInterface::Init)
        .Method("DoAction", &SdkInterface::DoAction)
        .Method("GetInt", &SdkInterface::GetInt)
        .Method("GetBool", &SdkInterface::GetBool)
        .Method("GetString", &SdkInterface::GetString)
        .Method("DoActionAsyn", [](SdkInterface& self, const std::string& callType, const std::string& jsonStr,
                                   std::function<void(const std::string&)> callback) {
            // A lambda stands in for the member pointer because the method takes a ScriptCallback
            // while scripts supply a plain function. The call is virtual, so the branch behind
            // self decides what happens.
            self.DoActionAsyn(callType, jsonStr, CallbackOf(std::move(callback)));
        });

    // Message entries are reached by name through engine messages, so these strings must match
    // what the native side sends; the static entries are called by scripts.
    registry.Class<SdkCallBack, engine::Component>("Qy.SdkCallBack")
        .Message("UserExternalCall", &SdkCallBack::UserExternalCall)
        .Message("IAPExternalCall", &SdkCallBack::IAPExternalCall)
        .StaticMethod("InitCallback", &SdkCallBack::InitCallback)
        .StaticMethod(
            "RegisterLuaCallback",
            [](std::function<void(const std::string&)> userFun, std::function<void(const std::string&)> iapFun) {
                // Both slots are replaced together, so passing nil for one clears the callback
                // held there before.
                SdkCallBack::RegisterLuaCallback(CallbackOf(std::move(userFun)), CallbackOf(std::move(iapFun)));
            })
        .StaticMethod("UnregisterLuaCallback", &SdkCallBack::UnregisterLuaCallback)
        .StaticMethod("WxExternalCall", &SdkCallBack::WxExternalCall);
    Jx::SDK::Interface::RegisterJxSdkScriptTypes(registry);
    RegisterDeviceScriptTypes(registry);
}

}  // namespace Qy
