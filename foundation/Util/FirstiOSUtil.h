#pragma once

#include <cstdint>

#include "engine/core/Clock.h"

namespace Qy {

// Process-wide flags of the first run on iOS. Only isMaybeIOSInLying is ever written; nothing
// reads them yet.
class FirstiOSUtil {
public:
    static engine::LocalDateTime packageCreateTime;
    static int32_t launchTime;
    static bool isMaybeIOSInLying;

    // Clears isMaybeIOSInLying; the start-up chain calls it.
    static void Init();
};

}  // namespace Qy
