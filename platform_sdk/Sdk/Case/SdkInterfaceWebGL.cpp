/*
 * Drops each command without a log line and answers zero, false or empty text.
 */
#include "platform_sdk/Sdk/Case/SdkInterfaceWebGL.h"

#include "platform_sdk/Sdk/NotImplementedException.h"

namespace Qy {

void SdkInterfaceWebGL::DoAction(const std::string&, const std::string&) {}

int32_t SdkInterfaceWebGL::GetInt(const std::string&, const std::string&) { return 0; }

bool SdkInterfaceWebGL::GetBool(const std::string&, const std::string&) { return false; }

std::string SdkInterfaceWebGL::GetString(const std::string&, const std::string&) { return ""; }

// Raises an error rather than ignoring the command, because the callback would never be called.
void SdkInterfaceWebGL::DoActionAsyn(const std::string&, const std::string&, ScriptCallback) {
    throw NotImplementedException();
}

}  // namespace Qy
