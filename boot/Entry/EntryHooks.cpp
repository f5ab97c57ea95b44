/*
 * Joins the layers by handing functions of the upper ones to slots that the lower ones own, so a
 * lower layer can reach the loading screen, the SDK or the bundle pool without including their
 * headers. InstallEntryHooks fills the slots, starting with the script types, then the Lua globals
 * and host slots, then the update step and the remaining services. The lambdas capture nothing and
 * look up their singletons when called, so installing them does not by itself create those
 * objects. HostSharedRoutines is separate because it needs a live component, which exists only
 * once the scene runs.
 */
#include "boot/Entry/EntryHooks.h"

#include <memory>
#include <string>

#include "boot/Entry/EntryScriptTypes.h"
#include "boot/First/FirstLoading.h"
#include "boot/LuaBind/Join/LuaHostHooks.h"
#include "boot/LuaBind/Join/LuaRegister.h"
#include "boot/Util/SystemConfig.h"
#include "diagnostics/Debugger/DiagnosticsTypes.h"
#include "effects/Effect/EffectsScriptTypes.h"
#include "engine/input/Input.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/RoutineUtil.h"
#include "net/Net/InstallUpdateHooks.h"
#include "net/Net/NetScriptTypes.h"
#include "net/Net/WebUtil.h"
#include "net/SendLose/GameSendLose.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "platform_sdk/PlatForm/JavaIosBridge.h"
#include "platform_sdk/Sdk/PlatformSdkScriptTypes.h"
#include "platform_sdk/Sdk/SdkCallBack.h"
#include "platform_sdk/Sdk/SdkInterface.h"
#include "resources/AppPackage/AppConst.h"
#include "resources/AppPackage/UpdateHooks.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/Base/Remote/HttpMassLoader.h"
#include "resources/Loader/Preload/PreloadResMgr.h"
#include "resources/Loader/RemoteResHook.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"

namespace Qy {

namespace {

using Assets::Plugins::Scripts::AppMgr::AppConst;
using Assets::Plugins::Scripts::AppMgr::UpdateHooks;
using Script::LuaBind::Join::LuaHostHooks;
using Script::LuaBind::Join::LuaRegister;

void InstallScriptTypes() {
    // In the layers' order, after the engine's, the foundation's and boot's built-in ones.
    LuaRegister::AddScriptTypes(&Loader::RegisterResourcesScriptTypes);
    LuaRegister::AddScriptTypes(&RegisterUiScriptTypes);
    LuaRegister::AddScriptTypes(&RegisterNetScriptTypes);
    LuaRegister::AddScriptTypes(&RegisterPlatformSdkScriptTypes);
    LuaRegister::AddScriptTypes(&RegisterEffectsScriptTypes);
    LuaRegister::AddScriptTypes(&RegisterDiagnosticsTypes);
    // Puts Main and the game entry into the registry by name. Main::StartVeskGame finds the game
    // entry only through that name, so without this line the start-up chain ends in an error
    // there.
    LuaRegister::AddScriptTypes(&RegisterBootEntryScriptTypes);
    // Comes after the additions above, so that the whole list reaches the global registry in one
    // go.
    LuaRegister::RegisterTypes(engine::reflect::Registry::Global());
}

void InstallGlobals() {
    // Each source is a callback that receives the runtime and the global's name, so the same
    // installation can serve whichever runtime asks for it.
    LuaRegister::SetGlobalSource(LuaRegister::SDK_INTERFACE, [](engine::lua::LuaRuntime& runtime, std::string_view name) {
        runtime.SetGlobal(name, SdkInterface::Instance());
    });
    LuaRegister::SetGlobalSource(LuaRegister::FIRST_LOADING, [](engine::lua::LuaRuntime& runtime, std::string_view name) {
        // FirstLoading hands out a reference, hence the address; the other two sources pass the
        // result of Instance() as it is.
        runtime.SetGlobal(name, &FirstLoading::Instance());
    });
    LuaRegister::SetGlobalSource(LuaRegister::ROUTER_INFO, [](engine::lua::LuaRuntime& runtime, std::string_view name) {
        runtime.SetGlobal(name, AppConst::RouterInfo::Instance());
    });
}

void InstallLuaHostSlots() {
    // Has to be a reference: assignments to a copy would leave the shared slots empty.
    LuaHostHooks& slots = LuaHostHooks::Slots();
    slots.showLoading = [] { FirstLoading::Instance().Show(""); };
    slots.setLoadingBottomTips = [](const std::string& text) { FirstLoading::Instance().SetTxtBottomTips(text); };
    slots.unregisterSdkCallbacks = [] { SdkCallBack::UnregisterLuaCallback(); };
    slots.clearAssetByReload = [] { Loader::ResPool::ClearAssetByReload(); };
    slots.startPreload = [](std::function<void()> onComplete) {
        PreloadResMgr::Instance().StartPreload(std::move(onComplete), nullptr);
    };
    slots.getLuaData = [](const std::string& blockName) { return PreloadResMgr::Instance().GetLuaData(blockName); };
    slots.getLuaBundle = [](const std::string& abName) -> std::shared_ptr<engine::AssetBundle> {
        // The pool can return null for a name, and the slot then returns a null bundle, so callers
        // must check the result. The local pointer keeps the asset alive while its bundle is read.
        const std::shared_ptr<Loader::AssetVo> vo = Loader::ResPool::GetAsset(abName);
        return vo ? vo->Bundle() : nullptr;
    };
    // Takes the same bundle name as getLuaBundle and acts on the pool's asset, not on the pointer
    // that getLuaBundle returned.
    slots.releaseLuaBundle = [](const std::string& abName) { Loader::ResPool::DestroyAsset(abName); };
}

void InstallUpdateStep() {
    InstallUpdateHooks();
    // Keeps the update step free of both SDK classes: it sees one function for numbered events and
    // one for named actions with a text argument.
    UpdateHooks::InstallSdk(
        [](int32_t eventType) { Jx::SDK::Interface::JxSDK::Instance()->Submit(eventType, nullptr); },
        [](const std::string& callType, const std::string& argument) {
            SdkInterface::Instance()->DoAction(callType, argument);
        });
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new hook has to be added at the matching place.
    UpdateHooks::InstallLoadingScreen(
        {.ShowMainInfo = [](const std::string& msg, float rate, float duration,
                            bool isAuto) { FirstLoading::Instance().ShowMainInfo(msg, rate, duration, isAuto); },
         .SetProgressTxt = [](const std::string& msg) { FirstLoading::Instance().SetProgressTxt(msg); },
         .SetTxtBottomTips = [](const std::string& msg) { FirstLoading::Instance().SetTxtBottomTips(msg); }});
    // The key is polled, not pushed. GetKeyDown reports the press, not the holding of the key, so
    // the update step has to ask every frame or it can miss one.
    UpdateHooks::InstallBackKey([] { return engine::Input::GetKeyDown(engine::KeyCode::Escape); });
}

}  // namespace

void InstallEntryHooks() {
    InstallScriptTypes();
    InstallGlobals();
    InstallLuaHostSlots();
    InstallUpdateStep();
    GameSendLose::Install();
    Loader::GlobalRes::Install();
    SdkCallBack::Register();
    SdkInterface::Install();
    Assets::Plugins::Scripts::Util::JavaIosBridge::Install();
}

void HostSharedRoutines(engine::Component* host) {
    // Main::OnDestroy clears this pointer again if it still names that component. Calling this
    // function with another component moves the role to the new one.
    SystemConfig::main = host;
    WebUtil::Init(host);
    Loader::HttpMassLoader::Init(host);
    ::Plugins::Scripts::Util::RoutineUtil::Init(host);
}

void ResetEntryHooks() {
    LuaRegister::Reset();
    LuaHostHooks::Reset();
    UpdateHooks::Reset();
    // This hook and the one below are emptied by installing an empty value, unlike the three
    // above, which have a Reset of their own.
    LoseReportHook::Install(nullptr);
    Loader::RemoteResHook::Install({});
}

}  // namespace Qy
