#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace Qy {

// The process-wide configuration: the built-in settings document "syscfg" overlaid by the
// per-install "extcfg.json", device facts, folders, versions, switches, identity and addresses.
// Main thread only. Every field is read-write for the scripts.
class SystemConfig {
public:
    // Build settings.
    static int32_t APP_ID;
    // The application key sent with reports; read from "syscfg" ("APP_SECRET"), never logged.
    static std::string APP_SECRET;
    // The built-in settings whose values are keys: Init registers them with LogRedact, so no log
    // line shows them, whatever the build.
    static constexpr const char* kSecretSettings[] = {"APP_SECRET", "ClientApiKey"};
    static std::string veskGameLib;
    static std::string veskGameLibForIos;
    static std::string FirstLib;
    static std::string veskUILib;
    static std::string luaBindLib;

    // Device facts.
    static std::string deviceId;
    static std::string deviceName;
    static std::string resolution;
    static std::string os;
    static std::string ssVersion;
    static int32_t memeory;
    static std::string mMachine;
    static std::string macAddress;
    static std::string ipAddress;
    static std::string idfa;
    static std::string clientIp;
    static std::string gmUrl;
    static std::string resStaticAddr;
    static std::string resStaticAddr2;

    // Set by other parts or by the scripts.
    static int32_t REAL_PFNUM;
    static std::string REAL_PFNAME;
    static int32_t REAL_AGENTID;
    static std::string REAL_AGENTNAME;
    static int32_t UPF_NUM;
    static bool IS_IOS_CHECKING;
    static bool IS_CHECKING_PRE;
    static bool homeResume;
    static std::string ApkUrl;
    static int32_t platform;
    static engine::Ref<engine::Component> main;
    static engine::Ref<engine::GameObject> uiRoot;

    // Folders.
    static std::string SyscfgPath;
    static std::string ExtSyscfgPath;
    static std::string LogPath;
    static std::string DownPath;
    static std::string VoicePath;
    static std::string RootPath;
    static std::string ResPathPackOut;
    static std::string ResPathPackIn;
    static std::string LuaFilePath;
    static std::string jsonPath;
    static std::string ExtTexResPath;

    // Switches.
    static bool IsDebug;
    static bool IsResFromAB;
    static bool IsLuaFromAb;
    static bool IsCfgFromAb;
    static bool IsLua64;
    static bool IsSimulateOnline;
    static bool SDKMode;
    static bool IsCompress;
    static bool IsGm;
    static bool IsFirstInstall;
    static std::string DownloadRemoteResType;

    // Versions.
    static int32_t AppVersion;
    static int32_t ResVersion;
    static int32_t PatchVersion;

    // Identity and addresses.
    static std::string ServerID;
    static std::string AgentID;
    static std::string RoleId;
    static std::string Lang;
    static std::string RouterUrl;
    static std::string DevSer;
    static std::string DevPort;
    static std::string LoginUrl;
    static std::string ServerListUrl;
    static std::string SafeContentUrl;
    static int32_t ChatMuteTime;

    // Sets the constants, device facts and fixed folders; runs once on first use of the class
    // (any operation below), and again after the engine changed (tests, a new process).
    static void EnsureInitialised();

    // Loads the text asset "syscfg" asynchronously, runs Init on it, then calls callBack.
    static engine::Routine AsyncLoadCfg(std::function<void()> callBack);
    // Parses both documents and fills every field. Throws Qy::FormatException when a required
    // integer of the built-in document is not one; the configuration step then stops. A per-install
    // file that does not read, or whose version does not, is reported and kept aside as
    // "extcfg.json.bad", and the start goes on without it.
    static void Init(const std::string& syscfg);

    static std::string GetSysCfg(const std::string& key);
    static std::string GetExtCfg(const std::string& key);
    static std::string GetAllCfg(const std::string& key);
    static void SaveExtCfg(const std::string& key, const std::string& value);
    // Writes the per-install document when it changed; a failed write throws Qy::IOException.
    static void SaveExtCfg();
    static void SaveResVersion(const std::string& newVersion);
    static void SavePatchVersion(const std::string& newVersion);
    static void InitResVersion();
    static void InitPatchVersion();
    static void SaveNoticeCheck(int32_t noticeState);

    static std::string Account();
    static void SetAccount(const std::string& value);
    static std::string StatAnalysisAppId();
    static void SetStatAnalysisAppId(const std::string& value);
    static std::string StatAnalysisServer();
    static void SetStatAnalysisServer(const std::string& value);

    static int32_t GetPfNum();
    static std::string GetPfName();
    static int32_t GetAgentId();
    static std::string GetAgentName();
    static bool IsDebugAgent();
    static std::string GetLuaType();
    static std::string GetPlatForm();
    static bool IsEditor();
    static bool IsOtherLang();
    static std::string LuaRemoteIP();
    static bool IsUseRemoteLua();
    static bool CanDownloadRemoteRes();
    static bool CanAutoDownloadRemoteRes();
    static bool CanManualDownloadRemoteRes();
    static void ResetUnitShadow(bool enable);
    static void ResetUnitShadowLayer(int32_t layerMask);
    static void ResetRippleEffect(bool enable);

    // The documents as parsed, for tests and the debug tools.
    static const nlohmann::ordered_json& SysCfgDocument();
    static const nlohmann::ordered_json& ExtCfgDocument();

private:
    static nlohmann::ordered_json _sysCfgJd;
    static nlohmann::ordered_json _extCfgJd;
    static bool _isNeedWriteCfg;
};

}  // namespace Qy
