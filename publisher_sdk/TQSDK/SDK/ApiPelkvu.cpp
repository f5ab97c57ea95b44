/*
 * Turns the channel's assistant and account functions into calls of the TQSDK facade. Each builds
 * a parameter object and goes through one helper, which wraps the callback so that the answer's
 * code is translated before the caller sees it. The name lookup at the end is independent of these
 * calls.
 */
#include "publisher_sdk/TQSDK/SDK/ApiPelkvu.h"

#include <memory>

#include "publisher_sdk/TQSDK/SDK/ChannelApiUtil.h"
#include "publisher_sdk/TQSDK/TQSDK.h"

namespace TQSDK::Platform {

namespace {

// Sends `api` with a callback that hands on the channel's code for the answer's.
void InvokeMapped(std::string_view api, std::shared_ptr<TQParam> param, TQBack callback) {
    ::TQSDK::TQSDK::invoke(api, std::move(param),
                           [callback = std::move(callback)](int32_t code, const std::optional<std::string>& msg,
                                                            const std::optional<std::string>& dataStr) {
                               // A null callback is tested only when the answer comes, so the api
                               // is invoked either way. A code of -1 arrives as 1 and 5 stays 5;
                               // both texts pass unchanged.
                               if (callback) callback(SpecialApiUtil::GetRawSpecialCode(code), msg, dataStr);
                           });
}

}  // namespace

bool SpecialApiPelkvu::IsPelkvu() { return SpecialApiUtil::IsTQPidRaw("274"); }

void SpecialApiPelkvu::ShowAssiFunc(int32_t assiFunc, TQBack callback) {
    auto param = std::make_shared<TQParam>();
    // The id travels as decimal text, SHOW_OCS as "2003", and is not checked against the known
    // ids.
    param->put(KEY_ASSI_FUNCS, std::to_string(assiFunc));
    InvokeMapped(API_PelkAssiSupportFunc, std::move(param), std::move(callback));
}

void SpecialApiPelkvu::ShowAccountSetting(TQBack callback) {
    // The parameter object is empty but present, so no null pointer is passed on.
    InvokeMapped(API_PelkSenselessAccountSetFunc, std::make_shared<TQParam>(), std::move(callback));
}

void SpecialApiPelkvu::GetBindInfo(TQBack callback) {
    InvokeMapped(API_PelkSenselessGetBindInfo, std::make_shared<TQParam>(), std::move(callback));
}

void SpecialApiPelkvu::IsSupportPay(TQBack callback) {
    InvokeMapped(API_PelkSenselessIsSupportPay, std::make_shared<TQParam>(), std::move(callback));
}

std::string SpecialApiPelkvu::AssiFunc::getNameById(int32_t id) {
    switch (id) {
        case SHARE_GAME:
            return "分享游戏";
        case SHARE_IMG:
            return "分享图片";
        case NOTICE:
            return "通知";
        case SHOW_PIC:
            return "图片";
        case SHOW_OCS:
            return "客服";
        case WEB_USER:
            return "个人中心";
        case WEB_BBS:
            return "论坛";
        case WEB_CHARGE:
            return "充值";
        case WEB_HOME:
            return "官网";
        case WEB_ACTIVITY:
            return "活动";
        case WEB_GIFT:
            return "礼包";
        case MENU_HIDE:
            return "隐藏";
        case SHOW_SOCIETY:
            return "圈子";
        default:
            return "新东西?";
    }
}

}  // namespace TQSDK::Platform
