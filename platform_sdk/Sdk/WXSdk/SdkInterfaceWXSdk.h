#pragma once

#include <memory>
#include <string>

#include "platform_sdk/Sdk/ScriptCallback.h"

namespace Qy {

// The mini-game (WeChat) branch's bridge, empty in this build: nothing ever makes an instance.
class SdkInterfaceWXSdk {
public:
    // Logs the agent name and returns the instance, which nothing sets (null).
    static std::shared_ptr<SdkInterfaceWXSdk> Instance();
    static void DestroyInstance();

    std::string WxCall(const std::string& type, const std::string& val);
    void WxCallAsyn(const std::string& type, const std::string& val, ScriptCallback callback);

private:
    static std::shared_ptr<SdkInterfaceWXSdk> _instance;
};

}  // namespace Qy
