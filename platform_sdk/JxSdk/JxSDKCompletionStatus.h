#pragma once

#include <cstdint>
#include <functional>

namespace Jx::SDK::Interface {

// The one status set through which every native SDK result reaches the game.
enum class JxSDKCompletionStatus : int32_t {
    JX_SDK_INITSTATUS_INIT_SUCCESS = 0,
    JX_SDK_INITSTATUS_INIT_FAIL = 1,
    JX_SDK_LOGINSTATUS_LOGIN_SUCCESS = 2,
    JX_SDK_LOGINSTATUS_LOGIN_FAIL = 3,
    JX_SDK_LOGINSTATUS_LOGOUT_SUCCESS = 4,
    JX_SDK_LOGINSTATUS_LOGOUT_FAIL = 5,
    JX_SDK_LOGINSTATUS_REALNAMEAUTH_SUCCESS = 6,
    JX_SDK_LOGINSTATUS_BINDPHONE_SUCCESS = 7,
    JX_SDK_PAYSTATUS_PAY_SUCCESS = 8,
    JX_SDK_PAYSTATUS_PAY_FAIL = 9,
    JX_SDK_SHARESTATUS_SHARE_SUCCESS = 10,
    JX_SDK_SHARESTATUS_SHARE_FAIL = 11,
    JX_SDK_EXIT_FINISH = 12,
    JX_SDK_SHOW_EXIT = 13,
    JX_SDK_CURRENTCY = 14,
    JX_SDK_AD_SHOW = 15,
    JX_SDK_AD_CLOSE = 16,
    JX_SDK_AD_REWARD = 17,
};

// The status callback. The message is null for most statuses (nil for a script callback); it is
// only valid during the call.
using JxSDKActivityCompletion = std::function<void(JxSDKCompletionStatus status, const char* message)>;
// Declared for the advert results; nothing sets or calls one.
using JXSDKADCompletion = std::function<void()>;

}  // namespace Jx::SDK::Interface
