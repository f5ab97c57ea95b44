#include "boot/LuaBind/Join/LuaUtil.h"

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/LuaBind/Join/LuaHostHooks.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace Script::LuaBind::Join {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

void ShowLoading() {
    if (const auto& show = LuaHostHooks::Slots().showLoading) show();
}

}  // namespace

void LuaUtil::LuaRequireComplete() {
    Qy::LoopManager::SetTimeout([] { LuaEngine::Instance().LuaRequireComplete(); }, 0.1f, {},
                                "LuaUtil.LuaRequireComplete");
}

std::optional<std::vector<engine::reflect::Value>> LuaUtil::DoFun(const std::string& funName,
                                                                  const std::vector<engine::reflect::Value>& args) {
    const engine::lua::LuaFunctionRef function = LuaEngine::Instance().GetFunction(funName);
    if (!function) return std::nullopt;
    return function.CallValues(args);
}

void LuaUtil::LuaRelogin() {
    GLog::Info("===> LuaRelogin start <==");
    Qy::LoopManager::SetTimeout([] { ReLogin(); }, 0.1f, {}, "LuaUtil.ReLogin");
}

void LuaUtil::ReLogin() {
    ShowLoading();
    if (const auto& clear = LuaHostHooks::Slots().clearAssetByReload) clear();
    LuaEngine::Instance().Reload();
}

void LuaUtil::LuaReload() {
    Qy::LoopManager::SetTimeout(
        [] {
            ShowLoading();
            const auto& startPreload = LuaHostHooks::Slots().startPreload;
            if (!startPreload) {
                GLog::Warning("LuaReload: no preload is installed; reloading at once");
                LuaEngine::Instance().Reload();
                return;
            }
            startPreload([] { LuaEngine::Instance().Reload(); });
        },
        0.1f, {}, "LuaUtil.LuaReload");
}

}  // namespace Script::LuaBind::Join
