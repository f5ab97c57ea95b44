#include "boot/Util/SystemConfig.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DiskWrite.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/JsonUtil.h"
#include "foundation/Util/LogRedact.h"

namespace Qy {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::GLog;
using json = nlohmann::ordered_json;

int32_t SystemConfig::APP_ID = 30;
std::string SystemConfig::APP_SECRET;
std::string SystemConfig::veskGameLib = "VeskGame";
std::string SystemConfig::veskGameLibForIos = "VeskGame";
std::string SystemConfig::FirstLib = "Qy";
std::string SystemConfig::veskUILib = "VeskUI";
std::string SystemConfig::luaBindLib = "LuaBind";

std::string SystemConfig::deviceId;
std::string SystemConfig::deviceName;
std::string SystemConfig::resolution;
std::string SystemConfig::os;
std::string SystemConfig::ssVersion;
int32_t SystemConfig::memeory = 0;
std::string SystemConfig::mMachine;
std::string SystemConfig::macAddress;
std::string SystemConfig::ipAddress;
std::string SystemConfig::idfa;
std::string SystemConfig::clientIp;
std::string SystemConfig::gmUrl;
std::string SystemConfig::resStaticAddr;
std::string SystemConfig::resStaticAddr2;

int32_t SystemConfig::REAL_PFNUM = 0;
std::string SystemConfig::REAL_PFNAME;
int32_t SystemConfig::REAL_AGENTID = 0;
std::string SystemConfig::REAL_AGENTNAME;
int32_t SystemConfig::UPF_NUM = 0;
bool SystemConfig::IS_IOS_CHECKING = false;
bool SystemConfig::IS_CHECKING_PRE = false;
bool SystemConfig::homeResume = false;
std::string SystemConfig::ApkUrl;
int32_t SystemConfig::platform = 0;
engine::Ref<engine::Component> SystemConfig::main;
engine::Ref<engine::GameObject> SystemConfig::uiRoot;

std::string SystemConfig::SyscfgPath;
std::string SystemConfig::ExtSyscfgPath;
std::string SystemConfig::LogPath;
std::string SystemConfig::DownPath;
std::string SystemConfig::VoicePath;
std::string SystemConfig::RootPath;
std::string SystemConfig::ResPathPackOut;
std::string SystemConfig::ResPathPackIn;
std::string SystemConfig::LuaFilePath;
std::string SystemConfig::jsonPath;
std::string SystemConfig::ExtTexResPath;

bool SystemConfig::IsDebug = false;
bool SystemConfig::IsResFromAB = true;
bool SystemConfig::IsLuaFromAb = true;
bool SystemConfig::IsCfgFromAb = true;
bool SystemConfig::IsLua64 = false;
bool SystemConfig::IsSimulateOnline = false;
bool SystemConfig::SDKMode = false;
bool SystemConfig::IsCompress = false;
bool SystemConfig::IsGm = false;
bool SystemConfig::IsFirstInstall = false;
std::string SystemConfig::DownloadRemoteResType = "0";

int32_t SystemConfig::AppVersion = 0;
int32_t SystemConfig::ResVersion = 0;
int32_t SystemConfig::PatchVersion = 0;

std::string SystemConfig::ServerID;
std::string SystemConfig::AgentID;
std::string SystemConfig::RoleId;
std::string SystemConfig::Lang;
std::string SystemConfig::RouterUrl;
std::string SystemConfig::DevSer;
std::string SystemConfig::DevPort;
std::string SystemConfig::LoginUrl;
std::string SystemConfig::ServerListUrl;
std::string SystemConfig::SafeContentUrl;
int32_t SystemConfig::ChatMuteTime = 0;

json SystemConfig::_sysCfgJd = json::object();
json SystemConfig::_extCfgJd = json::object();
bool SystemConfig::_isNeedWriteCfg = false;

namespace {

// The engine and folder the first-use fields were computed for; a new engine (a test, a
// restart) may sit at the same address with other folders.
const engine::Engine* s_initialisedFor = nullptr;
std::string s_initialisedPath;

std::string Join(const std::string& folder, const std::string& name) { return (fs::path(folder) / name).string(); }

// A key's text as the settings reader gives it; "" for a missing key.
std::string TextOf(const json& doc, const std::string& key) {
    const auto it = doc.find(key);
    return it == doc.end() ? std::string() : JsonUtil::TextOf(*it);
}

// Whole-number settings; anything else stops the configuration step.
int32_t ParseInt(const std::string& text, const std::string& key) {
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    const bool whole = !text.empty() && used == text.size();
    if (!whole || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw FormatException("syscfg: \"" + key + "\" must be an integer, got \"" + text + "\"");
    }
    return static_cast<int32_t>(value);
}

int32_t ParseIntOr(const std::string& text, int32_t fallback) {
    if (text.empty()) return fallback;
    try {
        return ParseInt(text, "");
    } catch (const FormatException&) {
        return fallback;
    }
}

// The version key of a per-install document whose value is there but not a whole number; "" when none.
std::string UnreadableVersion(const json& doc) {
    for (const char* key : {"ResVersion", "PatchVersion"}) {
        const std::string text = TextOf(doc, key);
        if (text.empty()) continue;
        try {
            ParseInt(text, key);
        } catch (const FormatException&) {
            return key;
        }
    }
    return {};
}

json ParseObject(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    return doc.is_object() ? doc : json::object();
}

// Keeps an unreadable per-install file beside itself so install id, account and device id can
// still be recovered by hand, instead of deleting it.
void SetAside(const fs::path& path, const std::string& why) {
    fs::path aside = path;
    aside += ".bad";
    std::error_code ec;
    fs::rename(path, aside, ec);
    GLog::Error(
        "extcfg.json unreadable (" + why + "), kept as " + aside.string() + (ec ? " failed: " + ec.message() : ""),
        false);
}

void WriteAtomically(const fs::path& path, const std::string& text) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (!engine::DiskWrite::WriteAtomic(path.string(), text, &error)) throw IOException(error);
}

}  // namespace

void SystemConfig::EnsureInitialised() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    const std::string& path = engine->GetFacts().persistentDataPath;
    if (engine == s_initialisedFor && path == s_initialisedPath) return;
    s_initialisedFor = engine;
    s_initialisedPath = path;

    deviceId = engine::SystemInfo::DeviceUniqueIdentifier();
    deviceName = engine::SystemInfo::DeviceName();
    resolution = std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height());
    os = engine::SystemInfo::OperatingSystem();
    ssVersion = os;
    memeory = engine::SystemInfo::SystemMemorySize();
    mMachine = engine::SystemInfo::DeviceModel();

    const std::string persistent = engine::Application::PersistentDataPath();
    SyscfgPath = "syscfg";
    ExtSyscfgPath = engine::Application::IsEditor()
                        ? Join(Join(engine::Application::DataPath(), "OriginalResource"), "extcfg.json")
                        : Join(persistent, "extcfg.json");
    LogPath = Join(persistent, "logs");
    DownPath = Join(persistent, "patch");
    VoicePath = Join(persistent, "voiceTemp");
    RootPath = persistent + "/";

    IsLua64 = sizeof(void*) == 8;
    GLog::Info(IsLua64 ? "=======================读取64位的lua=========================="
                       : "=======================读取32位的lua==========================");
}

engine::Routine SystemConfig::AsyncLoadCfg(std::function<void()> callBack) {
    EnsureInitialised();
    GLog::Info("初始化系统配置syscfg.json");
    GLog::Info("==SyscfgPath==>" + SyscfgPath);
    auto request = engine::Resources::LoadAsync(SyscfgPath);
    co_await request;
    std::string text;
    if (request->Asset()) {
        text = request->Asset()->Text();
    } else {
        GLog::Info("=Syscfg load failed");
    }
    Init(text);
    if (callBack) callBack();
}

void SystemConfig::Init(const std::string& syscfg) {
    EnsureInitialised();
    // 1. The built-in document.
    _sysCfgJd = ParseObject(syscfg);
    APP_SECRET = GetSysCfg("APP_SECRET");
    for (const char* key : kSecretSettings) LogRedact::AddSecret(GetSysCfg(key));

    // 2. The per-install document, or a first install.
    const fs::path extPath(ExtSyscfgPath);
    std::error_code ec;
    if (fs::exists(extPath, ec)) {
        IsFirstInstall = false;
        std::ifstream in(extPath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const json doc = json::parse(text, nullptr, false);
        if (!in.good() && !in.eof()) {
            SetAside(extPath, "read failed");
            _extCfgJd = json::object();
        } else if (!doc.is_object()) {
            SetAside(extPath, doc.is_discarded() ? "not JSON" : "not a JSON object");
            _extCfgJd = json::object();
        } else if (const std::string bad = UnreadableVersion(doc); !bad.empty()) {
            // A version that does not read would stop every start: the file goes, the built-in versions stay.
            SetAside(extPath, "\"" + bad + "\" is not an integer");
            _extCfgJd = json::object();
        } else {
            _extCfgJd = doc;
        }
    } else {
        _extCfgJd = json::object();
        AgentID = GetAllCfg("AgentID");
        const std::string firstInstallKey = AgentID + "_" + GetSysCfg("PfNum") + "_isFirstInstall";
        IsFirstInstall = engine::Prefs::GetInt(firstInstallKey, 0) == 0;
        if (IsFirstInstall) {
            engine::Prefs::SetInt(firstInstallKey, 1);
            engine::Prefs::Save();
        }
    }
    _isNeedWriteCfg = false;

    // 3. Build switch, version, identity.
    IsDebug = GetSysCfg("DebugMode") == "true";
    AppVersion = ParseInt(GetSysCfg("AppVersion"), "AppVersion");
    SetAccount(GetAllCfg("Account"));
    ServerID = GetAllCfg("ServerID");
    AgentID = GetAllCfg("AgentID");
    RoleId = GetAllCfg("RoleId");
    resStaticAddr = GetAllCfg("ResStaticAddr");

    // 4. Language, router, simulation.
    Lang = GetSysCfg("Lang");
    const std::string nlog = GetSysCfg("NLog");
    RouterUrl = IsDebug && !nlog.empty() ? nlog : GetSysCfg("Log");
    IsSimulateOnline = GetExtCfg("IsSimulateOnline") == "true";

    // 5. Versions.
    InitResVersion();
    InitPatchVersion();

    // 6. Where resources, scripts and configuration come from.
    auto fromAb = [](const std::string& key) {
        const std::string value = GetExtCfg(key);
        return !((!value.empty() && value != "true") && !IsSimulateOnline);
    };
    IsResFromAB = fromAb("ResFromAB");
    IsLuaFromAb = fromAb("LuaFromAB");
    IsCfgFromAb = fromAb("CfgFromAB");

    // 7. Folders.
    const std::string persistent = engine::Application::PersistentDataPath();
    const std::string resPath = GetExtCfg("ResPath");
    const bool editor = engine::Application::IsEditor();
    if (resPath.empty() || (!IsDebug && !editor)) {
        ResPathPackOut = Join(persistent, "res");
    } else if (editor) {
        ResPathPackOut = IsResFromAB ? resPath + "/" + "android" + "/res" : "Assets/OriginalResource/";
        LuaFilePath = resPath + "/luascript";
        jsonPath = resPath + "/json";
    } else {
        ResPathPackOut = Join(persistent, "res");
        if (!IsLuaFromAb) LuaFilePath = resPath + "/luascript";
    }
    if (GetAllCfg("isLoadOutTexture") == "true") {
        const std::string textures = GetExtCfg("TextureResPath");
        ExtTexResPath = textures.empty() ? engine::Application::StreamingAssetsPath() : textures;
    }
    ResPathPackIn = engine::Application::Platform() == engine::RuntimePlatform::Android
                        ? "jar:file://" + engine::Application::DataPath() + "!/assets"
                        : engine::Application::StreamingAssetsPath();

    // 8. The rest.
    SDKMode = GetSysCfg("SDKMode") == "true";
    IsCompress = GetSysCfg("CompressMode") == "1";
    IsGm = GetSysCfg("GmMode") == "1";
    DevSer = GetSysCfg("DevSer");
    DevPort = GetSysCfg("DevPort");
    LoginUrl = GetSysCfg("LoginUrl");
    ServerListUrl = GetSysCfg("ServerListUrl");
    SafeContentUrl = GetSysCfg("SafeContentUrl");
    ChatMuteTime = ParseInt(GetSysCfg("ChatMuteTime"), "ChatMuteTime");
}

std::string SystemConfig::GetSysCfg(const std::string& key) { return TextOf(_sysCfgJd, key); }

std::string SystemConfig::GetExtCfg(const std::string& key) { return TextOf(_extCfgJd, key); }

std::string SystemConfig::GetAllCfg(const std::string& key) {
    std::string value = GetExtCfg(key);
    return value.empty() ? GetSysCfg(key) : value;
}

void SystemConfig::SaveExtCfg(const std::string& key, const std::string& value) {
    _extCfgJd[key] = value;
    _isNeedWriteCfg = true;
}

void SystemConfig::SaveExtCfg() {
    if (!_isNeedWriteCfg) return;
    EnsureInitialised();
    WriteAtomically(ExtSyscfgPath, _extCfgJd.dump());
    _isNeedWriteCfg = false;
}

void SystemConfig::SaveResVersion(const std::string& newVersion) {
    const int32_t version = ParseInt(newVersion, "ResVersion");
    if (version > ResVersion) ResVersion = version;
    SaveExtCfg("ResVersion", newVersion);
    SaveExtCfg();
}

void SystemConfig::SavePatchVersion(const std::string& newVersion) {
    const int32_t version = ParseInt(newVersion, "PatchVersion");
    if (version > PatchVersion) PatchVersion = version;
    SaveExtCfg("PatchVersion", newVersion);
    SaveExtCfg();
}

void SystemConfig::InitResVersion() {
    ResVersion = ParseInt(GetSysCfg("ResVersion"), "ResVersion");
    const std::string ext = GetExtCfg("ResVersion");
    if (!ext.empty()) {
        const int32_t extVersion = ParseInt(ext, "ResVersion");
        if (extVersion > ResVersion) ResVersion = extVersion;
    }
}

void SystemConfig::InitPatchVersion() {
    PatchVersion = ParseInt(GetSysCfg("PatchVersion"), "PatchVersion");
    const std::string ext = GetExtCfg("PatchVersion");
    if (!ext.empty()) {
        const int32_t extVersion = ParseInt(ext, "PatchVersion");
        if (extVersion > PatchVersion) PatchVersion = extVersion;
    }
}

void SystemConfig::SaveNoticeCheck(int32_t noticeState) {
    const engine::LocalDateTime today = engine::LocalNow();
    SaveExtCfg("ShowNoticeState", std::to_string(noticeState));
    SaveExtCfg("NoticeLimitTime", std::to_string(today.year + today.month + today.day));
    SaveExtCfg();
}

std::string SystemConfig::Account() { return GetExtCfg("Account"); }
void SystemConfig::SetAccount(const std::string& value) { SaveExtCfg("Account", value); }
std::string SystemConfig::StatAnalysisAppId() { return GetAllCfg("StatAnalysisAppId"); }
void SystemConfig::SetStatAnalysisAppId(const std::string& value) { SaveExtCfg("StatAnalysisAppId", value); }
std::string SystemConfig::StatAnalysisServer() { return GetAllCfg("StatAnalysisServer"); }
void SystemConfig::SetStatAnalysisServer(const std::string& value) { SaveExtCfg("StatAnalysisServer", value); }

int32_t SystemConfig::GetPfNum() { return REAL_PFNUM != 0 ? REAL_PFNUM : ParseIntOr(GetSysCfg("PfNum"), 0); }
std::string SystemConfig::GetPfName() { return REAL_PFNUM != 0 ? REAL_PFNAME : GetSysCfg("PfName"); }
int32_t SystemConfig::GetAgentId() { return REAL_PFNUM != 0 ? REAL_AGENTID : ParseIntOr(AgentID, 1); }
std::string SystemConfig::GetAgentName() { return REAL_PFNUM != 0 ? REAL_AGENTNAME : GetAllCfg("AgentName"); }
bool SystemConfig::IsDebugAgent() { return GetSysCfg("AgentName") == "debug"; }
std::string SystemConfig::GetLuaType() { return IsLua64 ? "luascript64" : "luascript32"; }
std::string SystemConfig::GetPlatForm() { return "android"; }
bool SystemConfig::IsEditor() { return engine::Application::IsEditor(); }
bool SystemConfig::IsOtherLang() { return Lang != "chinese_s"; }
std::string SystemConfig::LuaRemoteIP() { return GetExtCfg("LuaRemoteIP"); }
bool SystemConfig::IsUseRemoteLua() { return !LuaRemoteIP().empty(); }
bool SystemConfig::CanDownloadRemoteRes() { return DownloadRemoteResType != "0"; }
bool SystemConfig::CanAutoDownloadRemoteRes() { return DownloadRemoteResType == "1"; }
bool SystemConfig::CanManualDownloadRemoteRes() { return DownloadRemoteResType == "2"; }
void SystemConfig::ResetUnitShadow(bool) {}
void SystemConfig::ResetUnitShadowLayer(int32_t) {}
void SystemConfig::ResetRippleEffect(bool) {}

const json& SystemConfig::SysCfgDocument() { return _sysCfgJd; }
const json& SystemConfig::ExtCfgDocument() { return _extCfgJd; }

}  // namespace Qy
