/*
 * Accepts each command without passing it on or logging it, and answers zero, false or empty text.
 */
#include "platform_sdk/Sdk/Case/SdkInterfaceDefault.h"

#include "platform_sdk/Sdk/NotImplementedException.h"

namespace Qy {

void SdkInterfaceDefault::DoAction(const std::string&, const std::string&) {}

int32_t SdkInterfaceDefault::GetInt(const std::string&, const std::string&) { return 0; }

bool SdkInterfaceDefault::GetBool(const std::string&, const std::string&) { return false; }

std::string SdkInterfaceDefault::GetString(const std::string&, const std::string&) { return ""; }

// The one command that fails loudly: a caller waiting on the callback would otherwise never hear
// back.
void SdkInterfaceDefault::DoActionAsyn(const std::string&, const std::string&, ScriptCallback) {
    throw NotImplementedException();
}

}  // namespace Qy
