/*
 * Writes a log line for each operation and returns, with no native call and no result sent to the
 * shared handlers.
 */
#include "platform_sdk/JxSdk/Adapter/JxiOSAdapter.h"

#include "engine/core/Console.h"

namespace Jx::SDK::Interface {

using engine::Console;

// Returns normally, so InitOriginalActionListener keeps hasInit set although the init handler is
// not called.
void JxiOSAdapter::InitSDK() { Console::Log("initSDK"); }
void JxiOSAdapter::Login() { Console::Log("Login"); }
void JxiOSAdapter::Pay(const std::string&, const std::string&, int32_t, double, const std::string&, const std::string&,
                       const std::string&, const std::string&, const std::string&, const std::string&,
                       const std::string&) {
    // None of the order data is used or logged.
    Console::Log("Pay");
}
void JxiOSAdapter::Submit(int32_t, const char*, const RoleInfo*, const std::string&) { Console::Log("Submit"); }
void JxiOSAdapter::Logout() { Console::Log("logout"); }
void JxiOSAdapter::ShowBindPhone() { Console::Log("showBindPhone"); }
void JxiOSAdapter::ShowAccountCenter() { Console::Log("showAccountCenter"); }
void JxiOSAdapter::ShowRealNameAuth() { Console::Log("showRealNameAuth"); }
void JxiOSAdapter::Share(const std::string&, const std::vector<uint8_t>&, const std::string&, const std::string&) {
    Console::Log("share");
}
// Overrides the base class's false, so callers that ask first will go on to ShowAccountCenter.
bool JxiOSAdapter::IsSupportShowAccountCenter() {
    Console::Log("IsSupportShowAccountCenter");
    return true;
}

}  // namespace Jx::SDK::Interface
