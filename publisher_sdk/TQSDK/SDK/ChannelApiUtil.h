#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TQSDK::Platform {

class SpecialApiUtil {
public:
    // Whether the platform's raw publisher id is `tqpid`. The id is asked of the native side
    // ("getPlatformInfo", answered at once) until an answer carries a non-empty one, then cached.
    static bool IsTQPidRaw(std::string_view tqpid);
    // The channel's own codes for the SDK's: -2, -1, 0, 1 become 2, 1, 0, 0; others stay.
    static int32_t GetRawSpecialCode(int32_t code);

    // Tests: forget the cached id.
    static void ResetForTests() { _tqpidraw.clear(); }

private:
    static std::string _tqpidraw;
};

}  // namespace TQSDK::Platform
