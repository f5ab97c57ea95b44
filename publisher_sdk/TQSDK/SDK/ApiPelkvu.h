/*
 * Gathers the constants and static calls of one publisher channel and holds no state. The helpers
 * for single assistant pages choose an id and forward to ShowAssiFunc, which sends it under one
 * api name; the account calls have api names of their own. None of them checks the channel, so
 * asking IsPelkvu first is left to the caller.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "publisher_sdk/TQSDK_Core/TQBack.h"

namespace TQSDK::Platform {

// The extras of the channel whose raw publisher id is "274": its api names, parameter keys, codes
// and the calls of its assistant and account functions. The spellings are the native side's and
// stay as they are. Each call's answer code reaches the callback (which may be null) as the
// channel's own code (SpecialApiUtil::GetRawSpecialCode).
class SpecialApiPelkvu {
public:
    static constexpr std::string_view Qolt_ASSI_API_VERSION = "3.7.6.0";
    static constexpr std::string_view Qolt_SDK_API_VERSION = "3.7.14.0";

    // The views point at string literals, which live as long as the program, so they may be kept
    // until an answer arrives.
    static constexpr std::string_view API_PelkCheckAssiSupportFunc = "PelkCheckAssiFupportFunc";
    static constexpr std::string_view API_PelkLoginByQRCodeFunc = "PelkLoginByQRCodeFunc";
    static constexpr std::string_view API_PelkConfirmQRCodeLoginFunc = "PelkConfirmQRCodeLoginFunc";
    static constexpr std::string_view API_PelkShare = "PelkShare";
    static constexpr std::string_view API_PelkUploadPictureFunc = "PelkUploadPictureFunc";
    static constexpr std::string_view API_PelkAssiSupportFunc = "PelkAssiSupportFunc";
    static constexpr std::string_view API_PelkSenselessAccountSetFunc = "PelkSenselessAccountSetFunc";
    static constexpr std::string_view API_PelkSenselessGetBindInfo = "PelkSenselessGetBindInfo";
    static constexpr std::string_view API_PelkSenselessIsSupportPay = "PelkSenselessIsSupportPay";

    // ShowAssiFunc puts the function's id under this key.
    static constexpr std::string_view KEY_ASSI_FUNCS = "Pelk_api_assi_funcs";
    static constexpr std::string_view KEY_UPLOAD_LOADING_TOTAL_FUNCS = "Pelk_api_upload_loading_total_funcs";
    static constexpr std::string_view KEY_UPLOAD_LOADING_CURRENT_FUNCS = "Pelk_api_upload_loading_current_funcs";
    static constexpr std::string_view PARAM_KEY_QRC_URL = "Pelk_param_qrc_url";
    static constexpr std::string_view PARAM_KEY_SHARE_ITEM_TITLE = "Pelk_param_share_item_title";
    static constexpr std::string_view PARAM_KEY_SHARE_ITEM_DESC = "Pelk_param_share_item_desc";
    static constexpr std::string_view PARAM_KEY_SHARE_ITEM_LINK = "Pelk_param_share_item_link";
    static constexpr std::string_view PARAM_KEY_SHARE_ITEM_IMAGE_PATH = "Pelk_param_share_item_image_path";
    static constexpr std::string_view PARAM_KEY_SHARE_ITEM_IS_ADD_PARMS = "Pelk_param_share_item_is_add_params";
    static constexpr std::string_view PARAM_KEY_SHARE_TYPE = "Pelk_param_share_type";
    static constexpr std::string_view PARAM_KEY_UPLOAD_PICTURE = "Pelk_param_upload_picture";
    static constexpr std::string_view PARAM_KEY_UPLOAD_IS_SHRINK = "Pelk_param_upload_is_shrink";
    static constexpr std::string_view PARAM_KEY_SENSELESS_GET_BINDINFO = "Pelk_param_get_bindinfo";

    // The numbers repeat between groups: 1 is a fetched list, a success and supported payment,
    // while 2 is a cancel and unsupported payment. A code can be read only together with the call
    // it answers.
    static constexpr int32_t CODE_Pelk_GET_ASSI_SUPPORT_LIST_SUCCEED = 1;
    static constexpr int32_t CODE_Pelk_GET_ASSI_SUPPORT_LIST_FAILED = 0;
    static constexpr int32_t CODE_SUCCEED = 1;
    static constexpr int32_t CODE_FAILED = 0;
    static constexpr int32_t CODE_CANCLE = 2;
    static constexpr int32_t CODE_LOADING = 3;
    static constexpr int32_t CODE_SUCCESS_SENSELESS_UNBIND = 4;
    static constexpr int32_t CODE_SUCCESS_SENSELESS_BINDED = 5;
    static constexpr int32_t CODE_PAY_SUPPORT = 1;
    static constexpr int32_t CODE_PAY_NOT_SUPPORT = 2;

    // The channel's assistant functions, by id.
    class AssiFunc {
    public:
        // ShowAssiFunc sends these numbers on as they are, and getNameById switches over them. A
        // new id needs a case there or it gets the fallback name, and two equal ids would not
        // compile as case labels.
        static constexpr int32_t SHARE_GAME = 1001;
        static constexpr int32_t SHARE_IMG = 1002;
        static constexpr int32_t NOTICE = 2001;
        static constexpr int32_t SHOW_PIC = 2002;
        static constexpr int32_t SHOW_OCS = 2003;
        static constexpr int32_t WEB_USER = 3001;
        static constexpr int32_t WEB_BBS = 3002;
        static constexpr int32_t WEB_CHARGE = 3003;
        static constexpr int32_t WEB_HOME = 3004;
        static constexpr int32_t WEB_ACTIVITY = 3005;
        static constexpr int32_t WEB_GIFT = 3006;
        static constexpr int32_t MENU_HIDE = 4001;
        static constexpr int32_t SHOW_SOCIETY = 5001;

        // The function's display name; "新东西?" for an id not listed.
        static std::string getNameById(int32_t id);
    };

    // May be false at first and true later: while the native side has given no id, each call asks
    // again.
    static bool IsPelkvu();

    // Opens one assistant function (an AssiFunc id).
    static void ShowAssiFunc(int32_t assiFunc, TQBack callback);
    // The helpers fix only the id, so ShowOCS(cb) does the same as ShowAssiFunc(2003, cb). The
    // callback is taken by value and moved on, which saves a copy of whatever it captured.
    static void ShowOCS(TQBack callback) { ShowAssiFunc(AssiFunc::SHOW_OCS, std::move(callback)); }
    static void ShowWebUser(TQBack callback) { ShowAssiFunc(AssiFunc::WEB_USER, std::move(callback)); }
    static void ShowWebBBS(TQBack callback) { ShowAssiFunc(AssiFunc::WEB_BBS, std::move(callback)); }
    static void ShowWebHome(TQBack callback) { ShowAssiFunc(AssiFunc::WEB_HOME, std::move(callback)); }
    static void ShowWebGift(TQBack callback) { ShowAssiFunc(AssiFunc::WEB_GIFT, std::move(callback)); }
    static void ShowSociety(TQBack callback) { ShowAssiFunc(AssiFunc::SHOW_SOCIETY, std::move(callback)); }

    // These three send no parameters and return nothing themselves; the outcome comes through the
    // callback, so passing null gives it up.
    static void ShowAccountSetting(TQBack callback);
    static void GetBindInfo(TQBack callback);
    static void IsSupportPay(TQBack callback);
};

}  // namespace TQSDK::Platform
