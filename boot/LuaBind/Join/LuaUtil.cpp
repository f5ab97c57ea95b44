#include "boot/LuaBind/Join/LuaUtil.h"

#include <functional>
#include <string>
#include <utility>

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

// The preload, then beforeReload and a new runtime; at once without a preload.
void ReloadAfterPreload(const char* who, std::function<void()> beforeReload) {
    auto reload = [beforeReload = std::move(beforeReload)] {
        if (beforeReload) beforeReload();
        LuaEngine::Instance().Reload();
    };
    const auto& startPreload = LuaHostHooks::Slots().startPreload;
    if (!startPreload) {
        GLog::Warning(std::string(who) + ": no preload is installed; reloading at once");
        reload();
        return;
    }
    startPreload(std::move(reload));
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
    // The old runtime's reader gave each script bundle up as it read it: the preload puts them back for the new
    // runtime (as for a reload). The pool is cleared just before the reload, so the old runtime keeps what it shows
    // while the preload runs.
    ReloadAfterPreload("ReLogin", [] {
        if (const auto& clear = LuaHostHooks::Slots().clearAssetByReload) clear();
    });
}

void LuaUtil::LuaReload() {
    Qy::LoopManager::SetTimeout(
        [] {
            ShowLoading();
            ReloadAfterPreload("LuaReload", nullptr);
        },
        0.1f, {}, "LuaUtil.LuaReload");
}

}  // namespace Script::LuaBind::Join
