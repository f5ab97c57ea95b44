#include "net/SendLose/GameSendLose.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/LogRedact.h"
#include "foundation/Util/TimeUtil.h"
#include "net/Net/WebUtil.h"
#include "net/SendLose/NumberText.h"
#include "net/SendLose/RunScope.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
using json = nlohmann::ordered_json;

namespace {

const char* const kLoseCodeType = "loseCode";

// The device facts the block carries; when any of them changes, the block is made again.
struct DeviceFacts {
    std::string deviceId, deviceName, resolution, os, idfa, macAddress, ipAddress, mMachine;
    int32_t memeory = 0;

    static DeviceFacts Now() {
        return {SystemConfig::deviceId,  SystemConfig::deviceName, SystemConfig::resolution,
                SystemConfig::os,        SystemConfig::idfa,       SystemConfig::macAddress,
                SystemConfig::ipAddress, SystemConfig::mMachine,   SystemConfig::memeory};
    }
    friend bool operator==(const DeviceFacts&, const DeviceFacts&) = default;
};

struct State {
    detail::RunScope run;
    bool used = false;
    bool isFirst = false;
    int64_t lastSendTime = 0;
    std::optional<GameSendLose::LoseConstDic> loseConstDic;
    DeviceFacts facts;
    json deviceBlock = json::object();
};

State& TheState() {
    static State state;
    return state;
}

int32_t ServerIdNumber() { return detail::ParseInt32(SystemConfig::ServerID).value_or(0); }

int64_t LocalNowMs() { return engine::NowUnixMs() + static_cast<int64_t>(engine::LocalUtcOffsetMinutes()) * 60'000; }

std::string Today() {
    const engine::LocalDateTime now = engine::LocalNow();
    return std::to_string(now.year) + "-" + TimeUtil::GetTimeIntern(now.month) + "-" + TimeUtil::GetTimeIntern(now.day);
}

json BuildDeviceBlock() {
    const int32_t pfNum = SystemConfig::GetPfNum();
    json b = json::object();
    b["platform"] = pfNum;
    b["device_id"] = SystemConfig::deviceId;
    b["device"] = SystemConfig::deviceName;
    b["resolution"] = SystemConfig::resolution;
    b["os"] = SystemConfig::os;
    b["memeory"] = SystemConfig::memeory;
    b["is_first"] = SystemConfig::IsFirstInstall;
    b["apk_version"] = std::to_string(SystemConfig::AppVersion);
    b["res_version"] = std::to_string(SystemConfig::ResVersion);
    b["idfa"] = SystemConfig::idfa;
    b["mac"] = SystemConfig::macAddress;
    b["ip"] = SystemConfig::ipAddress;
    b["agent_id"] = SystemConfig::GetAgentId();
    b["server_id"] = ServerIdNumber();
    b["via"] = SystemConfig::AgentID + "|" + std::to_string(pfNum);
    b["device_name"] = SystemConfig::mMachine;
    b["memory"] = engine::SystemInfo::SystemMemorySize();
    b["cpu_name"] = engine::SystemInfo::ProcessorType();
    b["cpu_count"] = engine::SystemInfo::ProcessorCount();
    // The headless engine reports no processor frequency and no graphics device.
    b["cpu_frequency"] = 0;
    b["disk_size"] = 0;
    b["gd_device"] = "";
    b["gd_memory"] = 0;
    b["gd_driver"] = "";
    b["shader_level"] = 0;
    b["app_package_type"] = detail::ParseInt32(SystemConfig::GetSysCfg("PackType")).value_or(0);
    return b;
}

State& UsedState() {
    State& s = TheState();
    SystemConfig::EnsureInitialised();
    const bool newRun = s.run.IsNewRun();
    if (newRun || !s.used) {
        detail::RunScope run = std::move(s.run);
        s = State();
        s.run = std::move(run);
        s.used = true;
        s.isFirst = SystemConfig::Account().empty();
        s.facts = DeviceFacts::Now();
        s.deviceBlock = BuildDeviceBlock();
    } else if (DeviceFacts now = DeviceFacts::Now(); !(now == s.facts)) {
        s.facts = std::move(now);
        s.deviceBlock = BuildDeviceBlock();
    }
    return s;
}

json StartRecord(const json* record) { return record && record->is_object() ? *record : json::object(); }

void Post(const std::string& step, const std::string& logType, json record) {
    WebUtil::SendLose(step, GameSendLose::WrapLogs(logType, std::move(record)));
}

// Reports may come from a worker (a JSON read during an unpack); the request must start on the
// main thread.
bool DeferredToMainThread(const std::string& step, const json* record, const std::string& type, bool device) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine->IsMainThread()) return false;
    std::optional<json> copy;
    if (record) copy = *record;
    LoopManager::RunOnMainThread([step, copy = std::move(copy), type, device] {
        const json* r = copy ? &*copy : nullptr;
        if (device) {
            GameSendLose::SendDeviceLog(step, r);
        } else {
            GameSendLose::SendLose(step, r, type);
        }
    });
    return true;
}

void ReportFailure(const char* what, const std::string& step) {
    GLog::Error(std::string(what) + " " + step + ": " + ExceptionMessage(std::current_exception()), true);
}

}  // namespace

json GameSendLose::Headers(const std::string& logType) {
    json headers = json::object();
    headers["app_id"] = SystemConfig::APP_ID;
    headers["log_type"] = logType;
    headers["app_key"] = SystemConfig::APP_SECRET;
    headers["v"] = "v1";
    return headers;
}

json GameSendLose::WrapLogs(const std::string& logType, json record) {
    json envelope = json::object();
    envelope["headers"] = Headers(logType);
    envelope["logs"] = json::array({std::move(record)});
    return envelope;
}

const json& GameSendLose::DeviceBlock() { return UsedState().deviceBlock; }

void GameSendLose::SetSendLoseDic(LoseConstDic table) { UsedState().loseConstDic = std::move(table); }

void GameSendLose::SendLose(const std::string& step, const json* record, const std::string& type) {
    try {
        if (DeferredToMainThread(step, record, type, false)) return;
        State& s = UsedState();
        const json& block = s.deviceBlock;
        json r = StartRecord(record);
        if (type == kLoseCodeType) {
            r["step"] = step;
            std::string name = " ";
            if (s.loseConstDic) {
                if (const auto it = s.loseConstDic->find(step); it != s.loseConstDic->end()) name = it->second;
            }
            r["step_name"] = name;
        } else {
            r["step_name"] = step;
        }
        r["project"] = SystemConfig::APP_ID;
        for (const char* key : {"mac", "os", "device_name", "memory"}) r[key] = block.at(key);
        r["remain_memory"] = 0;
        for (const char* key : {"cpu_name", "cpu_count", "cpu_frequency", "disk_size"}) r[key] = block.at(key);
        r["remain_disk_size"] = 0;
        for (const char* key :
             {"gd_device", "gd_memory", "gd_driver", "shader_level", "device_id", "app_package_type", "idfa"}) {
            r[key] = block.at(key);
        }
        r["mtime"] = TimeUtil::TimeStamp();
        r["pf"] = SystemConfig::GetPfNum();
        r["account_name"] = SystemConfig::Account();
        r["version"] = SystemConfig::AppVersion;
        r["ip"] = SystemConfig::clientIp;
        r["is_first"] = s.isFirst;
        const int64_t now = LocalNowMs();
        r["time_diff"] = now - s.lastSendTime;
        r["first_install"] = SystemConfig::IsFirstInstall;
        r["role_id"] = SystemConfig::RoleId;
        r["resolution"] = std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height());
        r["agent_id"] = SystemConfig::GetAgentId();
        r["server_id"] = ServerIdNumber();
        r["via"] = block.at("via");
        r["dt"] = Today();
        s.lastSendTime = now;
        Post(step, "log_client_loss", std::move(r));
    } catch (...) {
        ReportFailure("GameSendLose.SendLose", step);
    }
}

void GameSendLose::SendDeviceLog(const std::string& step, const json* record) {
    try {
        if (DeferredToMainThread(step, record, "", true)) return;
        const json& block = UsedState().deviceBlock;
        json r = StartRecord(record);
        r["platform"] = SystemConfig::GetPfNum();
        r["device_id"] = block.at("device_id");
        // The device id names the player's phone: the release log only hears that it went.
        GLog::Info("======> send device_id to web" +
                   (LogRedact::Verbose() ? " : " + block.at("device_id").get<std::string>() : std::string()));
        for (const char* key : {"device", "resolution", "os", "memeory", "is_first", "apk_version", "res_version",
                                "idfa", "mac", "ip", "agent_id"}) {
            r[key] = block.at(key);
        }
        r["server_id"] = ServerIdNumber();
        r["mtime"] = TimeUtil::TimeStamp();
        r["dt"] = Today();
        Post(step, "activation", std::move(r));
    } catch (...) {
        ReportFailure("GameSendLose.SendDeviceLog", step);
    }
}

void GameSendLose::Install() { LoseReportHook::Install(&GameSendLose::SendLose); }

}  // namespace Qy
