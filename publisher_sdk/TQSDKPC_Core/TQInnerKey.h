#pragma once

#include <string>

// The client's own keys in global data: nine switches held as boolean texts, spelled as the
// configuration writes them, and sixteen stored keys decoded once when the program starts.
class TQInnerKey {
public:
    static inline const std::string KEY_CONFIG_DISABLE_KP_LOG = "__d_kp_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_OPEN_APP_LOG = "__d_kp_open_app_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_REG_USER_LOG = "__d_kp_reg_user_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_LOGIN_FINISH_LOG = "__d_kp_login_finish_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_SELECT_SERVER_LOG = "__d_kp_select_server_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_CREATE_ROLE_LOG = "__d_kp_create_role_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_ROLE_LEVEL_LOG = "__d_kp_role_level_log__";
    static inline const std::string KEY_CONFIG_DISABLE_KP_ENTER_GAME_LOG = "__d_kp_enter_game_log__";
    static inline const std::string KEY_CONFIG_DISABLE_TQ_REQUEST = "__d_tq_request__";

    static const std::string KEY_orderId;
    static const std::string KEY_callbackInfoWrap;
    static const std::string KEY_needCheckPay;
    static const std::string KEY_isTestServer;
    static const std::string KEY_hasNetwork;
    static const std::string KEY_startTimeMs;
    static const std::string KEY_kpUrl;
    static const std::string KEY_kpUrlTest;
    static const std::string KEY_tqsdkHost;
    static const std::string KEY_tqsdkHostTest;
    static const std::string KEY_tqapiHost;
    static const std::string KEY_tqapiHostTest;
    static const std::string KEY_tqcfgUrl;
    static const std::string KEY_initcfgUrl;
    static const std::string KEY_initInfoUrl;
    static const std::string KEY_adapters;
};
