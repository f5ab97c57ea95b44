/*
 * Forwards two script calls to the JxSDK facade, making the facade on first use if none exists
 * yet.
 */
#include "platform_sdk/JxSdk/JxSDKLuaTrap.h"

#include "engine/core/Console.h"
#include "platform_sdk/JxSdk/JxSDK.h"

namespace Jx::SDK::Interface {

using engine::Console;

void JxSDKLuaTrap::LuaReady() {
    Console::Log("lua is ready now");
    JxSDK::Instance()->OnLogicReady();
}

void JxSDKLuaTrap::SdkLogin() {
    Console::Log("lua call SdkLogin");
    JxSDK::Instance()->Login();
}

}  // namespace Jx::SDK::Interface
