#pragma once

#include <string>

namespace Qy {

// The loss codes of the start-up funnel, sent as text, and their descriptions.
class CheckPoint {
public:
    static inline const std::string START_GAME_SEND_LOSE = "10101";
    static inline const std::string DEL_OLD_RES_START = "10102";
    static inline const std::string DEL_OLD_RES_END = "10103";
    static inline const std::string DEL_OLD_RES_ERROR = "10104";
    static inline const std::string FOR_NEWEST = "10201";
    static inline const std::string FOR_NEWEST_DIFF = "10202";
    static inline const std::string FOR_NEWEST_NONE = "10203";
    static inline const std::string FOR_NEWEST_ALL = "10204";
    static inline const std::string FOR_NEWEST_CODE_FAIL = "10205";
    static inline const std::string FOR_NEWEST_CONNECT_FAIL = "10206";
    static inline const std::string FOR_NEWEST_DOWN_APP_START = "10207";
    static inline const std::string FOR_NEWEST_DOWN_APP_DONE = "10208";
    static inline const std::string FOR_NEWEST_DOWN_APP_ERROR = "10209";
    static inline const std::string FOR_NEWEST_TO_APK = "10210";
    static inline const std::string FOR_NEWEST_TO_IPA = "10211";
    static inline const std::string FOR_NEWEST_DOWN_APP_CDN1_ERROR = "10212";
    static inline const std::string FOR_NEWEST_DOWN_APP_CDN2_ERROR = "10213";
    static inline const std::string NEED_GOTO_MALL = "10301";
    static inline const std::string GOTO_MALL = "10302";
    static inline const std::string CHECK_NET_WIFI = "10402";
    static inline const std::string CHECK_NET_NOT_WIFI = "10403";
    static inline const std::string CHECK_DIFF_LIST = "10404";
    static inline const std::string DOWN_DIFF = "10405";
    static inline const std::string SAVE_APP_VER = "10406";
    static inline const std::string LOAD_VESK_GAME = "10407";
    static inline const std::string DOWN_DIFF_ERROR = "10408";
    static inline const std::string DOWN_DIFF_CDN1_ERROR = "10409";
    static inline const std::string DOWN_DIFF_CDN2_ERROR = "10410";
    static inline const std::string JSON_EXCEPTION = "3102";

    // The code's description, or the code itself when it is not one of the above.
    static std::string GetLostDes(const std::string& code);
};

}  // namespace Qy
