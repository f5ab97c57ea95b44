#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "platform_sdk/Sdk/ScriptCallback.h"

namespace Qy {

// The receiver of the string-command bridge's native answers: the native side sends engine
// messages to the scene object "SdkCallBack", and this component hands them to the two script
// callbacks. Main thread only.
class SdkCallBack : public engine::Component {
public:
    static constexpr const char* ObjectName = "SdkCallBack";

    // Describes the component, its engine messages and the bridge to the global type registry;
    // called at start-up.
    static void Register();

    // Makes sure the object "SdkCallBack" exists, survives scene loads and has one receiver.
    static void InitCallback();
    // Stores both callbacks (either may be null), releasing the ones held before.
    static void RegisterLuaCallback(ScriptCallback userFun, ScriptCallback iapFun);
    // Releases both; the Lua host calls it before it disposes a script runtime.
    static void UnregisterLuaCallback();
    // The mini-game branch's answer: "code={0}&msg={1}" to the user callback.
    static void WxExternalCall(int32_t code, const std::string& msg);

    // Engine messages.
    void UserExternalCall(const std::string& msg);
    void IAPExternalCall(const std::string& msg);

private:
    static ScriptCallback _luaUserCallback;
    static ScriptCallback _luaUIAPCallback;
};

}  // namespace Qy
