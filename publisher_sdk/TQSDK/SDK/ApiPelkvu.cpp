#include "publisher_sdk/TQSDK/SDK/ApiPelkvu.h"

namespace TQSDK::Platform {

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
