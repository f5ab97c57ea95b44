#pragma once

namespace Jx::SDK::Interface {

// The scripts' two entries into the SDK.
class JxSDKLuaTrap {
public:
    // The scripts call it once they run, so that an initialisation that finished before them
    // reaches them.
    static void LuaReady();
    static void SdkLogin();
};

}  // namespace Jx::SDK::Interface
