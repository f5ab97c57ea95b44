/*
 * Answers commands locally with neutral values and hands nothing to a native side. DoAction and
 * GetString log their arguments, while GetInt and GetBool answer silently.
 */
#include "platform_sdk/Sdk/Case/SdkInterfaceIOS.h"

#include "foundation/Comlib/GLog.h"
#include "platform_sdk/Sdk/NotImplementedException.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

void SdkInterfaceIOS::DoAction(const std::string& callType, const std::string& jsonStr) {
    GLog::Info("==========>>>call DoAction  callType:" + callType + ",jsonStr :" + jsonStr);
}

int32_t SdkInterfaceIOS::GetInt(const std::string&, const std::string&) { return 0; }

bool SdkInterfaceIOS::GetBool(const std::string&, const std::string&) { return false; }

std::string SdkInterfaceIOS::GetString(const std::string& callType, const std::string& jsonStr) {
    GLog::Info("==========>>>call GetString  callType:" + callType + ",jsonStr :" + jsonStr);
    const std::string val;
    GLog::Info("==========>>>Return val:" + val);
    return val;
}

// Throws instead of returning quietly, since the callback is never called; it is released when the
// parameter is destroyed.
void SdkInterfaceIOS::DoActionAsyn(const std::string&, const std::string&, ScriptCallback) {
    throw NotImplementedException();
}

}  // namespace Qy
