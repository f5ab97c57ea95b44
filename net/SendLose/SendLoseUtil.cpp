#include "net/SendLose/SendLoseUtil.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "foundation/Util/TimeUtil.h"
#include "net/SendLose/NumberText.h"
#include "net/SendLose/RunScope.h"

namespace Qy {

const std::vector<std::string> SendLoseUtil::notCacheKeys = {
    "memory",       "disk_size", "remain_memory", "remain_disk_size", "mtime",        "dt",
    "upf",          "is_first",  "role_id",       "account_name",     "server_id",    "res_version",
    "ip",           "version",   "main_version",  "time_diff",        "launcher_pid", "via",
    "share_role_id"};

namespace {

struct Cache {
    detail::RunScope run;
    std::unordered_map<std::string, std::string> cacheKV;
};

std::unordered_map<std::string, std::string>& CacheKV() {
    static Cache cache;
    if (cache.run.IsNewRun()) cache.cacheKV.clear();
    return cache.cacheKV;
}

bool IsPlatform(engine::RuntimePlatform platform) { return engine::Application::Platform() == platform; }

std::string Today() {
    const engine::LocalDateTime now = engine::LocalNow();
    return std::to_string(now.year) + "-" + TimeUtil::GetTimeIntern(now.month) + "-" + TimeUtil::GetTimeIntern(now.day);
}

using Source = std::function<std::string()>;

const std::unordered_map<std::string_view, Source>& Sources() {
    using SC = SystemConfig;
    static const Source appVersion = [] { return std::to_string(SC::AppVersion); };
    static const Source router = [] { return SC::GetSysCfg("Router"); };
    static const Source zero = [] { return std::string("0"); };
    static const std::unordered_map<std::string_view, Source> sources = {
        {"device_id", [] { return SC::deviceId; }},
        {"device", [] { return SC::deviceName; }},
        {"device_name", [] { return SC::mMachine; }},
        {"resolution", [] { return SC::resolution; }},
        {"mac", [] { return SC::macAddress; }},
        {"ip", [] { return SC::ipAddress; }},
        {"idfa", [] { return IsPlatform(engine::RuntimePlatform::IPhonePlayer) ? SC::idfa : std::string(); }},
        {"imei", [] { return IsPlatform(engine::RuntimePlatform::Android) ? SC::deviceId : std::string(); }},
        {"account_name", [] { return SC::Account(); }},
        {"role_id", [] { return SC::RoleId; }},
        {"server_id", [] { return std::to_string(detail::ParseInt32(SC::ServerID).value_or(0)); }},
        {"is_first", [] { return std::string(SC::IsFirstInstall ? "1" : "0"); }},
        {"version", appVersion},
        {"apk_version", appVersion},
        {"main_version", appVersion},
        {"res_version", [] { return std::to_string(SC::ResVersion); }},
        {"router", router},
        {"res_host", router},
        {"mtime", [] { return TimeUtil::TimeStamp(); }},
        {"dt", Today},
        {"cpu_name", [] { return engine::SystemInfo::ProcessorType(); }},
        {"cpu_count", [] { return std::to_string(engine::SystemInfo::ProcessorCount()); }},
        // The headless engine reports no processor frequency and no graphics device.
        {"cpu_frequency", zero},
        {"memory", [] { return std::to_string(engine::SystemInfo::SystemMemorySize()); }},
        {"gd_device", [] { return std::string(); }},
        {"gd_memory", zero},
        {"gd_driver", [] { return std::string(); }},
        {"shader_level", zero},
        {"time_diff", zero},
        {"launcher_pid", zero},
        {"share_role_id", zero},
        {"sdt", zero},
    };
    return sources;
}

}  // namespace

std::string SendLoseUtil::GetMassValue(const std::string& key) {
    SystemConfig::EnsureInitialised();
    const auto& sources = Sources();
    const auto it = sources.find(key);
    return it == sources.end() ? std::string() : it->second();
}

std::string SendLoseUtil::GetValue(const std::string& key) {
    if (std::find(notCacheKeys.begin(), notCacheKeys.end(), key) != notCacheKeys.end()) return GetMassValue(key);
    auto& cache = CacheKV();
    std::string& cached = cache[key];
    if (cached.empty()) cached = GetMassValue(key);
    return cached;
}

void SendLoseUtil::UpdateValue(nlohmann::ordered_json& record, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        std::string value = GetValue(key);
        if (const auto number = detail::ParseInt32(value)) {
            record[key] = *number;
        } else {
            record[key] = std::move(value);
        }
    }
}

}  // namespace Qy
