#pragma once

#include <cstdint>
#include <string>

namespace Jx::SDK::Interface {

// Settings of the editor's test login.
struct JxSDKUtils {
    // The test-login address; empty in this build.
    static inline std::string fastGameUrl;
    static inline int32_t gameId = 6666;
    static inline int32_t childGameId = 1;
    static inline int32_t channelId = 182;
};

}  // namespace Jx::SDK::Interface
