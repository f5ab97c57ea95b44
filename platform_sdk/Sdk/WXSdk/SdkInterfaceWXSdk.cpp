#include "platform_sdk/Sdk/WXSdk/SdkInterfaceWXSdk.h"

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"

namespace Qy {

std::shared_ptr<SdkInterfaceWXSdk> SdkInterfaceWXSdk::_instance;

std::shared_ptr<SdkInterfaceWXSdk> SdkInterfaceWXSdk::Instance() {
    // The mini-game build reads its platform and agent here; this one only logs them.
    SystemConfig::GetPfNum();
    SystemConfig::GetPfName();
    SystemConfig::GetAgentId();
    engine::Console::Log("SdkInterfaceWXSdk：callType：agentName: " + SystemConfig::GetAgentName());
    return _instance;
}

void SdkInterfaceWXSdk::DestroyInstance() { _instance.reset(); }

std::string SdkInterfaceWXSdk::WxCall(const std::string&, const std::string&) { return ""; }

void SdkInterfaceWXSdk::WxCallAsyn(const std::string&, const std::string&, ScriptCallback) {}

}  // namespace Qy
