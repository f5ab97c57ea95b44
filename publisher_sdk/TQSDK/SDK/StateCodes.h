/*
 * Integer constants grouped in one class per kind of answer. The same number differs in meaning
 * between classes: 3 is SWITCH_SUCC, SHOW_NORMAL_UPDATE or SHARE_DIALOG_ON_SHOW_FAIL, so read a
 * code only against the class that fits the call.
 */
#pragma once

#include <cstdint>

// The state codes of the native SDK's answers, by kind of answer.
namespace TQSDK {

class LoginStateCode {
public:
    static constexpr int32_t LOGIN_SUCC = 1;
    static constexpr int32_t LOGIN_FAIL = -1;
    static constexpr int32_t LOGIN_CANCEL = -2;
    static constexpr int32_t SWITCH_SUCC = 3;
    // Positive although it is a failure, like LOGOUT_FAIL, so a test for code < 0 misses both.
    static constexpr int32_t SWITCH_FAIL = 4;
    static constexpr int32_t LOGOUT_SUCC = 5;
    static constexpr int32_t LOGOUT_FAIL = 6;
};

class UpdateStateCode {
public:
    static constexpr int32_t NO_UPDATE = 1;
    static constexpr int32_t UPDATE_FAIL = -1;
    static constexpr int32_t SHOW_NORMAL_UPDATE = 3;
    static constexpr int32_t SHOW_FORCE_UPDATE = 4;
    static constexpr int32_t START_NORMAL_UPDATE = 5;
    static constexpr int32_t START_FORCE_UPDATE = 6;
    static constexpr int32_t CANCEL_NORMAL_UPDATE = 7;
    static constexpr int32_t CANCEL_FORCE_UPDATE = 8;
    // The sign matters: -6 is this failure, while 6 is START_FORCE_UPDATE.
    static constexpr int32_t DOWNLOAD_FAIL = -6;
    static constexpr int32_t DOWNLOAD_RETRY = 9;
    static constexpr int32_t DOWNLOAD_SUCC = 10;
    static constexpr int32_t DOWNLOAD_SUCC_BUT_VERIFY_FAIL = -7;
};

class ExitDialogCode {
public:
    static constexpr int32_t EXIT_APP = 1;
    static constexpr int32_t CANCEL_EXIT = -2;
    static constexpr int32_t SHOW_CUSTOM_EXIT_DIALOG = 2;
};

class ShareStateCode {
public:
    static constexpr int32_t SHARE_SUCC = 1;
    static constexpr int32_t SHARE_FAIL = -1;
    static constexpr int32_t SHARE_CANCEL = -2;
    static constexpr int32_t SHARE_DIALOG_ON_SHOW_SUCC = 2;
    static constexpr int32_t SHARE_DIALOG_ON_SHOW_FAIL = 3;
    static constexpr int32_t SHARE_DIALOG_ON_CANCEL_SHARE = 4;
    static constexpr int32_t SHARE_DIALOG_ON_CLICK_SHARE_TO = 5;
};

class ImageStateCode {
public:
    static constexpr int32_t CHECK_PASS = 1;
    // Neither a pass nor a failure; a test for code >= 0 would take it for CHECK_PASS.
    static constexpr int32_t NOT_CHECK = 0;
    static constexpr int32_t CHECK_NOT_PASS = -1;
    // Here -2 is a parameter error, while for login, exit and share it is a cancel.
    static constexpr int32_t PARAM_ERROR = -2;
    static constexpr int32_t TIMEOUT = -3;
};

}  // namespace TQSDK
