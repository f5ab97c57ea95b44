#include "boot/Util/BootScriptTypes.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "boot/LuaBind/Join/LuaDataUtil.h"
#include "boot/LuaBind/Join/LuaUtil.h"
#include "boot/Util/SystemConfig.h"
#include "engine/reflect/Registry.h"
#include "foundation/Util/RoutineUtil.h"

namespace Qy {

namespace {

// The fields are set when the class is first used, which a script's read or write may be.
template <auto* Field>
std::remove_cvref_t<decltype(*Field)> ReadField() {
    SystemConfig::EnsureInitialised();
    return *Field;
}
template <auto* Field>
void WriteField(std::remove_cvref_t<decltype(*Field)> value) {
    SystemConfig::EnsureInitialised();
    *Field = std::move(value);
}

}  // namespace

void RegisterBootScriptTypes(engine::reflect::Registry& registry) {
#define VESK_CONFIG_FIELD(name) \
    .StaticProperty(#name, &ReadField<&SystemConfig::name>, &WriteField<&SystemConfig::name>)
    // APP_SECRET stays native: the reports sign with it and nothing else may show it.
    registry.Class<SystemConfig>("Qy.SystemConfig")
        .Abstract()
        // Build settings.
        VESK_CONFIG_FIELD(APP_ID)
        VESK_CONFIG_FIELD(veskGameLib)
        VESK_CONFIG_FIELD(veskGameLibForIos)
        VESK_CONFIG_FIELD(FirstLib)
        VESK_CONFIG_FIELD(veskUILib)
        VESK_CONFIG_FIELD(luaBindLib)
        // Device facts.
        VESK_CONFIG_FIELD(deviceId)
        VESK_CONFIG_FIELD(deviceName)
        VESK_CONFIG_FIELD(resolution)
        VESK_CONFIG_FIELD(os)
        VESK_CONFIG_FIELD(ssVersion)
        VESK_CONFIG_FIELD(memeory)
        VESK_CONFIG_FIELD(mMachine)
        VESK_CONFIG_FIELD(macAddress)
        VESK_CONFIG_FIELD(ipAddress)
        VESK_CONFIG_FIELD(idfa)
        VESK_CONFIG_FIELD(clientIp)
        VESK_CONFIG_FIELD(gmUrl)
        VESK_CONFIG_FIELD(resStaticAddr)
        VESK_CONFIG_FIELD(resStaticAddr2)
        // Set by other parts or by the scripts.
        VESK_CONFIG_FIELD(REAL_PFNUM)
        VESK_CONFIG_FIELD(REAL_PFNAME)
        VESK_CONFIG_FIELD(REAL_AGENTID)
        VESK_CONFIG_FIELD(REAL_AGENTNAME)
        VESK_CONFIG_FIELD(UPF_NUM)
        VESK_CONFIG_FIELD(IS_IOS_CHECKING)
        VESK_CONFIG_FIELD(IS_CHECKING_PRE)
        VESK_CONFIG_FIELD(homeResume)
        VESK_CONFIG_FIELD(ApkUrl)
        VESK_CONFIG_FIELD(platform)
        VESK_CONFIG_FIELD(main)
        VESK_CONFIG_FIELD(uiRoot)
        // Folders.
        VESK_CONFIG_FIELD(SyscfgPath)
        VESK_CONFIG_FIELD(ExtSyscfgPath)
        VESK_CONFIG_FIELD(LogPath)
        VESK_CONFIG_FIELD(DownPath)
        VESK_CONFIG_FIELD(VoicePath)
        VESK_CONFIG_FIELD(RootPath)
        VESK_CONFIG_FIELD(ResPathPackOut)
        VESK_CONFIG_FIELD(ResPathPackIn)
        VESK_CONFIG_FIELD(LuaFilePath)
        VESK_CONFIG_FIELD(jsonPath)
        VESK_CONFIG_FIELD(ExtTexResPath)
        // Switches.
        VESK_CONFIG_FIELD(IsDebug)
        VESK_CONFIG_FIELD(IsResFromAB)
        VESK_CONFIG_FIELD(IsLuaFromAb)
        VESK_CONFIG_FIELD(IsCfgFromAb)
        VESK_CONFIG_FIELD(IsLua64)
        VESK_CONFIG_FIELD(IsSimulateOnline)
        VESK_CONFIG_FIELD(SDKMode)
        VESK_CONFIG_FIELD(IsCompress)
        VESK_CONFIG_FIELD(IsGm)
        VESK_CONFIG_FIELD(IsFirstInstall)
        VESK_CONFIG_FIELD(DownloadRemoteResType)
        // Versions, identity and addresses.
        VESK_CONFIG_FIELD(AppVersion)
        VESK_CONFIG_FIELD(ResVersion)
        VESK_CONFIG_FIELD(PatchVersion)
        VESK_CONFIG_FIELD(ServerID)
        VESK_CONFIG_FIELD(AgentID)
        VESK_CONFIG_FIELD(RoleId)
        VESK_CONFIG_FIELD(Lang)
        VESK_CONFIG_FIELD(RouterUrl)
        VESK_CONFIG_FIELD(DevSer)
        VESK_CONFIG_FIELD(DevPort)
        VESK_CONFIG_FIELD(LoginUrl)
        VESK_CONFIG_FIELD(ServerListUrl)
        VESK_CONFIG_FIELD(SafeContentUrl)
        VESK_CONFIG_FIELD(ChatMuteTime)
        // The routine runs on the shared routine host, as the scripts cannot hold a native routine.
        .StaticMethod("AsyncLoadCfg",
                      [](std::function<void()> callBack) {
                          using Plugins::Scripts::Util::RoutineUtil;
                          RoutineUtil::DoRoutine(SystemConfig::AsyncLoadCfg(std::move(callBack)));
                      })
        .StaticMethod("Init", &SystemConfig::Init)
        .StaticMethod("GetSysCfg", &SystemConfig::GetSysCfg)
        .StaticMethod("GetExtCfg", &SystemConfig::GetExtCfg)
        .StaticMethod("GetAllCfg", &SystemConfig::GetAllCfg)
        .StaticMethod("SaveExtCfg",
                      static_cast<void (*)(const std::string&, const std::string&)>(&SystemConfig::SaveExtCfg))
        .StaticMethod("SaveExtCfg", static_cast<void (*)()>(&SystemConfig::SaveExtCfg))
        .StaticMethod("SaveResVersion", &SystemConfig::SaveResVersion)
        .StaticMethod("SavePatchVersion", &SystemConfig::SavePatchVersion)
        .StaticMethod("InitResVersion", &SystemConfig::InitResVersion)
        .StaticMethod("InitPatchVersion", &SystemConfig::InitPatchVersion)
        .StaticMethod("SaveNoticeCheck", &SystemConfig::SaveNoticeCheck)
        .StaticProperty("Account", &SystemConfig::Account, &SystemConfig::SetAccount)
        .StaticProperty("StatAnalysisAppId", &SystemConfig::StatAnalysisAppId, &SystemConfig::SetStatAnalysisAppId)
        .StaticProperty("StatAnalysisServer", &SystemConfig::StatAnalysisServer, &SystemConfig::SetStatAnalysisServer)
        .StaticMethod("GetPfNum", &SystemConfig::GetPfNum)
        .StaticMethod("GetPfName", &SystemConfig::GetPfName)
        .StaticMethod("GetAgentId", &SystemConfig::GetAgentId)
        .StaticMethod("GetAgentName", &SystemConfig::GetAgentName)
        .StaticProperty("IsDebugAgent", &SystemConfig::IsDebugAgent)
        .StaticMethod("GetLuaType", &SystemConfig::GetLuaType)
        .StaticMethod("GetPlatForm", &SystemConfig::GetPlatForm)
        .StaticProperty("IsEditor", &SystemConfig::IsEditor)
        .StaticMethod("IsOtherLang", &SystemConfig::IsOtherLang)
        .StaticMethod("LuaRemoteIP", &SystemConfig::LuaRemoteIP)
        .StaticMethod("IsUseRemoteLua", &SystemConfig::IsUseRemoteLua)
        .StaticProperty("CanDownloadRemoteRes", &SystemConfig::CanDownloadRemoteRes)
        .StaticProperty("CanAutoDownloadRemoteRes", &SystemConfig::CanAutoDownloadRemoteRes)
        .StaticProperty("CanManualDownloadRemoteRes", &SystemConfig::CanManualDownloadRemoteRes)
        .StaticMethod("ResetUnitShadow", &SystemConfig::ResetUnitShadow)
        .StaticMethod("ResetUnitShadowLayer", &SystemConfig::ResetUnitShadowLayer)
        .StaticMethod("ResetRippleEffect", &SystemConfig::ResetRippleEffect);
#undef VESK_CONFIG_FIELD

    using Script::LuaBind::Join::LuaDataUtil;
    using Script::LuaBind::Join::LuaUtil;
    registry.Class<LuaUtil>("Script.LuaBind.Join.LuaUtil")
        .Abstract()
        .StaticMethod("LuaRequireComplete", &LuaUtil::LuaRequireComplete)
        .StaticMethod("DoFun", &LuaUtil::DoFun)
        .StaticMethod("DoFun", [](const std::string& funName) { return LuaUtil::DoFun(funName, {}); })
        .StaticMethod("LuaRelogin", &LuaUtil::LuaRelogin)
        .StaticMethod("ReLogin", &LuaUtil::ReLogin)
        .StaticMethod("LuaReload", &LuaUtil::LuaReload);
    registry.Class<LuaDataUtil>("Script.LuaBind.Join.LuaDataUtil")
        .Abstract()
        .StaticMethod("changePlayableBinding", &LuaDataUtil::changePlayableBinding);
}

}  // namespace Qy
