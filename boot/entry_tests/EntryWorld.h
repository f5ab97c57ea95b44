#pragma once
// What a booted entry leaves behind in process-wide state, put back for the next test.

#include "boot/Entry/EntryHooks.h"
#include "boot/First/FirstLoading.h"
#include "boot/LuaBind/Join/LuaEngine.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "net/Net/WebUtil.h"
#include "resources/AppPackage/AppConst.h"
#include "resources/AppPackage/AppResMgr.h"
#include "resources/AppPackage/AppUpdateMgr.h"
#include "resources/Loader/Preload/FirstResMgr.h"
#include "resources/Loader/Preload/PreloadResMgr.h"

namespace entrytest {

// After the engine has gone: the boot singletons, the script host, the hooks, the HTTP utility,
// the scheduler and the log file.
inline void ResetEntryWorld() {
    Qy::FirstLoading::DestroyInstance();
    Qy::PreloadResMgr::DestroyInstance();
    Qy::FirstResMgr::DestroyInstance();
    Assets::Plugins::Scripts::AppMgr::AppUpdateMgr::DestroyInstance();
    Assets::Plugins::Scripts::AppMgr::AppResMgr::DestroyInstance();
    Assets::Plugins::Scripts::AppMgr::AppConst::RouterInfo::SetInstance(nullptr);
    Script::LuaBind::Join::LuaEngine::DestroyInstance();
    Qy::ResetEntryHooks();
    Qy::WebUtil::Stop();
    Qy::LoopManager::Dispose();
    Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
}

}  // namespace entrytest
