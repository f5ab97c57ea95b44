#include "net/SendLose/CheckPoint.h"

#include <unordered_map>

namespace Qy {

std::string CheckPoint::GetLostDes(const std::string& code) {
    static const std::unordered_map<std::string, std::string> descriptions = {
        {START_GAME_SEND_LOSE, "启动流失率统计"},
        {DEL_OLD_RES_START, "开始删除旧资源"},
        {DEL_OLD_RES_END, "删除旧资源结束"},
        {DEL_OLD_RES_ERROR, "删除旧资源出错"},
        {FOR_NEWEST, "检查更新"},
        {FOR_NEWEST_DIFF, "差异包"},
        {FOR_NEWEST_NONE, "不更新"},
        {FOR_NEWEST_ALL, "整包更新"},
        {FOR_NEWEST_CODE_FAIL, "检查更新代码执行失败"},
        {FOR_NEWEST_CONNECT_FAIL, "检查更新请求router失败"},
        {FOR_NEWEST_DOWN_APP_START, "开始下载app"},
        {FOR_NEWEST_DOWN_APP_DONE, "下载app结束"},
        {FOR_NEWEST_DOWN_APP_ERROR, "下载app失败"},
        {FOR_NEWEST_TO_APK, "安卓apk"},
        {FOR_NEWEST_TO_IPA, "app跳转商店"},
        {FOR_NEWEST_DOWN_APP_CDN1_ERROR, "下载appCDN1失败"},
        {FOR_NEWEST_DOWN_APP_CDN2_ERROR, "下载appCDN2失败"},
        {NEED_GOTO_MALL, "检测是否跳转商店"},
        {GOTO_MALL, "跳转商店"},
        {CHECK_NET_WIFI, "WIFI"},
        {CHECK_NET_NOT_WIFI, "非wifi环境弹窗"},
        {CHECK_DIFF_LIST, "解析差异包列表"},
        {DOWN_DIFF, "下载差异包"},
        {SAVE_APP_VER, "保存版本号"},
        {LOAD_VESK_GAME, "加载主程序"},
        {DOWN_DIFF_ERROR, "下载差异包失败"},
        {DOWN_DIFF_CDN1_ERROR, "下载差异包CDN1失败"},
        {DOWN_DIFF_CDN2_ERROR, "下载差异包CDN2失败"},
        {JSON_EXCEPTION, "JSON_EXCEPTION"},
    };
    const auto it = descriptions.find(code);
    return it == descriptions.end() ? code : it->second;
}

}  // namespace Qy
